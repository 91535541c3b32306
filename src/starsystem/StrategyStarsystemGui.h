#pragma once
// The heads-up screen "StrategyStarsystem" over the star-system view, in strategy and in battle: the
// command buttons of the selected units, the status scheme of a selected ship, the ship list of the local
// faction in the system (fleets opening into groups and ships), the planet and stargate hover menus and the
// self-destruction dialog. It arms commands on the strategy controller and sends the list's and menus'
// picks to the controller's scene-event listener; the controller tells it what is selected. Built by the
// screen factory, owned by the screen manager; the scene and the controller are borrowed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/MessageDispatcher.h"
#include "core/SceneEventListener.h"
#include "gui/GuiControl.h"
#include "gui/GuiElementListener.h"
#include "screens/MatchScreen.h"

class Faction;
class GameData;
class Fleetmanager;
class HoverMenu;
class MessageDialog;
class Panel;
class Scene3D;
class ShipListPanel;
class SpaceUnit;
class SpaceUnitVisual;
class SpaceshipScheme;
class Starsystem;
class StrategyStarsystemController;

class StrategyStarsystemGui : public GuiControl, public MatchScreen {
public:
    static const char* const SCREEN_NAME;
    static const char* const DIALOG_NAME;
    static const char* const ABILITIES_BAR;
    static const char* const MFD;
    static const char* const SHIP_LIST_PANE;
    static const char* const OPEN_ALL_BUTTON;
    static const char* const CLOSE_ALL_BUTTON;
    // The open and the closed parts of the battle bar.
    static const char* const BATTLE_BAR_OPEN[3];
    static const char* const BATTLE_BAR_CLOSED[3];
    // Names of players (ships, fleets, planets) are shown as written, cut to this many characters.
    static constexpr size_t NAME_LIMIT = 40;
    static constexpr float TICK_SECONDS = 0.5f;

    // The server proxy's self-destruct request for one unit (message 144); the application connects it.
    using SelfDestructSender = std::function<void(int32_t unitId)>;

    StrategyStarsystemGui(GuiManager* manager, ContentPane* overlay);
    ~StrategyStarsystemGui() override;

    // The screen of that name in the screen manager, when it is this kind of screen.
    static StrategyStarsystemGui* find();

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void reset() override {}
    void setActive(bool active) override;
    bool update(float dt) override;
    void invalidate() override {}

    // The scene on screen, given by the application's scene change.
    void setScene(Scene* scene) override;
    // The controller attaches itself with its scene and lets go when the scene goes.
    void attachController(StrategyStarsystemController* controller);
    void detachController(StrategyStarsystemController* controller);
    // The fleet manager changed fleets: the list follows at the next tick.
    void markFleetTreeDirty() override { rebuildShipList = true; }

    void onUnitSelected(SpaceUnitVisual* visual);
    void onUnitDeselected(SpaceUnitVisual* visual);
    // The controller's key action: asks whether the selected own ships should destroy themselves.
    void openSelfDestructionDialog();

    void setSelfDestructSender(SelfDestructSender sender) { selfDestructSender = std::move(sender); }
    MessageDispatcher& getEventDispatcher() { return eventDispatcher; }
    MessageReceiver* getSelectionListener() { return &selectionPart; }

    StrategyStarsystemController* getController() const { return controller; }
    Scene3D* getScene() const { return scene; }
    HoverMenu* getPlanetMenu() const { return planetMenu; }
    HoverMenu* getStructuresMenu() const { return structuresMenu; }
    Panel* getAbilitiesBar() const { return abilitiesBar; }
    SpaceshipScheme* getScheme() const { return scheme; }
    Panel* getShipListPane() const { return shipListPane; }
    uint32_t getCapabilityMask() const { return capabilityMask; }
    const std::set<int32_t>& getSelectedIds() const { return selectedIds; }
    const std::set<int32_t>& getOpenFleets() const { return openFleets; }
    const std::set<int32_t>& getListSelectedShips() const { return listSelectedShips; }
    const std::unordered_map<int32_t, ShipListPanel*>& getShipPanels() const { return shipPanels; }
    bool isShipListRebuildPending() const { return rebuildShipList; }
    int getCommandButtonBuilds() const { return commandButtonBuilds; }
    int getShipListBuilds() const { return shipListBuilds; }
    Fleetmanager* getFleetManager() const { return fleetManager.get(); }
    MessageDialog* getSelfDestructionDialog() const { return dialog; }

