/*
 * Tries OpenAL first and puts the null engine in its place when that yields nothing, so callers
 * receive an object, not null.
 */
#include "audio/device/SoundDevice.h"

#include "audio/device/NullSoundEngine.h"
#include "audio/device/OpenAlSoundEngine.h"
#include "core/Logging.h"

std::shared_ptr<ISoundEngine> createSoundDevice()
{
    if (std::shared_ptr<ISoundEngine> device = OpenAlSoundEngine::openDefault())
        return device;
    logAudio("SOUND: no sound device could be opened; the game runs silently");
    return std::make_shared<NullSoundEngine>();
}
