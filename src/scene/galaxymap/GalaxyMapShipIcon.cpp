/*
 * Draws one travelling unit as a hull icon on the galaxy map. The constructor picks texture and
 * tint once; updatePlacement then has to run again whenever the camera or the unit moves.
 * Visibility is the product of two flags, what the caller asked for and whether the unit is in
 * view, and setVisible and updatePlacement each change one and combine it with the other.
 */
#include "scene/galaxymap/GalaxyMapShipIcon.h"

#include <OgreCamera.h>

#include "core/ResourceMananger.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnit.h"
#include "gui/GuiTextureInfo.h"
#include "scene/ScreenProjection.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"

const Ogre::ColourValue GalaxyMapShipIcon::OWN_COLOUR(0.56f, 0.93f, 0.56f, 1.0f);
const Ogre::ColourValue GalaxyMapShipIcon::FOREIGN_COLOUR(0.4f, 0.0f, 0.1f, 1.0f);

namespace {
GuiTextureInfo* hullIcon(const SpaceUnit* unit)
{
    // dynamic_cast yields null for a null unit as well as for a unit that is no Spaceship, so both
    // end without an icon.
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    const ShipHull* hull = ship ? ship->getShipHull() : nullptr;
    if (!hull || hull->icon.empty())
        return nullptr;
    return hull->getIconTexture<GuiTextureInfo>();
}
} // namespace

GalaxyMapShipIcon::GalaxyMapShipIcon(const GameData* data, int32_t unitId)
    : Panel("GalaxyMap/ShipIcon/ShipId" + std::to_string(unitId), "GalaxyMap/ShipIcon/ShipName" + std::to_string(unitId)),
      data(data), unitId(unitId)
{
    const SpaceUnit* unit = getUnit();
    // Must be set before restingColour is read below. A unit that is already gone counts as
    // foreign.
    own = unit && unit->factionID == LocalFaction::getId();
    setSize(SIZE, SIZE);
    if (GuiTextureInfo* texture = hullIcon(unit))
        setTextureInfo(texture);
    Panel::setColour(restingColour(), true);
    setDirty(true);
    updatePosition();
}

SpaceUnit* GalaxyMapShipIcon::getUnit() const { return data ? data->getSpaceUnit(unitId) : nullptr; }

void GalaxyMapShipIcon::updatePlacement(const Ogre::Camera* camera)
{
    const SpaceUnit* unit = getUnit();
    if (!unit) {
        // Gone since the last refresh (destroyed, or taken off the lane): nothing to stand for.
        culled = true;
        Panel::setVisible(false, false);
        return;
    }
    if (!camera)
        return;
    const Ogre::Vector3 position = unit->position;
    culled = !camera->isVisible(position);
    Panel::setVisible(requestedVisible && !culled, false);
    // The projection is the icon's centre, the position its top left corner: a unit at screen
    // (400, 300) puts a 48 pixel icon at (376, 276).
    const std::pair<int, int> screen = ::projectToScreen(position, camera);
    const std::pair<int, int> size = getSize();
    setPosition(screen.first - size.first / 2, screen.second - size.second / 2);
}

void GalaxyMapShipIcon::setVisible(bool visible, bool notify)
{
    // Stored even while culled, so the next updatePlacement with the unit in view applies it.
    requestedVisible = visible;
    Panel::setVisible(visible && !culled, notify);
}

bool GalaxyMapShipIcon::mouseEntered(GameMessage& event)
{
    Panel::mouseEntered(event);
    Panel::setColour(Ogre::ColourValue::White, true);
    return true;
}

bool GalaxyMapShipIcon::mouseExited(GameMessage& event)
{
    Panel::mouseExited(event);
    Panel::setColour(restingColour(), true);
    return true;
}
