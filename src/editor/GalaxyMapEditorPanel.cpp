/*
 * Draws the map editor's labels over the 3-D view and keeps one map per kind to find them again by
 * star system, group, faction id or lane id. The add methods create each label hidden, and only a
 * layout pass projects its map position to the screen and shows it. The camera channels start such
 * a pass for the kinds of the current edit mode, so a label added between two camera changes stays
 * unseen until something lays it out. The maps hold plain pointers to labels and galaxy objects,
 * so an entry has to go before its star system, group or lane does.
 */
#include "editor/GalaxyMapEditorPanel.h"

#include <cmath>
#include <string>
#include <vector>

#include <OgreCamera.h>

#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/StarsystemGroup.h"
#include "gui/FlowLayout.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "scene/Scene.h"
#include "scene/galaxymap/StarsystemInfoPanel.h"
#include "screens/ScreenHost.h"
#include "starsystem/StarsystemGroupPanel.h"

// The prefixes are joined with an id to give each element its own name: faction 3 gets
// "GalaxyMap/Panel_Faction3", "GalaxyMap/FactionHomeSystemIcon_3" and
// "GalaxyMap/Panel_FactionID_3".
const char* const GalaxyMapEditorPanel::ELEMENT_NAME = "Scene_GalaxyMapEditor";
const char* const GalaxyMapEditorPanel::LANE_LABEL_PREFIX = "StarlaneID";
const char* const GalaxyMapEditorPanel::FACTION_PANEL_PREFIX = "GalaxyMap/Panel_Faction";
const char* const GalaxyMapEditorPanel::FACTION_ICON_PREFIX = "GalaxyMap/FactionHomeSystemIcon_";
const char* const GalaxyMapEditorPanel::FACTION_ID_PREFIX = "GalaxyMap/Panel_FactionID_";
const char* const GalaxyMapEditorPanel::OWNER_ICON = "GalaxyMap/OwnerIcon";

