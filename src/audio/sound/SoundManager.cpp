/*
 * Routes sound messages to channels and drives those channels in timed steps. A cue message is
 * resolved to a definition by findCue and to a channel by its category, with position and velocity
 * mirrored on the way. update waits until enough time has passed, then step processes messages and
 * updates the channels from the highest priority down, each one's mixer factor lowering the target
 * of those after it. The channels list owns the channels, while channelsByCategory holds plain
 * pointers to them; likewise soundbanks owns the banks that the race GUI pointers refer to.
 */
#include "audio/sound/SoundManager.h"

#include <algorithm>
#include <set>

#include "audio/ComplexSoundMessage.h"
#include "audio/SoundMessage.h"
#include "audio/device/ISoundEngine.h"
#include "audio/sound/SoundChannel.h"
#include "audio/sound/SoundLoader.h"
#include "core/Logging.h"

namespace {

// Flips the x axis between the message's coordinates and those used for sound. Applying it twice
// restores the input, so each vector must pass through exactly once.
Ogre::Vector3 mirrored(const Ogre::Vector3& v) { return Ogre::Vector3(-v.x, v.y, v.z); }

} // namespace

const char* const SoundManager::kConfigPath = "media/audio/sounds/sound_config.xml";
const char* const SoundManager::kPresetsPath = "media/audio/sounds/sound_presets.xml";

SoundManager::SoundManager(ISoundEngine& engine, const float& soundVolume, const Ogre::Vector3& listener,
                           const Ogre::Vector3& focusPoint, const float& interpolationPeriod, float updateInterval,
                           const std::string& configPath, const std::string& presetsPath)
    : soundVolume(soundVolume), listener(listener), focusPoint(focusPoint), interpolationPeriod(interpolationPeriod),
      soundReceiver(*this), complexReceiver(*this), engine(engine), updateInterval(updateInterval)
{
    SoundLoader loader(*this);
    loader.loadLimiter(configPath);
    loader.loadConfig(configPath);
    loader.loadPresets(presetsPath);
    // Runs after loadConfig, which fills soundbanks. The pointers stay valid as long as the banks
    // stay in that map. If two banks name the same race GUI bank, the one visited last is kept.
    for (auto& entry : soundbanks)
        if (!entry.second->raceGuiBank.empty())
            raceGuiBanks[entry.second->raceGuiBank] = entry.second.get();
    // Highest priority first, the order step relies on for ducking. The sort is stable, so equal
    // priorities keep their order in the presets file. Only the owning pointers move, not the
    // channels, so channelsByCategory stays valid.
    std::stable_sort(channels.begin(), channels.end(),
                     [](const std::unique_ptr<SoundChannel>& a, const std::unique_ptr<SoundChannel>& b) {
                         return a->getPriority() > b->getPriority();
                     });
    // Started last, so that loading time does not count towards the first step.
    updateClock.start();
}

SoundManager::~SoundManager()
{
    // Channels go first, while the instances and banks still exist. The instances hold plain cue
    // pointers, which their destruction does not follow.
    channels.clear();
    instances.clear();
}

void SoundManager::addChannel(std::unique_ptr<SoundChannel> channel)
{
    // The plain pointer is stored before ownership moves into the list. For two channels of one
    // category the map keeps the later, though step updates both.
    channelsByCategory[channel->getCategory()] = channel.get();
    channels.push_back(std::move(channel));
}

SoundChannel* SoundManager::getChannel(int category) const
{
    auto found = channelsByCategory.find(category);
    return found == channelsByCategory.end() ? nullptr : found->second;
}

// The manager keeps ownership; the pointer is valid until releaseInstance erases that id. An
// unknown id gives null.
SoundInstance* SoundManager::findInstance(int id)
{
    auto found = instances.find(id);
    return found == instances.end() ? nullptr : found->second.get();
}

void SoundManager::update()
{
    const double elapsed = updateClock.getElapsedMilliseconds();
    // Returning without restarting the clock lets time add up over calls. With an interval of 30,
    // a call at 20 does nothing and one at 35 makes a single step of 35, not one of 30 with 5 left
    // over.
    if (elapsed < updateInterval)
        return;
    updateClock.start();
    step(static_cast<float>(elapsed));
}

