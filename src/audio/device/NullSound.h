#pragma once
// A sound of the silent engine: it keeps every setting and runs through its length on the clock (scaled
// by its speed, halted while paused), so a one-shot finishes when it would have been heard to its end.
#include "audio/device/ISound.h"
#include "audio/device/NullEffectControl.h"
#include "core/HighResTimer.h"

class NullSound : public ISound {
public:
    NullSound(ISoundSource* source, bool looped, bool paused, bool effects, const Ogre::Vector3& position);

    void setIsPaused(bool paused) override;
    bool getIsPaused() const override { return paused; }
    void stop() override { stopped = true; }
    void setVolume(float value) override { volume = value; }
    float getVolume() const override { return volume; }
    void setPan(float value) override { pan = value; }
    float getPan() const override { return pan; }
    void setPlaybackSpeed(float value) override;
    float getPlaybackSpeed() const override { return speed; }
    bool setPlayPosition(double positionMs) override;
    double getPlayPosition() override;
    double getPlayLength() const override;
    void setPosition(const Ogre::Vector3& value) override { position = value; }
    Ogre::Vector3 getPosition() const override { return position; }
    void setVelocity(const Ogre::Vector3& value) override { velocity = value; }
    bool isLooped() const override { return looped; }
    bool isFinished() override;
    ISoundSource* getSoundSource() const override { return source; }
    ISoundEffectControl* getSoundEffectControl() override { return effects ? &effectControl : nullptr; }
    // The engine forgets its source before it removes it.
    void detachSource() { source = nullptr; }

private:
    // Adds the time since the last call to the position.
    void advance();

    ISoundSource* source;
    bool looped;
    bool paused;
    bool stopped = false;
    bool effects;
    float volume = 1.0f;
    float pan = 0.0f;
    float speed = 1.0f;
    double positionMs = 0.0;
    double lengthMs;
    Ogre::Vector3 position;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;
    HighResTimer clock;
    NullEffectControl effectControl;
};
