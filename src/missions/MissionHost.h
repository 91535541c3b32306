#pragma once
// What the running mission needs of the application that hosts it: both copies of the match (the server's for
// units and factions, the client's for phases and rounds), the local faction, the client's id and phase, and
// the video playback, the view (scene type, selection, camera, scene changes, the way back to the menu), the
// music, the client's technology listener and the player's profile. The application installs itself; without
// a host (tests of the mission flow alone) goals that need one wait and instructions do nothing. Not owned.
#include <cstdint>
#include <string>
#include <vector>

#include <OgreVector.h>

class Faction;
class GameData;
class MessageDispatcher;
class MessageReceiver;
class MissionSpeechListener;
class PlayerProfile;
class SpaceUnit;

class MissionHost {
public:
    virtual ~MissionHost();

    // The installed host, or null.
    static MissionHost* get();
    static void set(MissionHost* host);

    virtual GameData* getServerGameData() const { return nullptr; }
    virtual GameData* getClientGameData() const { return nullptr; }
    virtual Faction* getLocalFaction() const { return nullptr; }
    // -1 without a client.
    virtual int getClientId() const { return -1; }
    // The client's current game phase; -1 without a client.
    virtual int getClientPhase() const { return -1; }
    // Starts the video by name with its voice-over, fade-out (ms) and music theme; false when it cannot play.
    virtual bool playMissionVideo(const std::string& name, const std::string& audio, int fadeOut, int musicId);

    // The current scene's type (SceneType); -1 without a scene.
    virtual int getCurrentSceneType() const { return -1; }
    // The unit ids of the current scene controller's selection, in selection order.
    virtual std::vector<int32_t> getSelectedUnitIds() const { return {}; }
    // Moves the current controller's camera to the position looking at the point; false without a camera
    // control.
    virtual bool setCameraPositionAndLookAt(const Ogre::Vector3& position, const Ogre::Vector3& point);
    // The star-system or battle view redraws the waypoint markers of the galaxy's lists; other views nothing.
    virtual void showWaypoints() {}
    // The unit's visual taken out of the current scene; nothing without one.
    virtual void removeUnitVisual(int32_t unitId) { (void)unitId; }
    // A visual made for the unit when the current scene shows its star system.
    virtual void createUnitVisualIfSceneShown(SpaceUnit* unit) { (void)unit; }
    // An explosion of the template (registry "ExplosionTemplates") started on the unit's visual at the offset,
    // pointing along x; false when the unit has no visual or the template is missing.
    virtual bool startUnitExplosion(const SpaceUnit& unit, const std::string& templateId, const Ogre::Vector3& offset)
    {
        (void)unit, (void)templateId, (void)offset;
        return false;
    }
    // The client's receiver of unit orders for the server (its connection); null without a client.
    virtual MessageReceiver* getUnitCommandReceiver() const { return nullptr; }
    // The receiver of scene-change requests (message 204); null without one.
    virtual MessageReceiver* getSceneRequestReceiver() { return nullptr; }
    // The return to the main menu, carried out by the application's next update.
    virtual void requestReturnToMainMenu() {}
    // A theme (-3 keeps the current one) at an intensity (-1 keeps it), holding the intensity or releasing it:
    // a music message on channel 10 to the music manager, when there is one.
    virtual void triggerMusic(int32_t themeId, float intensity, bool holdIntensity)
    {
        (void)themeId, (void)intensity, (void)holdIntensity;
    }
    // The client's technology listener; null without a client.
    virtual MessageReceiver* getTechnologyReceiver() const { return nullptr; }
    // The player's profile and its save to "User.xml".
    virtual PlayerProfile* getPlayerProfile() const { return nullptr; }
    virtual void writePlayerProfile() {}

    // Speech: a storyline sentence queued for the speech manager (its recording is named by content),
    // everything queued or playing stopped (the radio signals keep running), and the listeners that hear
    // the manager's events for the messages they sent.
    virtual void speakStorylineSentence(const std::string& content, const std::string& signal, int32_t signalMode,
                                        float pan)
    {
        (void)content, (void)signal, (void)signalMode, (void)pan;
    }
    virtual void stopAllSpeech() {}
    virtual void addSpeechListener(MissionSpeechListener* listener) { (void)listener; }
    virtual void removeSpeechListener(MissionSpeechListener* listener) { (void)listener; }
    // A key listener on the input core (key messages, channel 2 released); adding one twice adds it once.
    virtual void addKeyListener(MessageReceiver* listener) { (void)listener; }
    virtual void removeKeyListener(MessageReceiver* listener) { (void)listener; }
    // The current scene's camera control's event dispatcher (camera messages, channels 0-5); null without one.
    virtual MessageDispatcher* getCameraDispatcher() const { return nullptr; }
    // The speaking mark of the unit's visual in the current scene; nothing when it has none.
    virtual void setUnitSpeaking(int32_t unitId, bool speaking) { (void)unitId, (void)speaking; }
};
