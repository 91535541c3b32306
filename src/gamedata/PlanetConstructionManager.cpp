/*
 * Carries out the server side of planet building commands. placeOrder gathers the objects a
 * command names into a Request, one of the placing methods checks the rules and makes the order,
 * and finishPlacing broadcasts the result and updates the world. Each placing method finishes its
 * checks before it changes anything, so a refusal leaves planet, queue and stock as they were. An
 * orbital structure is parked in waitingStructure between the placing method and finishPlacing,
 * which therefore belong to the same command. Refusals are broadcast too, on a channel of their
 * own.
 */
#include "gamedata/PlanetConstructionManager.h"

#include <cmath>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/EconomyManager.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/HullFacts.h"
#include "gamedata/LayoutConstructionOrder.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {

void logManager(const std::string& message) { writeLog("PlanetConstructionManager: " + message, "log.txt"); }

const PlanetComponentOrder* componentOrderOf(const PlanetBuildingEvent* slot)
{
    // The cast gives null for a free slot as well as for an order of another class, so callers
    // need only one test.
    return slot ? dynamic_cast<const PlanetComponentOrder*>(slot->getOrder()) : nullptr;
}

// Null can mean no slot, no order, or an order whose definition was not found; the callers treat
// these alike.
const PlanetComponentDefinition* definitionOf(const PlanetBuildingEvent* slot)
{
    const PlanetComponentOrder* order = componentOrderOf(slot);
    return order ? order->component : nullptr;
}

// The position comes from a network command, and a NaN or infinite coordinate would end up in the
// structure placed there.
bool isFinite(const float (&position)[3])
{
    return std::isfinite(position[0]) && std::isfinite(position[1]) && std::isfinite(position[2]);
}

} // namespace

PlanetConstructionManager::PlanetConstructionManager() = default;

PlanetConstructionManager::~PlanetConstructionManager() = default;

// ---- channels ---------------------------------------------------------------------------------------

bool PlanetConstructionManager::startConstruction(NetworkCommand& command)
{
    // The outcome travels in the broadcast result, not in the return value, which is false for
    // success and refusal alike.
    placeOrder(command);
    return false;
}

bool PlanetConstructionManager::abortConstruction(NetworkCommand& command)
{
    abortOrder(command);
    return false;
}

bool PlanetConstructionManager::removeConstruction(NetworkCommand& command)
{
    demolishComponent(command);
    return false;
}

// ---- shared helpers ---------------------------------------------------------------------------------

NetworkCommand PlanetConstructionManager::makeResult(const NetworkCommand& command, int32_t factionID) const
{
    // The result repeats the planet, slot, construction type and requester of the command, so a
    // receiver can match it to the request. The placing methods later add the result code and the
    // new ids.
    NetworkCommand result(command.mPlanetId, command.mSlotId, 1);
    result.firstId = factionID;
    result.mConstructionType = command.mConstructionType;
    result.mRequester = command.mRequester;
    return result;
}

void PlanetConstructionManager::answer(NetworkCommand& result, int32_t channel) { broadcast(result, channel); }

// A reason is logged only when there is one; callers that pass an empty string have either logged
// already or refuse quietly. The answer goes out in both cases, on channel -1 instead of the 0
// used for a placed order.
void PlanetConstructionManager::refuse(NetworkCommand& result, const std::string& reason)
{
    if (!reason.empty())
        writeRefusal("PlanetConstructionManager: refused: " + reason, "log.txt");
    answer(result, -1);
}

Faction* PlanetConstructionManager::findFaction(int32_t id) const
{
    return gameData ? gameData->getFaction(id) : nullptr;
}

Planet* PlanetConstructionManager::findPlanet(int32_t id) const
{
    SpaceUnit* unit = gameData ? gameData->getSpaceUnit(id) : nullptr;
    // The type tag is checked before the cast, so an id that belongs to a ship or a structure
    // gives null just like an unknown id.
    return unit && unit->unitType == SPACEUNIT_PLANET ? dynamic_cast<Planet*>(unit) : nullptr;
}

