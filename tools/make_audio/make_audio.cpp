// Writes the game's music: short loops and stingers synthesised here (pads, bass, arpeggios, drums) and
// encoded as mono 22 kHz Ogg Vorbis through libvorbisenc. Loops are rendered into a ring, so their ends
// meet without a click. Build and run from the checkout (see tools/make_audio/README.md):
//   g++ -O2 -std=c++17 tools/make_audio/make_audio.cpp -o /tmp/make_audio $(pkg-config --cflags --libs vorbisenc vorbis ogg)
//   /tmp/make_audio content/media/audio/music
//   /tmp/make_audio --tone tests/fixtures/audio/tone_440.ogg     (the tests' one-second 440 Hz tone)
//   /tmp/make_audio --stereo-tone tests/fixtures/audio/tone_440_stereo.ogg   (the same in two channels)
//   /tmp/make_audio --gui-sounds content/media/audio/sounds/gui  (the race GUI banks' clicks and hovers)
//   /tmp/make_audio --world-sounds content/media/audio/sounds  (battle, camera and planet sounds, in sub-folders)
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const int kRate = 22050;
const double kPi = 3.14159265358979323846;
const double kBeat = 0.5;  // 120 beats a minute
const double kBar = 4 * kBeat;
// The music's peak: its level lies some 5 dB under the pilots' levelled answers, so speech is heard over it.
const float kMusicPeak = 0.3f;

struct Track {
    std::vector<float> samples;
    bool ring;
    explicit Track(double seconds, bool ring) : samples(static_cast<size_t>(seconds * kRate), 0.0f), ring(ring) {}
    void add(size_t index, float value)
    {
        if (ring)
            samples[index % samples.size()] += value;
        else if (index < samples.size())
            samples[index] += value;
    }
};

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

uint32_t noiseState = 22222;
float noise()
{
    noiseState = noiseState * 1664525u + 1013904223u;
    return static_cast<float>((noiseState >> 8) & 0xFFFF) / 32768.0f - 1.0f;
}

// A tone with attack and release, partials given as (ratio, level).
void tone(Track& track, double start, double length, int midi, float level,
          const std::vector<std::pair<double, double>>& partials, double attack = 0.02, double release = 0.2,
          double vibrato = 0.0)
{
    const double hz = noteHz(midi);
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>((length + release) * kRate);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double envelope = t < attack ? t / attack : 1.0;
        if (t > length)
            envelope *= std::max(0.0, 1.0 - (t - length) / release);
        const double wobble = vibrato > 0.0 ? 1.0 + 0.004 * std::sin(2 * kPi * vibrato * t) : 1.0;
        double value = 0.0;
        for (const auto& partial : partials)
            value += partial.second * std::sin(2 * kPi * hz * partial.first * wobble * t);
        track.add(first + i, static_cast<float>(level * envelope * value));
    }
}

