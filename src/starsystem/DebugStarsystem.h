#pragma once
// The controller part that the star-system views of play and of the editor share: it makes the view's camera
// control when a scene is attached, moves the camera with the mouse and the keys, tracks the selection
// modifiers, answers the base key actions (camera home, back to the galaxy map, the debug screen), focuses a
// unit on request and hosts the console's cut-scene editor. Never made alone; owned by the application
// through its subclass.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneEventListener.h"
#include "scene/SceneController.h"

class GameData;
class MessageReceiver;
class Mission;
class Scene3D;
class ScenePanel;

class DebugStarsystem : public SceneController {
public:
    // Camera parameter set of the star-system views.
    static constexpr int CAMERA_PARAMETERS = 2;
    static constexpr int ACTION_CAMERA_CENTER = 15;
    static constexpr int ACTION_EXIT_STARSYSTEM = 16;

    // The application's scene-request receiver (queued) hears what this controller's event sender says.
    explicit DebugStarsystem(MessageReceiver* application);
    ~DebugStarsystem() override;

    void setScene(Scene* scene) override;
    void detachScene() override;
    void update(float dt, GameData* gameData) override;

    // The back-to-galaxy operation; the strategy controller fills it.
    virtual void backToGalaxyMap() {}
    virtual void resetCamera() {}
    virtual void createInfoPanel() {}
    virtual bool onLeftClick(GameMessage& /*event*/) { return false; }
    virtual bool onMiddleClick(GameMessage& /*event*/) { return false; }
    virtual bool onRightClick(GameMessage& /*event*/) { return false; }
    // The HUD's scene events of channels 5 to 8; the strategy controller answers them.
    virtual bool sceneEvent(int32_t /*channel*/, GameMessage& /*message*/) { return false; }

    // A ship to be placed by the next left click (the console, the debug screen): the faction (-1: the
    // local one) and the layout's name (empty: the ship designer's open layout). Another button drops it.
    void requestSpawn(int32_t factionId, const std::wstring& layoutName);
    void clearSpawnRequest() { spawnRequest = false; }
    bool hasSpawnRequest() const { return spawnRequest; }
    int32_t getSpawnFactionId() const { return spawnFactionId; }
    const std::wstring& getSpawnLayoutName() const { return spawnLayoutName; }

    bool onMouseReleased(GameMessage& event) override;
    bool onMouseDragged(GameMessage& event) override;
    bool onKeyPressed(GameMessage& event) override;
    bool onKeyReleased(GameMessage& event) override;
    // Scene-event channel 12: the visual selected alone and the camera at four bounding radii from it.
    virtual void focusObject(SpaceUnitVisual* visual);
    void reloadGlowCompositor();

    // The mission that runs (null without one): its camera, galaxy-map, pause and cinema flags.
    static const Mission* runningMission();

    // The cut-scene editor, opened and closed by the console's "enable" and "disable" with "cutsceneeditor"
    // (or "cse"): it takes the scene panel's place in this view's scene, one at a time, and closing it puts
    // the panel back. Leaving the scene closes it.
    static bool isCutSceneEditorWord(const std::vector<std::string>& arguments);
    void enableCutSceneEditor();
    void disableCutSceneEditor();
    ScenePanel* getCutSceneEditor() const { return cutSceneEditor.get(); }

    GameData* getGameData() const { return gameData; }
    float getHeightOffset() const { return heightOffset; }
    bool isGlowEnabled() const { return glowEnabled; }
    MessageReceiver* getSceneEventListener() { return &sceneEventPart; }

protected:
    // The move indicator's height drag writes the offset that move orders add.
    void setHeightOffset(float value) { heightOffset = value; }

private:
    class SceneEventPart : public SceneEventListener {
    public:
        explicit SceneEventPart(DebugStarsystem& owner) : owner(owner) {}
        bool sceneEventChannel12(GameMessage& message) override;
        bool sceneEventChannel5(GameMessage& message) override { return owner.sceneEvent(5, message); }
        bool sceneEventChannel6(GameMessage& message) override { return owner.sceneEvent(6, message); }
        bool sceneEventChannel7(GameMessage& message) override { return owner.sceneEvent(7, message); }
        bool sceneEventChannel8(GameMessage& message) override { return owner.sceneEvent(8, message); }

    private:
        DebugStarsystem& owner;
    };

    bool fixedCamera() const;
    bool galaxyMapAllowed() const;

    SceneEventPart sceneEventPart{*this};
    std::unique_ptr<ScenePanel> cutSceneEditor;
    ScenePanel* replacedPanel = nullptr;
    GameData* gameData = nullptr;
    float heightOffset = 0.0f;
    bool spawnRequest = false;
    int32_t spawnFactionId = -1;
    std::wstring spawnLayoutName;
    bool glowEnabled = false;
};