bool PlanetConstructionManager::canPay(const Faction& faction, const PlanetComponentDefinition& definition) const
{
    // In the editor building is free of the stock check, matching the orders there, which start
    // without production cost.
    if (StartupOptions::getSingleton()->editor)
        return true;
    // A faction without a resources object cannot pay for anything, not even a definition that
    // costs nothing.
    return faction.resources && faction.resources->resources.covers(definition.getCosts());
}

void PlanetConstructionManager::pay(int32_t factionID, const PlanetComponentDefinition& definition)
{
    EconomyManager* economy = EconomyManager::getSingleton();
    // The economy manager is a singleton, so it is pointed at this manager's game data before each
    // payment.
    economy->setGameData(gameData);
    economy->payConstructionCosts(factionID, definition.getCosts());
}

void PlanetConstructionManager::refund(int32_t factionID, const PlanetComponentDefinition* definition)
{
    // A slot's order may have lost its definition; there is then no price to give back.
    if (!definition)
        return;
    EconomyManager* economy = EconomyManager::getSingleton();
    economy->setGameData(gameData);
    economy->refundConstructionCosts(factionID, definition->getCosts());
}

void PlanetConstructionManager::clearSlot(PlanetBuildingEvent& slot) { OrbitalStructureData::releaseOrder(slot); }

// ---- placeOrder -------------------------------------------------------------------------------------

void PlanetConstructionManager::placeOrder(const NetworkCommand& command)
{
    // The result is prepared before any lookup, so that even a command with an unknown faction or
    // planet can be answered.
    Request request(command, makeResult(command, command.firstId));
    std::string reason;
    if (!lookUpRequest(request, reason)) {
        refuse(request.result, reason);
        return;
    }
    const int32_t kind = command.mConstructionType;
    // -1 stands for a command without a known definition and matches none of the structure types
    // tested below.
    const int32_t special = request.definition ? request.definition->specialComponentType : -1;
    Outcome outcome;
    // The order of the tests matters. Ship and deep space builds go first because their slot holds
    // the shipyard and they need no component definition. The xeno site comes before the remaining
    // kinds because its slot is occupied, which placeStructure would refuse.
    if (kind == KIND_SHIP || kind == KIND_DEEP_SPACE_STRUCTURE)
        outcome = placeLayoutBuild(request);
    else if (request.slot && request.slot->isFinishedState())
        outcome = placeXenoResearcher(request);
    else if (kind == KIND_STRUCTURE)
        outcome = placeStructure(request);
    else if (special == STRUCTURE_INVASIONMODULE)
        outcome = dropInvasionModule(request);
    else
        outcome = placeComponent(request);
    // The method that refused has already sent the answer. The reset makes sure no structure is
    // left for a later command to add.
    if (outcome == Outcome::Refused) {
        waitingStructure.reset();
        return;
    }
    // This is reached for every outcome but Refused, including the cases where a placing method
    // had nothing to do.
    finishPlacing(request);
}

bool PlanetConstructionManager::lookUpRequest(Request& request, std::string& reason) const
{
    const NetworkCommand& command = request.command;
    // Both finders give null when there is no game data, so once this check has passed, gameData
    // can be used without a further test.
    request.faction = findFaction(command.firstId);
    request.planet = findPlanet(command.mPlanetId);
    if (!request.faction || !request.planet) {
        reason = "unknown faction " + std::to_string(command.firstId) + " or planet " +
                 std::to_string(command.mPlanetId);
        return false;
    }
    // The slot may be null here. That is not an error yet, since dropping an invasion module needs
    // no slot; the methods that do need one check it themselves.
    request.slot = request.planet->getSlot(command.mSlotId);
    request.starsystemID = request.planet->locationID;
    // A name that is not found leaves the definition null, as an empty name does, and the placing
    // methods decide whether they can do without it.
    if (!command.mDefinitionName.empty())
        request.definition = ResourceMananger::getSingleton()->getResource<PlanetComponentDefinition>(
            "PlanetComponents", command.mDefinitionName);
    // A ship id of -1 means the component does not come from a ship. Any other id must name a
    // valid carrier, or the whole command is refused.
    if (command.mShipId != -1) {
        request.ship = findCarrier(request, reason);
        if (!request.ship)
            return false;
    }
    // dropInvasionModule takes its troops from a module that is used up, so a ship must be there
    // to lose it.
    if (request.definition && request.definition->specialComponentType == STRUCTURE_INVASIONMODULE &&
        !request.ship) {
        reason = "invasion module without a ship carrying it";
        return false;
    }
    return true;
}