void kick(Track& track, double start, float level)
{
    const size_t first = static_cast<size_t>(start * kRate);
    double phase = 0.0;
    for (size_t i = 0; i < static_cast<size_t>(0.25 * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * (50.0 + 90.0 * std::exp(-t * 30.0)) / kRate;
        track.add(first + i, static_cast<float>(level * std::exp(-t * 12.0) * std::sin(phase)));
    }
}

void hat(Track& track, double start, float level, double decay = 40.0)
{
    const size_t first = static_cast<size_t>(start * kRate);
    float previous = 0.0f;
    for (size_t i = 0; i < static_cast<size_t>(0.12 * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float n = noise();
        const float high = n - previous;  // a crude high pass
        previous = n;
        track.add(first + i, static_cast<float>(level * std::exp(-t * decay) * high));
    }
}

const std::vector<std::pair<double, double>> kPad = {{1.0, 0.6}, {1.003, 0.4}, {2.0, 0.15}, {3.0, 0.05}};
const std::vector<std::pair<double, double>> kBass = {{1.0, 0.8}, {2.0, 0.3}, {3.0, 0.1}};
const std::vector<std::pair<double, double>> kBell = {{1.0, 0.6}, {2.76, 0.2}, {5.4, 0.08}};
const std::vector<std::pair<double, double>> kReed = {{1.0, 0.5}, {3.0, 0.25}, {5.0, 0.12}, {7.0, 0.06}};

// A race's sound: its four chords (root notes and whether minor) and its timbres.
struct Style {
    int chords[4];
    bool minor[4];
    const std::vector<std::pair<double, double>>* padVoice;
    const std::vector<std::pair<double, double>>* leadVoice;
    int octave;
};

std::vector<int> chord(int root, bool minor) { return {root, root + (minor ? 3 : 4), root + 7}; }

// A loop runs through eight sections of four bars: the progression moves to other keys and the voices change,
// so a minute passes before it repeats.
const int kSectionBars = 4;
const int kSectionShift[8] = {0, 0, 5, 5, -2, 3, 7, 0};

int sectionOf(int bar) { return (bar / kSectionBars) % 8; }
int rootOf(const Style& style, int bar) { return style.chords[bar % 4] + style.octave + kSectionShift[sectionOf(bar)]; }

// The low layer: a pad and a bass line, one chord a bar.
Track lowLayer(const Style& style, int bars, bool pulse)
{
    Track track(bars * kBar, true);
    for (int bar = 0; bar < bars; ++bar) {
        const int section = sectionOf(bar);
        const int root = rootOf(style, bar);
        // Some sections open the chord an octave up, one leaves the bass out for a breath.
        const int lift = section == 2 || section == 6 ? 12 : 0;
        std::vector<int> notes = chord(root, style.minor[bar % 4]);
        notes[0] += lift;
        for (int note : notes)
            tone(track, bar * kBar, kBar, note, 0.09f, *style.padVoice, 0.4, 0.6, 4.0);
        if (section == 4)
            continue;
        for (int beat = 0; beat < 4; ++beat)
            if (pulse || beat % 2 == 0 || (section % 2 == 1 && beat == 3))
                tone(track, bar * kBar + beat * kBeat, kBeat * 0.8, root - 12, 0.16f, kBass, 0.01, 0.1);
    }
    return track;
}

// The high layer: an arpeggio over the same chords and light drums.
Track highLayer(const Style& style, int bars, bool drums)
{
    Track track(bars * kBar, true);
    for (int bar = 0; bar < bars; ++bar) {
        const int section = sectionOf(bar);
        const std::vector<int> notes = chord(rootOf(style, bar) + 12, style.minor[bar % 4]);
        // Each section walks the chord in its own order; the quiet ones play every other step.
        const int stride = 1 + (bar % 2) + section % 2;
        for (int step = 0; step < 8; ++step) {
            if ((section == 3 || section == 7) && step % 2 == 1)
                continue;
            const bool falling = section >= 4;
            const int index = (falling ? 7 - step : step) * stride;
            const int note = notes[index % 3] + ((falling ? step < 4 : step >= 4) ? 12 : 0);
            tone(track, bar * kBar + step * kBeat / 2, kBeat * 0.4, note, 0.08f, *style.leadVoice, 0.005, 0.25);
        }
        if (drums)
            for (int beat = 0; beat < 4; ++beat) {
                kick(track, bar * kBar + beat * kBeat, beat % 2 ? 0.2f : 0.3f);
                hat(track, bar * kBar + beat * kBeat + kBeat / 2, 0.06f);
            }
    }
    return track;
}

Track stinger(int root, bool minor, bool rising, bool noisy)
{
    Track track(3.0, false);
    const std::vector<int> notes = chord(root, minor);
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = rising ? 0.25 * static_cast<double>(i) : 0.0;
        tone(track, start, 1.6 - start, notes[i], 0.14f, kPad, rising ? 0.5 : 0.005, 1.0);
        tone(track, start, 0.3, notes[i] + 12, 0.08f, kBell, 0.005, 0.8);
    }
    if (noisy) {
        tone(track, 0.0, 1.2, root + 1, 0.12f, kReed, 0.005, 1.0);  // the clash
        kick(track, 0.0, 0.5);
        for (int i = 0; i < 3; ++i)
            hat(track, 0.0 + 0.02 * i, 0.3f, 8.0);
    }
    return track;
}

// Channels above one carry the same samples (a stereo file of a mono signal).
bool writeOgg(const std::string& path, const Track& track, bool normalise = true, int channels = 1,
              float targetPeak = 0.7f)
{
    // Peak normalised to -3 dBFS, so every file sits at a like level.
    float peak = 0.0f;
    for (float s : track.samples)
        peak = std::max(peak, std::fabs(s));
    const float gain = normalise && peak > 0.0f ? targetPeak / peak : 1.0f;

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, kRate, -0.1f) != 0) {
        std::fclose(out);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "Vardane Reach make_audio");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 5656);  // fixed, so the files come out the same on every run
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    }
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    std::fwrite(page.header, 1, page.header_len, out);
                    std::fwrite(page.body, 1, page.body_len, out);
                }
            }
        }
    };
    const size_t piece = 4096;
    for (size_t done = 0; done < track.samples.size(); done += piece) {
        const size_t count = std::min(piece, track.samples.size() - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (int c = 0; c < channels; ++c)
            for (size_t i = 0; i < count; ++i)
                buffer[c][i] = track.samples[done + i] * gain;
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(out) == 0;
}

// A GUI sound: a bright tick (a decaying partial pair above 2 kHz over a short noise burst) at a level;
// the races differ by their base frequency.
Track guiTick(double hz, double length, float level, float noiseLevel, double decayMs, bool falling)
{
    Track track(length, false);
    for (size_t i = 0; i < track.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::exp(-t * 1000.0 / decayMs) * std::min(1.0, t / 0.001);
        const double f = falling ? hz * (1.0 - 0.4 * t / length) : hz;
        const double value = std::sin(2 * kPi * f * t) + 0.5 * std::sin(2 * kPi * f * 1.5 * t);
        // Differentiated noise keeps the burst's energy high.
        static float last = 0.0f;
        const float n = noise();
        const float bright = n - last;
        last = n;
        track.samples[i] = static_cast<float>(envelope * (level * 0.6 * value + noiseLevel * bright));
    }
    return track;
}

// A quiet looping rasp (drag in progress).
Track guiLoop(double hz)
{
    Track track(1.0, true);
    for (size_t i = 0; i < track.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        track.samples[i] = static_cast<float>(0.08 * std::sin(2 * kPi * hz * t) * (0.6 + 0.4 * std::sin(2 * kPi * 8.0 * t)) +
                                              0.03 * noise());
    }
    return track;
}

int writeGuiSounds(const std::string& folder)
{
    struct Race {
        const char* name;
        double hz;
    } races[] = {{"humans", 2800.0}, {"xor", 3400.0}, {"arthrox", 2400.0}};
    for (const Race& race : races) {
        struct Output {
            std::string name;
            Track track;
        } outputs[] = {
            {"click", guiTick(race.hz, 0.15, 1.0f, 0.4f, 45.0, false)},
            {"hover", guiTick(race.hz * 1.2, 0.1, 0.45f, 0.1f, 30.0, false)},
            {"abort", guiTick(race.hz * 0.8, 0.18, 0.45f, 0.15f, 40.0, true)},
            {"error", guiTick(race.hz * 0.5, 0.3, 0.5f, 0.2f, 90.0, true)},
            {"open", guiTick(race.hz * 1.1, 0.2, 0.35f, 0.1f, 60.0, false)},
            {"drag_loop", guiLoop(race.hz * 0.25)},
        };
        for (const Output& output : outputs) {
            const std::string path = folder + "/" + race.name + "_" + output.name + ".ogg";
            if (!writeOgg(path, output.track, false)) {
                std::fprintf(stderr, "make_audio: could not write %s\n", path.c_str());
                return 1;
            }
            std::printf("%s\n", path.c_str());
        }
    }
    return 0;
}


// ---- the world's sounds: battle, camera motion and planets (all mono, so the 3-D ones are placed) ----

// A one-pole low-pass over a buffer; run twice over a loop, so its end meets its start.
void lowPass(std::vector<float>& samples, double cutoffHz, bool ring)
{
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
    double state = 0.0;
    for (int pass = ring ? 0 : 1; pass < 2; ++pass)
        for (float& s : samples) {
            state += a * (s - state);
            if (pass == 1)
                s = static_cast<float>(state);
        }
}

// A beam: a falling sweep with an upper partial and a little hiss, decaying over the length.
Track beamSweep(double fromHz, double toHz, double length)
{
    Track track(length, false);
    double phase = 0.0;
    for (size_t i = 0; i < track.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = fromHz + (toHz - fromHz) * t / length;
        phase += 2 * kPi * f / kRate;
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-t * 3.0 / length);
        track.samples[i] = static_cast<float>(envelope * (std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.08 * noise()));
    }
    return track;
}

