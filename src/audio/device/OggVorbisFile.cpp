/*
 * Wraps the vorbisfile decoder so that callers count in frames, one sample per channel, instead of
 * bytes. A successful open fixes the format that the read calls use for their sizes, and closing
 * resets it to zero. Reading moves the position on, and seeking sets it.
 */
#include "audio/device/OggVorbisFile.h"

#include <algorithm>

OggVorbisFile::~OggVorbisFile() { close(); }

bool OggVorbisFile::open(const std::string& path)
{
    close();
    if (ov_fopen(path.c_str(), &file) != 0)
        return false;
    // Set before the format checks, because close clears the decoder only when this flag is set.
    opened = true;
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate < 4000 || info->rate > 192000 ||
        total < 0) {
        close();
        return false;
    }
    channels = info->channels;
    rate = static_cast<int>(info->rate);
    frames = total;
    return true;
}

void OggVorbisFile::close()
{
    if (opened)
        ov_clear(&file);
    opened = false;
    channels = rate = 0;
    frames = 0;
}

size_t OggVorbisFile::read(int16_t* out, size_t maxFrames)
{
    if (!opened || maxFrames == 0)
        return 0;
    // A stereo frame takes 4 bytes and a mono frame 2, so out must have room for maxFrames times
    // the channel count.
    const size_t frameBytes = static_cast<size_t>(channels) * 2;
    size_t wanted = maxFrames * frameBytes;
    size_t done = 0;
    char* bytes = reinterpret_cast<char*>(out);
    while (done < wanted) {
        int section = 0;
        // One call may return less than asked, hence the loop; the cap keeps the size within an
        // int.
        const int chunk = static_cast<int>(std::min<size_t>(wanted - done, 65536));
        const long got = ov_read(&file, bytes + done, chunk, 0, 2, 1, &section);
        // A hole is a gap in the data that decoding can continue after; other negative results and
        // the end stop the loop.
        if (got == OV_HOLE)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done / frameBytes;
}

std::vector<int16_t> OggVorbisFile::readAll(size_t maxFrames)
{
    std::vector<int16_t> samples;
    if (!opened)
        return samples;
    // The file's whole length is an upper bound; after a seek fewer frames arrive, and the second
    // resize cuts the rest.
    const size_t expected = static_cast<size_t>(std::min<int64_t>(frames, static_cast<int64_t>(maxFrames)));
    samples.resize(expected * static_cast<size_t>(channels));
    const size_t got = read(samples.data(), expected);
    samples.resize(got * static_cast<size_t>(channels));
    return samples;
}

bool OggVorbisFile::seekFrame(int64_t frame)
{
    // Clamped to the file: -5 seeks to frame 0, and a frame past the end seeks to the end.
    return opened && ov_pcm_seek(&file, std::max<int64_t>(0, std::min(frame, frames))) == 0;
}
