#pragma once
// The controller of the star-system and battle views in play, registered for both scene types at start-up:
// it turns the player's mouse and keys into selections, camera moves and unit orders (MoveUnitsMessage on
// the unit-command sender), retreat requests on the battle sender and scene changes on the event sender,
// and drives the scene's move lines and height indicators. Owned by the application.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <OgreSphere.h>
#include <OgreVector.h>

#include "core/MessageReceiver.h"
#include "gamedata/ConsoleCommandListener.h"
#include "starsystem/DebugStarsystem.h"
#include "starsystem/Line3D.h"

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}

class AsteroidField;
class NamedNode;
class ScenePanel;
class ObjectMessage;
class Stargate;
class StarsystemScenePanel;

class StrategyStarsystemController : public DebugStarsystem {
public:
    static constexpr int ACTION_TOGGLE_TACTIC_VIEW = 11;
    static constexpr int ACTION_TOGGLE_TACTIC_VIEW_FREEMODE = 12;
    static constexpr int ACTION_TOGGLE_HEIGHT_LINES = 13;
    static constexpr int ACTION_DESTROY_OWN_SHIPS = 18;
    // The battle-event channel of a unit that left the battle.
    static constexpr int32_t CHANNEL_UNIT_REMOVED = 9;
    // The kind of an asteroid field as a target (no unit kind of its own).
    static constexpr int32_t TARGET_ASTEROID_FIELD = 11;
    // The move indicator may take these commands: move, warp and build_structure.
    static constexpr uint32_t MOVE_INDICATOR_COMMANDS = 0x100A;
    // The home view looks at the home planet from at least this far: the faction's camera place lies just
    // off the planet, and the least zoom distance lets the camera much nearer than a view of the system.
    static constexpr float HOME_VIEW_DISTANCE = 100.0f;
    static const Ogre::ColourValue CURSOR_VALID;
    static const Ogre::ColourValue CURSOR_INVALID;

    // The client's battle pause (true) and resume (false) for a battle id.
    using BattlePauseHandler = std::function<void(bool pause, int32_t battleId)>;
    // The HUD's self-destruction dialog for the selected own ships.
    using SelfDestructionDialog = std::function<void()>;

    explicit StrategyStarsystemController(MessageReceiver* application);
    ~StrategyStarsystemController() override;

    void setScene(Scene* scene) override;
    void detachScene() override;
    void update(float dt, GameData* gameData) override;
    void backToGalaxyMap() override;
    void resetCamera() override;
    // The labels over the view (ship panels, plates, icons) on the GUI's "Scene_Starsystem", shown at once.
    void createInfoPanel() override;
    void destroyInfoPanel();
    StarsystemScenePanel* getInfoPanel() const { return infoPanel; }
    // Around a rebuild of the whole GUI the labels go and come back with the new element.
    void releaseGui() override;
    void restoreGui() override;
    bool onLeftClick(GameMessage& event) override;
    bool onMiddleClick(GameMessage& event) override;
    bool onRightClick(GameMessage& event) override;
    bool onMouseMoved(GameMessage& event) override;
    bool onMousePressed(GameMessage& event) override;
    bool onMouseDragged(GameMessage& event) override;
    bool onMouseDoubleClick(GameMessage& event) override;
    bool onKeyPressed(GameMessage& event) override;
    bool onKeyReleased(GameMessage& event) override;
    // The selection shows the move lines when a visual joins; a visual that leaves stops being the target.
    void add(SpaceUnitVisual* visual) override;
    void remove(SpaceUnitVisual* visual) override;
    // Camera channel 1: the camera's flight has ended (the planet close-up opens).
    bool cameraChannel1(CameraMessage& message) override;
    // The HUD's focus request ends the tactical view first, without the camera's flight back.
    void focusObject(SpaceUnitVisual* visual) override;