// A burst of filtered noise with a sharp attack (shots, impacts, blasts); body adds a low thump at bodyHz.
Track noiseBurst(double length, double decayMs, double cutoffHz, double bodyHz, double body)
{
    Track track(length, false);
    for (float& s : track.samples)
        s = noise();
    lowPass(track.samples, cutoffHz, false);
    for (size_t i = 0; i < track.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.003) * std::exp(-t * 1000.0 / decayMs);
        const double thump = body * std::sin(2 * kPi * bodyHz * t * (1.0 - 0.3 * t / length));
        track.samples[i] = static_cast<float>(envelope * (track.samples[i] * 3.0 + thump));
    }
    return track;
}

// A launch: noise that swells and falls with a rising tone under it.
Track whoosh(double length, double hz)
{
    Track track(length, false);
    for (float& s : track.samples)
        s = noise();
    lowPass(track.samples, 1800.0, false);
    double phase = 0.0;
    for (size_t i = 0; i < track.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * hz * (1.0 + t / length) / kRate;
        const double envelope = std::sin(kPi * std::min(1.0, t / length)) * std::exp(-t * 2.0 / length);
        track.samples[i] = static_cast<float>(envelope * (track.samples[i] * 2.5 + 0.4 * std::sin(phase)));
    }
    return track;
}

