// Makes the game's story videos and the decoder's test clip: frames drawn here, encoded as Ogg Theora.
//   make_video <content folder> <fixture folder>
// writes media/videos/intro.ogv, media/videos/wide.ogv under the content folder and video/tiny.ogv and the
// benchmark's video/full_hd.ogv (1920 x 1080) under the fixture folder. The drawing is deterministic, so the files only change when this program does.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

namespace {

// Channels are meant to run from 0 to 255 but are plain ints; limiting happens only when encode
// turns them into luma and chroma bytes.
struct Rgb {
    int r, g, b;
};

// The dominant (background) colour of each second of the intro; the window test reads it back.
const Rgb kIntroSeconds[8] = {{8, 10, 40},  {20, 12, 60}, {40, 16, 80}, {60, 24, 90},
                              {80, 40, 96}, {96, 56, 80}, {110, 72, 60}, {120, 90, 40}};
// The ten frames of the test clip.
const Rgb kTinyFrames[10] = {{255, 0, 0},   {0, 255, 0},     {0, 0, 255},  {255, 255, 0}, {0, 255, 255},
                             {255, 0, 255}, {128, 128, 128}, {255, 255, 255}, {64, 32, 16}, {16, 160, 220}};

using Painter = std::function<void(int frame, std::vector<Rgb>& pixels, int width, int height)>;

unsigned char clampByte(double v)
{
    return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : std::lround(v)));
}

// Without flush, libogg hands over a page only when enough data has gathered, so a call may write
// nothing and still return true. With flush, the partly filled page goes out as well. A page
// points into the stream's own buffers, so it is written before the next call on the stream.
bool writePages(ogg_stream_state& stream, FILE* out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (fwrite(page.header, 1, page.header_len, out) != static_cast<size_t>(page.header_len) ||
            fwrite(page.body, 1, page.body_len, out) != static_cast<size_t>(page.body_len))
            return false;
    }
    return true;
}

