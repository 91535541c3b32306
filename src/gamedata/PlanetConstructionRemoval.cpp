// Aborting queued orders and demolishing components: the removal handlers of PlanetConstructionManager
// (the rest of the class is in PlanetConstructionManager.cpp and PlanetConstructionRound.cpp).
#include "gamedata/PlanetConstructionManager.h"

#include <vector>

#include "core/Logging.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LayoutConstructionOrder.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"

namespace {

// Gives the planet component an order builds, or null when the order is null or of another kind,
// since dynamic_cast maps both to null. Callers read it while the order still exists and keep the
// definition pointer after the order has left the slot or the queue.
const PlanetComponentDefinition* definitionOfOrder(const ProductionOrder* order)
{
    const auto* componentOrder = dynamic_cast<const PlanetComponentOrder*>(order);
    return componentOrder ? componentOrder->component : nullptr;
}

} // namespace

void PlanetConstructionManager::removePlaceholder(int32_t unitID)
{
    // The pointer is fetched first because the id no longer finds the unit once it is removed.
    // Deleting comes last, so the game data never holds a freed unit. An id without a unit is
    // ignored.
    SpaceUnit* placeholder = gameData->getSpaceUnit(unitID);
    if (!placeholder)
        return;
    // The clients hear of a removal, not a destruction; the unit itself is no one's once out of the game data.
    gameData->removeSpaceUnit(unitID, true);
    delete placeholder;
}

// ---- abortOrder -------------------------------------------------------------------------------------

void PlanetConstructionManager::abortOrder(const NetworkCommand& command)
{
    NetworkCommand result = makeResult(command, command.firstId);
    const Faction* faction = findFaction(command.firstId);
    Planet* planet = findPlanet(command.mPlanetId);
    // Without a planet the entry stays null, and the combined check below refuses the command
    // before anything is dereferenced.
    ConstructionQueueElement* entry =
        planet ? planet->getConstructionQueue().findElement(command.mConstructionId) : nullptr;
    // A researcher may stand on an unowned planet; any other entry stands on its orderer's planet.
    const bool onItsPlanet = planet && (planet->factionID == -1 || (faction && planet->factionID == faction->id));
    // The entry must also be the faction's own: on an unowned planet, faction 5 can't abort an
    // entry that faction 3 placed there.
    if (!faction || !onItsPlanet || !entry || entry->factionID != faction->id) {
        refuse(result, "abort of entry " + std::to_string(command.mConstructionId) + " on planet " +
                           std::to_string(command.mPlanetId) + " that is not the faction's");
        return;
    }
    // Ids, definition and component type are copied out now, because removeElement ends the entry
    // while the refund, the slot check and the answer still need them.
    const int32_t entryID = entry->constructionID;
    const int32_t slotID = entry->planetSlotID;
    const PlanetComponentDefinition* definition = definitionOfOrder(entry->order);
    const int32_t componentType = entry->order ? entry->order->getComponentType() : -1;
    PlanetBuildingEvent* slot = planet->getSlot(slotID);
    bool clearAfterwards = false;
    // A ship build has no slot of its own to empty, so clearAfterwards stays false and the
    // shipyard its slot id names keeps standing.
    if (entry->getLayoutOrder()) {
        removePlaceholder(entry->spaceUnitID);
        result.mResultCode = RESULT_UNIT_REMOVED;
        result.mUnitId = entry->spaceUnitID;
    } else if (componentType == STRUCTURE_ORBITAL_STRUCTURE) {
        const auto* structureOrder = dynamic_cast<const OrbitalStructureOrder*>(entry->order);
        // The order's own structure id takes precedence; the entry's unit id serves only when the
        // order is not an OrbitalStructureOrder.
        const int32_t structureID = structureOrder ? structureOrder->orbitalStructureID : entry->spaceUnitID;
        gameData->removeAndDestroySpaceUnit(structureID, true);
        result.mResultCode = RESULT_UNIT_REMOVED;
        result.mUnitId = structureID;
        clearAfterwards = true;
    } else if (componentType == STRUCTURE_XENORESEARCHER) {
        // The ruin comes back, finished and outside the queue; the researcher's order goes with the link.
        const auto* researcherOrder = dynamic_cast<const PlanetComponentOrder*>(entry->order);
        PlanetComponentDefinition* ruin = researcherOrder ? researcherOrder->lastComponent : nullptr;
        // The entry lets go of the order before link replaces it in the slot, so the entry never
        // points to an order that is gone.
        entry->order = nullptr;
        if (slot)
            slot->link(-1, ruin ? new PlanetComponentOrder(ruin, planet->id, slotID) : nullptr);
        if (slot && !ruin)
            clearSlot(*slot);
    } else if (definition && definition->specialComponentType == STRUCTURE_COLONY) {
        // Without its colony the planet can't keep other work, so the remaining entries are
        // cancelled, refunded and answered one by one before the planet becomes unowned (-1). The
        // colony's own entry is spared here and goes through the common ending below.
        cancelOtherEntries(*planet, entryID);
        gameData->changeSpaceUnitFaction(planet->id, -1);
        result.mResultCode = RESULT_COMPONENT_REMOVED;
        clearAfterwards = true;
    } else {
        // An ordinary component gives the planet up only if isFreeForColony agrees; otherwise the
        // owner stays and just this slot is emptied.
        if (planet->isFreeForColony(definition))
            gameData->changeSpaceUnitFaction(planet->id, -1);
        result.mResultCode = RESULT_COMPONENT_REMOVED;
        clearAfterwards = true;
    }
    refund(faction->id, definition);
    // The entry leaves the queue before its slot is cleared, so no queued entry refers to a
    // cleared order. The slot is touched only if it still carries this entry's id; one linked to
    // another entry is left as it is.
    planet->getConstructionQueue().removeElement(entryID);
    if (clearAfterwards && slot && slot->constructionQueueId == entryID)
        clearSlot(*slot);
    result.mSlotId = slotID;
    result.mConstructionId = entryID;
    answer(result, 4);
}