// A warp flash: a fast upward sweep over a noise tail.
Track warpSweep(double length)
{
    Track track(length, false);
    for (float& s : track.samples)
        s = noise();
    lowPass(track.samples, 2500.0, false);
    double phase = 0.0;
    for (size_t i = 0; i < track.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * (120.0 + 1600.0 * t / length) / kRate;
        const double envelope = std::min(1.0, t / 0.02) * std::exp(-t * 2.5 / length);
        track.samples[i] = static_cast<float>(envelope * (0.6 * std::sin(phase) + 1.5 * track.samples[i]));
    }
    return track;
}

// A seamless hum: whole-cycle partials of hz over the loop, a slow throb and filtered noise.
Track hum(double hz, double length, double throbHz, double noiseLevel, double cutoffHz)
{
    Track track(length, true);
    const double cycles = std::max(1.0, std::round(hz * length));
    const double f = cycles / length;
    const double throb = std::max(1.0, std::round(throbHz * length)) / length;
    std::vector<float> hiss(track.samples.size());
    for (float& s : hiss)
        s = noise();
    lowPass(hiss, cutoffHz, true);
    for (size_t i = 0; i < track.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double tone = std::sin(2 * kPi * f * t) + 0.5 * std::sin(4 * kPi * f * t) + 0.25 * std::sin(6 * kPi * f * t);
        const double wobble = 0.75 + 0.25 * std::sin(2 * kPi * throb * t);
        track.samples[i] = static_cast<float>(wobble * (0.5 * tone + noiseLevel * 3.0 * hiss[i]));
    }
    return track;
}

