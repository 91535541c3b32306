/*
 * Hands out call signs from one list and one counter per relation. Assigning and releasing take
 * the same path: relationOf turns the two faction ids into a status, and listOf turns the status
 * into a list, a counter and a call-sign kind. Clearing the lists leaves the counters alone, so
 * numbering restarts only through resetCounters.
 */
#include "ships/UnitAliasAssigner.h"

#include <algorithm>

#include "gamedata/LocalFaction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "gamedata/UnitAliasRegistry.h"

UnitAliasAssigner::UnitAliasAssigner() = default;
UnitAliasAssigner::~UnitAliasAssigner() = default;

int UnitAliasAssigner::localRace() const
{
    return gameData ? UnitAliasRegistry::localRace(*gameData) : -1;
}

// The counters are raised before use, so -1 makes the first call sign number 0.
void UnitAliasAssigner::resetCounters() { ownCounter = allianceCounter = ceasefireCounter = warCounter = -1; }

void UnitAliasAssigner::clearLists()
{
    own.clear();
    allied.clear();
    ceasefire.clear();
    enemy.clear();
}

// The kinds do not simply follow the status: 3 gives kind 6 and 4 gives kind 5. For any other
// status counter and kind stay unset, so test the result before using them.
std::vector<SpaceUnitVisualView*>* UnitAliasAssigner::listOf(int status, int*& counter, int& kind)
{
    switch (status) {
    case 1: counter = &ownCounter; kind = 3; return &own;
    case 2: counter = &allianceCounter; kind = 4; return &allied;
    case 3: counter = &ceasefireCounter; kind = 6; return &ceasefire;
    case 4: counter = &warCounter; kind = 5; return &enemy;
    default: return nullptr;
    }
}

int UnitAliasAssigner::relationOf(const SpaceUnitVisualView* visual) const
{
    // The diplomacy table has rows for every possible id, so the factions themselves must be looked up.
    const int32_t local = LocalFaction::getId();
    const int32_t other = visual->getFactionId();
    // The 0 matches no case in listOf, so such a visual enters no list and gets no call sign.
    if (!gameData || local < 0 || other < 0 || !gameData->getFaction(local) || !gameData->getFaction(other))
        return 0;
    return gameData->getDiplomacyStatus(local, other);
}

void UnitAliasAssigner::assignAlias(SpaceUnitVisualView* visual)
{
    SpaceUnit* unit = visual ? visual->getUnit() : nullptr;
    if (!unit || unit->unitType != SPACEUNIT_SPACESHIP)
        return;
    int* counter = nullptr;
    int kind = 0;
    std::vector<SpaceUnitVisualView*>* list = listOf(relationOf(visual), counter, kind);
    if (!list)
        return;
    list->push_back(visual);
    // Releasing a ship does not lower the counter, so a number is not given out twice before a
    // reset.
    ++*counter;
    unit->communicationID = getUnitAliasRegistry().makeCallSign(kind, *counter, localRace());
}

// Searches only the list of the present relation; if that has changed since assignAlias,
// forgetVisual is the one that finds the visual.
void UnitAliasAssigner::releaseAlias(SpaceUnitVisualView* visual)
{
    if (!visual)
        return;
    int* counter = nullptr;
    int kind = 0;
    std::vector<SpaceUnitVisualView*>* list = listOf(relationOf(visual), counter, kind);
    if (list)
        list->erase(std::remove(list->begin(), list->end(), visual), list->end());
}

// Compares pointers only and reads nothing from the visual, so it needs neither its unit nor its
// faction.
void UnitAliasAssigner::forgetVisual(const SpaceUnitVisualView* visual)
{
    for (std::vector<SpaceUnitVisualView*>* list : {&own, &allied, &ceasefire, &enemy})
        list->erase(std::remove(list->begin(), list->end(), visual), list->end());
}

SpaceUnitVisualView* findOtherLivingShip(const SpaceUnitVisualView* visual)
{
    for (SpaceUnitVisualView* candidate : UnitAliasAssigner::getSingleton()->getOwnShips()) {
        const SpaceUnit* unit = candidate->getUnit();
        if (candidate != visual && unit && unit->unitType == SPACEUNIT_SPACESHIP && !unit->destroyed)
            return candidate;
    }
    return nullptr;
}