Spaceship* PlanetConstructionManager::findCarrier(const Request& request, std::string& reason) const
{
    const NetworkCommand& command = request.command;
    // The ship must be the commanding faction's own, be in a star system, share that system with
    // the planet and carry the named component. finishPlacing relies on this when it removes the
    // component from the ship.
    SpaceUnit* unit = gameData->getSpaceUnit(command.mShipId);
    auto* ship = unit && unit->unitType == SPACEUNIT_SPACESHIP ? dynamic_cast<Spaceship*>(unit) : nullptr;
    if (!ship || ship->factionID != request.faction->id || ship->locationType != LOCATION_STARSYSTEM ||
        ship->locationID != request.planet->locationID || !ship->hasComponent(command.mLayoutName)) {
        reason = "ship " + std::to_string(command.mShipId) + " is not the faction's in the planet's star system " +
                 "carrying '" + command.mLayoutName + "'";
        return nullptr;
    }
    return ship;
}

PlanetConstructionManager::Outcome PlanetConstructionManager::placeLayoutBuild(Request& request)
{
    const NetworkCommand& command = request.command;
    const PlanetComponentDefinition* yard = definitionOf(request.slot);
    SpaceshipLayout* layout = request.faction->findLayoutById(command.mLayoutId);
    // A ship is built from a slot that holds a shipyard, so the yard is looked up through the
    // definition of the slot's order.
    if (!yard || yard->specialComponentType != STRUCTURE_SHIPYARD || !layout) {
        refuse(request.result, std::string());
        return Outcome::Refused;
    }
    // Having a yard in the slot is not enough: the planet must belong to the faction that gives
    // the command.
    if (request.planet->factionID != request.faction->id) {
        refuse(request.result, "shipyard of planet " + std::to_string(request.planet->id) + " is not the faction's");
        return Outcome::Refused;
    }
    PlanetComponentDefinition* definition = SpaceshipLayout::getHullData(layout);
    if (!canPay(*request.faction, *definition)) {
        refuse(request.result, "stock does not cover layout " + std::to_string(layout->id));
        return Outcome::Refused;
    }
    // The id of the future unit is drawn now, after the last check. Order, queue entry and result
    // carry the same number, by which activateEntry later recognises the unit.
    const int32_t unitID = SpaceUnitIDManager::nextID();
    auto* order = new LayoutConstructionOrder(request.planet->id, definition, command.mSlotId, unitID,
                                              command.mConstructionType == KIND_DEEP_SPACE_STRUCTURE ? layout
                                                                                                     : nullptr);
    // Unlike the other placing methods, this one does not link the order to the slot: link would
    // delete the order of the shipyard standing there.
    const int32_t entryID = request.planet->getConstructionQueue().appendElement(
        request.faction->id, order, request.starsystemID, command.mSlotId, unitID);
    pay(request.faction->id, *definition);
    request.result.mResultCode = RESULT_LAYOUT_ORDERED;
    request.result.mUnitId = unitID;
    request.result.mConstructionId = entryID;
    return Outcome::Placed;
}

