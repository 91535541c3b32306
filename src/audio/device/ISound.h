#pragma once
// One playing (or paused) sound of the sound device. The caller's handle is a shared pointer: a sound
// whose handle is let go plays on to its end; the device forgets it once it has finished.
#include <OgreVector.h>

class ISoundSource;
class ISoundEffectControl;

class ISound {
public:
    virtual ~ISound() = default;
    virtual void setIsPaused(bool paused) = 0;
    virtual bool getIsPaused() const = 0;
    // Ends the sound for good: it counts as finished.
    virtual void stop() = 0;
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() const = 0;
    // -1 left, 0 centre, 1 right (2D sounds).
    virtual void setPan(float pan) = 0;
    virtual float getPan() const = 0;
    virtual void setPlaybackSpeed(float speed) = 0;
    virtual float getPlaybackSpeed() const = 0;
    // Milliseconds from the start of the sample.
    virtual bool setPlayPosition(double positionMs) = 0;
    virtual double getPlayPosition() = 0;
    virtual double getPlayLength() const = 0;
    // 3D sounds, in the sound frame; velocity per second.
    virtual void setPosition(const Ogre::Vector3& position) = 0;
    virtual Ogre::Vector3 getPosition() const = 0;
    virtual void setVelocity(const Ogre::Vector3& velocity) = 0;
    virtual bool isLooped() const = 0;
    // A one-shot that has played to its end, or any sound that was stopped.
    virtual bool isFinished() = 0;
    virtual ISoundSource* getSoundSource() const = 0;
    // Null unless the sound was started with effects.
    virtual ISoundEffectControl* getSoundEffectControl() = 0;
};
