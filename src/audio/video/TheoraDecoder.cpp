/*
 * Decodes the first Theora stream of an Ogg file, held wholly in memory, into 24-bit pictures with
 * the bottom row first. After open, run starts the clock, and each update works out which frame is
 * due, decodes up to it and converts only the newest picture, which currentFrame then hands out.
 * The play position comes from the given clock in units of 100 ns. Opening begins with close, so
 * one decoder can be used for several files in turn, and a failed open leaves it empty.
 */
#include "audio/video/TheoraDecoder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "core/Logging.h"

namespace {

const int64_t kTicksPerSecond = 10000000;
// Files above this are not read: a few seconds of story video are far below it.
const std::streamoff kMaxFileBytes = 512LL * 1024 * 1024;

void logLine(const std::string& text)
{
    writeLog("VIDEO: " + text, "log.txt");
}

uint8_t clampByte(int value)
{
    return static_cast<uint8_t>(std::min(255, std::max(0, value)));
}

} // namespace

// Nanoseconds divided by 100 give the ticks that kTicksPerSecond counts. The steady clock does not
// jump when the system time is changed.
VideoClock steadyVideoClock()
{
    return [] {
        using namespace std::chrono;
        return static_cast<int64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 100);
    };
}

// Owns the libogg and libtheora structures of one open file. Destroying it frees them, so
// resetting the state pointer is enough to clean up after any failure during opening.
struct TheoraDecoder::State {
    std::vector<unsigned char> bytes;
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    bool streamOpen = false;
    th_info info{};
    th_comment comment{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    ogg_packet pending{};  // the first data packet, met while reading the headers
    bool hasPending = false;

    State()
    {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }
    // The setup data and decoder exist only after part of the opening has succeeded, and the
    // stream only once a Theora header was found, hence the checks.
    ~State()
    {
        if (decoder)
            th_decode_free(decoder);
        if (setup)
            th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (streamOpen)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
};

TheoraDecoder::TheoraDecoder(VideoClock clock) : clock(std::move(clock)) {}

TheoraDecoder::~TheoraDecoder() = default;

void TheoraDecoder::close()
{
    state.reset();
    width = height = stride = 0;
    duration = playedBefore = 0;
    running = ended = endEvent = false;
    frameIndex = -1;
    rgb.clear();
}

bool TheoraDecoder::open(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        logLine("The video file could not be opened: " + path);
        return false;
    }
    // The file was opened at its end, so the read position is its size.
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kMaxFileBytes) {
        logLine("The video file is empty or too large: " + path);
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        logLine("The video file could not be read: " + path);
        return false;
    }
    return openBytes(std::move(bytes), path);
}

