/*
 * Keeps samples by path and a list of simulated sounds that point into them. Playing loads the
 * sample if needed and adds a sound held by both the list and the caller. The map owns the samples
 * and the sounds hold plain pointers, so a sample's sounds are stopped and detached before it
 * goes. The update drops finished sounds that only the list still holds.
 */
#include "audio/device/NullSoundEngine.h"

#include <algorithm>

void NullSoundEngine::setListenerPosition(const Ogre::Vector3& position, const Ogre::Vector3&, const Ogre::Vector3&,
                                          const Ogre::Vector3&)
{
    listener = position;
}

ISoundSource* NullSoundEngine::getSoundSource(const std::string& path, bool create)
{
    auto found = sources.find(path);
    if (found != sources.end())
        return found->second.get();
    if (!create)
        return nullptr;
    // A failed load stores nothing, so the next request for the same path tries the file again.
    std::unique_ptr<SoundSample> sample = SoundSample::load(path);
    if (!sample)
        return nullptr;
    // The map holds the sample through a pointer, so the returned address stays valid when other
    // entries are added, until this path is removed.
    return (sources[path] = std::move(sample)).get();
}

void NullSoundEngine::removeSoundSource(const std::string& path)
{
    auto found = sources.find(path);
    if (found == sources.end())
        return;
    for (const auto& sound : sounds)
        if (sound->getSoundSource() == found->second.get()) {
            // The caller may still hold this sound. It stays usable as an object, but counts as
            // finished and returns a null source.
            sound->stop();
            sound->detachSource();
        }
    sources.erase(found);
}

void NullSoundEngine::removeAllSoundSources()
{
    for (const auto& sound : sounds) {
        sound->stop();
        sound->detachSource();
    }
    // Clearing the list destroys only sounds without an outside handle; the others live on,
    // already detached from the samples freed next.
    sounds.clear();
    sources.clear();
}

std::shared_ptr<ISound> NullSoundEngine::play2D(const std::string& path, bool looped, bool startPaused,
                                                bool enableEffects)
{
    return play(path, Ogre::Vector3::ZERO, looped, startPaused, enableEffects);
}

std::shared_ptr<ISound> NullSoundEngine::play3D(const std::string& path, const Ogre::Vector3& position, bool looped,
                                                bool startPaused, bool enableEffects)
{
    return play(path, position, looped, startPaused, enableEffects);
}

std::shared_ptr<ISound> NullSoundEngine::play(const std::string& path, const Ogre::Vector3& position, bool looped,
                                              bool paused, bool effects)
{
    ISoundSource* source = getSoundSource(path, true);
    if (!source)
        return nullptr;
    auto sound = std::make_shared<NullSound>(source, looped, paused, effects, position);
    sounds.push_back(sound);
    return sound;
}

void NullSoundEngine::update()
{
    // A sound nobody holds any more is forgotten once it has finished.
    sounds.erase(std::remove_if(sounds.begin(), sounds.end(),
                                [](const std::shared_ptr<NullSound>& sound) {
                                    // A count of 1 means the list has the last handle. A finished
                                    // sound that a caller still holds stays listed until that
                                    // handle is let go.
                                    return sound.use_count() == 1 && sound->isFinished();
                                }),
                 sounds.end());
}
