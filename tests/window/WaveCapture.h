#pragma once
// Reading what OpenAL Soft's wave writer has captured of the game's mix, for the window tests that listen:
// the capture as mono floats, a high-pass, and the level of a stretch of it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wavecapture {

struct Capture {
    std::vector<float> mono;
    int rate = 0;
};

// The capture as mono floats (16-bit PCM, as the writer is configured), taking what the writer has flushed.
inline Capture readCapture(const std::string& path)
{
    Capture out;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return out;
    int channels = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const char* body = bytes.data() + at + 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            uint16_t count = 0;
            uint32_t perSecond = 0;
            std::memcpy(&count, body + 2, 2);
            std::memcpy(&perSecond, body + 4, 4);
            channels = count;
            out.rate = static_cast<int>(perSecond);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && channels > 0) {
            const size_t length = std::min<size_t>(size, bytes.size() - (at + 8));
            const size_t frame = 2u * static_cast<size_t>(channels);
            for (size_t i = 0; i + frame <= length; i += frame) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    int16_t value = 0;
                    std::memcpy(&value, body + i + 2 * c, 2);
                    sum += value / 32768.0f;
                }
                out.mono.push_back(sum / channels);
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

inline size_t framesSoFar(const std::string& path) { return readCapture(path).mono.size(); }

// A second-order high-pass at the cut-off.
inline std::vector<float> highPass(const std::vector<float>& x, int rate, double cutoff)
{
    const double w = 2.0 * 3.14159265358979 * cutoff / rate, alpha = std::sin(w) / (2.0 * 0.7071), c = std::cos(w);
    const double b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    std::vector<float> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t n = 0; n < x.size(); ++n) {
        const double v = (b0 * x[n] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x[n];
        y2 = y1;
        y1 = v;
        y[n] = static_cast<float>(v);
    }
    return y;
}

// The loudest 10 ms window between two frames.
inline double peakLevel(const std::vector<float>& s, size_t from, size_t to, int rate)
{
    const size_t window = static_cast<size_t>(rate / 100);
    double best = 0.0;
    for (size_t start = from; start + window <= to && start + window <= s.size(); start += window / 2) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(s[i]) * s[i];
        best = std::max(best, std::sqrt(sum / window));
    }
    return best;
}

// The RMS between two frames.
inline double rmsLevel(const std::vector<float>& s, size_t from, size_t to)
{
    to = std::min(to, s.size());
    if (from >= to)
        return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Points OpenAL Soft at its wave writer, capturing into the file; the rig hands the settings to the game.
template <typename Rig>
void captureInto(Rig& rig, const std::filesystem::path& capture)
{
    std::filesystem::create_directories(capture.parent_path());
    std::filesystem::remove(capture);
    const std::filesystem::path config = rig.home() / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nperiod_size = 256\n"
                             "[wave]\nfile = "
                          << capture.string() << "\n";
    rig.setEnvironment("ALSOFT_CONF", config.string());
    rig.setEnvironment("ALSOFT_DRIVERS", "wave");
}

} // namespace wavecapture