bool TheoraDecoder::openBytes(std::vector<unsigned char> bytes, const std::string& fileName)
{
    close();
    name = fileName;
    state = std::make_unique<State>();
    State& s = *state;
    s.bytes = std::move(bytes);
    if (s.bytes.empty() || s.bytes.size() > static_cast<size_t>(kMaxFileBytes)) {
        logLine("The video file is empty or too large: " + name);
        close();
        return false;
    }
    // The whole file goes into one buffer. A later result of 0 from ogg_sync_pageout therefore
    // means the end of the data, not a need to read more.
    char* buffer = ogg_sync_buffer(&s.sync, static_cast<long>(s.bytes.size()));
    if (!buffer) {
        close();
        return false;
    }
    std::memcpy(buffer, s.bytes.data(), s.bytes.size());
    ogg_sync_wrote(&s.sync, static_cast<long>(s.bytes.size()));

    // Headers: the first stream whose first packet is a Theora header, then its two further headers.
    ogg_page page;
    int headers = 0;
    int serial = -1;
    bool headersDone = false;
    while (!headersDone && ogg_sync_pageout(&s.sync, &page) == 1) {
        if (!s.streamOpen) {
            // Only a page that begins a stream can carry the first header, so other pages are
            // passed over until a Theora stream is found.
            if (!ogg_page_bos(&page))
                continue;
            ogg_stream_state probe;
            ogg_stream_init(&probe, ogg_page_serialno(&page));
            ogg_stream_pagein(&probe, &page);
            ogg_packet packet;
            if (ogg_stream_packetout(&probe, &packet) == 1 &&
                th_decode_headerin(&s.info, &s.comment, &s.setup, &packet) > 0) {
                // The structure is copied with its pointers, so s.stream takes over the probe's
                // memory. That is why the probe is cleared only in the other branch.
                s.stream = probe;
                s.streamOpen = true;
                serial = ogg_page_serialno(&page);
                headers = 1;
            } else {
                ogg_stream_clear(&probe);
            }
        } else if (ogg_page_serialno(&page) == serial) {
            ogg_stream_pagein(&s.stream, &page);
        }
        if (!s.streamOpen)
            continue;
        ogg_packet packet;
        while (!headersDone && ogg_stream_packetout(&s.stream, &packet) == 1) {
            // A positive result is a header; 0 is the first video data packet, accepted only after
            // three headers. That packet has already left the stream, so it is kept for
            // nextPacket, or the first frame would be lost.
            const int result = th_decode_headerin(&s.info, &s.comment, &s.setup, &packet);
            if (result > 0) {
                ++headers;
            } else if (result == 0 && headers >= 3) {
                s.pending = packet;  // points into the stream's storage until the next packetout
                s.hasPending = true;
                headersDone = true;
            } else {
                logLine("The video's Theora headers are damaged: " + name);
                close();
                return false;
            }
        }
    }
    if (!s.streamOpen || headers < 3) {
        logLine("The file holds no complete Theora stream: " + name);
        close();
        return false;
    }
    const th_info& info = s.info;
    // The visible picture must lie inside the coded frame, because convertFrame reads the planes
    // at pic_x and pic_y plus the column and row. The frame rate parts must not be 0, as both
    // serve as divisors.
    const bool outside = info.pic_x + info.pic_width > info.frame_width ||
                         info.pic_y + info.pic_height > info.frame_height;
    if (info.pic_width == 0 || info.pic_height == 0 || info.pic_width > static_cast<unsigned>(kMaxSide) ||
        info.pic_height > static_cast<unsigned>(kMaxSide) || outside || info.pixel_fmt == TH_PF_RSVD ||
        info.frame_width % 16 != 0 || info.frame_height % 16 != 0 || info.fps_numerator == 0 ||
        info.fps_denominator == 0) {
        logLine("The video's picture size or format is not supported: " + name);
        close();
        return false;
    }
    s.decoder = th_decode_alloc(&s.info, s.setup);
    if (!s.decoder) {
        logLine("The video decoder could not be set up: " + name);
        close();
        return false;
    }
    width = static_cast<int>(info.pic_width);
    height = static_cast<int>(info.pic_height);
    stride = width * 3;

    // Duration: the last granule position of the stream, over a second pass of the pages.
    ogg_sync_state scan;
    // A separate sync state is used because the first one has already handed out the header pages
    // and must keep its place for decoding.
    ogg_sync_init(&scan);
    char* scanBuffer = ogg_sync_buffer(&scan, static_cast<long>(s.bytes.size()));
    std::memcpy(scanBuffer, s.bytes.data(), s.bytes.size());
    ogg_sync_wrote(&scan, static_cast<long>(s.bytes.size()));
    int64_t lastFrame = -1;
    while (ogg_sync_pageout(&scan, &page) == 1) {
        if (ogg_page_serialno(&page) != serial)
            continue;
        // A granule position of -1 marks a page on which no packet ends, so it tells nothing about
        // time.
        const ogg_int64_t granule = ogg_page_granulepos(&page);
        if (granule >= 0)
            lastFrame = std::max<int64_t>(lastFrame, th_granule_frame(s.decoder, granule));
    }
    ogg_sync_clear(&scan);
    // Frame indexes count from 0, hence the + 1. A last frame of 249 at 25 frames per second gives
    // 250 * 10000000 / 25 = 100000000 ticks, or 10 s.
    if (lastFrame >= 0)
        duration = (lastFrame + 1) * kTicksPerSecond * info.fps_denominator / info.fps_numerator;
    return true;
}

// A call while already running is ignored; it would otherwise move runStart and lose the time
// played since then.
void TheoraDecoder::run()
{
    if (!state || running)
        return;
    runStart = clock();
    running = true;
}

void TheoraDecoder::pause()
{
    if (!running)
        return;
    // The position has to be taken while running is still true, or the time since runStart would
    // not be counted.
    playedBefore = getPosition();
    running = false;
}

void TheoraDecoder::stop()
{
    pause();
}

// Reports each end once; ended itself stays set until close.
bool TheoraDecoder::takeEndEvent()
{
    const bool had = endEvent;
    endEvent = false;
    return had;
}

// Adds the current run to the time played before it. A clock that went backwards counts as no
// progress, and the result is capped at the duration.
int64_t TheoraDecoder::getPosition() const
{
    int64_t position = playedBefore;
    if (running)
        position += std::max<int64_t>(0, clock() - runStart);
    return std::min(position, duration);
}

