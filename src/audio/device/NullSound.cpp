/*
 * Simulates playback without a timer thread: the position is brought up to date only when a call
 * needs it. Each change of pause state, speed or position first settles the time already passed
 * under the old settings.
 */
#include "audio/device/NullSound.h"

#include <cmath>

#include "audio/device/ISoundSource.h"
#include "audio/device/RefusedSpeedLog.h"

NullSound::NullSound(ISoundSource* source, bool looped, bool paused, bool effects, const Ogre::Vector3& position)
    : source(source), looped(looped), paused(paused), effects(effects),
      lengthMs(source ? source->getPlayLength() : 0.0), position(position), clock(true)
{
}

void NullSound::advance()
{
    const double elapsed = clock.getElapsedMilliseconds();
    // Restarted even while paused or stopped, so that a pause is not added to the position after
    // resuming.
    clock.start();
    if (paused || stopped)
        return;
    positionMs += elapsed * speed;
    if (lengthMs <= 0.0)
        return;
    // With a length of 1000 ms, position 1250 wraps to 250 in a loop, while a one-shot stays at
    // 1000.
    if (looped)
        positionMs = std::fmod(positionMs, lengthMs);
    else if (positionMs >= lengthMs)
        positionMs = lengthMs;
}

void NullSound::setIsPaused(bool value)
{
    advance();
    paused = value;
}

void NullSound::setPlaybackSpeed(float value)
{
    advance();
    if (std::isfinite(value) && value > 0.0f)
        speed = value;
    else
        logRefusedPlaybackSpeed(source, value);
}

bool NullSound::setPlayPosition(double value)
{
    // Settles the clock first; otherwise time from before the jump would be added to the new
    // position.
    advance();
    if (!std::isfinite(value) || value < 0.0 || value > lengthMs)
        return false;
    positionMs = value;
    return true;
}

double NullSound::getPlayPosition()
{
    advance();
    return positionMs;
}

double NullSound::getPlayLength() const { return lengthMs; }

bool NullSound::isFinished()
{
    advance();
    // A one-shot of length zero, such as one without a source, is finished at once.
    return stopped || (!looped && positionMs >= lengthMs);
}
