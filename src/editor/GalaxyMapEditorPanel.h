#pragma once
// The galaxy map editor's 2-D overlay, bound to "Scene_GalaxyMapEditor": one label per star system, lane
// and group and one marker per faction's home system, placed over the 3-D view after every camera change
// and shown only for the kinds of the controller's edit mode. Made and owned by GalaxyMapEditorController;
// its labels are children of the bound element, which owns them; the maps only refer to them.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

#include <OgreVector.h>

#include "scene/ScenePanel.h"

class Faction;
class Panel;
class Starlane;
class Starsystem;
class StarsystemGroup;
class StarsystemGroupPanel;
class StarsystemInfoPanel;
class TextArea;

class GalaxyMapEditorPanel : public ScenePanel {
public:
    static const char* const ELEMENT_NAME;          // "Scene_GalaxyMapEditor"
    static const char* const LANE_LABEL_PREFIX;     // "StarlaneID"
    static const char* const FACTION_PANEL_PREFIX;  // "GalaxyMap/Panel_Faction"
    static const char* const FACTION_ICON_PREFIX;   // "GalaxyMap/FactionHomeSystemIcon_"
    static const char* const FACTION_ID_PREFIX;     // "GalaxyMap/Panel_FactionID_"
    static const char* const OWNER_ICON;            // "GalaxyMap/OwnerIcon"
    static constexpr int LABEL_OFFSET_X = 15;
    static constexpr int FACTION_OFFSET_X = 16;
    static constexpr int FACTION_OFFSET_Y = -24;

    // Reads the edit mode of the application's current controller on camera changes.
    using ModeSource = std::function<int()>;

    GalaxyMapEditorPanel(SelectionList* selection, Scene* scene, CameraControl* cameraControl);
    ~GalaxyMapEditorPanel() override;

    void addStarsystemLabel(Starsystem* starsystem);
    void removeStarsystemLabel(Starsystem* starsystem);
    void layoutStarsystemLabels();
    void hideStarsystemLabels();
    void addStarlaneLabel(Starlane* lane);
    void removeStarlaneLabel(Starlane* lane);
    // The same by id: the scene's hook knows only the lane's id.
    void removeStarlaneLabel(int32_t laneId);
    void layoutStarlaneLabels();
    void hideStarlaneLabels();
    void addGroupLabel(StarsystemGroup* group);
    void removeGroupLabel(StarsystemGroup* group);
    void layoutGroupLabels();
    void hideGroupLabels();
    // A faction that has one already gets all markers laid out instead.
    void addFactionMarker(Faction* faction);
    void layoutFactionMarkers();

    void updateStarsystemName(Starsystem* starsystem);
    void updateStarsystemAlias(Starsystem* starsystem);
    void setHighlightedGroup(StarsystemGroup* group);
    StarsystemGroup* getHighlightedGroup() const { return highlightedGroup; }
    void rebuild();
    void clearLabels();
    // Lays out the kinds of the edit mode.
    void onCameraChanged(int editMode);
    void setModeSource(ModeSource source) { modeSource = std::move(source); }

    bool cameraChannel2(CameraMessage& message) override;
    bool cameraChannel3(CameraMessage& message) override;
    bool cameraChannel4(CameraMessage& message) override;
    bool cameraChannel5(CameraMessage& message) override;

    StarsystemInfoPanel* getStarsystemLabel(const Starsystem* starsystem) const;
    TextArea* getStarlaneLabel(const Starlane* lane) const;
    StarsystemGroupPanel* getGroupLabel(const StarsystemGroup* group) const;
    Panel* getFactionMarker(int32_t factionId) const;
    size_t starsystemLabelCount() const { return starsystemLabels.size(); }
    size_t starlaneLabelCount() const { return starlaneLabels.size(); }
    size_t groupLabelCount() const { return groupLabels.size(); }
    size_t factionMarkerCount() const { return factionMarkers.size(); }

private:
    // The point projected to the screen; false (nothing to place) when the camera does not see it.
    bool project(const Ogre::Vector3& point, int& x, int& y) const;
    void removeElement(Panel* label);
    // The world point scaled as the map draws it.
    Ogre::Vector3 mapPoint(const Ogre::Vector3& point) const;

    std::unordered_map<const Starsystem*, StarsystemInfoPanel*> starsystemLabels;
    std::unordered_map<const StarsystemGroup*, StarsystemGroupPanel*> groupLabels;
    StarsystemGroup* highlightedGroup = nullptr;
    std::unordered_map<int32_t, Panel*> factionMarkers;
    // By lane id: the scene's hook names the lane by id only.
    std::unordered_map<int32_t, std::pair<const Starlane*, TextArea*>> starlaneLabels;
    ModeSource modeSource;
};