PlanetConstructionManager::Outcome PlanetConstructionManager::placeXenoResearcher(Request& request)
{
    PlanetComponentDefinition* definition = request.definition;
    // Only a researcher goes onto a xeno site; anything else does nothing.
    if (!definition || definition->componentType != STRUCTURE_XENORESEARCHER)
        return Outcome::Placed;
    const int32_t owner = request.planet->factionID;
    // A xeno site may be worked on an unowned planet, so -1 passes along with the faction's own
    // id. With faction 3, the owners -1 and 3 are accepted and 5 is refused.
    if (owner != -1 && owner != request.faction->id) {
        refuse(request.result, "xeno site on planet " + std::to_string(request.planet->id) + " of another faction");
        return Outcome::Refused;
    }
    if (!canPay(*request.faction, *definition)) {
        refuse(request.result, "stock does not cover '" + definition->id + "'");
        return Outcome::Refused;
    }
    auto* order = new PlanetComponentOrder(definition, request.planet->id, request.command.mSlotId);
    // The ruin's definition has to be noted before link, which deletes the order it is read from.
    // The definition itself outlives that order, because the registry owns it.
    order->lastComponent = const_cast<PlanetComponentDefinition*>(definitionOf(request.slot));
    const int32_t entryID = request.planet->getConstructionQueue().appendElement(
        request.faction->id, order, request.starsystemID, request.command.mSlotId, -1);
    // The queue id must exist first. As it is not -1, link marks the building unfinished, and the
    // slot takes ownership of the new order.
    request.slot->link(entryID, order);
    pay(request.faction->id, *definition);
    request.result.mResultCode = RESULT_COMPONENT_ORDERED;
    request.result.mConstructionId = entryID;
    return Outcome::Placed;
}

PlanetConstructionManager::Outcome PlanetConstructionManager::placeStructure(Request& request)
{
    const NetworkCommand& command = request.command;
    PlanetComponentDefinition* definition = request.definition;
    // The slot must exist and be free, and the definition must be an orbital structure. The layout
    // id is tested for -1 here, so that a command without a layout is told apart in the log from
    // one naming an unknown layout.
    if (!request.slot || request.slot->getOrder() || command.mLayoutId == -1 || !definition ||
        definition->componentType != STRUCTURE_ORBITAL_STRUCTURE) {
        logManager("Error #1");
        refuse(request.result, std::string());
        return Outcome::Refused;
    }
    SpaceshipLayout* layout = request.faction->findLayoutById(command.mLayoutId);
    if (!layout) {
        logManager("Error #2");
        refuse(request.result, std::string());
        return Outcome::Refused;
    }
    if (request.planet->factionID != request.faction->id || !isFinite(command.mPosition)) {
        refuse(request.result, "structure on planet " + std::to_string(request.planet->id) +
                                   " that is not the faction's, or at a position that is no number");
        return Outcome::Refused;
    }
    if (!canPay(*request.faction, *definition)) {
        refuse(request.result, "stock does not cover '" + definition->id + "'");
        return Outcome::Refused;
    }
    // One id is shared by the order, the queue entry, the unit and the result, so each can be
    // found from the others.
    const int32_t unitID = SpaceUnitIDManager::nextID();
    auto* order = new OrbitalStructureOrder(definition, request.planet->id, command.mSlotId, unitID);
    const Ogre::Vector3 position(command.mPosition[0], command.mPosition[1], command.mPosition[2]);
    // This ship is a temporary description of id, owner, place and layout, from which the
    // structure on the next line is made.
    const Spaceship ship(unitID, SPACEUNIT_STRUCTURE, request.faction->id, request.starsystemID, position, layout);
    // The structure is only parked here. finishPlacing adds it to the game after the result has
    // been broadcast.
    waitingStructure = std::make_unique<OrbitalStructureData>(*order, gameData, ship);
    const int32_t entryID = request.planet->getConstructionQueue().appendElement(
        request.faction->id, order, request.starsystemID, command.mSlotId, unitID);
    // From this point the slot owns the order, so the raw pointer must not be deleted here.
    request.slot->link(entryID, order);
    pay(request.faction->id, *definition);
    request.result.mResultCode = RESULT_STRUCTURE_ORDERED;
    request.result.mUnitId = unitID;
    request.result.mConstructionId = entryID;
    return Outcome::Placed;
}