    // The ship-list tick without the half-second wait (the update calls it; benchmarks measure it).
    void updateShipList();

private:
    class SelectionPart : public SceneEventListener {
    public:
        explicit SelectionPart(StrategyStarsystemGui& owner) : owner(owner) {}
        bool sceneEventChannel5(GameMessage& message) override;
        bool sceneEventChannel6(GameMessage& message) override;

    private:
        StrategyStarsystemGui& owner;
    };
    // The rows' entered events: one hovered row at a time.
    class RowHoverPart : public GuiElementListener {
    public:
        explicit RowHoverPart(StrategyStarsystemGui& owner) : owner(owner) {}
        bool elementEntered(GuiElementEvent& event) override;

    private:
        StrategyStarsystemGui& owner;
    };

    Panel* findElement(const char* name, const char* purpose) const;
    void showBattleBar(bool open);
    void clearAbilitiesBar();
    void rebuildCommandButtons();
    uint32_t selectionMask();
    void fillHoverMenus();
    Panel* makeMenuEntry(const SpaceUnit& unit, const std::wstring& shownName, const char* icon);
    bool backToGalaxyAllowed() const;
    void answerSelfDestruction(ActionEvent& event);
    void sendObject(int32_t channel, int32_t value, int32_t second = -1);
    void focusUnit(int32_t unitId);
    Faction* findLocalFaction() const;
    GameData* gameData() const;

    // Ship list (StrategyStarsystemShipList.cpp).
    Fleetmanager* fleets();
    void buildShipList();
    void enableListButtons(bool enabled);
    ShipListPanel* addShipRow(const std::string& name, int kind, const std::wstring& text, bool opened, bool last,
                              int32_t fleetId, int32_t groupId, int32_t unitId);
    void collectOwnShips(std::map<int32_t, SpaceUnit*>& out) const;
    void layoutShipList();
    bool handleShipListAction(ActionEvent& event);
    void onRowSelected(ShipListPanel& row, bool selected);
    void onRowEntered(ShipListPanel& row, GameMessage* input);

    SelectionPart selectionPart{*this};
    RowHoverPart rowHoverPart{*this};
    MessageDispatcher eventDispatcher;
    MessageDispatcher soundDispatcher;
    SelfDestructSender selfDestructSender;
    StrategyStarsystemController* controller = nullptr;
    Scene3D* scene = nullptr;
    HoverMenu* planetMenu = nullptr;
    HoverMenu* structuresMenu = nullptr;
    Panel* battleBarOpen[3] = {nullptr, nullptr, nullptr};
    Panel* battleBarClosed[3] = {nullptr, nullptr, nullptr};
    Panel* mfd = nullptr;
    Panel* abilitiesBar = nullptr;
    SpaceshipScheme* scheme = nullptr;
    Panel* shipListPane = nullptr;
    MessageDialog* dialog = nullptr;
    uint32_t capabilityMask = 0;
    std::set<int32_t> selectedIds;
    std::set<int32_t> markedShips;
    bool keysRegistered = false;
    float tickTimer = 0.0f;
    Faction* localFaction = nullptr;
    Starsystem* starsystem = nullptr;
    std::unique_ptr<Fleetmanager> fleetManager;
    int commandButtonBuilds = 0;
    int shipListBuilds = 0;

    // Ship-list state.
    std::set<int32_t> openFleets;
    std::unordered_map<int32_t, std::set<int32_t>> openGroups;
    std::set<int32_t> listSelectedShips;
    std::unordered_map<int32_t, ShipListPanel*> shipPanels;
    bool rebuildShipList = false;
};