    // The command a click gives, and whether the HUD armed it; the cursor follows.
    void setCommandMode(int32_t command, bool armed);
    void showCommandCursor();
    // The command under the cursor for the selection (what a right click would give), with the hovered
    // visual and asteroid field; updates the order point for a move into empty space.
    int32_t computeDefaultCommand(SpaceUnitVisual* hovered, AsteroidField* field, int32_t x, int32_t y);
    // Whether the armed command may be given at the cursor on the hovered visual.
    bool isArmedCommandValid(SpaceUnitVisual* hovered, int32_t x, int32_t y);
    // The move order of the current command to the order point (right and middle clicks).
    void issueMoveOrder();
    // The HUD's bars in the 1280 x 1024 layout, where the view takes no mouse moves.
    static bool inHudDeadZone(int32_t x, int32_t y);
    // The camera ray through the pixel meets the plane y = height; zero when it misses.
    Ogre::Vector3 pointUnderCursorAtHeight(int32_t x, int32_t y, float height);
    // The HUD's messages: channel 5 select, 6 deselect, 7 a fleet, 8 a group of a fleet.
    bool sceneEvent(int32_t channel, GameMessage& message) override;
    // A unit gone from the battle: out of the camera's focus and the selection.
    void onUnitRemoved(int32_t unitId);

    // ---- the 3-D move goal and the tactical view (StrategyStarsystemIndicator.cpp) ----
    enum MoveIndicatorMode { INDICATOR_OFF = 0, INDICATOR_ON = 1, INDICATOR_HEIGHT_DRAG = 2, INDICATOR_FIX_CURSOR = 3,
                             INDICATOR_DRAW = 4 };
    static constexpr float INDICATOR_MIN_SCALE = 0.01f;
    static constexpr float INDICATOR_MAX_SCALE = 15.0f;
    // verticalMotion: the mouse's vertical move of this event (mode 2 only).
    void updateMoveIndicator(int32_t mode, int32_t verticalMotion = 0);
    // cameraArgument 1 keeps the camera's heading; keep: the camera flies back when the view ends.
    void setTacticalView(bool on, int32_t cameraArgument, bool keep);
    // The overlay sky box's fade, one frame of dt seconds.
    void advanceTacticalFade(float dt);
    bool isTacticalView() const { return tacticalView; }
    float getTacticalFade() const { return tacticalFade; }
    float getTacticalFadeSpeed() const { return tacticalFadeSpeed; }
    void setTacticalFadeSpeed(float value) { tacticalFadeSpeed = value; }
    const Ogre::Vector3& getMoveGoal() const { return moveGoal; }
    const std::array<int32_t, 2>& getSavedCursor() const { return savedCursor; }
    float getIndicatorScale() const { return indicatorScale; }
    NamedNode* getGoalCircle() const { return goalCircle.get(); }
    NamedNode* getHeightCircle() const { return heightCircle.get(); }
    NamedNode* getRadiusCircle() const { return radiusCircle.get(); }
    Ogre::SceneNode* getIndicatorPlane() const { return indicatorPlane; }
    const Line3D& getIndicatorLines() const { return indicatorLines; }
    // The segments of the last draw, two points each (the lines' vertices).
    const std::vector<Ogre::Vector3>& getIndicatorSegments() const { return indicatorSegments; }

    void setSenderId(int32_t value) { senderId = value; }
    int32_t getSenderId() const { return senderId; }
    void setBattlePauseHandler(BattlePauseHandler handler) { battlePause = std::move(handler); }
    void setSelfDestructionDialog(SelfDestructionDialog dialog) { selfDestruction = std::move(dialog); }
    MessageReceiver* getBattleEffectListener() { return &battleEffectPart; }
    // The console's commands while a star system is shown (StrategyStarsystemConsole.cpp): the cut-scene
    // editor, fog, clipping, a nebula, a ship spawn and the sky box's reload, each word compared exactly.
    ConsoleCommandListener* getConsoleListener() { return &consolePart; }
    bool handleConsoleCommand(const std::string& word, const std::vector<std::string>& arguments);

