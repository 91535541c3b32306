// The strategy controller's keys (height lines, ship groups, battle pause, self-destruction), the HUD's
// selection messages and the battle's unit-removed event.
#include "starsystem/StrategyStarsystemController.h"

#include "core/IntMessage.h"
#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/Starsystem.h"
#include "missions/Mission.h"
#include "scene/CameraControl.h"
#include "scene/ObjectMessage.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "starsystem/Scene3D.h"
#include "starsystem/StrategyStarsystemGui.h"

namespace {

// These codes are matched against the raw key code, whereas the actions in the handlers go through
// KeyConfig first. The number keys must stay one unbroken run, as the group index is the distance
// from KEY_NUMBER_1: code 28 gives group 2, and KEY_NUMBER_0 gives the last group, 9.
const int32_t KEY_P = 15;
const int32_t KEY_NUMBER_1 = 26;
const int32_t KEY_NUMBER_0 = 35;
const int32_t KEY_SPACE = 48;
const int32_t KEY_ALT = 56;
// Set while the tactical-view key is held.
const int32_t MODIFIER_TACTICAL = 8;

int32_t keyCodeOf(GameMessage& event)
{
    // Any other message type yields -1, which matches none of the key constants and lies outside
    // the number row.
    auto* key = dynamic_cast<KeyMessage*>(&event);
    return key ? key->keyCode : -1;
}

} // namespace

bool StrategyStarsystemController::onKeyPressed(GameMessage& event)
{
    // The base class sees the press first, even while this controller is inactive. The release
    // handler does it the other way round and tests for activity before calling its base.
    if (DebugStarsystem::onKeyPressed(event))
        return true;
    if (!isActive())
        return false;
    const int32_t code = keyCodeOf(event);
    const int32_t action = KeyConfig::getSingleton()->findAction(code);
    if (action == ACTION_TOGGLE_TACTIC_VIEW) {
        setSelectionModifiers(getSelectionModifiers() | MODIFIER_TACTICAL);
        setTacticalView(!tacticalView, 0, true);
        return true;
    }
    if (action == ACTION_TOGGLE_TACTIC_VIEW_FREEMODE) {
        setTacticalView(!tacticalView, 1, true);
        return true;
    }
    if (code == KEY_ALT) {
        // Guarded so that a repeated press while the indicator is already on does not switch it on
        // again.
        if (!moveIndicatorActive)
            updateMoveIndicator(INDICATOR_ON);
        return true;
    }
    return false;
}

bool StrategyStarsystemController::onKeyReleased(GameMessage& event)
{
    // While the running mission is in cinema mode a release is dropped here, before even the base
    // class can act on it.
    const Mission* mission = DebugStarsystem::runningMission();
    if (!isActive() || (mission && mission->cinemaMood))
        return false;
    if (DebugStarsystem::onKeyReleased(event))
        return true;
    const int32_t code = keyCodeOf(event);
    const int32_t action = KeyConfig::getSingleton()->findAction(code);
    Scene3D* starsystem = starsystemScene();
    if (action == ACTION_TOGGLE_HEIGHT_LINES) {
        if (starsystem && !moveIndicatorActive && !tacticalView) {
            starsystem->setHeightIndicatorsVisible(!starsystem->areHeightIndicatorsOn());
            // Read back from the scene rather than negated locally, so the controller's copy
            // matches what the scene really shows.
            heightIndicatorsOn = starsystem->areHeightIndicatorsOn();
        }
        return true;
    }
    // The registered callback takes precedence, and the HUD's dialog is only the fallback. There
    // is no return in this branch, so the same key is still tested against the number row and the
    // fixed keys below.
    if (action == ACTION_DESTROY_OWN_SHIPS && selectionIsLocal()) {
        if (selfDestruction)
            selfDestruction();
        else if (StrategyStarsystemGui* hud = StrategyStarsystemGui::find())
            hud->openSelfDestructionDialog();
    }
    if (code >= KEY_NUMBER_1 && code <= KEY_NUMBER_0) {
        const int32_t group = code - KEY_NUMBER_1;
        Starsystem* system = starsystem ? starsystem->getStarsystemData() : nullptr;
        // With MODIFIER_REMOVE held the number key stores the selection, replacing the group's old
        // contents; otherwise it recalls the group. Unit ids are stored instead of visuals, so a
        // stored group holds no pointers that could outlive their ships.
        if (system && (getSelectionModifiers() & MODIFIER_REMOVE)) {
            std::vector<int32_t>& stored = system->shipGroups[group];
            stored.clear();
            for (const SpaceUnitVisual* visual : getSelected())
                if (visual)
                    stored.push_back(visual->getUnitId());
        } else {
            recallGroup(group);
        }
        return true;
    }
    if (code == KEY_P) {
        // Pausing needs a battle, a running mission that permits it and a registered callback. The
        // callback receives the wanted state, the opposite of the scene's current one. The key
        // counts as handled even if nothing is paused.
        if (isBattleMode() && mission && mission->pauseEnabled && battlePause && getScene())
            battlePause(!getScene()->isPaused(), getBattleId());
        return true;
    }
    if (code == KEY_SPACE) {
        setSelectionModifiers(getSelectionModifiers() & ~MODIFIER_TACTICAL);
        return true;
    }
    if (code == KEY_ALT) {
        if (moveIndicatorActive)
            updateMoveIndicator(INDICATOR_OFF);
        return true;
    }
    return false;
}