void SoundManager::step(float elapsedMs)
{
    interpolationClock += elapsedMs;
    // The share of the period that has passed: 25 of 100 gives 0.25. With interpolation off or no
    // positive period it is 0, which also avoids dividing by zero.
    interpolationFraction = interpolate && interpolationPeriod > 0.0f ? interpolationClock / interpolationPeriod : 0.0f;
    // Messages come before the channels, so their effects are part of this same step.
    soundReceiver.processMessages();
    // Running product of the mixer factors of the channels already updated. The first channel gets
    // 1; if the first two then report 0.5 and 0.8, the third gets 0.4. The factor is read after
    // the channel's update, so a change reaches lower priorities within the same step.
    float duck = 1.0f;
    for (auto& channel : channels) {
        channel->setDuckTarget(duck);
        channel->update(elapsedMs, distancesDirty, interpolationFraction, interpolate);
        duck *= channel->getMixerFactor();
    }
    // Cleared only after the loop, so every channel sees the same flag.
    distancesDirty = false;
}

// Returns null if nothing matches; otherwise the definition stays owned by its bank. An unknown
// cue in a known bank is not logged here, which leaves that to the caller.
const CueDefinition* SoundManager::findCue(const std::string& soundbank, const std::string& cue) const
{
    if (soundbank.empty() || cue.empty()) {
        logAudio("A sound cue could not be found! Either soundbank name or cue name was empty!");
        return nullptr;
    }
    const Soundbank* bank = nullptr;
    // Once a race GUI bank is selected, it stands in for "gui" entirely: a cue it lacks is not
    // looked up in the ordinary bank of that name.
    if (soundbank == "gui" && raceGuiBank) {
        bank = raceGuiBank;
    } else {
        auto found = soundbanks.find(soundbank);
        if (found == soundbanks.end()) {
            logAudio("A sound cue could not be found! Soundbank: " + soundbank + " Cue: " + cue);
            return nullptr;
        }
        bank = found->second.get();
    }
    auto found = bank->cues.find(cue);
    return found == bank->cues.end() ? nullptr : found->second.get();
}

void SoundManager::startCue(SoundMessage& message, const CueDefinition& definition, bool attached, bool moving)
{
    SoundChannel* channel = getChannel(message.category);
    if (!channel) {
        logAudio(std::string("SoundManager: could not find channel ") + soundCategoryName(message.category));
        return;
    }
    channel->play(message, definition, attached, moving);
}

void SoundManager::playCue(SoundMessage& message, bool moving)
{
    const CueDefinition* definition = findCue(message.soundBank, message.cue);
    if (!definition) {
        logAudio("SOUND: The following cue could not be found: " + message.soundBank + " " + message.cue);
        return;
    }
    // Changes the message itself, so playing the same message object twice would flip its vectors
    // back.
    message.position = mirrored(message.position);
    message.velocity = mirrored(message.velocity);
    startCue(message, *definition, false, moving);
}

void SoundManager::playAttachedCue(SoundMessage& message)
{
    const CueDefinition* definition = findCue(message.soundBank, message.cue);
    if (!definition)
        return;
    message.position = mirrored(message.position);
    message.velocity = mirrored(message.velocity);
    startCue(message, *definition, true, false);
}

void SoundManager::playComplexCue(ComplexSoundMessage& message, bool attached)
{
    const CueDefinition* definition = findCue(message.soundBank, message.cue);
    if (!definition) {
        // The attached form adds no message of its own when the cue is not found; findCue still
        // logs an empty name or an unknown bank.
        if (!attached)
            logAudio("SOUND: The following cue could not be found: " + message.soundBank + " " + message.cue);
        return;
    }
    message.position = mirrored(message.position);
    message.velocity = mirrored(message.velocity);
    SoundChannel* channel = getChannel(message.category);
    if (!channel) {
        logAudio(std::string("SoundManager: could not find channel ") + soundCategoryName(message.category));
        return;
    }
    channel->playComplex(message, *definition, attached);
}

void SoundManager::stopCue(SoundMessage& message)
{
    const CueDefinition* definition = findCue(message.soundBank, message.cue);
    if (!definition)
        return;
    // Ends at the first channel that reports true, so one message stops the cue in one channel at
    // most. stopObjectSounds, by contrast, goes through them all.
    for (auto& entry : channelsByCategory)
        if (entry.second->stopObjectCue(message.objectId, *definition, message.value))
            return;
}