namespace {

bool finite(const Ogre::Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Shared last step of the layout methods. A hidden element keeps its old position, because the
// coordinates handed in for an unseen point are only leftovers of the caller's zeros plus an
// offset.
void place(Panel* element, int x, int y, bool shown)
{
    if (shown)
        element->setPosition(x, y);
    element->setVisible(shown, false);
}

// Labels and markers only show what lies on the map: the pointer over them still hovers, picks, places
// and drags there (a sun made under a label would otherwise go where the pointer last left the labels).
void passMouseToMap(Panel* shown) { shown->hoverSuppressed = true; }

// The application's local faction (in editor mode the first player faction); -1 without one.
int32_t localFactionId()
{
    // Looked up anew for each star system label, so a label made later gets the faction that is
    // local at that moment.
    const ScreenHost* host = ScreenHost::get();
    const Faction* local = host ? host->getLocalFaction() : nullptr;
    return local ? local->id : -1;
}

} // namespace

GalaxyMapEditorPanel::GalaxyMapEditorPanel(SelectionList* selection, Scene* scene, CameraControl* cameraControl)
    : ScenePanel(ELEMENT_NAME, selection, scene, cameraControl)
{
    // The base constructor has already run, so the bound element and the game data it provides can
    // be read here. No mode source is set yet, which does no harm because rebuild leaves the
    // labels hidden.
    rebuild();
}

// The labels hang on the bound element and not on this object, so they must be taken off
// explicitly or they would stay there after the panel is gone.
GalaxyMapEditorPanel::~GalaxyMapEditorPanel() { clearLabels(); }

Ogre::Vector3 GalaxyMapEditorPanel::mapPoint(const Ogre::Vector3& point) const
{
    // Galaxy data holds unscaled positions while the scene draws them scaled. With a scale of 0.1
    // the point (200, 0, 50) becomes (20, 0, 5); without a scene the point is used as it is.
    return point * (scene ? scene->getSceneScale() : 1.0f);
}

bool GalaxyMapEditorPanel::project(const Ogre::Vector3& point, int& x, int& y) const
{
    const Ogre::Camera* camera = scene ? scene->getCamera() : nullptr;
    const Ogre::Vector3 world = mapPoint(point);
    // The finite test comes before the camera is asked, so a NaN or infinite position never
    // reaches the visibility test or the projection. On false, x and y are left untouched.
    if (!camera || !finite(world) || !camera->isVisible(world))
        return false;
    const std::pair<int, int> pixel = projectToScreen(world);
    x = pixel.first;
    y = pixel.second;
    return true;
}

void GalaxyMapEditorPanel::removeElement(Panel* label)
{
    if (!label)
        return;
    // A direct child is removed through its parent, so the element does not keep a pointer to it;
    // a label that hangs elsewhere, or has no bound element left, is deleted directly. Callers
    // must drop their map entry afterwards, as the pointer is no longer usable.
    if (element && label->getParent() == element)
        element->removeChild(label, true);
    else
        delete label;
}

// ---- star systems ----

void GalaxyMapEditorPanel::addStarsystemLabel(Starsystem* starsystem)
{
    // A second call for the same star system changes nothing. This keeps the map to one label per
    // system; overwriting the entry would lose track of the first label while it still hangs on
    // the element.
    if (!starsystem || !element || starsystemLabels.count(starsystem))
        return;
    auto* label = new StarsystemInfoPanel(starsystem, localFactionId(), gameData, element);
    passMouseToMap(label);
    label->setVisible(false, false);
    element->add(label, -1, false);
    starsystemLabels[starsystem] = label;
}

void GalaxyMapEditorPanel::removeStarsystemLabel(Starsystem* starsystem)
{
    auto found = starsystemLabels.find(starsystem);
    if (found == starsystemLabels.end())
        return;
    removeElement(found->second);
    starsystemLabels.erase(found);
}

void GalaxyMapEditorPanel::layoutStarsystemLabels()
{
    for (auto& entry : starsystemLabels) {
        StarsystemInfoPanel* label = entry.second;
        int x = 0, y = 0;
        const bool seen = project(entry.first->position, x, y);
        // The label stands to the right of the sun and is centred on it vertically. For a sun at
        // pixel (400, 300) and a label 40 high, it goes to (415, 280).
        place(label, x + LABEL_OFFSET_X, y - label->getOuterSize().second / 2, seen);
    }
}

void GalaxyMapEditorPanel::hideStarsystemLabels()
{
    for (auto& entry : starsystemLabels)
        entry.second->setVisible(false, false);
}

void GalaxyMapEditorPanel::updateStarsystemName(Starsystem* starsystem)
{
    // Does nothing for a star system without a label, so callers can report a rename without
    // checking first.
    if (StarsystemInfoPanel* label = getStarsystemLabel(starsystem))
        label->setName(starsystem->name);
}

void GalaxyMapEditorPanel::updateStarsystemAlias(Starsystem* starsystem)
{
    if (StarsystemInfoPanel* label = getStarsystemLabel(starsystem))
        label->setAlias(wideToUtf8(starsystem->aliasName));
}

StarsystemInfoPanel* GalaxyMapEditorPanel::getStarsystemLabel(const Starsystem* starsystem) const
{
    auto found = starsystemLabels.find(starsystem);
    return found == starsystemLabels.end() ? nullptr : found->second;
}

// ---- lanes ----

void GalaxyMapEditorPanel::addStarlaneLabel(Starlane* lane)
{
    // Lanes are keyed by id, not by address, so a second lane object with the same id gets no
    // label of its own.
    if (!lane || !element || starlaneLabels.count(lane->id))
        return;
    const std::string name = LANE_LABEL_PREFIX + std::to_string(lane->id);
    auto* label = new TextArea(name, name, "Default/TextM/Center");
    label->setTexture("Default/Text");
    // The text is generated, so it is shown literally instead of being looked up as a translation
    // key. Lane 12 is named "StarlaneID12" and reads "StarlaneID: 12".
    label->mLocalize = false;
    label->mPlainText = true;
    label->setTextUtf8(std::string(LANE_LABEL_PREFIX) + ": " + std::to_string(lane->id));
    // The box is fitted to the measured text, because the layout centres it by its outer size. The
    // lower bound of 1 keeps the box from having no width or height if the measurement gives 0.
    label->setSize(std::max(1, label->measureSingleLine()), std::max(1, label->getPreferredHeight()));
    passMouseToMap(label);
    label->setVisible(false, false);
    element->add(label, -1, false);
    starlaneLabels[lane->id] = {lane, label};
}

void GalaxyMapEditorPanel::removeStarlaneLabel(Starlane* lane)
{
    // Reads the id from the lane, so the lane must still exist here; the overload by id has no
    // such need.
    if (lane)
        removeStarlaneLabel(lane->id);
}

void GalaxyMapEditorPanel::removeStarlaneLabel(int32_t laneId)
{
    auto found = starlaneLabels.find(laneId);
    if (found == starlaneLabels.end())
        return;
    removeElement(found->second.second);
    starlaneLabels.erase(found);
}

void GalaxyMapEditorPanel::layoutStarlaneLabels()
{
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    for (auto& entry : starlaneLabels) {
        const Starlane* lane = entry.second.first;
        TextArea* label = entry.second.second;
        // The lane stores only the ids of its ends, so both systems are looked up on every pass.
        // If one end no longer exists, the label is hidden instead of being placed from half a
        // lane.
        const Starsystem* from = galaxy ? galaxy->getStarsystem(lane->from) : nullptr;
        const Starsystem* to = galaxy ? galaxy->getStarsystem(lane->to) : nullptr;
        int x = 0, y = 0;
        // The midpoint is taken in map space and then projected: ends at (0, 0, 0) and (100, 0,
        // 40) give (50, 0, 20). A lane whose middle is out of view therefore has no label, even if
        // one of its ends is visible.
        const bool seen = from && to && project((from->position + to->position) * 0.5f, x, y);
        const std::pair<int, int> size = label->getOuterSize();
        place(label, x - size.first / 2, y - size.second / 2, seen);
    }
}

void GalaxyMapEditorPanel::hideStarlaneLabels()
{
    for (auto& entry : starlaneLabels)
        entry.second.second->setVisible(false, false);
}

TextArea* GalaxyMapEditorPanel::getStarlaneLabel(const Starlane* lane) const
{
    auto found = lane ? starlaneLabels.find(lane->id) : starlaneLabels.end();
    return found == starlaneLabels.end() ? nullptr : found->second.second;
}

// ---- groups ----

void GalaxyMapEditorPanel::addGroupLabel(StarsystemGroup* group)
{
    if (!group || !element || groupLabels.count(group))
        return;
    // The editor's form: its text box renames the group, so it keeps the mouse.
    auto* label = new StarsystemGroupPanel(element, group);
    label->setVisible(false, false);
    // Unlike the other kinds, this label is not added to the element here; it receives the element
    // as a constructor argument.
    groupLabels[group] = label;
}

void GalaxyMapEditorPanel::removeGroupLabel(StarsystemGroup* group)
{
    // Cleared before the lookup, so the highlight is forgotten even for a group that has no label.
    // Otherwise setHighlightedGroup would later search with a pointer to a removed group.
    if (group == highlightedGroup)
        highlightedGroup = nullptr;
    auto found = groupLabels.find(group);
    if (found == groupLabels.end())
        return;
    removeElement(found->second);
    groupLabels.erase(found);
}

void GalaxyMapEditorPanel::layoutGroupLabels()
{
    for (auto& entry : groupLabels) {
        StarsystemGroupPanel* label = entry.second;
        int x = 0, y = 0;
        const bool seen = project(entry.first->center, x, y);
        const std::pair<int, int> size = label->getOuterSize();
        place(label, x - size.first / 2, y - size.second / 2, seen);
    }
}

void GalaxyMapEditorPanel::hideGroupLabels()
{
    for (auto& entry : groupLabels)
        entry.second->setVisible(false, false);
}

void GalaxyMapEditorPanel::setHighlightedGroup(StarsystemGroup* group)
{
    // The old highlight goes off before the new one comes on, so choosing the same group again
    // leaves it lit. Null clears the highlight, and a group without a label is still remembered.
    if (StarsystemGroupPanel* before = getGroupLabel(highlightedGroup))
        before->setHighlighted(false);
    highlightedGroup = group;
    if (StarsystemGroupPanel* now = getGroupLabel(group))
        now->setHighlighted(true);
}

StarsystemGroupPanel* GalaxyMapEditorPanel::getGroupLabel(const StarsystemGroup* group) const
{
    auto found = group ? groupLabels.find(group) : groupLabels.end();
    return found == groupLabels.end() ? nullptr : found->second;
}

// ---- faction markers ----

void GalaxyMapEditorPanel::addFactionMarker(Faction* faction)
{
    if (!faction || !element)
        return;
    if (factionMarkers.count(faction->id)) {
        // The faction's home system may have changed since the marker was made, so the existing
        // marker is moved rather than made twice.
        layoutFactionMarkers();
        return;
    }
    const std::string id = std::to_string(faction->id);
    auto* marker = new Panel(FACTION_PANEL_PREFIX + id, FACTION_PANEL_PREFIX + id,
                             std::make_unique<FlowLayout>(0, 5, false, false, false, 0.0f), {32, 16}, std::string());
    auto* icon = new Panel(FACTION_ICON_PREFIX + id, FACTION_ICON_PREFIX + id, nullptr, {16, 16}, OWNER_ICON);
    icon->setColour(faction->getPrimaryTeamColor(), true);
    auto* text = new TextArea(FACTION_ID_PREFIX + id, FACTION_ID_PREFIX + id, "Default/Text");
    text->mLocalize = false;
    text->setTextUtf8(id);
    text->setSize(32, 16);
    marker->add(icon, -1, false);
    marker->add(text, -1, false);
    marker->setPosition(0, 0);
    passMouseToMap(marker);
    marker->setVisible(false, false);
    element->add(marker, -1, false);
    factionMarkers[faction->id] = marker;
}

void GalaxyMapEditorPanel::layoutFactionMarkers()
{
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    for (auto& entry : factionMarkers) {
        // The faction is fetched by id on each pass, so a faction that has been removed gives null
        // here rather than a dangling pointer. A home system id of -1 means the faction has none.
        const Faction* faction = gameData ? gameData->getFaction(entry.first) : nullptr;
        const Starsystem* home = faction && galaxy && faction->homeSystemID != -1
                                     ? galaxy->getStarsystem(faction->homeSystemID)
                                     : nullptr;
        // A marker whose faction is gone or has no home system stays as it was.
        if (!home)
            continue;
        int x = 0, y = 0;
        const bool seen = project(home->position, x, y);
        // The marker sits to the upper right of the sun: a home system at pixel (400, 300) puts it
        // at (416, 276).
        place(entry.second, x + FACTION_OFFSET_X, y + FACTION_OFFSET_Y, seen);
    }
}

Panel* GalaxyMapEditorPanel::getFactionMarker(int32_t factionId) const
{
    auto found = factionMarkers.find(factionId);
    return found == factionMarkers.end() ? nullptr : found->second;
}

// ---- the whole ----

void GalaxyMapEditorPanel::rebuild()
{
    // Everything old goes first, so without a galaxy the panel ends up empty, and with one the
    // duplicate checks in the add methods do not keep outdated labels.
    clearLabels();
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    if (!galaxy)
        return;
    for (StarsystemGroup* group : galaxy->getStarsystemGroups())
        addGroupLabel(group);
    for (Starsystem* system : galaxy->getStarsystems())
        addStarsystemLabel(system);
    for (const auto& entry : gameData->getFactions())
        addFactionMarker(entry.second);
    for (const auto& entry : galaxy->getStarlanes())
        addStarlaneLabel(entry.second);
}

void GalaxyMapEditorPanel::clearLabels()
{
    highlightedGroup = nullptr;
    for (auto& entry : groupLabels)
        removeElement(entry.second);
    groupLabels.clear();
    for (auto& entry : starsystemLabels)
        removeElement(entry.second);
    starsystemLabels.clear();
    for (auto& entry : factionMarkers)
        removeElement(entry.second);
    factionMarkers.clear();
    for (auto& entry : starlaneLabels)
        removeElement(entry.second.second);
    starlaneLabels.clear();
}

void GalaxyMapEditorPanel::onCameraChanged(int editMode)
{
    // Mode 1 shows lanes together with the systems they join, mode 2 shows groups, and other
    // values show star systems; faction markers are laid out in every mode. Labels of the other
    // kinds are not hidden here, so a mode change also needs the hide methods.
    if (editMode == 1) {
        layoutStarlaneLabels();
        layoutStarsystemLabels();
    } else if (editMode == 2) {
        layoutGroupLabels();
    } else {
        layoutStarsystemLabels();
    }
    layoutFactionMarkers();
}

bool GalaxyMapEditorPanel::cameraChannel2(CameraMessage&)
{
    // Without a mode source, mode 0 is assumed and the star system labels are laid out. The other
    // three channels come through here too, so they all place labels the same way.
    onCameraChanged(modeSource ? modeSource() : 0);
    return false;
}

bool GalaxyMapEditorPanel::cameraChannel3(CameraMessage& message) { return cameraChannel2(message); }
bool GalaxyMapEditorPanel::cameraChannel4(CameraMessage& message) { return cameraChannel2(message); }
bool GalaxyMapEditorPanel::cameraChannel5(CameraMessage& message) { return cameraChannel2(message); }
