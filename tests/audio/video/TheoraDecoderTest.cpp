// Our Theora decoder on the ten-frame fixture clip (64 x 48, 10 frames per second, frames of known colours):
// size, rows bottom first, colours, duration, position by a stepped clock, the end event, refused headers and
// cut copies of the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ogg/ogg.h>

#include "../AudioTestSupport.h"
#include "audio/video/TheoraDecoder.h"
#include "support/TestFiles.h"

namespace {

const int64_t kTick = 10000000;  // 100-nanosecond units in a second

std::vector<unsigned char> tinyClip()
{
    std::ifstream in(std::string(VR_FIXTURES_DIR) + "/video/tiny.ogv", std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

struct SteppedClock {
    int64_t now = 0;
    VideoClock clock()
    {
        return [this] { return now; };
    }
};

// Blue, green, red of the pixel (x, y) counted from the top of the picture.
std::vector<int> pixelAt(const TheoraDecoder& decoder, int x, int y)
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!decoder.currentFrame(data, size))
        return {};
    const uint8_t* p = data + static_cast<size_t>(decoder.getHeight() - 1 - y) * decoder.getStride() + x * 3;
    return {p[0], p[1], p[2]};
}

void expectColour(const std::vector<int>& bgr, int r, int g, int b)
{
    ASSERT_EQ(bgr.size(), 3u);
    EXPECT_NEAR(bgr[2], r, 12);
    EXPECT_NEAR(bgr[1], g, 12);
    EXPECT_NEAR(bgr[0], b, 12);
}

// Byte offsets at which Ogg pages start.
std::vector<size_t> pageStarts(const std::vector<unsigned char>& bytes)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], "OggS", 4) == 0)
            starts.push_back(i);
    return starts;
}

// Plays the file to its end on a stepped clock; answers whether the end event came.
bool playsToAnEnd(std::vector<unsigned char> bytes)
{
    SteppedClock time;
    TheoraDecoder decoder(time.clock());
    if (!decoder.openBytes(std::move(bytes), "cut.ogv"))
        return true;  // refused at open: nothing plays
    decoder.run();
    for (int step = 0; step < 40; ++step) {
        decoder.update();
        if (decoder.takeEndEvent())
            return true;
        time.now += kTick / 10;
    }
    return false;
}

TEST(TheoraDecoder, ReadsTheFixtureClip)
{
    SteppedClock time;
    TheoraDecoder decoder(time.clock());
    ASSERT_TRUE(decoder.openBytes(tinyClip(), "tiny.ogv"));
    EXPECT_EQ(decoder.getWidth(), 64);
    EXPECT_EQ(decoder.getHeight(), 48);
    EXPECT_EQ(decoder.getStride(), 64 * 3);
    EXPECT_EQ(decoder.getDuration(), kTick) << "ten frames at ten a second";
    EXPECT_FALSE(decoder.isRunning());

    decoder.run();
    decoder.update();
    EXPECT_EQ(decoder.getFrameIndex(), 0);
    expectColour(pixelAt(decoder, 32, 24), 255, 0, 0);
    expectColour(pixelAt(decoder, 0, 0), 255, 0, 0);

    time.now = kTick * 35 / 100;  // 0.35 s: frame 3 (yellow); frames 1 and 2 are decoded, not converted
    EXPECT_EQ(decoder.getPosition(), kTick * 35 / 100);
    decoder.update();
    EXPECT_EQ(decoder.getFrameIndex(), 3);
    expectColour(pixelAt(decoder, 10, 40), 255, 255, 0);

    decoder.pause();
    time.now = kTick * 5;
    EXPECT_EQ(decoder.getPosition(), kTick * 35 / 100) << "a paused clip keeps its position";
    decoder.run();
    time.now += kTick * 55 / 100;  // 0.9 s played: the last frame
    decoder.update();
    EXPECT_EQ(decoder.getFrameIndex(), 9);
    expectColour(pixelAt(decoder, 63, 47), 16, 160, 220);
    EXPECT_FALSE(decoder.takeEndEvent()) << "the last frame is still on show";

    time.now += kTick / 10;
    decoder.update();
    EXPECT_EQ(decoder.getPosition(), kTick);
    EXPECT_TRUE(decoder.takeEndEvent());
    EXPECT_FALSE(decoder.takeEndEvent()) << "the event comes once";
}

