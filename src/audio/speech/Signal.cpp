/*
 * Plays the start click, noise loops and end click of a radio channel as one sequence. start()
 * opens or continues it, end() closes it at once or after a delay, and update() applies volumes
 * and fades, changes state and finally releases the sounds. Every sound is created paused by
 * open(), so the end click is ready before the channel is heard. The pending end links messages: a
 * continuing start() cancels it while the channel loops.
 */
#include "audio/speech/Signal.h"

#include "audio/device/ISound.h"
#include "audio/device/ISoundEngine.h"
#include "core/Utilities.h"

namespace {

// A missing sound counts as finished, so it cannot hold up the closing.
bool done(const std::shared_ptr<ISound>& sound) { return !sound || sound->isFinished(); }

} // namespace

// The volume is kept as a reference, so update() follows later changes; the referenced float must
// outlive the signal.
Signal::Signal(ISoundEngine& engine, const float& speechVolume) : engine(engine), speechVolume(speechVolume) {}

Signal::~Signal() { stop(false); }

void Signal::release(std::shared_ptr<ISound>& sound, bool removeSource)
{
    if (!sound)
        return;
    sound->stop();
    if (removeSource) {
        if (ISoundSource* source = sound->getSoundSource()) {
            // The name is copied first because the sound, through which the source was reached, is
            // let go before the engine removes the source.
            const std::string name = source->getName();
            sound.reset();
            engine.removeSoundSource(name);
            return;
        }
    }
    sound.reset();
}

// Loops that are stopped but kept can still be asked by update() whether they have finished.
void Signal::stopLoops(bool releaseThem)
{
    for (auto& loop : loopSounds)
        if (loop)
            loop->stop();
    if (releaseThem)
        loopSounds.clear();
}

void Signal::stop(bool removeSources)
{
    release(startSound, removeSources);
    for (auto& loop : loopSounds)
        release(loop, removeSources);
    loopSounds.clear();
    release(endSound, removeSources);
    fadeGain = 1.0f;
    state = IDLE;
    pendingEnd = false;
    fading = false;
    active = false;
}

bool Signal::open()
{
    stop(false);
    startSound = engine.play2D(startFile, false, true);
    bool loopFailed = false;
    for (const std::string& file : loopFiles) {
        std::shared_ptr<ISound> loop = engine.play2D(file, true, true);
        if (!loop) {
            loopFailed = true;
            continue;
        }
        // The noise starts somewhere else each time.
        loop->setPlayPosition(randomUpTo(1.0f) * loop->getPlayLength());
        // Only opened loops are stored, so the later volume and pause calls need no null check.
        loopSounds.push_back(loop);
    }
    endSound = engine.play2D(endFile, false, true);
    // Nothing of a channel that cannot open fully is left playing (a loop left running would go on until
    // the next stop, since an inactive signal is not advanced).
    if (!startSound || !endSound || loopFailed) {
        stop(false);
        return false;
    }
    // Volumes are set before unpausing, so a channel that fades in does not begin with a burst of
    // full-volume noise.
    const float v = speechVolume * volumeFactor;
    startSound->setVolume(v);
    fading = fadeInTime > 0.0f;
    fadeGain = fading ? 0.0f : 1.0f;
    for (auto& loop : loopSounds)
        loop->setVolume(v * fadeGain);
    endSound->setVolume(v);
    startSound->setIsPaused(false);
    for (auto& loop : loopSounds)
        loop->setIsPaused(false);
    state = STARTING;
    active = true;
    return true;
}

bool Signal::start(int mode, float factor)
{
    volumeFactor = factor;
    switch (mode) {
    case 0:
    case 2:
        return open();
    case 1:
    case 3:
        // Only a looping channel is continued; one still starting, ending or idle is opened anew,
        // with its start click.
        if (state == LOOPING) {
            pendingEnd = false;
            active = true;
            return true;
        }
        return open();
    default:
        active = true;
        return true;
    }
}

void Signal::closeChannel()
{
    // The fade-out starts from the current gain: at 0.4 with a fadeOutTime of 500 it takes 200 ms.
    if (fadeOutTime > 0.0f)
        fading = true;
    else
        stopLoops(false);
    if (endSound)
        endSound->setIsPaused(false);
    state = ENDING;
}

bool Signal::end(int mode)
{
    switch (mode) {
    case -1:
        return false;
    case 0:
        if (fadeOutTime > 0.0f)
            fading = true;
        else
            stopLoops(true);
        if (endSound)
            endSound->setIsPaused(false);
        state = ENDING;
        return true;
    case 1:
        if (state == IDLE)
            return false;
        closeChannel();
        return true;
    case 2:
    case 3:
        if (state == IDLE)
            return false;
        // The channel keeps sounding until update() has counted more than endDelay. At 1000 and
        // steps of 16 ms that is the 63rd update, at 1008.
        pendingEnd = true;
        endElapsed = 0.0f;
        return true;
    default:
        return true;
    }
}

void Signal::update(float dt)
{
    if (state == IDLE || !active)
        return;
    if (fading) {
        if (state == STARTING || state == LOOPING) {
            // A fade-in longer than the start click goes on while the channel loops.
            fadeGain = fadeInTime > 0.0f ? fadeGain + dt / fadeInTime : 1.0f;
            if (fadeGain >= 1.0f) {
                fadeGain = 1.0f;
                fading = false;
            }
        } else if (state == ENDING) {
            fadeGain = fadeOutTime > 0.0f ? fadeGain - dt / fadeOutTime : 0.0f;
            if (fadeGain <= 0.0f) {
                fadeGain = 0.0f;
                fading = false;
            }
        }
    }
    const float v = speechVolume * volumeFactor;
    if (startSound)
        startSound->setVolume(v);
    for (auto& loop : loopSounds)
        loop->setVolume(v * fadeGain);
    if (endSound)
        endSound->setVolume(v);
    // Looping begins when the start click has run out; the loops themselves have been playing
    // since open().
    if (state == STARTING && done(startSound))
        state = LOOPING;
    if (pendingEnd) {
        endElapsed += dt;
        if (endElapsed > endDelay) {
            // A fade-in still running gives way to the fade-out.
            fading = false;
            closeChannel();
            pendingEnd = false;
        }
    } else if (state != ENDING) {
        return;
    }
    // A pending end that has just run out arrives here already in ENDING, so its completion is
    // checked in the same update.
    if (state != ENDING)
        return;
    // At gain 0 the loops may still be running silently; they count as done and stop() below ends
    // them.
    bool loopsDone = fadeGain <= 0.0f || loopSounds.empty();
    if (!loopsDone) {
        loopsDone = true;
        for (auto& loop : loopSounds)
            loopsDone = loopsDone && loop->isFinished();
    }
    // The start click is waited for too, since a short message can end while it is still playing.
    if (done(endSound) && done(startSound) && loopsDone) {
        release(endSound, false);
        stop(false);
    }
}