void StrategyStarsystemController::recallGroup(int32_t group)
{
    Scene3D* starsystem = starsystemScene();
    Starsystem* system = starsystem ? starsystem->getStarsystemData() : nullptr;
    if (!system)
        return;
    // Looked up with find, so that recalling a group that was never stored does not create an
    // empty one.
    auto stored = system->shipGroups.find(group);
    if (stored == system->shipGroups.end())
        return;
    bool cleared = false;
    // The ids are looked up again: ships gone since are left out.
    for (int32_t id : stored->second) {
        SpaceUnitVisual* visual = starsystem->findObject(id);
        if (!visual || visual->isDead() || !visual->getSpaceUnit())
            continue;
        // The old selection is dropped only once the first living ship turns up. A group whose
        // ships are all gone therefore leaves the current selection as it was.
        if (!cleared) {
            clearSelection(*this);
            cleared = true;
        }
        add(visual);
    }
}

// Channel 5 selects one object and 6 deselects it, while 7 selects a whole fleet and 8 one group
// within a fleet. The result is false on every path, so the message is never reported as handled.
bool StrategyStarsystemController::sceneEvent(int32_t channel, GameMessage& message)
{
    auto* object = dynamic_cast<ObjectMessage*>(&message);
    Scene* scene = getScene();
    if (!object || !scene)
        return false;
    const bool additive = (getSelectionModifiers() & MODIFIER_ADD) != 0;
    if (channel == 5 || channel == 6) {
        // A value of zero or more is a unit id to look up in the scene; a negative value means the
        // message's own visual pointer is used.
        SpaceUnitVisual* visual = object->value >= 0 ? scene->findObject(object->value) : object->visual;
        if (channel == 5)
            selectVisual(visual, *this, additive);
        else if (visual)
            remove(visual);
        return false;
    }
    if (channel != 7 && channel != 8)
        return false;
    GameData* data = getGameData();
    Faction* local = data ? data->getFaction(LocalFaction::getId()) : nullptr;
    if (!local)
        return false;
    auto fleet = local->fleets.find(object->value);
    if (fleet == local->fleets.end() || !fleet->second)
        return false;
    std::vector<Spaceship*> ships;
    if (channel == 7) {
        fleet->second->collectShips(ships);
    } else {
        // Here the message's value names the fleet and its second value the group inside it.
        auto group = fleet->second->groups.find(object->secondValue);
        if (group == fleet->second->groups.end() || !group->second)
            return false;
        group->second->collectShips(ships);
    }
    // True is passed whatever modifier keys are held, so the ships join the selection one after
    // another.
    for (Spaceship* ship : ships)
        if (ship)
            selectVisual(scene->findObject(ship->id), *this, true);
    return false;
}

void StrategyStarsystemController::onUnitRemoved(int32_t unitId)
{
    Scene* scene = getScene();
    SpaceUnitVisual* visual = scene ? scene->findObject(unitId) : nullptr;
    if (!visual)
        return;
    // The camera has to let go of the visual as well as the selection, but only if it is focused
    // on this one; a focus on another object stays.
    if (CameraControl* camera = getCameraControl())
        if (camera->getFocus() == visual)
            camera->forgetObject(visual);
    remove(visual);
}

bool StrategyStarsystemController::BattleEffectPart::handleMessage(GameMessage& message)
{
    if (message.channel != CHANNEL_UNIT_REMOVED)
        return false;
    // The removed unit arrives either as a plain id or as an object message. In the latter the
    // visual's own id is preferred, and the value serves when no visual is attached.
    if (auto* event = dynamic_cast<IntMessage*>(&message))
        owner.onUnitRemoved(event->value);
    else if (auto* object = dynamic_cast<ObjectMessage*>(&message))
        owner.onUnitRemoved(object->visual ? object->visual->getUnitId() : object->value);
    return false;
}