void SoundManager::stopSoundbank(SoundMessage& message)
{
    for (auto& entry : channelsByCategory)
        entry.second->stopSoundbank(message.soundBank);
}

void SoundManager::moveInstance(SoundMessage& message)
{
    const Ogre::Vector3 position = mirrored(message.position), velocity = mirrored(message.velocity);
    auto found = instances.find(message.instanceId);
    // The first move for an id also registers it. The new instance has no cues yet, so there is
    // nothing to retarget.
    if (found == instances.end()) {
        std::unique_ptr<SoundInstance> instance(new SoundInstance);
        instance->position = position;
        instance->velocity = velocity;
        instances[message.instanceId] = std::move(instance);
        return;
    }
    // The instance is updated as well as its cues, so that it holds the latest place and speed for
    // later use.
    found->second->position = position;
    found->second->velocity = velocity;
    for (SoundCue* cue : found->second->cues)
        cue->retarget(position, velocity);
}

void SoundManager::releaseInstance(SoundMessage& message)
{
    auto found = instances.find(message.instanceId);
    if (found == instances.end())
        return;
    for (SoundCue* cue : found->second->cues) {
        cue->stop(true);
        // The cue no longer follows a registered instance.
        cue->attached = false;
    }
    // Erased last, because the loop above walks a list that belongs to the instance.
    instances.erase(found);
}

void SoundManager::moveObjectSounds(SoundMessage& message)
{
    const Ogre::Vector3 position = mirrored(message.position), velocity = mirrored(message.velocity);
    for (auto& entry : channelsByCategory)
        entry.second->moveObjectCues(message.objectId, position, velocity);
}

void SoundManager::selectSoundbank(const std::string& name)
{
    auto found = raceGuiBanks.find(name);
    // An unknown name keeps the bank selected before.
    if (found != raceGuiBanks.end())
        raceGuiBank = found->second;
}

void SoundManager::triggerCue(SoundMessage& message)
{
    const CueDefinition* definition = findCue(message.soundBank, message.cue);
    if (!definition)
        return;
    // As in stopCue, the first channel that accepts the trigger ends the search.
    for (auto& entry : channelsByCategory)
        if (entry.second->triggerObjectCue(message.objectId, *definition, message.value))
            return;
}

void SoundManager::stopObjectSounds(SoundMessage& message)
{
    for (auto& entry : channelsByCategory)
        entry.second->stopObjectCues(message.objectId, message.value);
}

void SoundManager::updateComplexCue(ComplexSoundMessage& message)
{
    const CueDefinition* definition = findCue(message.soundBank, message.cue);
    if (!definition)
        return;
    // Without a channel for the category the update is dropped silently, unlike a play request,
    // which logs it.
    if (SoundChannel* channel = getChannel(message.category))
        channel->updateComplexCue(message, *definition);
}

// Derives the focus radii, as squares, from the distance between listener and focus point. With
// limits 10 and 100 the squares are 100 and 10000: a distance of 50 gives 2500 and so 1250, 200 is
// capped at 10000, and 5 gives 100.
void SoundManager::updateFocus()
{
    const float d2 = listener.squaredDistance(focusPoint);
    if (d2 > absoluteRangeMax2)
        focusRange2 = absoluteRangeMax2;
    else if (d2 > absoluteRangeMin2)
        focusRange2 = d2 * 0.5f;
    else
        focusRange2 = absoluteRangeMin2;
    // The offset scales the square, not the radius: 0.3 makes the inner radius about 0.55 of the
    // outer one. It must follow the branches above, which set focusRange2.
    innerFocusRange2 = rangeOffset * focusRange2;
}

// Removes engine sources for files that no channel reports as playing. Only paths named in the
// loaded banks are considered, so other sources in the engine are left alone.
void SoundManager::unloadUnusedSources()
{
    std::set<std::string> used;
    // The files of all channels are gathered before any removal, since a path may be shared by
    // cues in different channels.
    for (auto& channel : channels)
        channel->collectPlayingFiles(used);
    for (auto& bank : soundbanks)
        for (auto& cue : bank.second->cues)
            for (auto& layer : cue.second->layers)
                for (auto& variant : layer.variants)
                    for (auto& path : variant)
                        if (used.empty() || !used.count(path))
                            if (engine.getSoundSource(path, false))
                                engine.removeSoundSource(path);
}