    int32_t getCurrentCommand() const { return currentCommand; }
    bool isCommandArmed() const { return commandArmed; }
    bool isArmedTargetValid() const { return armedTargetValid; }
    const Ogre::Vector3& getOrderPoint() const { return orderPoint; }
    bool isPlanetCloseUp() const { return planetCloseUp; }
    bool isMoveIndicatorActive() const { return moveIndicatorActive; }
    uint32_t getMoveIndicatorMask() const { return moveIndicatorMask; }
    bool areHeightIndicatorsOn() const { return heightIndicatorsOn; }
    AsteroidField* getHoveredAsteroidField() const { return hoveredAsteroidField; }
    const std::vector<std::pair<Ogre::Sphere, AsteroidField*>>& getAsteroidFieldSpheres() const
    {
        return asteroidFieldSpheres;
    }

private:
    class BattleEffectPart : public MessageReceiver {
    public:
        explicit BattleEffectPart(StrategyStarsystemController& owner) : owner(owner) {}
        bool handleMessage(GameMessage& message) override;

    private:
        StrategyStarsystemController& owner;
    };

    Scene3D* starsystemScene() const;
    bool selectionIsLocal() const;
    uint32_t selectionMask() const;
    bool stargateLockedForLocal(const SpaceUnitVisual* visual) const;
    void spawnShip(int32_t x, int32_t y);
    void prepareBattleCamera();
    void pickAsteroidField(int32_t x, int32_t y, AsteroidField*& field, float& distance);
    void highlightAsteroidField(AsteroidField* field);
    void closeStrategyScreens();
    void recallGroup(int32_t group);
    void setCursorColour(const Ogre::ColourValue& colour);
    void consoleFog(const std::vector<std::string>& arguments);
    void consoleClip(const std::vector<std::string>& arguments);
    void consoleNebula(const std::vector<std::string>& arguments);
    void consoleSpawn(const std::vector<std::string>& arguments);
    void createMoveIndicator();
    void destroyMoveIndicator();
    void drawMoveIndicator(const Ogre::Vector3& centre, float height);
    std::vector<SpaceUnitVisual*> ownShipsOfSelection() const;
    std::array<int32_t, 2> currentCursor() const;
    void putCursorAt(int32_t x, int32_t y);

    BattleEffectPart battleEffectPart{*this};
    StarsystemScenePanel* infoPanel = nullptr;

    class ConsolePart : public ConsoleCommandListener {
    public:
        explicit ConsolePart(StrategyStarsystemController& owner) : owner(owner) {}
        bool consoleCommand(const std::string& word, const std::vector<std::string>& arguments) override;

    private:
        StrategyStarsystemController& owner;
    };
    ConsolePart consolePart{*this};
    BattlePauseHandler battlePause;
    SelfDestructionDialog selfDestruction;
    int32_t senderId = -1;
    bool planetCloseUp = false;
    int32_t currentCommand = 28;
    bool commandArmed = false;
    bool armedTargetValid = false;
    bool heightIndicatorsOn = false;
    bool moveIndicatorActive = false;
    uint32_t moveIndicatorMask = 0;
    std::array<int32_t, 2> savedCursor{{0, 0}};
    Ogre::Vector3 moveGoal = Ogre::Vector3::ZERO;
    float indicatorScale = INDICATOR_MIN_SCALE;
    std::unique_ptr<NamedNode> goalCircle;
    std::unique_ptr<NamedNode> heightCircle;
    std::unique_ptr<NamedNode> radiusCircle;
    Ogre::SceneNode* indicatorPlane = nullptr;
    Ogre::Entity* indicatorPlaneEntity = nullptr;
    Ogre::SceneManager* indicatorSceneManager = nullptr;
    Line3D indicatorLines;
    std::vector<Ogre::Vector3> indicatorSegments;
    bool tacticalView = false;
    float tacticalFade = 0.0f;
    float tacticalFadeSpeed = 0.0f;
    Ogre::Vector3 orderPoint = Ogre::Vector3::ZERO;
    std::vector<std::pair<Ogre::Sphere, AsteroidField*>> asteroidFieldSpheres;
    AsteroidField* hoveredAsteroidField = nullptr;
};
