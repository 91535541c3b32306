/*
 * Builds and places the icon that stands for a unit in a 3D view. Both constructors end in build,
 * which fixes the size range, texture and relation colours once; after that update, called per
 * frame, derives visibility, position, size and alpha from the camera and the node. Visibility
 * joins two sources, the caller's request and the camera's view, and setVisible is where they
 * meet. Mouse events pass through handleMouseEvent, which refuses them unless the icon stands for
 * a living unit that is not drawn.
 */
#include "starsystem/TacticalIconPanel.h"

#include <algorithm>
#include <cmath>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "core/MouseMessage.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/BorderLayout.h"
#include "gui/GuiManager.h"
#include "scene/Scene.h"
#include "scene/ScreenProjection.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/HudRelation.h"

const char* const TacticalIconPanel::BUILDING_ICON = "freighter/buildingIcon";
const char* const TacticalIconPanel::ASTEROID_TEXTURE = "Icon/TacticalHud/Asteroid";
const char* const TacticalIconPanel::STARGATE_TEXTURE = "Icon/TacticalHud/Stargate";

namespace {

const uint32_t BUILD_STRUCTURE_BIT = 1u << 12;
const int CENTER = 4;
// The mouse channel of plain moves and the left button's id.
const int32_t MOVED_CHANNEL = 1;
const int LEFT_BUTTON = 1;

// Falls back to 1 when no GUI manager exists, so icons can be built without one.
float guiScale() { return GuiManager::singletonExists() ? GuiManager::getSingletonPtr()->getScale() : 1.0f; }

// Empty when the layout or its hull is missing; callers then set no texture.
std::string hullIcon(const SpaceshipLayout* layout)
{
    const ShipHull* hull = layout ? layout->getHull() : nullptr;
    return hull ? hull->icontactical : std::string();
}

// Takes 0.2 off each channel, stops at zero and keeps alpha: 1.0 becomes 0.8 and 0.1 becomes 0.
Ogre::ColourValue darkened(const Ogre::ColourValue& colour)
{
    return Ogre::ColourValue(std::max(0.0f, colour.r - 0.2f), std::max(0.0f, colour.g - 0.2f),
                             std::max(0.0f, colour.b - 0.2f), colour.a);
}

} // namespace

void TacticalIconPanel::installFactory()
{
    // The hook hands the icon over as void*, so whoever receives it has to cast it back to exactly
    // TacticalIconPanel*.
    SpaceUnitVisual::setTacticalIconFactory([](SpaceUnitVisual& visual, Ogre::Camera* camera) -> void* {
        return new TacticalIconPanel(visual, camera);
    });
}

TacticalIconPanel::TacticalIconPanel(SpaceUnitVisual& visual, Ogre::Camera* camera)
    : Panel("TacticView/IconPanel/" + std::to_string(visual.getUnitId()),
            "TacticView/IconPanel/" + std::to_string(visual.getUnitId())),
      visual(&visual), node(visual.getNode()), camera(camera), unitId(visual.getUnitId()),
      unitKind(visual.getUnitKind())
{
    build(visual.getScene() ? visual.getScene()->getGameData() : nullptr, visual.getFactionId());
}

// Leaves visual null. Such an icon never takes the mouse, and its texture follows from the unit
// kind alone.
TacticalIconPanel::TacticalIconPanel(int32_t unitId, int32_t unitKind, int32_t factionId, Ogre::SceneNode* node,
                                     GameData* gameData, Ogre::Camera* camera)
    : Panel("TacticView/IconPanel/" + std::to_string(unitId), "TacticView/IconPanel/" + std::to_string(unitId)),
      node(node), camera(camera), unitId(unitId), unitKind(unitKind)
{
    build(gameData, factionId);
}

void TacticalIconPanel::build(GameData* gameData, int32_t factionId)
{
    const float scale = guiScale();
    // Sizes are scaled once, here, and truncated: at scale 1.5 the range is 33 to 72 and the inset
    // 7. A later change of the GUI scale does not reach an existing icon.
    minimumSize = static_cast<int>(static_cast<float>(MIN_SIZE) * scale);
    maximumSize = static_cast<int>(static_cast<float>(MAX_SIZE) * scale);
    setSize(maximumSize, maximumSize);
    const int inset = static_cast<int>(5.0f * scale);
    setLayout(std::make_unique<BorderLayout>(true, true, false));
    setInsets(inset, inset, inset, inset);
    // Has to come before the colouring below, because it may create the building icon that is
    // tinted there.
    chooseTexture();
    relationKey = hudRelationKey(gameData, factionId, true);
    hoverColour = hudRelationColour(relationKey);
    normalColour = darkened(hoverColour);
    setColour(normalColour, true);
    if (buildingIcon && relationKey == "own")
        buildingIcon->setColour(normalColour, true);
}

