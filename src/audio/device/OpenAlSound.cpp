/*
 * Drives one OpenAL voice either from a finished buffer or from a queue of four buffers decoded
 * piece by piece. The engine calls attachBuffer or startStream first, then begin, and after that
 * update at each step so that a stream's queue stays full. The setters keep their value in a
 * member and pass it to the voice only while there is one. releaseVoice sets the voice to 0, and
 * from then on usable() turns the calls away before they reach OpenAL or the engine.
 */
#include "audio/device/OpenAlSound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/device/ISoundSource.h"
#include "audio/device/RefusedSpeedLog.h"
#include "audio/device/OpenAlSoundEngine.h"

namespace {

bool finite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

OpenAlSound::OpenAlSound(OpenAlSoundEngine& engine, ALuint voice, ISoundSource* source, bool looped, bool is3D)
    : engine(engine), voice(voice), source(source), looped(looped), is3D(is3D)
{
    // Length and rate are copied, so the length can still be read after releaseVoice has dropped
    // the source pointer.
    lengthMs = source ? source->getPlayLength() : 0.0;
    rate = source ? source->getSampleRate() : 0;
    engine.makeCurrent();
    // The program attenuates by distance itself.
    alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
    // A 2D voice is placed relative to the listener, which lets setPan use its position for left
    // and right.
    alSourcei(voice, AL_SOURCE_RELATIVE, is3D ? AL_FALSE : AL_TRUE);
    alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

OpenAlSound::~OpenAlSound() { releaseVoice(); }

// Besides testing the voice it makes the engine's context current, so AL calls may follow
// directly. A released voice returns before the engine is touched, because a handle may outlive
// the engine.
bool OpenAlSound::usable()
{
    if (!voice)
        return false;
    engine.makeCurrent();
    return true;
}

void OpenAlSound::attachBuffer(ALuint buffer)
{
    if (!usable())
        return;
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
}

bool OpenAlSound::startStream(const std::string& path)
{
    if (!usable())
        return false;
    stream.reset(new OggVorbisFile());
    if (!stream->open(path)) {
        // Dropped before any buffer is generated: releaseVoice takes a stream that is set to mean
        // that the buffers exist.
        stream.reset();
        return false;
    }
    alGenBuffers(kStreamBuffers, streamBuffers);
    for (ALuint buffer : streamBuffers)
        if (!fillAndQueue(buffer))
            break;
    return queuedCount > 0;
}

bool OpenAlSound::fillAndQueue(ALuint buffer)
{
    const int channels = stream->getChannels();
    // A quarter of a second: 11025 frames at 44100 Hz, so the four buffers hold about one second.
    const size_t piece = static_cast<size_t>(std::max(1, stream->getSampleRate() / 4));
    std::vector<int16_t> samples(piece * static_cast<size_t>(channels));
    size_t got = 0;
    while (got < piece) {
        const size_t read = stream->read(samples.data() + got * channels, piece - got);
        if (read == 0) {
            // At the end a loop rewinds and goes on filling the same buffer, so one buffer can
            // span the seam or hold a short file several times. An empty file ends here, as
            // rewinding it would never yield a frame.
            if (!looped || stream->getFrameCount() == 0 || !stream->seekFrame(0))
                break;
            continue;
        }
        got += read;
    }
    if (got == 0)
        return false;
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(got * channels * sizeof(int16_t)), stream->getSampleRate());
    alSourceQueueBuffers(voice, 1, &buffer);
    queuedFrames[queuedCount++] = static_cast<int64_t>(got);
    nextFrame += static_cast<int64_t>(got);
    return true;
}

void OpenAlSound::enableEffects()
{
    if (usable() && !effects)
        effects.reset(new OpenAlEffectControl(engine.getEfx(), voice));
}

void OpenAlSound::begin(bool startPaused)
{
    paused = startPaused;
    if (!startPaused && usable()) {
        alSourcePlay(voice);
        started = true;
    }
}

void OpenAlSound::update()
{
    if (!stream || !usable() || stopped)
        return;
    ALint processed = 0;
    alGetSourcei(voice, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice, 1, &buffer);
        // The oldest buffer leaves the queue, so the queue's start moves on by its frames and the
        // other counts shift down one place. queuedCount must drop before the refill, which writes
        // its count at that index; with four still counted it would write past the array.
        firstQueuedFrame += queuedFrames[0];
        std::copy(queuedFrames + 1, queuedFrames + kStreamBuffers, queuedFrames);
        --queuedCount;
        fillAndQueue(buffer);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // A frame that came late let the queue run dry: go on where it stopped.
    if (state == AL_STOPPED && started && !paused && queuedCount > 0)
        alSourcePlay(voice);
}

void OpenAlSound::unqueueAll()
{
    // OpenAL refuses to change the buffer of a playing voice, so the stop comes first. Setting
    // buffer 0 then detaches the whole queue, and the buffers can be filled again.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    queuedCount = 0;
}

void OpenAlSound::releaseVoice()
{
    if (!voice)
        return;
    engine.makeCurrent();
    // The order matters: the effects go while their voice still exists, and the stream's buffers
    // go after the voice, since OpenAL does not delete a buffer that is still attached. The
    // cleared source is also how the engine recognises a released sound.
    effects.reset();
    unqueueAll();
    alDeleteSources(1, &voice);
    if (stream)
        alDeleteBuffers(kStreamBuffers, streamBuffers);
    stream.reset();
    voice = 0;
    stopped = true;
    source = nullptr;
}

void OpenAlSound::setIsPaused(bool value)
{
    paused = value;
    if (!usable() || stopped)
        return;
    if (value) {
        alSourcePause(voice);
    } else {
        alSourcePlay(voice);
        started = true;
    }
}

void OpenAlSound::stop()
{
    // The flag keeps update from refilling and setIsPaused from restarting the voice, which is
    // itself kept until releaseVoice.
    stopped = true;
    if (usable())
        alSourceStop(voice);
}

void OpenAlSound::setVolume(float value)
{
    if (!std::isfinite(value))
        return;
    volume = std::max(0.0f, value);
    if (usable())
        alSourcef(voice, AL_GAIN, volume);
}

void OpenAlSound::setPan(float value)
{
    if (!std::isfinite(value))
        return;
    pan = std::max(-1.0f, std::min(1.0f, value));
    // The voice moves on a half circle of radius 1 in front of the listener: pan 0.6 gives (0.6,
    // 0, -0.8), pan 0 straight ahead. The clamp above keeps the root's argument from going
    // negative.
    if (!is3D && usable())
        alSource3f(voice, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
}

void OpenAlSound::setPlaybackSpeed(float value)
{
    if (!std::isfinite(value) || value <= 0.0f) {
        logRefusedPlaybackSpeed(source, value);
        return;
    }
    speed = value;
    if (usable())
        alSourcef(voice, AL_PITCH, speed);
}

bool OpenAlSound::setPlayPosition(double value)
{
    if (!std::isfinite(value) || value < 0.0 || value > lengthMs || !usable() || rate <= 0)
        return false;
    // Milliseconds to frames: 1500 ms at 44100 Hz is frame 66150.
    const int64_t frame = static_cast<int64_t>(value * rate / 1000.0);
    if (!stream) {
        // Clears an older error, so the result tells only of the offset call.
        alGetError();
        alSourcei(voice, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        return alGetError() == AL_NO_ERROR;
    }
    ALint state = AL_INITIAL;
    // Read before unqueueAll stops the voice, so that only a voice that was playing is started
    // again; a paused one waits for setIsPaused.
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    unqueueAll();
    if (!stream->seekFrame(frame))
        return false;
    firstQueuedFrame = nextFrame = frame;
    for (ALuint buffer : streamBuffers)
        if (!fillAndQueue(buffer))
            break;
    if (state == AL_PLAYING)
        alSourcePlay(voice);
    return true;
}

double OpenAlSound::getPlayPosition()
{
    if (!usable() || rate <= 0)
        return 0.0;
    ALint offset = 0;
    alGetSourcei(voice, AL_SAMPLE_OFFSET, &offset);
    int64_t frame = offset;
    if (stream) {
        // The voice counts its offset from the start of the queue, and firstQueuedFrame keeps
        // growing over the loops. With 40000 + 5000 in a file of 44100 frames the remainder is
        // 900, about 20.4 ms.
        frame += firstQueuedFrame;
        if (stream->getFrameCount() > 0)
            frame %= stream->getFrameCount();
    }
    return static_cast<double>(frame) * 1000.0 / rate;
}

void OpenAlSound::setPosition(const Ogre::Vector3& value)
{
    if (!finite(value))
        return;
    position = value;
    // A 2D voice only remembers the value, because its AL position carries the pan.
    if (is3D && usable())
        alSource3f(voice, AL_POSITION, value.x, value.y, value.z);
}

void OpenAlSound::setVelocity(const Ogre::Vector3& value)
{
    if (finite(value) && is3D && usable())
        alSource3f(voice, AL_VELOCITY, value.x, value.y, value.z);
}

bool OpenAlSound::isFinished()
{
    if (stopped || !voice)
        return true;
    // A loop whose queue ran dry also reads as stopped, though update will restart it, so loops
    // end only through stop or releaseVoice.
    if (looped || !started)
        return false;
    engine.makeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
}
