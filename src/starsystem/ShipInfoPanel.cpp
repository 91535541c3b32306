/*
 * Fills a copy of a template panel with a unit's name, level and three bars. The constructor finds
 * the child widgets by name and keeps pointers to them, which may be null. update() and updateAt()
 * look the visual up by unit id while updateFor() is handed it, and all three end in show(). That
 * method rewrites a text only when its source changed, then gathers the rest of the wanted look in
 * one value and leaves the widgets alone if it equals the last one. The name's colour goes its own
 * way, through updateNameColour().
 */
#include "starsystem/ShipInfoPanel.h"

#include <algorithm>
#include <cmath>

#include <OgreSceneNode.h>

#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/TextArea.h"
#include "scene/CameraControl.h"
#include "scene/Scene.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/ShipArmor.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/HudRelation.h"

const char* const ShipInfoPanel::TEMPLATE = "3DScene/ShipInfo";

namespace {

// Both liveVisual() and updateFor() ask this; for another kind of unit the panel is left as it was
// last drawn.
bool showsPanel(int32_t kind)
{
    return kind == SPACEUNIT_SPACESHIP || kind == SPACEUNIT_STRUCTURE || kind == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// The unit's name, cut to the plate; a ship the match has not named (the starting fleets) shows its
// layout's name as the player reads it.
std::wstring shownName(const SpaceUnit& unit)
{
    std::wstring name = unit.name;
    const auto* ship = dynamic_cast<const Spaceship*>(&unit);
    if (name.empty() && ship && ship->getLayout())
        name = ship->getLayout()->displayName();
    return name.size() > ShipInfoPanel::MAX_NAME_LENGTH ? name.substr(0, ShipInfoPanel::MAX_NAME_LENGTH) : name;
}

// Called before the constructor's first setText, so the name already goes in under these flags.
void plain(TextArea* area)
{
    if (!area)
        return;
    area->mLocalize = false;
    area->mPlainText = true;
}

} // namespace

ShipInfoPanel::BarGeometry ShipInfoPanel::barGeometry(float distance)
{
    // A whole pixel count like 63 at distance 100 must not come out as 62.999: the floor gets a hair more.
    const double f = std::clamp(1.0 - 0.003 * static_cast<double>(distance), 0.0, 1.0);
    const double hair = 1e-6;
    BarGeometry geometry;
    // At distance 100 the factor is 0.7: width 10 + 63 = 73, height 2 + 3 = 5, left 90 - 36 = 54.
    // At 0 the bar is 100 by 7, and from about 333 on the clamp holds it at 10 by 2.
    geometry.width = 10 + static_cast<int>(std::floor(90.0 * f + hair));
    geometry.height = 2 + static_cast<int>(std::floor(5.0 * f + hair));
    geometry.left = WIDTH / 2 - geometry.width / 2;
    return geometry;
}

float ShipInfoPanel::fillRatio(float current, float maximum, bool clampToOne)
{
    // Written as a negated comparison so that a NaN maximum is caught too.
    if (!(maximum > 0.0f) || !std::isfinite(maximum) || !std::isfinite(current))
        return 0.0f;
    const float ratio = current / maximum;
    // 120 of 100 gives 1.2, or 1 with clampToOne; without it a bar can grow longer than its
    // background.
    return clampToOne && ratio > 1.0f ? 1.0f : ratio;
}

ShipInfoPanel::ShipInfoPanel(SpaceUnitVisual& visual)
    : Panel("shipInfoPanel/" + std::to_string(visual.getUnitId()),
            "ShipInfoPanel/name/" + std::to_string(visual.getUnitId())),
      unitId(visual.getUnitId()), scene(visual.getScene())
{
    setSize(WIDTH, HEIGHT);
    // The panel hangs over its ship: the mouse goes through it to the view (picks, wheel).
    hoverSuppressed = true;
    // Ships share names: the copy is named by the unit id.
    const std::string id = std::to_string(unitId);
    // Bars and texts are changed per ship, so the panel works on an instance and leaves the shared
    // template as it is.
    if (Panel* pattern = ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates", TEMPLATE))
        content = pattern->instantiate("shipInfoPanel/id/" + id, "shipInfoPanel/name/" + id);
    // The child pointers then stay null, and the later methods test them before use.
    if (!content)
        return;
    nameText = dynamic_cast<TextArea*>(child("ShipName"));
    levelText = dynamic_cast<TextArea*>(child("ShipLevel"));
    armourBackground = child("ShipArmorBgd");
    armourBar = child("ShipArmor");
    shieldsBackground = child("ShipShieldsBgd");
    shieldsBar = child("ShipShields");
    healthBackground = child("ShipHealthBgd");
    healthBar = child("ShipHealth");
    plain(nameText);
    plain(levelText);
    if (nameText && visual.getSpaceUnit())
        nameText->setText(shownName(*visual.getSpaceUnit()));
    // Has to come after nameText is found, as it returns early without it.
    updateNameColour();
    add(content, -1, true);
}

// Null when there is no content, no child of that name, or the child is not a panel; callers pass
// that on rather than fail.
Panel* ShipInfoPanel::child(const char* name) const
{
    VardaneContainer* found = content ? content->findChild(name, true) : nullptr;
    return found ? found->asPanel() : nullptr;
}

// show() never sets the colour, so a changed faction or relation is seen only after this is called
// again.
void ShipInfoPanel::updateNameColour()
{
    GameData* data = scene ? scene->getGameData() : nullptr;
    const SpaceUnit* unit = data ? data->getSpaceUnit(unitId) : nullptr;
    if (!unit || !nameText)
        return;
    nameText->setColour(hudRelationColour(hudRelationKey(data, unit->factionID, false)), true);
}

// One answer, null, for a unit the scene does not know, a dead visual and a kind without a panel.
SpaceUnitVisual* ShipInfoPanel::liveVisual() const
{
    SpaceUnitVisual* visual = scene ? scene->findObject(unitId) : nullptr;
    if (!visual || visual->isDead() || !showsPanel(visual->getUnitKind()))
        return nullptr;
    return visual;
}

void ShipInfoPanel::update(CameraControl* cameraControl)
{
    if (SpaceUnitVisual* visual = liveVisual())
        updateFor(*visual, cameraControl);
}

void ShipInfoPanel::updateFor(SpaceUnitVisual& visual, CameraControl* cameraControl)
{
    Ogre::SceneNode* eye = cameraControl ? cameraControl->getNode() : nullptr;
    // The id test keeps a caller from drawing another unit's values into this panel.
    if (!eye || visual.isDead() || !showsPanel(visual.getUnitKind()) || visual.getUnitId() != unitId)
        return;
    show(visual, eye->_getDerivedPosition().distance(visual.getPosition()));
}

// Background and bar share left edge, top and height; only the width differs, so the fill grows
// from the left. A bar with nothing in it is hidden, not drawn at width 0.
void ShipInfoPanel::placeBar(Panel* background, Panel* bar, const Fill& fill, int top, const BarGeometry& geometry,
                             bool backgroundShown)
{
    // The bars sit at fixed places in a panel that lays nothing out: a resized bar validates itself, not the
    // panel and all its siblings six times over.
    if (background) {
        background->setVisible(backgroundShown, false);
        background->setPosition(geometry.left, top);
        background->setSize(geometry.width, geometry.height, background->getParent());
    }
    if (bar) {
        bar->setVisible(backgroundShown && fill.filled, false);
        bar->setPosition(geometry.left, top);
        bar->setSize(fill.width, geometry.height, bar->getParent());
    }
}

// A field added to Shown must be compared here as well, or a change in it alone would never reach
// the widgets.
bool ShipInfoPanel::Shown::operator==(const Shown& other) const
{
    return valid == other.valid && texts == other.texts && shield == other.shield &&
           geometry.width == other.geometry.width && geometry.height == other.geometry.height &&
           geometry.left == other.geometry.left && hull == other.hull && armour == other.armour &&
           shields == other.shields;
}

void ShipInfoPanel::updateAt(float distance)
{
    if (SpaceUnitVisual* visual = liveVisual())
        show(*visual, distance);
}

void ShipInfoPanel::show(const SpaceUnitVisual& visual, float distance)
{
    // The unit through its visual, not the game data's ordered map: a tree walk per ship and frame made the
    // frame grow faster than the ships. The scene drops a visual before its unit goes.
    SpaceUnit* unit = visual.getSpaceUnit();
    if (!unit)
        return;
    auto* ship = dynamic_cast<Spaceship*>(unit);
    const SpaceshipLayout* layout = ship ? ship->getLayout() : nullptr;
    // The shown name is made from the unit's name, or its layout's when it has none.
    const bool nameChanged = unit->name != shownUnitName || layout != shownLayout ||
                             (unit->name.empty() && layout && layout->name != shownLayoutName);
    // The sources are noted even when the resulting text is the same, so later frames stop at the
    // comparison. Comparing the layout's name as well catches a layout renamed in place, whose
    // pointer stays equal.
    if (nameChanged && nameText) {
        shownUnitName = unit->name;
        shownLayout = layout;
        shownLayoutName = layout ? layout->name : std::wstring();
        const std::wstring name = shownName(*unit);
        // On the first frame the constructor has normally set this text already, and it is not set
        // again.
        if (name != nameText->getSourceText())
            nameText->setText(name);
    }
    const int level = ship ? ship->level : -1;
    // A unit that is not a ship has level -1, which is also shownLevel's first value. Without
    // levelShown the first pass would skip it and the template's own level text would stay.
    if ((!levelShown || level != shownLevel) && levelText) {
        levelShown = true;
        shownLevel = level;
        const std::wstring text = ship ? std::to_wstring(level) : std::wstring();
        if (text != levelText->getSourceText())
            levelText->setText(text);
    }
    // Stored ahead of the early return below, so getShownDistance() is right even in frames that
    // redraw nothing.
    shownDistance = distance;
    Shown wanted;
    wanted.valid = true;
    // At exactly 300 the texts are already hidden.
    wanted.texts = distance < TEXT_DISTANCE;
    wanted.geometry = barGeometry(distance);
    const int width = wanted.geometry.width;
    wanted.hull = Fill::of(
        width, fillRatio(static_cast<float>(unit->hitpoints), static_cast<float>(unit->hitpointsmax), false));
    const ShipArmor* armour = ship ? ship->armor.get() : nullptr;
    // A unit without armour gets ratio 0: the empty background stays and the bar is hidden.
    wanted.armour = Fill::of(width, armour ? fillRatio(armour->current, armour->maximum, true) : 0.0f);
    const ShipShield* shield = ship ? ship->getShield() : nullptr;
    // Kept apart from the fill because a drained shield still shows its background, while a unit
    // with no shield shows neither.
    wanted.shield = shield != nullptr;
    wanted.shields =
        Fill::of(width, shield ? fillRatio(shield->energy, static_cast<float>(shield->capacity), false) : 0.0f);
    // Fills are compared in whole pixels: at width 73, going from 999 to 998 of 1000 hitpoints
    // gives 72 both times and ends here. The first call always passes, since a fresh Shown is not
    // valid.
    if (wanted == shown)
        return;
    shown = wanted;
    if (nameText)
        nameText->setVisible(wanted.texts, false);
    if (levelText)
        levelText->setVisible(wanted.texts, false);
    const int h = wanted.geometry.height;
    // Rows start at 20 with 2 pixels between them: a height of 5 puts the tops at 20, 27 and 34.
    // occupiedHeight() is worked out from the same rows, so the two must change together.
    placeBar(healthBackground, healthBar, wanted.hull, 20, wanted.geometry, true);
    placeBar(armourBackground, armourBar, wanted.armour, h + 22, wanted.geometry, true);
    placeBar(shieldsBackground, shieldsBar, wanted.shields, 2 * h + 24, wanted.geometry, wanted.shield);
}
