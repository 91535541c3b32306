/*
 * Owns an OpenAL device with its context and turns play requests into voices. A request finds or
 * loads the sample by its path, then takes a cached decoded buffer for a one-shot or lets the
 * sound stream its file for a loop. The sounds list keeps each started sound alive, and update
 * must run regularly to refill the streams and drop what has ended. Whatever is torn down goes in
 * one order: voices first, then the buffers they use, then the samples they point to.
 */
#include "audio/device/OpenAlSoundEngine.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "audio/device/OggVorbisFile.h"
#include "audio/device/OpenAlSound.h"
#include "core/Logging.h"

namespace {

// A one-shot sample longer than this is cut (bounded memory for a hostile or broken file).
const size_t kMaxSampleFrames = 48000 * 60 * 5;

// Pairs of name and value, closed by 0. Four sends are a request, and OpenAlEfx::load reads back
// what was granted.
const ALCint kAttributes[] = {ALC_MAX_AUXILIARY_SENDS, 4, 0};

bool finite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

std::shared_ptr<OpenAlSoundEngine> OpenAlSoundEngine::openDefault()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return nullptr;
    ALCcontext* context = alcCreateContext(device, kAttributes);
    if (!context) {
        // No engine exists yet whose destructor would close the device, so it is closed here.
        alcCloseDevice(device);
        return nullptr;
    }
    return std::shared_ptr<OpenAlSoundEngine>(new OpenAlSoundEngine(device, context, false, 0));
}

std::shared_ptr<OpenAlSoundEngine> OpenAlSoundEngine::openLoopback(int rate)
{
    // Asked of the null device, because the loopback device can only be opened through the
    // function this extension brings.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open)
        return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device)
        return nullptr;
    // A loopback device has no output to take a format from. Stereo float must match render(),
    // which hands over two floats per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, rate, ALC_MAX_AUXILIARY_SENDS, 4, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::shared_ptr<OpenAlSoundEngine>(new OpenAlSoundEngine(device, context, true, rate));
}

OpenAlSoundEngine::OpenAlSoundEngine(ALCdevice* device, ALCcontext* context, bool loopback, int rate)
    : device(device), context(context), loopback(loopback), renderRate(rate)
{
    // The context must be current before load, which asks for the function pointers through it.
    makeCurrent();
    efx.load(device);
    if (!efx.available)
        logAudio("SOUND: the device has no effects extension; sound effects are left out");
    // Distances are the program's own: the listener hears every sound at the volume it is given.
    alDistanceModel(AL_NONE);
}