PlanetConstructionManager::Outcome PlanetConstructionManager::dropInvasionModule(Request& request)
{
    const float defence = request.definition->getCost(8);
    // Casting NaN or infinity to an integer is undefined, so such a value counts as no troops. The
    // fraction is cut off: 12.7 gives 12.
    const int32_t troops = std::isfinite(defence) ? static_cast<int32_t>(defence) : 0;
    Planet& planet = *request.planet;
    PlanetDynamics* dynamics = planet.getDynamics();
    if (!dynamics)
        return Outcome::Placed;
    // Nothing is charged to the stock here: the price is the module itself, which finishPlacing
    // takes off the ship. On the faction's own planet the troops reinforce it, on another
    // faction's they invade, and on an unowned planet nothing is landed.
    if (planet.factionID == request.faction->id) {
        dynamics->droppedTroops += troops;
    } else if (planet.factionID != -1) {
        // Only the drop that opens the invasion names the enemy faction and reports a start. If
        // one drop lands 10 troops and the next 5, both reach addInvadingTroops, but the second
        // leaves the result code alone.
        if (!planet.invasionInProgress) {
            dynamics->invasionEnemyFactionId = request.faction->id;
            planet.invasionInProgress = true;
            request.result.mResultCode = RESULT_INVASION_STARTED;
        }
        dynamics->addInvadingTroops(request.faction, troops);
    }
    return Outcome::Placed;
}

PlanetConstructionManager::Outcome PlanetConstructionManager::placeComponent(Request& request)
{
    PlanetComponentDefinition* definition = request.definition;
    PlanetBuildingEvent* slot = request.slot;
    const int32_t owner = request.planet->factionID;
    const int32_t faction = request.faction->id;
    // The conditions are gathered in one flag so that every failure ends in the same log entry and
    // refusal. The definition and slot test comes first because the block below uses both
    // pointers.
    bool allowed = definition && slot;
    if (allowed) {
        const int32_t special = definition->specialComponentType;
        allowed = !slot->getOrder() || special == STRUCTURE_XENORESEARCHER;
        if (special == STRUCTURE_XENORESEARCHER)
            allowed = allowed && slot->isFinishedState() && (owner == -1 || owner == faction);
        // A colony needs an unowned planet, as it is what claims one; every other component needs
        // the planet to belong to the faction already.
        allowed = allowed && (special == STRUCTURE_COLONY ? owner == -1 : owner == faction);
    }
    if (!allowed) {
        logManager("Error #3");
        refuse(request.result, std::string());
        return Outcome::Refused;
    }
    // The definition can be dereferenced safely here, since a null one has been refused above.
    if (!canPay(*request.faction, *definition)) {
        refuse(request.result, "stock does not cover '" + definition->id + "'");
        return Outcome::Refused;
    }
    auto* order = new PlanetComponentOrder(definition, request.planet->id, request.command.mSlotId);
    const int32_t entryID = request.planet->getConstructionQueue().appendElement(
        faction, order, request.starsystemID, request.command.mSlotId, -1);
    // link both stores the queue id in the slot and hands it the order, so the slot counts as
    // occupied for the next command.
    slot->link(entryID, order);
    pay(faction, *definition);
    // The planet changes hands as soon as the colony is ordered, not when it is finished. Later
    // commands of this faction for the planet therefore pass the ownership test, and other
    // factions can no longer settle it.
    if (definition->specialComponentType == STRUCTURE_COLONY)
        gameData->changeSpaceUnitFaction(request.planet->id, faction);
    request.result.mResultCode = RESULT_COMPONENT_ORDERED;
    request.result.mConstructionId = entryID;
    return Outcome::Placed;
}

void PlanetConstructionManager::finishPlacing(Request& request)
{
    // The component leaves the ship only now, when no refusal can follow. The result names ship
    // and component so that receivers can do the same.
    if (request.ship) {
        request.ship->removeComponentByName(request.command.mLayoutName);
        request.result.mShipId = request.ship->id;
        request.result.mLayoutName = request.command.mLayoutName;
    }
    answer(request.result, 0);
    if (waitingStructure) {
        // release empties waitingStructure for the next command and passes the object on. If
        // addSpaceUnit returns false, ownership has stayed here and the structure must be deleted.
        OrbitalStructureData* structure = waitingStructure.release();
        if (!gameData->addSpaceUnit(structure, true))
            delete structure;
    }
    ConstructionQueue& queue = request.planet->getConstructionQueue();
    // With a single entry nothing is ahead in the queue and work can begin at once; with two or
    // more, an earlier one still has its turn. During an invasion, including one just opened by
    // this command, nothing is started.
    if (!request.planet->invasionInProgress && queue.size() == 1)
        if (const ConstructionQueueElement* first = queue.firstActiveElement())
            activateEntry(*request.planet, *first);
}