// Writes one clip: header packets, then the frames, then a last flush. The painter gets the same
// pixel buffer each time with the previous frame still in it, so it has to repaint everything.
// fopen creates no folders, so the target folder must exist. A failure during the frames leaves a
// partial file behind.
bool encode(const std::string& path, int width, int height, int fps, int frames, const Painter& paint)
{
    th_info info;
    th_info_init(&info);
    // Theora codes whole blocks of 16 x 16, so the frame is rounded up while the picture keeps its
    // real size: 540 rows become 544 and 1080 become 1088, but 720 stays 720.
    info.frame_width = static_cast<unsigned>((width + 15) & ~15);
    info.frame_height = static_cast<unsigned>((height + 15) & ~15);
    info.pic_width = static_cast<unsigned>(width);
    info.pic_height = static_cast<unsigned>(height);
    // Zero offsets match the loops below, which store the picture from row 0 and column 0 of the
    // planes.
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = static_cast<ogg_uint32_t>(fps);
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // With no target bitrate the encoder holds the quality constant instead, on a scale that ends
    // at 63.
    info.target_bitrate = 0;
    info.quality = 40;
    // Six bits count the frames since the last key frame, so key frames lie at most 64 frames
    // apart.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) {
        std::fprintf(stderr, "make_video: the encoder refused %s\n", path.c_str());
        return false;
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "make_video: cannot write %s\n", path.c_str());
        th_encode_free(encoder);
        return false;
    }
    ogg_stream_state stream;
    // The serial number is fixed, not random, because it is stored in the pages and would
    // otherwise change the file on each run.
    ogg_stream_init(&stream, 0x56520001);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool ok = true;
    // Flushing after every header keeps the first one alone on its page and lets the video data
    // begin on a fresh page, as Theora in Ogg demands.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        ok = ok && writePages(stream, out, true);
    }
    th_comment_clear(&comment);

    const int frameW = (width + 15) & ~15;
    const int frameH = (height + 15) & ~15;
    // In 4:2:0 each chroma plane has half the width and half the height: a 64 x 48 frame takes
    // 3072 luma bytes and 768 for each chroma plane.
    std::vector<unsigned char> y(static_cast<size_t>(frameW * frameH));
    std::vector<unsigned char> cb(static_cast<size_t>(frameW * frameH / 4));
    std::vector<unsigned char> cr(cb.size());
    std::vector<Rgb> pixels(static_cast<size_t>(width * height));
    for (int frame = 0; frame < frames && ok; ++frame) {
        paint(frame, pixels, width, height);
        // 16 and 128 are black in this range, which gives the padding outside the picture a
        // defined colour.
        std::fill(y.begin(), y.end(), 16);
        std::fill(cb.begin(), cb.end(), 128);
        std::fill(cr.begin(), cr.end(), 128);
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col) {
                const Rgb& p = pixels[static_cast<size_t>(row * width + col)];
                // Luma uses the video range from 16 to 235: white gives 16 + 0.859 * 255 =
                // 235.045, stored as 235.
                y[static_cast<size_t>(row * frameW + col)] = clampByte(16 + 0.257 * p.r + 0.504 * p.g + 0.098 * p.b);
            }
        // One chroma sample stands for a block of 2 x 2 pixels, so width and height should be
        // even, as they are in the calls from main.
        for (int row = 0; row < height / 2; ++row)
            for (int col = 0; col < width / 2; ++col) {
                double r = 0, g = 0, b = 0;
                for (int k = 0; k < 4; ++k) {
                    // k / 2 picks the row and k % 2 the column of the block: row 1, col 2, k 3
                    // reads the pixel in row 3, column 5.
                    const Rgb& p = pixels[static_cast<size_t>((2 * row + k / 2) * width + 2 * col + k % 2)];
                    r += p.r / 4.0;
                    g += p.g / 4.0;
                    b += p.b / 4.0;
                }
                const size_t at = static_cast<size_t>(row * (frameW / 2) + col);
                // Pure red gives 128 - 37.74, stored as 90, here and 128 + 111.945, stored as 240,
                // in the other plane.
                cb[at] = clampByte(128 - 0.148 * r - 0.291 * g + 0.439 * b);
                cr[at] = clampByte(128 + 0.439 * r - 0.368 * g - 0.071 * b);
            }
        th_ycbcr_buffer buffer;
        buffer[0] = {frameW, frameH, frameW, y.data()};
        buffer[1] = {frameW / 2, frameH / 2, frameW / 2, cb.data()};
        buffer[2] = {frameW / 2, frameH / 2, frameW / 2, cr.data()};
        if (th_encode_ycbcr_in(encoder, buffer) != 0) {
            std::fprintf(stderr, "make_video: frame %d refused\n", frame);
            ok = false;
            break;
        }
        // Set with the final frame only, so that the encoder marks its last packet as the end of
        // the stream.
        const int last = frame + 1 == frames ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            ok = ok && writePages(stream, out, false);
        }
    }
    // Brings out the packets still waiting in a page that pageout found too small.
    ok = ok && writePages(stream, out, true);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    // fclose stands first so that the file is closed even when ok is already false; it also
    // reports buffered data that could not be written.
    ok = std::fclose(out) == 0 && ok;
    std::printf("make_video: %s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

// A fixed starfield: a few hundred points from a small generator.
void drawStars(std::vector<Rgb>& pixels, int width, int height, unsigned seed)
{
    // One star for every 1500 pixels: 259 at 720 x 540 and 1382 at 1920 x 1080.
    for (int i = 0; i < width * height / 1500; ++i) {
        // The unsigned product wraps, which is well defined. The low bits of such a generator
        // repeat quickly, so the shift by 8 drops them. The seed is passed by value, so each frame
        // with the same seed gets the same stars.
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>((seed >> 8) % static_cast<unsigned>(width));
        seed = seed * 1103515245u + 12345u;
        const int yy = static_cast<int>((seed >> 8) % static_cast<unsigned>(height));
        // Each star is a square of 2 x 2 pixels, cut off at the right and bottom edges.
        for (int d = 0; d < 4; ++d) {
            const int px = x + d % 2, py = yy + d / 2;
            if (px < width && py < height)
                pixels[static_cast<size_t>(py * width + px)] = {230, 230, 240};
        }
    }
}

// Paints over whatever is there, so it comes after the stars. The centre may lie below the
// picture, in which case only the upper cap shows.
void drawPlanet(std::vector<Rgb>& pixels, int width, int height, double centreY, double radius)
{
    const double cx = width * 0.5;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            const double dx = col - cx, dy = row - centreY;
            if (dx * dx + dy * dy < radius * radius) {
                // The light comes from the left: the right half stays at 0.5, colour 70, 140, 195,
                // and the left rim nears 1, colour 100, 190, 240.
                const double light = 0.5 + 0.5 * std::max(0.0, -dx / radius);
                pixels[static_cast<size_t>(row * width + col)] = {static_cast<int>(40 + 60 * light),
                                                                   static_cast<int>(90 + 100 * light),
                                                                   static_cast<int>(150 + 90 * light)};
            }
        }
}

} // namespace