// Releasing the voices first leaves handles held elsewhere silent and no longer reaching for this
// engine. The buffers can then be deleted, and the device closes only after its context is gone.
OpenAlSoundEngine::~OpenAlSoundEngine()
{
    makeCurrent();
    for (const auto& sound : sounds)
        sound->releaseVoice();
    sounds.clear();
    for (const auto& entry : buffers)
        alDeleteBuffers(1, &entry.second);
    buffers.clear();
    // Unset only when it is this engine's own, so that another engine's current context stays in
    // place.
    if (alcGetCurrentContext() == context)
        alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// The current context is shared by the whole process, so each group of AL calls has to make sure
// of its own.
void OpenAlSoundEngine::makeCurrent()
{
    if (alcGetCurrentContext() != context)
        alcMakeContextCurrent(context);
}

void OpenAlSoundEngine::setRolloffFactor(float factor)
{
    if (std::isfinite(factor))
        rolloff = factor;
    // Every voice is made with a roll-off of 0; the distance model stays off while it is 0.
    makeCurrent();
    alDistanceModel(rolloff == 0.0f ? AL_NONE : AL_INVERSE_DISTANCE_CLAMPED);
}

void OpenAlSoundEngine::setListenerPosition(const Ogre::Vector3& position, const Ogre::Vector3& lookDirection,
                                            const Ogre::Vector3& velocity, const Ogre::Vector3& up)
{
    // One bad vector drops the whole call, so the listener keeps its last complete placement
    // rather than a mixture.
    if (!finite(position) || !finite(lookDirection) || !finite(velocity) || !finite(up))
        return;
    makeCurrent();
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    // A zero vector gives no direction; -Z and +Y are OpenAL's own default orientation.
    const Ogre::Vector3 at = lookDirection.isZeroLength() ? Ogre::Vector3::NEGATIVE_UNIT_Z : lookDirection;
    const Ogre::Vector3 upward = up.isZeroLength() ? Ogre::Vector3::UNIT_Y : up;
    const ALfloat orientation[] = {at.x, at.y, at.z, upward.x, upward.y, upward.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

// The map keeps ownership, so the pointer is good until its sample is removed. A failed load is
// not remembered, and the next call tries the file again.
ISoundSource* OpenAlSoundEngine::getSoundSource(const std::string& path, bool create)
{
    auto found = sources.find(path);
    if (found != sources.end())
        return found->second.get();
    if (!create)
        return nullptr;
    std::unique_ptr<SoundSample> sample = SoundSample::load(path);
    if (!sample)
        return nullptr;
    return (sources[path] = std::move(sample)).get();
}

// Buffer name 0 is never handed out by OpenAL, so it can stand for failure. Failures are not
// cached.
ALuint OpenAlSoundEngine::bufferOf(const std::string& path)
{
    auto found = buffers.find(path);
    if (found != buffers.end())
        return found->second;
    OggVorbisFile file;
    if (!file.open(path))
        return 0;
    const std::vector<int16_t> samples = file.readAll(kMaxSampleFrames);
    if (samples.empty())
        return 0;
    makeCurrent();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes over all channels: one second of stereo at 44100 Hz is 88200 samples,
    // 176400 bytes.
    alBufferData(buffer, file.getChannels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), file.getSampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffers[path] = buffer;
}

// A null source matches every sound. releaseVoice clears a sound's source pointer, and the erase
// below picks the sounds by that.
void OpenAlSoundEngine::releaseSoundsOf(const ISoundSource* source)
{
    for (const auto& sound : sounds)
        if (!source || sound->getSoundSource() == source)
            sound->releaseVoice();
    sounds.erase(std::remove_if(sounds.begin(), sounds.end(),
                                [](const std::shared_ptr<OpenAlSound>& sound) { return !sound->getSoundSource(); }),
                 sounds.end());
}

void OpenAlSoundEngine::removeSoundSource(const std::string& path)
{
    auto found = sources.find(path);
    if (found == sources.end())
        return;
    // Must come before the buffer and the sample go: OpenAL keeps a buffer that a voice still
    // uses, and the sounds point to the sample.
    releaseSoundsOf(found->second.get());
    makeCurrent();
    auto buffer = buffers.find(path);
    // A sample that was only loaded or only played looped has no buffer here.
    if (buffer != buffers.end()) {
        alDeleteBuffers(1, &buffer->second);
        buffers.erase(buffer);
    }
    sources.erase(found);
}

void OpenAlSoundEngine::removeAllSoundSources()
{
    releaseSoundsOf(nullptr);
    makeCurrent();
    for (const auto& entry : buffers)
        alDeleteBuffers(1, &entry.second);
    buffers.clear();
    sources.clear();
}

std::shared_ptr<ISound> OpenAlSoundEngine::play2D(const std::string& path, bool looped, bool startPaused,
                                                  bool enableEffects)
{
    return play(path, Ogre::Vector3::ZERO, looped, startPaused, enableEffects, false);
}

std::shared_ptr<ISound> OpenAlSoundEngine::play3D(const std::string& path, const Ogre::Vector3& position,
                                                  bool looped, bool startPaused, bool enableEffects)
{
    return play(path, position, looped, startPaused, enableEffects, true);
}

std::shared_ptr<ISound> OpenAlSoundEngine::play(const std::string& path, const Ogre::Vector3& position, bool looped,
                                                bool paused, bool effects, bool is3D)
{
    ISoundSource* source = getSoundSource(path, true);
    if (!source)
        return nullptr;
    const ALuint buffer = looped ? 0 : bufferOf(path);
    if (!looped && !buffer)
        return nullptr;
    makeCurrent();
    // Clears errors left by earlier calls, so the check below judges only the new voice.
    alGetError();
    ALuint voice = 0;
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR) {
        logAudio("SOUND: no free voice for " + path);
        return nullptr;
    }
    auto sound = std::make_shared<OpenAlSound>(*this, voice, source, looped, is3D);
    if (looped) {
        // Returning drops the only reference to the sound, and its destructor gives the voice
        // back.
        if (!sound->startStream(path))
            return nullptr;
    } else {
        sound->attachBuffer(buffer);
    }
    if (is3D)
        sound->setPosition(position);
    if (effects)
        sound->enableEffects();
    // Position and effects are set before this, so the first audible frame already has them.
    sound->begin(paused);
    sounds.push_back(sound);
    return sound;
}

void OpenAlSoundEngine::update()
{
    for (const auto& sound : sounds)
        sound->update();
    sounds.erase(std::remove_if(sounds.begin(), sounds.end(),
                                [](const std::shared_ptr<OpenAlSound>& sound) {
                                    // A count of 1 means that only this list still holds the
                                    // sound. A finished sound with an outside handle stays, and a
                                    // loop without one plays on until it is stopped.
                                    return sound.use_count() == 1 && sound->isFinished();
                                }),
                 sounds.end());
}

std::vector<float> OpenAlSoundEngine::render(size_t frames)
{
    // Two floats a frame, zeroed, so an engine that cannot render returns silence of the length
    // asked for.
    std::vector<float> out(frames * 2, 0.0f);
    if (!loopback)
        return out;
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
    if (!renderSamples)
        return out;
    makeCurrent();
    // In pieces of 50 ms, refilling the streams between them as the audio tick would.
    const size_t piece = static_cast<size_t>(std::max(1, renderRate / 20));
    for (size_t done = 0; done < frames;) {
        // At 48000 Hz a piece is 2400 frames, so 5000 frames are rendered as 2400, 2400 and 200.
        const size_t now = std::min(piece, frames - done);
        update();
        makeCurrent();
        renderSamples(device, out.data() + done * 2, static_cast<ALCsizei>(now));
        done += now;
    }
    return out;
}