int writeWorldSounds(const std::string& root)
{
    struct Race {
        const char* name;
        double hz;
    } races[] = {{"humans", 1.0}, {"xor", 1.25}, {"arthrox", 0.8}};
    struct Output {
        std::string path;
        Track track;
    };
    std::vector<Output> outputs;
    for (const Race& race : races) {
        const std::string r = race.name;
        outputs.push_back({"battle/" + r + "_beam.ogg", beamSweep(1800.0 * race.hz, 700.0 * race.hz, 0.6)});
        outputs.push_back({"battle/" + r + "_bullet.ogg", noiseBurst(0.14, 35.0, 5000.0 * race.hz, 180.0, 0.3)});
        outputs.push_back({"battle/" + r + "_rocket.ogg", whoosh(0.7, 220.0 * race.hz)});
        outputs.push_back({"battle/" + r + "_engine.ogg", hum(55.0 * race.hz, 2.0, 1.5, 0.08, 600.0)});
        outputs.push_back({"planets/" + r + "_urban.ogg", hum(110.0 * race.hz, 4.0, 0.5, 0.25, 1500.0)});
    }
    outputs.push_back({"battle/thruster.ogg", hum(90.0, 2.0, 3.0, 0.2, 1500.0)});
    outputs.push_back({"battle/drive.ogg", hum(40.0, 2.0, 0.5, 0.1, 400.0)});
    outputs.push_back({"battle/explosion_small_near.ogg", noiseBurst(1.2, 300.0, 3000.0, 60.0, 0.8)});
    outputs.push_back({"battle/explosion_small_far.ogg", noiseBurst(1.4, 380.0, 700.0, 50.0, 0.6)});
    outputs.push_back({"battle/explosion_big_near.ogg", noiseBurst(2.5, 700.0, 2500.0, 40.0, 1.0)});
    outputs.push_back({"battle/explosion_big_far.ogg", noiseBurst(2.8, 900.0, 500.0, 35.0, 0.8)});
    outputs.push_back({"battle/explosion_debris.ogg", noiseBurst(1.5, 500.0, 6000.0, 90.0, 0.2)});
    outputs.push_back({"battle/explosion_fire.ogg", noiseBurst(2.0, 900.0, 1200.0, 70.0, 0.3)});
    outputs.push_back({"battle/explosion_warp.ogg", warpSweep(1.5)});
    outputs.push_back({"battle/impact_light.ogg", noiseBurst(0.25, 50.0, 6000.0, 300.0, 0.3)});
    outputs.push_back({"battle/impact_medium.ogg", noiseBurst(0.4, 90.0, 4000.0, 200.0, 0.5)});
    outputs.push_back({"battle/impact_heavy.ogg", noiseBurst(0.7, 160.0, 2500.0, 120.0, 0.8)});
    outputs.push_back({"camera/camera_motion.ogg", hum(70.0, 2.0, 1.0, 0.6, 900.0)});
    const char* const grounds[][2] = {{"ice", "3200"}, {"rock", "500"}, {"vegetation", "2200"}, {"water", "900"}};
    for (const auto& ground : grounds)
        outputs.push_back({std::string("planets/") + ground[0] + ".ogg", hum(30.0, 4.0, 0.25, 0.9, std::atof(ground[1]))});
    outputs.push_back({"planets/solid.ogg", hum(45.0, 4.0, 0.25, 0.4, 700.0)});
    outputs.push_back({"planets/gas.ogg", hum(35.0, 4.0, 0.5, 0.8, 1200.0)});
    outputs.push_back({"planets/pollution.ogg", hum(150.0, 4.0, 2.0, 0.5, 2500.0)});
    for (const Output& output : outputs) {
        const std::string path = root + "/" + output.path;
        if (!writeOgg(path, output.track)) {
            std::fprintf(stderr, "make_audio: could not write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && (std::string(argv[1]) == "--tone" || std::string(argv[1]) == "--stereo-tone")) {
        // A plain sine at half scale: the tests measure its level and its length.
        Track tone(1.0, false);
        for (size_t i = 0; i < tone.samples.size(); ++i)
            tone.samples[i] = 0.5f * static_cast<float>(std::sin(2 * kPi * 440.0 * static_cast<double>(i) / kRate));
        return writeOgg(argv[2], tone, false, std::string(argv[1]) == "--tone" ? 1 : 2) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--gui-sounds")
        return writeGuiSounds(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--world-sounds")
        return writeWorldSounds(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_audio <output folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const Style humans{{60, 57, 53, 55}, {false, true, false, false}, &kPad, &kBell, 0};
    const Style xor_{{62, 58, 60, 57}, {true, false, false, true}, &kReed, &kBell, -12};
    const Style arthrox{{52, 53, 52, 50}, {true, false, true, true}, &kReed, &kReed, -12};
    const Style menu{{57, 53, 48, 55}, {true, false, false, false}, &kPad, &kBell, 0};
    const Style space{{50, 53, 48, 55}, {true, false, false, false}, &kPad, &kBell, 0};
    const Style office{{53, 55, 57, 55}, {false, false, true, false}, &kPad, &kBell, 0};
    const Style battle{{57, 53, 55, 52}, {true, false, false, true}, &kReed, &kReed, -12};

    const int bars = 8 * kSectionBars;  // 64 s a loop
    struct Output {
        const char* name;
        std::function<Track()> make;
    } outputs[] = {
        {"humans_low.ogg", [&] { return lowLayer(humans, bars, false); }},
        {"humans_high.ogg", [&] { return highLayer(humans, bars, false); }},
        {"xor_low.ogg", [&] { return lowLayer(xor_, bars, true); }},
        {"xor_high.ogg", [&] { return highLayer(xor_, bars, false); }},
        {"arthrox_low.ogg", [&] { return lowLayer(arthrox, bars, true); }},
        {"arthrox_high.ogg", [&] { return highLayer(arthrox, bars, true); }},
        {"menu_low.ogg", [&] { return lowLayer(menu, bars, false); }},
        {"menu_high.ogg", [&] { return highLayer(menu, bars, false); }},
        {"space_low.ogg", [&] { return lowLayer(space, bars, false); }},
        {"office_low.ogg", [&] { return lowLayer(office, bars, true); }},
        {"battle_idle_low.ogg", [&] { return lowLayer(battle, bars, false); }},
        {"battle_action_low.ogg", [&] { return lowLayer(battle, bars, true); }},
        {"battle_action_high.ogg", [&] { return highLayer(battle, bars, true); }},
        {"shock.ogg", [] { return stinger(52, true, false, true); }},
        {"dramatic.ogg", [] { return stinger(50, true, true, false); }},
        {"highlight.ogg", [] { return stinger(60, false, true, false); }},
    };
    for (const Output& output : outputs) {
        // Music peaks lower than the effects: it lies under the speech and the battle.
        if (!writeOgg(folder + output.name, output.make(), true, 1, kMusicPeak)) {
            std::fprintf(stderr, "make_audio: could not write %s%s\n", folder.c_str(), output.name);
            return 1;
        }
        std::printf("%s%s\n", folder.c_str(), output.name);
    }
    return 0;
}
