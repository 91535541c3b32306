/*
 * Keeps the list of selected visuals and tells listeners who joined and who left. A click enters
 * through selectVisual, which either toggles the visual or clears the list and adds it; add,
 * remove and clearSelection then change the list, the visual's selected look and the broadcast
 * together. The first entry stands for the whole selection when the code asks whose it is. The
 * local faction and the mission's cut-scene state are read afresh at each call, not stored.
 */
#include "scene/UnitSelection.h"

#include <algorithm>

#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "scene/ObjectMessage.h"
#include "scene/SpaceUnitVisual.h"

namespace {

void announce(UnitSelection& selection, SpaceUnitVisual* visual, int32_t channel)
{
    ObjectMessage message(visual);
    selection.broadcast(message, channel);
}

// Without a local faction (a spectator, a headless run) no selection belongs to anyone.
bool isForeign(const SpaceUnitVisual* visual)
{
    const int32_t local = LocalFaction::getId();
    return local >= 0 && visual->getFactionId() != local;
}

} // namespace

UnitSelection::UnitSelection() = default;
UnitSelection::~UnitSelection() = default;

void UnitSelection::add(SpaceUnitVisual* visual)
{
    if (!visual || isCutSceneShown())
        return;
    // A selection that begins with another faction's visual takes no second one; it has to be
    // cleared first.
    if (!selected.empty() && isForeign(selected.front()))
        return;
    if (selectionContains(*this, visual))
        return;
    // The visual is in the list before the broadcast, so a listener that reads the selection
    // already finds it there.
    selected.push_back(visual);
    announce(*this, visual, CHANNEL_JOINED);
    // The unit's "selected" event: the visual shows its ring (and a ship's pilot answers).
    GameMessage selectedEvent(0);
    visual->sceneEventChannel5(selectedEvent);
}

void UnitSelection::remove(SpaceUnitVisual* visual)
{
    // Null or a visual that is not selected is not found, so nothing is dereferenced or announced
    // for it.
    auto found = std::find(selected.begin(), selected.end(), visual);
    if (found == selected.end())
        return;
    visual->setSelected(false);
    // Erased before the event goes out, so listeners see the selection without the visual.
    selected.erase(found);
    announce(*this, visual, CHANNEL_LEFT);
}

void UnitSelection::toggle(SpaceUnitVisual* visual)
{
    if (std::find(selected.begin(), selected.end(), visual) != selected.end())
        remove(visual);
    else
        add(visual);
}

bool UnitSelection::containsUnit(int32_t unitId, bool single) const
{
    // With two visuals selected and single set the answer is false, even if one of them shows the
    // unit.
    if (single && selected.size() != 1)
        return false;
    return std::any_of(selected.begin(), selected.end(),
                       [unitId](const SpaceUnitVisual* visual) { return visual->getUnitId() == unitId; });
}

bool isCutSceneShown()
{
    // Without a mission manager no mission can be running, so no cut-scene is shown.
    if (!MissionManager::singletonExists())
        return false;
    const Mission* mission = MissionManager::getSingletonPtr()->getMission();
    return mission && mission->cinemaMood;
}

void selectVisual(SpaceUnitVisual* visual, UnitSelection& selection, bool additive)
{
    const SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
    if (!unit || !unit->selectable || isCutSceneShown()) {
        clearSelection(selection);
        return;
    }
    const int32_t local = LocalFaction::getId();
    const bool ownShip = unit->unitType == SPACEUNIT_SPACESHIP && local >= 0 && visual->getFactionId() == local;
    // Only the first entry is asked. An additive click on an own ship while a foreign unit is
    // selected therefore falls through to the plain click and replaces that unit.
    const bool ownSelection = selection.isEmpty() || selection.getSelected().front()->getFactionId() == local;
    if (additive && ownShip && ownSelection) {
        selection.toggle(visual);
        return;
    }
    clearSelection(selection);
    selection.add(visual);
}

void clearSelection(UnitSelection& selection)
{
    // A listener may react to the event: walk a copy.
    const UnitSelection::List leaving = selection.getSelected();
    // Unlike in remove, the list still holds the visuals while their events go out; it is emptied
    // after the last one.
    for (SpaceUnitVisual* visual : leaving) {
        visual->setSelected(false);
        announce(selection, visual, UnitSelection::CHANNEL_LEFT);
    }
    selection.getSelected().clear();
}

bool selectionContains(const UnitSelection& selection, const SpaceUnitVisual* visual)
{
    const SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
    if (!unit || !unit->selectable)
        return false;
    const auto& list = selection.getSelected();
    return std::find(list.begin(), list.end(), visual) != list.end();
}

Ogre::Vector3 computeCentre(const std::vector<SpaceUnitVisual*>& visuals)
{
    // Returning here keeps the division below from dividing by zero. For x positions 0, 10 and 20
    // the result is 30 / 3 = 10.
    if (visuals.empty())
        return Ogre::Vector3::ZERO;
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    for (const SpaceUnitVisual* visual : visuals)
        sum += visual->getPosition();
    return sum / static_cast<float>(visuals.size());
}