void TacticalIconPanel::chooseTexture()
{
    SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
    auto* ship = dynamic_cast<Spaceship*>(unit);
    switch (unitKind) {
    case SPACEUNIT_SPACESHIP:
    case SPACEUNIT_STRUCTURE:
    case SPACEUNIT_DEEPSPACESTRUCTURE:
        // A ship keeps its hull icon when dead, a dead structure gets none. Testing ship first
        // also protects the visual access: without a visual there is no unit, so ship is null and
        // isDead is not reached.
        if (ship && (unitKind == SPACEUNIT_SPACESHIP || !visual->isDead()))
            textureId = hullIcon(ship->getLayout());
        // A ship with the build command and a component for it shows what it builds in the middle
        // of its own icon. If the structure's hull names no icon, the panel keeps the look it was
        // created with.
        if (ship && unitKind == SPACEUNIT_SPACESHIP && (ship->commandMask & BUILD_STRUCTURE_BIT) &&
            ship->getLayout() && ship->getLayout()->findDeepSpaceStructureComponent()) {
            buildingIcon = new Panel(BUILDING_ICON, BUILDING_ICON);
            const std::string built = hullIcon(ship->getDeepSpaceStructureLayout());
            if (!built.empty())
                buildingIcon->setTexture(built);
            add(buildingIcon, CENTER, true);
        }
        break;
    case SPACEUNIT_ASTEROID: textureId = ASTEROID_TEXTURE; break;
    case SPACEUNIT_STARGATE: textureId = STARGATE_TEXTURE; break;
    default: break;
    }
    if (!textureId.empty())
        setTexture(textureId);
}

float TacticalIconPanel::closeness(float distance)
{
    // Linear in the distance: 75 gives 0.75, 150 gives 0.5, and the clamp holds everything beyond
    // 300 at 0 instead of going negative.
    return std::max(0.0f, 1.0f - distance / FAR_DISTANCE);
}

void TacticalIconPanel::update()
{
    if (!node || !camera)
        return;
    const Ogre::Vector3 at = node->_getDerivedPosition();
    // Set before setVisible, which reads it. Passing requestedVisible back in leaves the request
    // as it was and only joins it with the new camera result.
    hiddenByCamera = !camera->isVisible(at);
    setVisible(requestedVisible, false);
    const std::pair<int, int> screen = projectToScreen(at, camera);
    const float x = closeness(camera->getDerivedPosition().distance(at));
    // At scale 1 and distance 150 the factor is 0.5, so the side is 22 + 13 = 35. The cast drops
    // fractions, which keeps the size from changing on tiny camera moves.
    const int width = minimumSize + static_cast<int>(x * static_cast<float>(maximumSize - minimumSize));
    const int height = minimumSize + static_cast<int>(x * static_cast<float>(maximumSize - minimumSize));
    if (getSize() != std::make_pair(width, height)) {
        // The layer holding the icons lays nothing out: only the icon itself is validated, not its thousand
        // siblings.
        setSize(width, height, getParent());
    }
    // Only what changed is set: each setter walks the icon and its parents, and a still camera changes nothing.
    const std::pair<int, int> corner(screen.first - width / 2, screen.second - height / 2);
    if (getPosition() != corner)
        setPosition(corner.first, corner.second);
    // Alpha is 0.55 at the far end and 0.95 at distance 150; it reaches 1.0 at a factor of 0.5625,
    // about 131 away.
    const Ogre::ColourValue faded(normalColour.r, normalColour.g, normalColour.b, 0.55f + 0.8f * x);
    if (getColour() != faded)
        applyColour(faded);
}

// The building icon is tinted by a call of its own, so it keeps the colour and alpha of the icon
// around it.
void TacticalIconPanel::applyColour(const Ogre::ColourValue& colour)
{
    setColour(colour, false);
    if (buildingIcon)
        buildingIcon->setColour(colour, false);
}

bool TacticalIconPanel::takesMouse() const
{
    return visual && !visual->isDead() && !visual->isVisible();
}

bool TacticalIconPanel::handleMouseEvent(GameMessage& event)
{
    if (!takesMouse()) {
        // A unit can come into view while the pointer rests on its icon. Panel's handler is
        // skipped from then on, so the hover has to be ended here or it would stay.
        if (isHovered()) {
            setHovered(false);
            applyColour(normalColour);
        }
        return false;
    }
    const bool consumed = Panel::handleMouseEvent(event);
    // Moves go on to the view: its cursor and command follow the unit the icon stands for.
    return consumed && event.channel != MOVED_CHANNEL;
}

bool TacticalIconPanel::mouseEntered(GameMessage& event)
{
    const bool result = Panel::mouseEntered(event);
    applyColour(hoverColour);
    return result;
}

bool TacticalIconPanel::mouseExited(GameMessage& event)
{
    const bool result = Panel::mouseExited(event);
    applyColour(normalColour);
    return result;
}

bool TacticalIconPanel::mouseReleased(GameMessage& event)
{
    Panel::mouseReleased(event);
    // Only the left button is the icon's own (a pick, a focus); a right click on it is the view's order.
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    // Messages that are not mouse messages count as consumed too; only a button other than the
    // left one is handed on.
    return !mouse || mouse->button == LEFT_BUTTON;
}

bool TacticalIconPanel::mouseDoubleClicked(GameMessage& event)
{
    Panel::mouseDoubleClicked(event);
    return true;
}

void TacticalIconPanel::setVisible(bool visible, bool notify)
{
    // Stored even while the camera hides the icon, so that update can show it again once the unit
    // is back in view.
    requestedVisible = visible;
    const bool shown = visible && !hiddenByCamera;
    // Hiding a hidden icon again would clear its hover and look through the popups each frame.
    if (shown != isVisible())
        Panel::setVisible(shown, notify);
}
