#pragma once
// The 2-D layer over the galaxy map: an info panel beside every star system the local player can reach and
// a label on every star-system group, the hull icons of the units on starlanes, the ship list from which the
// player picks the ships (or fleets) of one system for a move order, the list of own ships crossing the
// starlane under the cursor, and the extended star-system panel. Its selection is what the controller
// moves and what the map draws wide. Made and owned by the galaxy map controller on the element
// "Scene_GalaxyMap"; borrows the scene, the camera control and the game data.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <OgreVector.h>

#include "core/MessageDispatcher.h"
#include "scene/ScenePanel.h"
#include "scene/galaxymap/GalaxyMapSelection.h"
#include "scene/galaxymap/StarsystemInfoPanel.h"

class Button;
class ExtendedStarsystemInfoPanel;
class Faction;
class GalaxyMapController;
class GalaxyMapScene;
class GalaxyMapShipIcon;
class ScrollPane;
class Starlane;
class Starsystem;
class StarsystemGroup;
class StarsystemGroupPanel;
class StarsystemMarker;

class GalaxyMapPanel : public ScenePanel, public GalaxyMapSelection {
public:
    static const char* const ELEMENT;          // "Scene_GalaxyMap"
    static const char* const SHIP_LIST;        // "GalaxySpaceshipsSelectionPanel"
    static const char* const SHIP_LIST_TEMPLATE;  // "GalaxyMap/SystemShipList"
    static const char* const SHIPS_BUTTON;     // "GalaxyMap/SystemShipList/ShipsButton"
    static const char* const FLEETS_BUTTON;    // "GalaxyMap/SystemShipList/FleetsButton"
    static const char* const SHIP_LIST_PANE;   // "GalaxyMap/SystemShipList/ScrollPane"
    static const char* const SHIP_LIST_LABEL;  // "SystemShipList/North/ShipListLabel"
    static const char* const MOVEMENT_INFO;    // "StarlaneMovementInfoPanel"
    static constexpr int INFO_OFFSET = 15;
    static constexpr int MOVEMENT_INFO_OFFSET = 20;
    static constexpr int MOVEMENT_INFO_WIDTH = 150;
    static constexpr int MOVEMENT_INFO_HEIGHT = 20;
    static constexpr int MAX_FAN = 8;
    // The match's title bar and research banner cover the top of the map (at GUI scale 1): the ship list
    // stays below them. It opens above the plate it hangs from, or where it leaves the listed system and
    // its neighbours free.
    static constexpr int LIST_TOP_MARGIN = 72;

    // A fan of GUI elements around a star system's sun.
    struct IconFan {
        std::vector<Panel*> elements;
        int size = 0;
    };

    GalaxyMapPanel(const std::string& name, SelectionList* selection, GalaxyMapScene* scene,
                   CameraControl* cameraControl, GalaxyMapController* controller);
    ~GalaxyMapPanel() override;

    void rebuild();
    void refresh() override;
    void layout();
    void layoutShipList();
    void updateShipIcons();
    void clear();
    void handleAction(ActionEvent& event) override;
    bool cameraChannel2(CameraMessage& message) override { return onCameraChanged(message); }
    bool cameraChannel3(CameraMessage& message) override { return onCameraChanged(message); }
    bool cameraChannel4(CameraMessage& message) override { return onCameraChanged(message); }
    bool cameraChannel5(CameraMessage& message) override { return onCameraChanged(message); }
    bool onCameraChanged(CameraMessage& message);

    bool isShipListOpen() const { return shipList != nullptr; }
    bool isShipListHovered() const;
    void closeShipList();
    void showStarlaneMovementInfo(const Starlane& lane, int cx, int cy);
    void hideStarlaneMovementInfo();
    void moveStarlaneMovementInfo(int cx, int cy);

    std::set<int32_t> getSelectedShipIds() const override { return selectedShipIds; }
    const std::set<int32_t>& selectedIds() const { return selectedShipIds; }
    int32_t getSelectionSystemId() const { return selectionSystemId; }