// Returns 2 for wrong arguments and 1 if a clip failed. Each encode call stands before "&& ok", so
// a failure does not keep the later clips from being made.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_video <content folder> <fixture folder>\n");
        return 2;
    }
    const std::string content = argv[1];
    const std::string fixtures = argv[2];
    const int fps = 15;
    bool ok = true;
    // The planet rises from below the frame into its lower third; the centre keeps the second's colour.
    ok = encode(content + "/media/videos/intro.ogv", 720, 540, fps, 8 * fps,
                [fps](int frame, std::vector<Rgb>& pixels, int width, int height) {
                    // 120 frames at 15 a second give the indices 0 to 7, one colour for each
                    // second.
                    std::fill(pixels.begin(), pixels.end(), kIntroSeconds[frame / fps]);
                    drawStars(pixels, width, height, 7);
                    const double t = frame / (8.0 * fps);
                    // At 540 rows the centre moves from 783 to about 542 with a radius of 226.8,
                    // so the planet's top climbs from below the picture to about row 315 and never
                    // covers the middle row.
                    drawPlanet(pixels, width, height, height * (1.45 - 0.45 * t), height * 0.42);
                }) && ok;
    ok = encode(content + "/media/videos/wide.ogv", 960, 400, fps, 3 * fps,
                [fps](int frame, std::vector<Rgb>& pixels, int width, int height) {
                    // Takes the last three colours backwards: 7, 6, then 5.
                    std::fill(pixels.begin(), pixels.end(), kIntroSeconds[7 - frame / fps]);
                    drawStars(pixels, width, height, 11);
                    drawPlanet(pixels, width, height, height * 1.3, height * 0.5);
                }) && ok;
    ok = encode(fixtures + "/video/tiny.ogv", 64, 48, 10, 10,
                [](int frame, std::vector<Rgb>& pixels, int, int) {
                    // The frame number is the index, so the clip can't have more frames than the
                    // table has entries.
                    std::fill(pixels.begin(), pixels.end(), kTinyFrames[frame]);
                }) && ok;
    // The decode benchmark's full-HD clip: one second of the intro's look, its planet rising through it.
    ok = encode(fixtures + "/video/full_hd.ogv", 1920, 1080, fps, fps,
                [fps](int frame, std::vector<Rgb>& pixels, int width, int height) {
                    std::fill(pixels.begin(), pixels.end(), kIntroSeconds[3]);
                    drawStars(pixels, width, height, 13);
                    // 0.3 * frame is computed first, as a double, so dividing by fps loses no
                    // fraction; at frame 14 the factor is 1.02.
                    drawPlanet(pixels, width, height, height * (1.3 - 0.3 * frame / fps), height * 0.42);
                }) && ok;
    return ok ? 0 : 1;
}
