/*
 * Copies channel count, rate and length from an opened file into a new sample; the reader is a
 * local and ends with load().
 */
#include "audio/device/SoundSample.h"

#include "audio/device/OggVorbisFile.h"
#include "core/Logging.h"

std::unique_ptr<SoundSample> SoundSample::load(const std::string& path)
{
    OggVorbisFile file;
    if (!file.open(path)) {
        logAudio("SOUND: could not read the Ogg Vorbis file " + path);
        return nullptr;
    }
    return std::unique_ptr<SoundSample>(
        new SoundSample(path, file.getChannels(), file.getSampleRate(), file.getLengthMs()));
}