TEST(TheoraDecoder, MissingFileAndOtherDataAreRefusedWithALine)
{
    AudioSandbox sandbox;
    TheoraDecoder decoder;
    EXPECT_FALSE(decoder.open(std::string(VR_FIXTURES_DIR) + "/video/none.ogv"));
    std::vector<unsigned char> text(200, 'x');
    EXPECT_FALSE(decoder.openBytes(text, "text.ogv"));
    const std::vector<std::string> lines = logFileLines("log.txt");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("none.ogv"), std::string::npos);
    EXPECT_NE(lines[1].find("no complete Theora stream"), std::string::npos);
}

// The identification header names the frame in macroblocks and the picture in pixels; rewrite both.
std::vector<unsigned char> withPicture(unsigned blocksW, unsigned blocksH, unsigned picW, unsigned picH)
{
    std::vector<unsigned char> bytes = tinyClip();
    const unsigned char magic[7] = {0x80, 't', 'h', 'e', 'o', 'r', 'a'};
    size_t at = 0;
    while (std::memcmp(&bytes[at], magic, 7) != 0)
        ++at;
    unsigned char* id = &bytes[at];
    id[10] = static_cast<unsigned char>(blocksW >> 8);
    id[11] = static_cast<unsigned char>(blocksW);
    id[12] = static_cast<unsigned char>(blocksH >> 8);
    id[13] = static_cast<unsigned char>(blocksH);
    for (int i = 0; i < 3; ++i) {
        id[14 + i] = static_cast<unsigned char>(picW >> (16 - 8 * i));
        id[17 + i] = static_cast<unsigned char>(picH >> (16 - 8 * i));
    }
    // The first page holds that header alone: its checksum again.
    ogg_page page;
    page.header = bytes.data();
    page.header_len = 27 + bytes[26];
    page.body = bytes.data() + page.header_len;
    page.body_len = 0;
    for (int i = 0; i < bytes[26]; ++i)
        page.body_len += bytes[27 + static_cast<size_t>(i)];
    ogg_page_checksum_set(&page);
    return bytes;
}

TEST(TheoraDecoder, RefusesPicturesOutsideItsBounds)
{
    struct Case {
        const char* what;
        unsigned blocksW, blocksH, picW, picH;
        bool opens;
    };
    const Case cases[] = {
        {"the clip as it is", 4, 3, 64, 48, true},
        {"a picture wider than 4096", 260, 3, 4112, 48, false},
        {"a picture taller than 4096", 4, 260, 64, 4112, false},
        {"no width", 4, 3, 0, 48, false},
        {"no height", 4, 3, 64, 0, false},
    };
    for (const Case& c : cases) {
        AudioSandbox sandbox;
        TheoraDecoder decoder;
        EXPECT_EQ(decoder.openBytes(withPicture(c.blocksW, c.blocksH, c.picW, c.picH), "edited.ogv"), c.opens)
            << c.what;
        EXPECT_EQ(logFileLines("log.txt").size(), c.opens ? 0u : 1u) << c.what;
    }
}

TEST(TheoraDecoder, CutFilesEndTheVideoWithOneLine)
{
    const std::vector<unsigned char> whole = tinyClip();
    std::vector<size_t> cuts = pageStarts(whole);
    for (size_t at = 1; at < whole.size(); at += 97)
        cuts.push_back(at);
    for (size_t cut : cuts) {
        AudioSandbox sandbox;
        const std::vector<unsigned char> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_TRUE(playsToAnEnd(part)) << "cut at " << cut;
        EXPECT_LE(logFileLines("log.txt").size(), 1u) << "cut at " << cut;
    }
    // Damaged bytes inside the data pages: the decoder ends, it does not crash.
    std::vector<unsigned char> scrambled = whole;
    const std::vector<size_t> starts = pageStarts(whole);
    ASSERT_GT(starts.size(), 3u);
    for (size_t i = starts[3] + 40; i < scrambled.size(); i += 13)
        scrambled[i] = static_cast<unsigned char>(scrambled[i] ^ 0x5a);
    EXPECT_TRUE(playsToAnEnd(scrambled));
}

} // namespace
