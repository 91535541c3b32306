// Space units made in the star-system editor from the spawn panel: creating mode (one ship or structure of
// the chosen layout at the ground point under the mouse) and adding mode (the ships selected in the fleet
// panel put into the shown star system).
#include <set>
#include <string>

#include "core/InputCore.h"
#include "editor/Editor.h"
#include "editor/StarsystemEditorController.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/Starsystem.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/ListRow.h"
#include "scene/SceneInput.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/Scene3D.h"

namespace {

const int32_t KEY_SHIFT_HELD = 52;
const int32_t LOCATION_IN_STARSYSTEM = 0;
const float ADDED_UNIT_SPACING = 5.0f;

// The spawn panel's faction row read as an id; -1 without one.
int32_t spawnFaction(Editor& editor)
{
    GuiManager* gui = GuiManager::getSingletonPtr();
    ListRow* row = gui ? editor.comboSelection(gui->getComboBox("Editor/SpawnSpaceUnit/Settings/FactionID/cb")) : nullptr;
    if (!row)
        return -1;
    const std::string& name = row->getId();
    if (name.empty() || name.size() > 10 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return static_cast<int32_t>(std::stol(name));
}

} // namespace

bool StarsystemEditorController::createSpaceUnits()
{
    Editor* editor = findEditorScreen();
    Starsystem* shown = getShownStarsystem();
    Scene3D* scene = getStarsystemScene();
    GameData* data = editor ? editor->getGameData() : nullptr;
    if (!editor || !shown || !scene || !data)
        return false;
    if (SpaceshipLayout* layout = editor->getLayoutToCreate()) {
        const int32_t faction = spawnFaction(*editor);
        if (!data->getFaction(faction))
            return false;
        const int32_t id = SpaceUnitIDManager::nextID();
        SpaceUnit* unit = nullptr;
        if (layout->isStructure())
            unit = new DeepSpaceStructure(id, faction, shown->id, mGroundPoint, layout, 1.0f);
        else
            unit = new Spaceship(id, SPACEUNIT_SPACESHIP, faction, shown->id, mGroundPoint, layout);
        if (!data->addSpaceUnit(unit, false)) {
            delete unit;
            return false;
        }
        scene->createUnitVisualIfSceneShown(unit);
        InputCore* input = getSceneInput();
        editor->registerCreatedShip(unit, input && input->isKeyPressed(KEY_SHIFT_HELD));
        return true;
    }
    if (!editor->mAddingMode)
        return false;
    std::set<SpaceUnit*> units;
    int32_t faction = -1;
    editor->collectShipsToAdd(units, faction);
    int k = 0;
    for (SpaceUnit* unit : units) {
        if (data->getSpaceUnit(unit->id) && data->getSpaceUnit(unit->id) != unit)
            continue;
        unit->factionID = faction;
        unit->position = mGroundPoint + Ogre::Vector3(0.0f, 0.0f, ADDED_UNIT_SPACING * static_cast<float>(k++));
        unit->locationID = shown->id;
        unit->locationType = LOCATION_IN_STARSYSTEM;
        // Already placed: it moves; another unit under its id keeps its place and this one stays out.
        if (SpaceUnit* placed = data->getSpaceUnit(unit->id)) {
            if (placed != unit)
                continue;
            if (SpaceUnitVisual* visual = scene->findObject(unit->id))
                scene->removeObject(visual);
            data->removeSpaceUnit(unit->id, false);
        }
        if (data->addSpaceUnit(unit, false))
            scene->createUnitVisualIfSceneShown(unit);
    }
    editor->leaveAddingMode();
    return true;
}