// Empties the queue except for one entry, which the caller removes itself. Each cancelled entry
// gets its own refund and its own answer on channel 4, addressed to the faction that placed it.
void PlanetConstructionManager::cancelOtherEntries(Planet& planet, int32_t keptEntryID)
{
    // Ids are gathered first because removing elements inside the loop over the queue would change
    // the list being walked. With entries 4, 7 and 9 and 7 kept, the second loop handles 4 and 9.
    std::vector<int32_t> others;
    for (const auto& entry : planet.getConstructionQueue().getElements())
        if (entry->constructionID != keptEntryID)
            others.push_back(entry->constructionID);
    for (int32_t entryID : others) {
        ConstructionQueueElement* entry = planet.getConstructionQueue().findElement(entryID);
        NetworkCommand result(planet.id, entry->planetSlotID, 1);
        result.firstId = entry->factionID;
        result.mConstructionId = entryID;
        // The refund reads the definition through the order, so it has to come before the order is
        // detached below.
        refund(entry->factionID, definitionOfOrder(entry->order));
        if (entry->getLayoutOrder()) {
            // A ship's order stands in no slot: its shipyard stays.
            removePlaceholder(entry->spaceUnitID);
            result.mResultCode = RESULT_UNIT_REMOVED;
            result.mUnitId = entry->spaceUnitID;
        } else {
            const auto* structureOrder = dynamic_cast<const OrbitalStructureOrder*>(entry->order);
            if (structureOrder) {
                gameData->removeAndDestroySpaceUnit(structureOrder->orbitalStructureID, true);
                result.mResultCode = RESULT_UNIT_REMOVED;
                result.mUnitId = structureOrder->orbitalStructureID;
            } else {
                result.mResultCode = RESULT_COMPONENT_REMOVED;
            }
            // Here the slot is cleared while the entry is still queued, so the entry's pointer to
            // the order is dropped first.
            entry->order = nullptr;
            if (PlanetBuildingEvent* slot = planet.getSlot(entry->planetSlotID))
                if (slot->constructionQueueId == entryID)
                    clearSlot(*slot);
        }
        planet.getConstructionQueue().removeElement(entryID);
        answer(result, 4);
    }
}

// ---- demolishComponent ------------------------------------------------------------------------------

void PlanetConstructionManager::demolishComponent(const NetworkCommand& command)
{
    NetworkCommand result = makeResult(command, command.firstId);
    const Faction* faction = findFaction(command.firstId);
    Planet* planet = findPlanet(command.mPlanetId);
    PlanetBuildingEvent* slot = planet ? planet->getSlot(command.mSlotId) : nullptr;
    // A queue id of -1 marks a slot whose component is finished, the state finishComponent leaves
    // behind. Unlike an abort, demolishing calls no refund.
    if (!faction || !planet || planet->factionID != faction->id || !slot || !slot->getOrder() ||
        slot->constructionQueueId != -1) {
        // A component still in the queue is aborted, not demolished: its entry refers to the slot's order.
        refuse(result, "demolish of slot " + std::to_string(command.mSlotId) + " on planet " +
                           std::to_string(command.mPlanetId) + " that is not the faction's finished component");
        return;
    }
    const ProductionOrder* order = slot->getOrder();
    const PlanetComponentDefinition* definition = definitionOfOrder(order);
    if (order->getComponentType() == STRUCTURE_ORBITAL_STRUCTURE) {
        // Structure id and shipyard flag are read before clearSlot, since both come from the order
        // standing in the slot.
        const auto* structureOrder = dynamic_cast<const OrbitalStructureOrder*>(order);
        const int32_t structureID = structureOrder ? structureOrder->orbitalStructureID : -1;
        const bool shipyard = definition && definition->specialComponentType == STRUCTURE_SHIPYARD;
        gameData->removeAndDestroySpaceUnit(structureID, true);
        clearSlot(*slot);
        result.mResultCode = RESULT_UNIT_REMOVED;
        result.mUnitId = structureID;
        if (shipyard) {
            ConstructionQueue& queue = planet->getConstructionQueue();
            // Ship builds name their shipyard by slot id, so losing the yard ends them. If the
            // active entry is such a build, its placeholder is taken out of space first, while the
            // entry can still tell the unit's id.
            if (const ConstructionQueueElement* first = queue.firstActiveElement())
                if (first->getLayoutOrder() && first->planetSlotID == command.mSlotId)
                    removePlaceholder(first->spaceUnitID);
            // The builds are removed in a second pass so that the queue doesn't change under the
            // loop. Builds of a shipyard in another slot stay queued.
            std::vector<int32_t> builds;
            for (const auto& entry : queue.getElements())
                if (entry->getLayoutOrder() && entry->planetSlotID == command.mSlotId)
                    builds.push_back(entry->constructionID);
            for (int32_t entryID : builds)
                queue.removeElement(entryID);
        }
    } else {
        // The question is put while the component still stands in its slot; clearing comes after
        // the possible change of owner.
        if (planet->isFreeForColony(definition))
            gameData->changeSpaceUnitFaction(planet->id, -1);
        clearSlot(*slot);
        result.mResultCode = RESULT_COMPONENT_REMOVED;
    }
    answer(result, 0);
}