// The argument must point to an ogg_packet. Packets come from the stream until it needs another
// page, then pages are read until one of this stream turns up; those of other streams are skipped.
// False means that the data is used up.
bool TheoraDecoder::nextPacket(void* out)
{
    State& s = *state;
    auto* packet = static_cast<ogg_packet*>(out);
    if (s.hasPending) {
        *packet = s.pending;
        s.hasPending = false;
        return true;
    }
    for (;;) {
        const int got = ogg_stream_packetout(&s.stream, packet);
        if (got == 1)
            return true;
        if (got < 0)
            continue;  // a gap in the stream: libogg has skipped it
        ogg_page page;
        int paged = 0;
        while ((paged = ogg_sync_pageout(&s.sync, &page)) != 0) {
            if (paged == 1 && ogg_page_serialno(&page) == s.stream.serialno) {
                ogg_stream_pagein(&s.stream, &page);
                break;
            }
        }
        if (paged == 0)
            return false;
    }
}

// The check on ended keeps the event and log line to one per opened file. An empty reason marks a
// normal end and is not logged.
void TheoraDecoder::endStream(const std::string& why)
{
    if (ended)
        return;
    if (!why.empty())
        logLine(why + name);
    ended = true;
    endEvent = true;
}

void TheoraDecoder::update()
{
    if (!state || !state->decoder || ended)
        return;
    const th_info& info = state->info;
    const int64_t position = getPosition();
    // Half a second is 5000000 ticks; at 25 frames per second that gives 12.5, cut to frame 12. As
    // frameIndex starts at -1, the first update decodes a picture even before run.
    const int64_t due = position * info.fps_numerator / (kTicksPerSecond * info.fps_denominator);
    bool fresh = false;
    // Every packet goes through the decoder (later frames build on it); only the last is converted.
    while (frameIndex < due || frameIndex < 0) {
        ogg_packet packet;
        if (!nextPacket(&packet)) {
            // With 250 frames expected and 249 as the last index, 250 < 250 is false and the end
            // is normal; a smaller index means that frames are missing.
            if (frameIndex + 1 < duration * info.fps_numerator / (kTicksPerSecond * info.fps_denominator))
                endStream("The video stream broke off before its end: ");
            else
                endStream("");
            break;
        }
        ogg_int64_t granule = -1;
        const int result = th_decode_packetin(state->decoder, &packet, &granule);
        // A duplicate frame repeats the previous picture: it advances the index but leaves nothing
        // new to convert.
        if (result == 0 || result == TH_DUPFRAME) {
            frameIndex = granule >= 0 ? th_granule_frame(state->decoder, granule) : frameIndex + 1;
            fresh = fresh || result == 0;
        } else {
            endStream("The video stream is damaged: ");
            break;
        }
    }
    // Frames decoded before an end or damage in the same call are still converted.
    if (fresh)
        convertFrame();
    if (!ended && duration > 0 && position >= duration)
        endStream("");
}

void TheoraDecoder::convertFrame()
{
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(state->decoder, planes) != 0)
        return;
    const th_info& info = state->info;
    // The two bits of pixel_fmt tell whether the colour planes have full width and full height:
    // 4:2:0 is 0 and halves both, 4:2:2 is 2 and halves only the width, 4:4:4 is 3 and halves
    // neither.
    const int xShift = (info.pixel_fmt & 1) ? 0 : 1;
    const int yShift = (info.pixel_fmt & 2) ? 0 : 1;
    rgb.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
    for (int row = 0; row < height; ++row) {
        const int y = static_cast<int>(info.pic_y) + row;
        const unsigned char* luma = planes[0].data + static_cast<ptrdiff_t>(y) * planes[0].stride;
        const unsigned char* cb = planes[1].data + static_cast<ptrdiff_t>(y >> yShift) * planes[1].stride;
        const unsigned char* cr = planes[2].data + static_cast<ptrdiff_t>(y >> yShift) * planes[2].stride;
        // Bottom row first.
        uint8_t* out = rgb.data() + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(stride);
        for (int column = 0; column < width; ++column) {
            const int x = static_cast<int>(info.pic_x) + column;
            // Whole-number conversion scaled by 256, where adding 128 rounds before the shift.
            // Luma 235 without colour gives 298 * 219 + 128 = 65390, shifted to 255; luma 16 gives
            // 0. The bytes are written as blue, green, red.
            const int c = 298 * (luma[x] - 16);
            const int u = cb[x >> xShift] - 128;
            const int v = cr[x >> xShift] - 128;
            out[0] = clampByte((c + 516 * u + 128) >> 8);
            out[1] = clampByte((c - 100 * u - 208 * v + 128) >> 8);
            out[2] = clampByte((c + 409 * v + 128) >> 8);
            out += 3;
        }
    }
}

// The pointer leads into the decoder's own buffer, so its contents hold only until update converts
// another frame or close clears it.
bool TheoraDecoder::currentFrame(const uint8_t*& data, size_t& size) const
{
    if (rgb.empty())
        return false;
    data = rgb.data();
    size = rgb.size();
    return true;
}