void PlanetConstructionManager::activateEntry(Planet& planet, const ConstructionQueueElement& entry)
{
    const LayoutConstructionOrder* order = entry.getLayoutOrder();
    // Only layout builds get a placeholder unit. The second test makes a repeated call harmless: a
    // command that queues nothing can find the same single entry again, and its unit then already
    // exists.
    if (!order || gameData->getSpaceUnit(entry.spaceUnitID))
        return;
    const PlanetBuildingEvent* slot = planet.getSlot(entry.planetSlotID);
    // The way to the dock runs from the entry's slot to the order on it, from there to the yard's
    // unit and on to its hull. Each step gives null if the one before failed, so one test of dock
    // at the end covers them all.
    const auto* yardOrder = slot ? dynamic_cast<const OrbitalStructureOrder*>(slot->getOrder()) : nullptr;
    SpaceUnit* unit = yardOrder ? gameData->getSpaceUnit(yardOrder->orbitalStructureID) : nullptr;
    const auto* yard = unit && unit->unitType == SPACEUNIT_STRUCTURE ? dynamic_cast<OrbitalStructureData*>(unit)
                                                                     : nullptr;
    const HullFacts* yardHull = yard ? yard->getHull() : nullptr;
    const Ogre::Vector3* dock = yardHull ? yardHull->findNamedPoint("dockpos") : nullptr;
    if (!dock)
        return;
    // Declared outside the branches so that a layout made below stays alive until the placeholder
    // has been built from it; layout itself is just a borrowed pointer.
    std::unique_ptr<SpaceshipLayout> emptyLayout;
    const SpaceshipLayout* layout = nullptr;
    if (order->getSpecialComponentType() == STRUCTURE_DEEPSPACESTRUCTURE) {
        const Faction* faction = gameData->getFaction(entry.factionID);
        // A deep space structure is shown at the dock with the faction's own layout named "[scv]".
        // If the faction has none, no placeholder appears.
        layout = faction ? faction->findLayoutByName(L"[scv]") : nullptr;
    } else if (const SpaceshipLayout* built = order->getLayout()) {
        // For a ship the placeholder gets the hull of the ordered layout but neither its name nor
        // its id, so it is not taken for the finished design.
        emptyLayout = std::make_unique<SpaceshipLayout>(std::wstring(), -1, built->hull);
        layout = emptyLayout.get();
    }
    if (!layout)
        return;
    // The dock point is an offset from the yard: a yard at (100, 0, 50) with a dock at (0, 5, 10)
    // puts the placeholder at (100, 5, 60). It takes the unit id reserved when the order was
    // placed.
    const Spaceship ship(entry.spaceUnitID, SPACEUNIT_STRUCTURE, entry.factionID, planet.locationID,
                         yard->position + *dock, layout);
    auto* placeholder = new OrbitalStructureData(*order, gameData, ship);
    // As in finishPlacing, a unit that was not accepted still belongs to this method.
    if (!gameData->addSpaceUnit(placeholder, true))
        delete placeholder;
}

// ---- renamePlanet -----------------------------------------------------------------------------------

bool PlanetConstructionManager::renamePlanet(NetworkCommand& command)
{
    Planet* planet = findPlanet(command.mPlanetId);
    const Faction* faction = findFaction(command.firstId);
    // Only the owner may rename a planet. An unknown planet or faction is refused in the same way
    // and with the same message.
    if (!planet || !faction || planet->factionID != faction->id) {
        NetworkCommand result = makeResult(command, command.firstId);
        refuse(result, "rename of planet " + std::to_string(command.mPlanetId) + " that is not the faction's");
        return false;
    }
    planet->setName(command.mName);
    // The broadcast is a copy of the command, so it carries the new name along. Its first id is
    // replaced by the planet's faction before it goes out on channel 9, and like the building
    // commands it returns false either way.
    NetworkCommand renamed(command);
    renamed.firstId = planet->factionID;
    renamed.secondId = 1;
    answer(renamed, 9);
    return false;
}