    // The controller marks the panel before deleting it: the destructor then leaves the GUI tree alone
    // except for what the panel itself made.
    void markDestroying() { destroying = true; }
    void setExtendedMarker(StarsystemMarker* marker) { extendedMarker = marker; }
    IconFan& fanOf(int32_t starsystemId) { return iconFans[starsystemId]; }

    // The angle of the k-th element of an n-element fan, in degrees (0 outside the table).
    static float fanAngle(int n, int k);

    MessageDispatcher& getSoundDispatcher() { return soundDispatcher; }
    ExtendedStarsystemInfoPanel* getExtendedInfoPanel() const { return extendedPanel; }
    const std::unordered_map<int32_t, StarsystemInfoPanel*>& getInfoPanels() const { return infoPanels; }
    const std::vector<std::pair<StarsystemGroup*, StarsystemGroupPanel*>>& getGroupPanels() const { return groupPanels; }
    const std::map<int32_t, GalaxyMapShipIcon*>& getShipIcons() const { return shipIcons; }
    const std::vector<Starsystem*>& getSingleSystems() const { return singleSystems; }
    Panel* getShipList() const { return shipList; }
    Panel* getListAnchor() const { return listAnchor; }
    Panel* getMovementInfo() const { return movementInfo; }
    const Ogre::Vector3& getCameraPosition() const { return cameraPosition; }

private:
    Faction* localFaction() const;
    Panel* content() const { return element; }
    Ogre::Vector3 scenePosition(const Starsystem& system) const;
    bool inView(const Ogre::Vector3& point) const;
    void placeBeside(Panel* panel, const Ogre::Vector3& point);
    // Far out the panels of neighbouring systems fall on each other: one mostly covered by a panel placed
    // before it (the systems' in id order, then the groups') is hidden until it stands clear again.
    void hideCoveredPanels();
    void removeElement(Panel* panel);
    void keepShipListOnScreen();
    // The screen points of the listed system's sun and of its neighbours' suns in view.
    std::vector<std::pair<int, int>> sunsToKeepFree() const;
    void clearShipIcons();
    static const StarsystemInfoPanel::Contents& contentsOf(const StarsystemInfoPanel::ContentsBySystem& contents,
                                                           int32_t starsystemId);
    void addInfoPanel(Starsystem& system, const Faction& local, const StarsystemInfoPanel::Contents& units);
    void tintInfoPanel(StarsystemInfoPanel& panel, const Faction& local);
    void removeInfoPanel(int32_t starsystemId);
    void updateInfoPanels(const StarsystemInfoPanel::ContentsBySystem& contents);
    void refreshShipIcons();
    void refreshShipList();
    void openShipList(ActionEvent& event);
    void fillShipList(int32_t starsystemId, bool fleets);
    Button* addShipButton(int32_t shipId, const std::wstring& caption);
    void toggleShip(ActionEvent& event);
    void onLabelClicked(int32_t starsystemId);
    void playSound(const char* cue);
    Button* listButton(const char* id) const;

    MessageDispatcher soundDispatcher;
    GalaxyMapController* controller;
    GalaxyMapScene* galaxyScene;
    StarsystemMarker* extendedMarker = nullptr;
    Ogre::Vector3 cameraPosition = Ogre::Vector3::ZERO;
    std::vector<Starsystem*> singleSystems;
    ExtendedStarsystemInfoPanel* extendedPanel = nullptr;
    std::vector<std::pair<StarsystemGroup*, StarsystemGroupPanel*>> groupPanels;
    std::unordered_map<int32_t, StarsystemInfoPanel*> infoPanels;
    // The panels hideCoveredPanels hid at the last layout.
    std::set<Panel*> coveredPanels;
    std::unordered_map<int32_t, IconFan> iconFans;
    std::map<int32_t, GalaxyMapShipIcon*> shipIcons;
    int32_t selectionSystemId = -1;
    std::set<int32_t> selectedShipIds;
    Panel* shipList = nullptr;
    Panel* listAnchor = nullptr;
    Panel* movementInfo = nullptr;
    bool destroying = false;
    int32_t soundObjectId;
};
