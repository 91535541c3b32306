// The match data the server sends the client: the initial game data, units and their movement, owners,
// stargate locks, visibility, factions, the round's end and the statistics. Every message is read whole
// through the payload readers before the match changes, so a cut or hostile message leaves no trace; ids
// are looked up and a message about something the match does not hold is skipped.
#include "client/RemoteServer.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "client/Client.h"
#include "core/Logging.h"
#include "gamedata/Asteroid.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/Faction.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/ResourceSet.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "gamedata/Stargate.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/GamePhase.h"
#include "network/GameStatePayloads.h"
#include "network/ProtocolFrame.h"
#include "network/ServerNetwork.h"
#include "network/UnitPayloads.h"
#include "scene/Scene.h"
#include "core/SceneType.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/MovableSpaceUnit.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/UnitAliasAssigner.h"
#include "statistics/FactionStatistics.h"
#include "statistics/StatisticsManager.h"
#include "transport/BitStream.h"
#include "transport/TransportPeer.h"

namespace {

using PacketResult = RemoteServer::PacketResult;

// Diplomacy statuses the sighting rules ask for.
const int32_t STATUS_OWN = 1;
// Compared with getDiplomacyStatus in sightShip: only a ship of a faction at war makes the
// observer give notice.
const int32_t STATUS_WAR = 4;
// Notification codes on a sighting observer's visual.
const int32_t NOTIFY_SIGHTED_NEAR = 43;
// Used for planets and for ships alike; the second argument of showNotification, 0 or 1, tells the
// two cases apart.
const int32_t NOTIFY_SIGHTED = 51;

// For handlers whose last step is a read directly into the match object, where success or failure
// is all that is left to report.
PacketResult result(bool read) { return read ? PacketResult::Handled : PacketResult::Malformed; }

// The kinds built on Spaceship.
bool isShipKind(int32_t unitType)
{
    return unitType == SPACEUNIT_SPACESHIP || unitType == SPACEUNIT_STRUCTURE ||
           unitType == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// Accepts null, so callers can pass the result of findUnit straight in. The kind is checked before
// the cast, so another kind built on Spaceship would still be refused.
Spaceship* shipOf(SpaceUnit* unit)
{
    return unit && isShipKind(unit->unitType) ? dynamic_cast<Spaceship*>(unit) : nullptr;
}

// Gives -1 without a local client, which is the same number that handleUnitFaction takes for an
// ownerless unit.
int32_t localFactionId(const RemoteServer& server)
{
    const Client* client = server.getLocalClient();
    return client ? client->mFactionId : -1;
}

// Null without a match, without a local client whose faction is in it, or when the id is unknown
// there, so every caller has to test it.
Faction* localFaction(const RemoteServer& server)
{
    GameData* data = server.getGameData();
    return data ? data->getFaction(localFactionId(server)) : nullptr;
}

// Null when there is no match or no such unit. A result that is not null therefore proves the
// match exists, and keepRemovedUnit and handleStargateLock use the match without a further test on
// that ground.
SpaceUnit* findUnit(const RemoteServer& server, int32_t unitId)
{
    GameData* data = server.getGameData();
    return data ? data->getSpaceUnit(unitId) : nullptr;
}

// A missing scene counts as no view at all, which makes the scene safe to use after a true answer.
bool sceneIs(const Scene* scene, int viewType) { return scene && scene->getViewType() == viewType; }

// The kinds the match holds alone. Planets, stargates, star systems and asteroids belong to their star
// system as well, which deletes them: they change owner and visibility through their own messages.
bool isReleasableKind(int32_t unitType)
{
    // The kinds are listed by name, so a kind added to the game stays protected from removal until
    // it is entered here.
    return isShipKind(unitType) || unitType == SPACEUNIT_ROCKET || unitType == SPACEUNIT_SHIPWRECK ||
           unitType == SPACEUNIT_NEBULAR;
}

// True, with a log line, for a unit of the match that the server may not take out of it.
bool heldByTheGalaxy(const RemoteServer& server, int32_t unitId, const char* what)
{
    // A unit that is not in the match gives false without a log line; callers meet the missing
    // unit in their own lookup.
    SpaceUnit* unit = findUnit(server, unitId);
    if (!unit || isReleasableKind(unit->unitType))
        return false;
    logNetwork(std::string("Client(RemoteServer):: ") + what + " of unit " + std::to_string(unitId) + " of kind " +
               std::to_string(unit->unitType) + " dropped: its star system holds it");
    return true;
}

// ---- 138 ----

void refuseGameData(RemoteServer& server)
{
    // Only logs and reports the loss. Closing the connection and clearing connected is left to
    // handleGameData.
    logNetwork("Client(RemoteServer):: game data could not be read");
    server.reportConnectionState(RemoteServer::CONNECTION_LOST);
}

// The client's match from the blob; null when the blob or the match inside does not read.
std::unique_ptr<GameData> readMatch(BitStream& in)
{
    // Two things can fail here: unpacking the blob, which gives no stream, and building the match
    // from it, which shows in isInitialised. In the second case the unique_ptr deletes the
    // half-built match.
    std::unique_ptr<BitStream> form = GameStatePayloads::readGameData(in);
    if (!form)
        return nullptr;
    auto match = std::make_unique<GameData>("Client", *form);
    if (!match->isInitialised())
        return nullptr;
    return match;
}

// ---- 143, 145, 173 ----

void applyUnitState(SpaceUnit& unit, const UnitPayloads::UnitState& state)
{
    // The destination is written after setPosition, in the same order as in handleUnitPositions,
    // which has to put the destination back after that call.
    unit.setPosition(state.position);
    unit.face = state.face;
    unit.locationType = state.locationType;
    unit.locationID = state.locationID;
    // Only movable units have a destination; for the others those two values of the message are
    // ignored.
    if (auto* movable = dynamic_cast<MovableSpaceUnit*>(&unit)) {
        movable->destination = state.destination;
        movable->destinationStarsystem = state.destinationStarsystem;
    }
}

// A match without a galaxy knows no star systems, so every id is refused.
bool isStarsystem(const GameData& data, int32_t id)
{
    return data.getGalaxy() && data.getGalaxy()->getStarsystem(id);
}

// Puts a unit at the end of its journey into the star system it reached and marks that system as
// explored for its owner.
void applyArrival(GameData& data, SpaceUnit& unit, const UnitPayloads::ArrivedUnit& arrived)
{
    // Checked before the first write, so a unit with a bad target keeps its old place completely.
    if (!isStarsystem(data, arrived.locationID)) {
        logNetwork("Client(RemoteServer):: unit " + std::to_string(unit.id) + " arrived in unknown star system " +
                   std::to_string(arrived.locationID));
        return;
    }
    unit.setPosition(arrived.position);
    unit.locationID = arrived.locationID;
    unit.locationType = LOCATION_STARSYSTEM;
    // An ownerless unit finds no faction here and explores nothing for anyone.
    if (Faction* owner = data.getFaction(unit.factionID))
        owner->exploredStarsystems.insert(arrived.locationID);
}

// A quaternion that rotates: finite (the reader checks) and not of zero length.
bool isRotation(const Ogre::Quaternion& q) { return q.Norm() > 1e-6f; }

// ---- 189 ----

// The observer's sighting notice: a planet's visual 51/0; a ship's 43/0 when the scene answers yes, else 51/1.
void notifyObserver(SpaceUnit* observer, int32_t ownFaction, const Scene* scene)
{
    // The observer id may name no unit of the match, which arrives here as null. Only units of our
    // own faction give a notice.
    if (!observer || observer->factionID != ownFaction)
        return;
    SpaceUnitVisualView* visual = observer->getVisual();
    if (!visual)
        return;
    // Observers of kinds other than planet and spaceship fall through both branches and show
    // nothing.
    if (observer->unitType == SPACEUNIT_PLANET)
        visual->showNotification(NOTIFY_SIGHTED, 0);
    else if (observer->unitType == SPACEUNIT_SPACESHIP) {
        if (scene && scene->answersSightingQuery())
            visual->showNotification(NOTIFY_SIGHTED_NEAR, 0);
        else
            visual->showNotification(NOTIFY_SIGHTED, 1);
    }
}

// Reacts to a ship that has just become visible: a foreign ship gets an alias, and an enemy ship
// also makes the observer give notice.
void sightShip(const RemoteServer& server, SpaceUnit& unit, int32_t observerId)
{
    SpaceUnitVisualView* visual = unit.getVisual();
    // Both the alias and the notices hang on visuals, so a ship without one is passed over.
    if (unit.unitType != SPACEUNIT_SPACESHIP || !visual)
        return;
    const int32_t own = localFactionId(server);
    // The match is used without a test because handleUnitVisibility, the only caller, has already
    // found the unit in it.
    const int32_t relation = server.getGameData()->getDiplomacyStatus(own, unit.factionID);
    // Applies to allies and neutrals as much as to enemies; only our own ships go without an
    // alias.
    if (relation != STATUS_OWN)
        UnitAliasAssigner::getSingleton()->assignAlias(visual);
    if (relation == STATUS_WAR)
        notifyObserver(findUnit(server, observerId), own, server.getCurrentScene());
}

// ---- 193 ----

// A planet's state as it was before a round-end read, to undo a message that does not read whole.
struct PlanetBackup {
    // Not owned; the planet belongs to the match and only has to outlive the loop in
    // handleRoundEndPlanets.
    Planet* planet;
    // The planet's state as its own writeToBitStream produced it, so readFromBitStream can take it
    // back.
    BitStream form;
};

// Runs from the newest backup to the oldest. If a planet was named twice, its backups are the
// original state and the state after the first read; going backwards applies the original last, so
// that one remains.
void restorePlanets(GameData* data, std::vector<PlanetBackup>& backups)
{
    for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
        // A new stream over the saved bytes starts reading at their beginning, whatever position
        // the saved form has.
        BitStream restore(it->form.getData(), it->form.getNumberOfBytesUsed());
        it->planet->readFromBitStream(data, restore);
    }
}

// Reads one planet's state; false (the planet restored) when it does not read whole or names another unit.
bool readPlanet(GameData* data, Planet& planet, BitStream& list, std::vector<PlanetBackup>& backups)
{
    // Saved before the read, so the planet that fails is among the backups too. Nothing is
    // restored here: the caller does that for the whole list at once.
    backups.push_back({&planet, BitStream()});
    planet.writeToBitStream(backups.back().form);
    // The read overwrites id and kind along with the rest, so the expected values are noted first
    // and compared afterwards. A form that belongs to another unit is caught this way.
    const int32_t id = planet.id;
    const int32_t unitType = planet.unitType;
    return planet.readFromBitStream(data, list) && planet.id == id && planet.unitType == unitType;
}

} // namespace

// ---- removed units ----

RemoteServer::RemovedUnits::~RemovedUnits() { clear(); }

// The list owns its units, so they are deleted here, either with the RemoteServer or once
// handleGameData has installed a match.
void RemoteServer::RemovedUnits::clear()
{
    for (SpaceUnit* unit : units)
        delete unit;
    units.clear();
}

// Takes a unit out of the match without deleting it, since other objects may still point to it.
// Ownership passes from the match to removedUnits.
void RemoteServer::keepRemovedUnit(int32_t unitId)
{
    // The pointer has to be fetched before the removal, because afterwards the id finds nothing. A
    // unit already removed gives null here, so it cannot enter the list twice.
    SpaceUnit* unit = findUnit(*this, unitId);
    if (!unit)
        return;
    mGameData->removeSpaceUnit(unitId, false);
    removedUnits.units.push_back(unit);
}

// ---- the handlers ----

namespace {

// Announces that the large game data message follows, and switches on everything the download bar
// needs.
PacketResult handleGameDataBegin(TransportPeer* peer, bool& downloading, BitStream& in)
{
    if (!GameStatePayloads::readGameDataBegin(in))
        return PacketResult::Malformed;
    // Asks the transport for a progress report after each part of a split message. handleGameData
    // sets the interval back to 0.
    if (peer)
        peer->setSplitProgressInterval(1);
    // Opens the gate in handleConnectionMessage that otherwise drops every ID_DOWNLOAD_PROGRESS.
    downloading = true;
    return PacketResult::Handled;
}

// Adds a unit to the running match from its serialized form and gives it a visual if the current
// scene shows its place.
PacketResult handleSpaceUnit(RemoteServer& server, BitStream& in)
{
    logNetwork("Client(RemoteServer):: spaceunit received");
    GameData* data = server.getGameData();
    // The frame is checked even when there is no match, so a wrong message is reported as
    // malformed either way.
    if (!ProtocolFrame::open(in, ID_SPACEUNIT_MSG))
        return PacketResult::Malformed;
    // Without a match or with unreadable unit data this is null, which is logged but still
    // answered as handled.
    SpaceUnit* unit = data ? data->createSpaceUnitFromStream(in) : nullptr;
    if (unit) {
        if (Scene* scene = server.getCurrentScene())
            scene->createUnitVisualIfSceneShown(unit);
    } else
        logNetwork("Client(RemoteServer): Error extracting spaceunit from stream");
    logNetwork("Client(RemoteServer):: spaceunit added");
    return PacketResult::Handled;
}

// Hands one order to every unit it names; ids the match does not hold are skipped without stopping
// the rest.
PacketResult handleMoveUnits(RemoteServer& server, BitStream& in)
{
    MoveUnitsMessage order = MoveUnitsMessage::createEmpty();
    if (!UnitPayloads::readMoveUnits(in, order))
        return PacketResult::Malformed;
    Client* client = server.getLocalClient();
    const int32_t own = localFactionId(server);
    for (int32_t unitId : order.unitIds) {
        SpaceUnit* unit = findUnit(server, unitId);
        if (!unit)
            continue;
        // A queued order is added behind the commands the unit already has, while any other order
        // goes through setCommand.
        if (order.queued)
            unit->addCommand(order.commandKind, order.targetId, order.targetPosition, order.extra, order.flag2);
        else
            unit->setCommand(order.commandKind, order.targetId, order.targetPosition, order.extra);
        if (client && unit->factionID == own) {
            // The client's feedback walks the order's ids: hand it this unit alone.
            MoveUnitsMessage single(order);
            // An order for units 7, 9 and 12 of which 9 is unknown leads to two calls, one with 7
            // and one with 12, so the feedback never meets an id that is missing here.
            single.unitIds.assign(1, unitId);
            client->onOwnUnitsCommanded(single);
        }
    }
    return PacketResult::Handled;
}

// Replaces a unit's command queue with the server's. For an unknown unit the rest of the message
// stays unread, which does no harm because each packet has its own stream.
PacketResult handleUnitRoute(RemoteServer& server, BitStream& in)
{
    int32_t unitId = -1;
    if (!UnitPayloads::readUnitRouteHeader(in, unitId))
        return PacketResult::Malformed;
    // The qualified name selects the queue's own read, so only the commands are taken from the
    // stream and not a whole unit.
    if (SpaceUnit* unit = findUnit(server, unitId))
        if (!unit->UnitCommandQueue::readFromBitStream(in))
            return PacketResult::Malformed;
    Scene* scene = server.getCurrentScene();
    // The galaxy map draws the routes as lines, which would otherwise still show the old path.
    if (sceneIs(scene, GALAXY_MAP))
        scene->refreshMovementLines();
    return PacketResult::Handled;
}

// Sets position, facing, location and destination of one unit in a single step, with the values
// collected in a local first.
PacketResult handleUnitState(RemoteServer& server, BitStream& in)
{
    UnitPayloads::UnitState state;
    if (!UnitPayloads::readUnitState(in, state))
        return PacketResult::Malformed;
    if (SpaceUnit* unit = findUnit(server, state.unitId))
        applyUnitState(*unit, state);
    return PacketResult::Handled;
}

// Handles two groups from one message: units that reached a star system and units still under way.
// Both lists are read before the first unit is touched.
PacketResult handleUnitPositions(RemoteServer& server, BitStream& in)
{
    std::vector<UnitPayloads::ArrivedUnit> arrived;
    std::vector<UnitPayloads::MovingUnit> moving;
    if (!UnitPayloads::readUnitPositions(in, arrived, moving))
        return PacketResult::Malformed;
    GameData* data = server.getGameData();
    if (!data)
        return PacketResult::Handled;
    // Arrivals change the location as well as the position; the moving units below change their
    // position only.
    for (const auto& item : arrived)
        if (SpaceUnit* unit = data->getSpaceUnit(item.unitId))
            applyArrival(*data, *unit, item);
    for (const auto& item : moving)
        if (SpaceUnit* unit = data->getSpaceUnit(item.unitId)) {
            // Still on its lane: the destination stays the target system, as on the server.
            auto* movable = dynamic_cast<MovableSpaceUnit*>(unit);
            // setPosition does not leave the destination alone, so it is saved before the call and
            // put back after it. A unit that cannot move has none, and the zero vector is never
            // used.
            const Ogre::Vector3 destination = movable ? movable->destination : Ogre::Vector3::ZERO;
            unit->setPosition(item.position);
            if (movable)
                movable->destination = destination;
        }
    return PacketResult::Handled;
}

// The message serves as a signal that one building step has passed; its progress figure is read
// only to check the format.
PacketResult handleStructureProgress(RemoteServer& server, BitStream& in)
{
    int32_t unitId = -1;
    float progress = 0.0f;
    if (!UnitPayloads::readStructureProgress(in, unitId, progress))
        return PacketResult::Malformed;
    // Each message adds a quarter, so a structure at 0 reaches 1.0 after four of them, and later
    // messages change nothing.
    SpaceUnit* unit = findUnit(server, unitId);
    // The client advances its own copy; the server's figure is not taken over.
    if (unit && unit->unitType == SPACEUNIT_DEEPSPACESTRUCTURE)
        if (auto* structure = dynamic_cast<DeepSpaceStructure*>(unit))
            if (structure->progress < 1.0f)
                structure->progress += 0.25f;
    return PacketResult::Handled;
}

PacketResult handleFactionTech(RemoteServer& server, BitStream& in)
{
    logNetwork("Client(RemoteServer):: faction tech data received");
    int32_t factionId = -1;
    // Only the header is read at first, because the faction id decides whether the rest may be
    // read into our faction at all.
    if (!GameStatePayloads::readFactionTechHeader(in, factionId))
        return PacketResult::Malformed;
    // Another faction's research must never become ours.
    if (factionId != localFactionId(server)) {
        logNetwork("!!! Client(RemoteServer):: this faction data was not for us");
        return PacketResult::Handled;
    }
    Faction* faction = localFaction(server);
    if (!faction)
        return PacketResult::Handled;
    // The remaining stream goes directly into the faction's own reader, whose success becomes the
    // answer.
    return result(faction->readTechAndResearch(in));
}

// Adds explored star systems to whichever faction the message names, not just our own. Nothing is
// taken away, and ids that are no star system of this match are left out one by one.
PacketResult handleKnownStarsystems(RemoteServer& server, BitStream& in)
{
    logNetwork("Client(RemoteServer):: faction known systems received");
    int32_t factionId = -1;
    std::vector<int32_t> systems;
    if (!GameStatePayloads::readKnownStarsystems(in, factionId, systems))
        return PacketResult::Malformed;
    GameData* data = server.getGameData();
    Faction* faction = data ? data->getFaction(factionId) : nullptr;
    if (!faction)
        return PacketResult::Handled;
    for (int32_t system : systems)
        if (isStarsystem(*data, system))
            faction->exploredStarsystems.insert(system);
    return PacketResult::Handled;
}

// Takes over the server's figure as it stands; no damage or destruction is worked out here, since
// removal comes as a message of its own.
PacketResult handleHitpoints(RemoteServer& server, BitStream& in)
{
    int32_t unitId = -1;
    int32_t hitpoints = 0;
    if (!UnitPayloads::readHitpoints(in, unitId, hitpoints))
        return PacketResult::Malformed;
    logNetwork("Client(RemoteServer):: got hitpoint update for " + std::to_string(unitId));
    if (SpaceUnit* unit = findUnit(server, unitId))
        unit->hitpoints = hitpoints;
    else
        logNetwork("! Unit not found");
    return PacketResult::Handled;
}

// Places a unit at its dock with position and orientation.
PacketResult handleDocking(RemoteServer& server, BitStream& in)
{
    int32_t unitId = -1;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    if (!UnitPayloads::readUnitDocking(in, unitId, position, orientation))
        return PacketResult::Malformed;
    // A quaternion of four zeros has length 0 and turns nothing, so the message is refused before
    // the unit is looked up or moved.
    if (!isRotation(orientation)) {
        logNetwork("Client(RemoteServer):: refused a docking placement without a rotation");
        return PacketResult::Malformed;
    }
    SpaceUnit* unit = findUnit(server, unitId);
    if (!unit) {
        logNetwork("! Unit not found");
        return PacketResult::Handled;
    }
    unit->setPosition(position);
    // A docked ship has arrived, so its destination becomes its own position. Set after
    // setPosition, so that call cannot change it again.
    if (isShipKind(unit->unitType))
        if (auto* movable = dynamic_cast<MovableSpaceUnit*>(unit))
            movable->destination = position;
    unit->setOrientation(orientation);
    return PacketResult::Handled;
}

// Changes a unit's owner and then adjusts its visual, but only where our own faction gains or
// loses the unit.
PacketResult handleUnitFaction(RemoteServer& server, BitStream& in)
{
    int32_t unitId = -1;
    int32_t factionId = -1;
    if (!UnitPayloads::readUnitFaction(in, unitId, factionId))
        return PacketResult::Malformed;
    logNetwork("Client(RemoteServer):: got factionID update for " + std::to_string(unitId));
    GameData* data = server.getGameData();
    if (!data)
        return PacketResult::Handled;
    // Ownerless (-1) is a real owner; any other id must name a faction of the match.
    if (factionId != -1 && !data->getFaction(factionId)) {
        logNetwork("Client(RemoteServer):: factionID update names unknown faction " + std::to_string(factionId));
        return PacketResult::Handled;
    }
    SpaceUnit* unit = data->getSpaceUnit(unitId);
    // Noted before the change, because afterwards the unit already carries the new owner and the
    // comparison below would have nothing to compare.
    const int32_t oldOwner = unit ? unit->factionID : -1;
    data->changeSpaceUnitFaction(unitId, factionId);
    const int32_t own = localFactionId(server);
    Scene* scene = server.getCurrentScene();
    // With our faction as 2, a change from 2 to 5 removes the visual, 5 to 2 adopts or creates
    // one, and 5 to 6 or 2 to 2 leaves the scene alone.
    if (factionId != own && oldOwner == own) {
        if (scene)
            scene->removeUnitVisual(unitId);
    } else if (factionId == own && oldOwner != own && unit && scene) {
        // A unit that already has a visual keeps it and the scene only takes it over; creating
        // another would give it two.
        if (unit->getVisual())
            scene->adoptUnitVisual(unit);
        else
            scene->createUnitVisualIfSceneShown(unit);
    }
    return PacketResult::Handled;
}

// Locks or unlocks a stargate for one faction and refreshes whatever the current view shows of it.
PacketResult handleStargateLock(RemoteServer& server, BitStream& in)
{
    UnitPayloads::StargateLock lock;
    if (!UnitPayloads::readStargateLock(in, lock))
        return PacketResult::Malformed;
    logNetwork("Client(RemoteServer):: got stargate " + std::to_string(lock.stargateId) +
               (lock.locked ? " locked" : " unlocked") + "message for faction:" + std::to_string(lock.factionId));
    SpaceUnit* unit = findUnit(server, lock.stargateId);
    // The message may name any unit id, so the kind is checked before the cast; anything but a
    // stargate is passed over.
    auto* gate = unit && unit->unitType == SPACEUNIT_STARGATE ? dynamic_cast<Stargate*>(unit) : nullptr;
    if (!gate)
        return PacketResult::Handled;
    // Keeps ids of factions that do not exist out of the gate's lock list.
    if (!server.getGameData()->getFaction(lock.factionId)) {
        logNetwork("Client(RemoteServer):: stargate lock for unknown faction " + std::to_string(lock.factionId));
        return PacketResult::Handled;
    }
    gate->setLockedForFaction(lock.factionId, lock.locked, lock.second);
    Scene* scene = server.getCurrentScene();
    // The galaxy map shows locks on its lanes, while the two closer views show them on the gate
    // itself.
    if (sceneIs(scene, GALAXY_MAP))
        scene->updateStarlaneLines();
    else if (sceneIs(scene, STARSYSTEM) || sceneIs(scene, BATTLE))
        scene->setStargateLook(gate->id, gate->lockedFactions.count(localFactionId(server)) != 0);
    return PacketResult::Handled;
}

// The received list replaces the old one as a whole, unlike the known star systems, which only
// grow. An empty list therefore clears all settlements.
PacketResult handleSettlementStatus(RemoteServer& server, BitStream& in)
{
    int32_t factionId = -1;
    std::vector<int32_t> systems;
    if (!UnitPayloads::readSettlementStatus(in, factionId, systems))
        return PacketResult::Malformed;
    GameData* data = server.getGameData();
    Faction* faction = data ? data->getFaction(factionId) : nullptr;
    if (faction)
        faction->settlements = std::move(systems);
    else
        logNetwork("Client: Received settlement status update for invalid faction " + std::to_string(factionId));
    return PacketResult::Handled;
}

// Updates what an asteroid still holds. An id that names no asteroid ends the work with the rest
// of the message unread.
PacketResult handleAsteroidUpdate(RemoteServer& server, BitStream& in)
{
    int32_t asteroidId = -1;
    if (!UnitPayloads::readAsteroidUpdateHeader(in, asteroidId))
        return PacketResult::Malformed;
    SpaceUnit* unit = findUnit(server, asteroidId);
    auto* asteroid = unit && unit->unitType == SPACEUNIT_ASTEROID ? dynamic_cast<Asteroid*>(unit) : nullptr;
    if (!asteroid)
        return PacketResult::Handled;
    // A trial read first: the asteroid's own read keeps what it read of a cut set.
    const size_t start = in.getReadOffset();
    ResourceSet trial;
    if (!trial.readFromBitStream(in))
        return PacketResult::Malformed;
    // Back to the start of the set, so the real read sees exactly the bytes that the trial has
    // just proved readable.
    in.setReadOffset(start);
    return result(asteroid->readResources(in));
}

// Sets a new capacity and fills the shield to it: a capacity of 300 leaves the energy at 300.0.
// Units that are no ships, or ships without a shield, are passed over.
PacketResult handleShield(RemoteServer& server, BitStream& in)
{
    int32_t unitId = -1;
    int32_t capacity = 0;
    if (!UnitPayloads::readShield(in, unitId, capacity))
        return PacketResult::Malformed;
    Spaceship* ship = shipOf(findUnit(server, unitId));
    if (ShipShield* shield = ship ? ship->getShield() : nullptr) {
        shield->capacity = capacity;
        shield->energy = static_cast<float>(capacity);
    }
    return PacketResult::Handled;
}

// Reads the new state of a list of planets into the live objects. Each planet is backed up first,
// and if the list breaks off, every planet read so far returns to its old state.
PacketResult handleRoundEndPlanets(RemoteServer& server, BitStream& in)
{
    std::unique_ptr<BitStream> list = UnitPayloads::readRoundEndPlanets(in);
    // A list that cannot be unpacked has changed nothing yet, so it is logged and not answered as
    // malformed.
    if (!list) {
        logNetwork("Client(RemoteServer):: round end planet data could not be read");
        return PacketResult::Handled;
    }
    GameData* data = server.getGameData();
    std::vector<PlanetBackup> backups;
    bool more = true;
    int32_t planetId = -1;
    // Without a match there is no planet to read into, so the loop does not start.
    while (data && more) {
        // Each call either gives the next planet's id or clears more at the end of the list. A
        // failure here comes between two planets, but the earlier ones are still undone.
        if (!UnitPayloads::readRoundEndPlanetItem(*list, more, planetId)) {
            restorePlanets(data, backups);
            return PacketResult::Malformed;
        }
        if (!more)
            break;
        SpaceUnit* unit = data->getSpaceUnit(planetId);
        auto* planet = unit && unit->unitType == SPACEUNIT_PLANET ? dynamic_cast<Planet*>(unit) : nullptr;
        if (!planet) {
            // The planet's form has no length of its own: the rest of the list cannot be found.
            logNetwork("Client(RemoteServer):: round end data for unknown planet " + std::to_string(planetId));
            // The planets read before this one keep their new state, because each of them did read
            // whole; only the rest of the list is given up.
            break;
        }
        // The failed planet has its own backup by now, so restoring covers it together with the
        // earlier ones.
        if (!readPlanet(data, *planet, *list, backups)) {
            restorePlanets(data, backups);
            return PacketResult::Malformed;
        }
    }
    return PacketResult::Handled;
}

// Reads our faction's figures at the end of the round and then starts its economy for the next
// one.
PacketResult handleRoundEndFaction(RemoteServer& server, BitStream& in)
{
    Faction* faction = localFaction(server);
    // Without a faction to read into, at least the frame is checked, so a wrong message is still
    // told apart from one that simply has no target.
    if (!faction)
        return ProtocolFrame::open(in, ID_ROUND_END_FACTION_MSG) ? PacketResult::Handled : PacketResult::Malformed;
    if (!UnitPayloads::readRoundEndFaction(in, *faction))
        return PacketResult::Malformed;
    // Runs only after a complete read, since it continues from the figures that the message has
    // just set.
    faction->startNextRoundEconomy();
    return PacketResult::Handled;
}

// Serves both ends of a warp: start selects the matching reader and, below, the matching call on
// the ship.
PacketResult handleWarp(RemoteServer& server, BitStream& in, bool start)
{
    int32_t unitId = -1;
    if (!(start ? UnitPayloads::readWarpStart(in, unitId) : UnitPayloads::readWarpEnd(in, unitId)))
        return PacketResult::Malformed;
    // A ship the client never saw is not there: nothing to do.
    if (Spaceship* ship = shipOf(findUnit(server, unitId))) {
        if (start)
            ship->startWarp(false);
        else
            ship->endWarp(false);
    }
    return PacketResult::Handled;
}

PacketResult handleStatistics(RemoteServer& /*server*/, BitStream& in)
{
    // The counts since the last send are the person's at this computer: they go to the local record, which
    // hands them on and starts again. The manager's faction records are the server's and stay untouched.
    StatisticsManager* manager = StatisticsManager::getSingletonPtr();
    // Null when there is no statistics manager or no local record; the message is then read into
    // scratch so that its format is still checked.
    FactionStatistics* local = manager ? manager->getLocalStatistics() : nullptr;
    FactionStatistics scratch(-1, std::wstring(), 99);
    if (!UnitPayloads::readStatistics(in, local ? *local : scratch))
        return PacketResult::Malformed;
    // Only a fully read message is handed on, so a cut one never submits half its counts.
    if (local)
        local->submit();
    return PacketResult::Handled;
}

PacketResult handleFactionStatistics(RemoteServer& server, BitStream& in)
{
    // The host's match totals of this computer's faction; the record keeps what the message does not name.
    Faction* faction = localFaction(server);
    // Takes the values when our faction is not known, which keeps the format check without
    // touching any record.
    LayoutStatistics scratch(-1, std::wstring(), 99);
    if (!UnitPayloads::readFactionStatistics(in, faction ? *faction->getStatistics() : scratch))
        return PacketResult::Malformed;
    return PacketResult::Handled;
}

// Stores the statistics of one battle place, identified by star system and faction, in our own
// faction's table.
PacketResult handleStatisticsReport(RemoteServer& server, BitStream& in)
{
    int32_t starsystemId = 0;
    int32_t factionId = 0;
    // Held by shared_ptr because the table keeps the record after this function has returned; if
    // it is dropped on the way, it deletes itself.
    auto record = std::make_shared<FactionStatistics>(-1, std::wstring(), 99);
    if (!UnitPayloads::readStatisticsReport(in, starsystemId, factionId, *record))
        return PacketResult::Malformed;
    GameData* data = server.getGameData();
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    // Both parts of the place must exist in this match, otherwise the table would gain entries
    // that belong to nothing.
    if (!data || !data->getFaction(factionId) || !galaxy || !galaxy->getStarsystem(starsystemId)) {
        logNetwork("Client(RemoteServer):: battle statistics for faction " + std::to_string(factionId) +
                   " in star system " + std::to_string(starsystemId) + " dropped: not in this match");
        return PacketResult::Handled;
    }
    // The table holds what arrived; a repeated place keeps the first record and this one goes.
    if (Faction* faction = localFaction(server))
        faction->setBattleStatistics(std::move(record), starsystemId, factionId);
    return PacketResult::Handled;
}

} // namespace

// ---- the members ----

RemoteServer::PacketResult RemoteServer::handleMatchMessage(uint8_t id, BitStream& in)
{
    // Sorts out foreign ids before the stream is touched. The list must match the switch below: an
    // id missing here never reaches its handler, and one entered only here ends up in
    // handleStatisticsReport through the default.
    switch (id) {
    case ID_STRUCTURE_PROGRESS_MSG:
    case ID_GAMEDATA_BEGIN_MSG:
    case ID_GAMEDATA_MSG:
    case ID_SPACEUNIT_MSG:
    case ID_REMOVE_SPACEUNIT_MSG:
    case ID_MOVE_UNITS_MSG:
    case ID_UNIT_PATH_MSG:
    case ID_UNIT_STATE_MSG:
    case ID_UNIT_POSITIONS_MSG:
    case ID_ROUND_TIMER_MSG:
    case ID_FACTION_TECH_MSG:
    case ID_KNOWN_STARSYSTEMS_MSG:
    case ID_HITPOINTS_MSG:
    case ID_UNIT_DOCKING_MSG:
    case ID_UNIT_FACTION_MSG:
    case ID_STARGATE_LOCK_MSG:
    case ID_SETTLEMENT_STATUS_MSG:
    case ID_UNIT_VISIBILITY_MSG:
    case ID_ASTEROID_UPDATE_MSG:
    case ID_SHIELD_MSG:
    case ID_ROUND_END_PLANETS_MSG:
    case ID_ROUND_END_FACTION_MSG:
    case ID_WARP_START_MSG:
    case ID_WARP_END_MSG:
    case ID_STATISTICS_MSG:
    case ID_FACTION_STATISTICS_MSG:
    case ID_STATISTICS_REPORT_MSG:
        break;
    default:
        return PacketResult::NotHandled;
    }
    // The payload readers of the match messages check the id byte themselves, so they need the
    // stream to stand on it.
    rewindToFrame(in, id);
    switch (id) {
    case ID_GAMEDATA_BEGIN_MSG: return handleGameDataBegin(peer.get(), downloading, in);
    case ID_GAMEDATA_MSG: return handleGameData(in);
    case ID_SPACEUNIT_MSG: return handleSpaceUnit(*this, in);
    case ID_REMOVE_SPACEUNIT_MSG: return handleRemoveSpaceUnit(in);
    case ID_MOVE_UNITS_MSG: return handleMoveUnits(*this, in);
    case ID_UNIT_PATH_MSG: return handleUnitRoute(*this, in);
    case ID_UNIT_STATE_MSG: return handleUnitState(*this, in);
    case ID_UNIT_POSITIONS_MSG: return handleUnitPositions(*this, in);
    case ID_STRUCTURE_PROGRESS_MSG: return handleStructureProgress(*this, in);
    case ID_ROUND_TIMER_MSG: return handleRoundTimer(in);
    case ID_FACTION_TECH_MSG: return handleFactionTech(*this, in);
    case ID_KNOWN_STARSYSTEMS_MSG: return handleKnownStarsystems(*this, in);
    case ID_HITPOINTS_MSG: return handleHitpoints(*this, in);
    case ID_UNIT_DOCKING_MSG: return handleDocking(*this, in);
    case ID_UNIT_FACTION_MSG: return handleUnitFaction(*this, in);
    case ID_STARGATE_LOCK_MSG: return handleStargateLock(*this, in);
    case ID_SETTLEMENT_STATUS_MSG: return handleSettlementStatus(*this, in);
    case ID_UNIT_VISIBILITY_MSG: return handleUnitVisibility(in);
    case ID_ASTEROID_UPDATE_MSG: return handleAsteroidUpdate(*this, in);
    case ID_SHIELD_MSG: return handleShield(*this, in);
    case ID_ROUND_END_PLANETS_MSG: return handleRoundEndPlanets(*this, in);
    case ID_ROUND_END_FACTION_MSG: return handleRoundEndFaction(*this, in);
    case ID_WARP_START_MSG: return handleWarp(*this, in, true);
    case ID_WARP_END_MSG: return handleWarp(*this, in, false);
    case ID_STATISTICS_MSG: return handleStatistics(*this, in);
    case ID_FACTION_STATISTICS_MSG: return handleFactionStatistics(*this, in);
    // Stands for ID_STATISTICS_REPORT_MSG, the one id that passes the first switch without a case
    // here.
    default: return handleStatisticsReport(*this, in);
    }
}

// Builds the client's match from the server's data and installs it. A match that does not read
// ends the connection, because the client could not play on without one.
RemoteServer::PacketResult RemoteServer::handleGameData(BitStream& in)
{
    logNetwork("Client(RemoteServer):: game data received");
    // Progress reports and the download flag are switched off before any of the exits below, so
    // they do not stay on after a refused or failed match.
    if (peer)
        peer->setSplitProgressInterval(0);
    downloading = false;
    // The server sends the match once, at the start. A second one would delete the match that the scene,
    // the battles and the groups still point into, so the match the client has stays.
    if (mGameData) {
        logNetwork("Client(RemoteServer):: game data refused: the client already has a match");
        return PacketResult::Handled;
    }
    // Built completely apart from mGameData, so a failure leaves no half-finished match behind.
    std::unique_ptr<GameData> match = readMatch(in);
    if (!match) {
        refuseGameData(*this);
        // The connection is closed only if one was ever accepted; connected is cleared in either
        // case. The answer is Handled because the failure has already been reported.
        if (peer && serverConnection != UNASSIGNED_CONNECTION_ID)
            peer->closeConnection(serverConnection);
        connected = false;
        return PacketResult::Handled;
    }
    reportConnectionState(CONNECTION_GAMEDATA_RECEIVED);
    // The assigner lets go of its match before the exchange and gets the new one only after it, so
    // it never points at a match that is being replaced.
    UnitAliasAssigner::getSingleton()->setGameData(nullptr);
    // release gives up the unique_ptr's ownership, so match is null from here on and the rest of
    // the function has to use mGameData.
    setGameData(match.release(), true);
    removedUnits.clear();
    UnitAliasAssigner::getSingleton()->setGameData(mGameData);
    Client* client = getLocalClient();
    if (!client)
        return PacketResult::Handled;
    // A client already waiting in this phase answers ready at once. One that has not got there yet
    // only notes that the data has come, so the answer is not sent too early.
    if (client->mPhase == PHASE_INIT_GAMEDATA) {
        PlayerReadyMessage ready(client->mClientId);
        ready.secondId = 0;
        ready.channel = 0;
        gameFlowClientReady(ready);
    } else
        client->mGameDataReceived = true;
    return PacketResult::Handled;
}

// Takes a unit out of the match, either deleting it or setting it aside in removedUnits, as the
// message's destroyed flag says.
RemoteServer::PacketResult RemoteServer::handleRemoveSpaceUnit(BitStream& in)
{
    int32_t unitId = -1;
    bool destroyed = false;
    if (!GameStatePayloads::readRemoveSpaceUnit(in, unitId, destroyed))
        return PacketResult::Malformed;
    // Comes before the visual is removed, so a refused removal leaves the unit visible as well as
    // present.
    if (heldByTheGalaxy(*this, unitId, "removal"))
        return PacketResult::Handled;
    // The visual goes first, while the unit it shows still exists.
    if (Scene* scene = getCurrentScene())
        scene->removeUnitVisual(unitId);
    if (!mGameData)
        return PacketResult::Handled;
    // A destroyed unit is deleted by the match itself; one that has merely gone from this client's
    // match stays alive in removedUnits.
    if (destroyed)
        mGameData->removeAndDestroySpaceUnit(unitId, false);
    else
        keepRemovedUnit(unitId);
    return PacketResult::Handled;
}

// Sets the time of the round and starts counting from the moment of arrival. onPhase sets the same
// pair and puts roundTime to 0 outside strategy_main.
RemoteServer::PacketResult RemoteServer::handleRoundTimer(BitStream& in)
{
    int32_t seconds = 0;
    if (!GameFlowPayloads::readRoundTimer(in, seconds))
        return PacketResult::Malformed;
    roundTime = seconds;
    roundTimer.start();
    return PacketResult::Handled;
}

// Applies a list of units that a faction gains or loses from sight. A unit that becomes hidden
// leaves the client's match, while a visible one may get an alias and cause a notice.
RemoteServer::PacketResult RemoteServer::handleUnitVisibility(BitStream& in)
{
    logNetwork("Client(RemoteServer):: got unit vis update");
    if (!mGameData)
        return PacketResult::Handled;
    int32_t factionId = -1;
    std::vector<UnitVisibilityRecord> records;
    // All records are collected before the first one is applied, so a list that is cut short
    // changes no unit.
    if (!UnitPayloads::readUnitVisibility(in, factionId, records))
        return PacketResult::Malformed;
    Faction* faction = mGameData->getFaction(factionId);
    if (!faction) {
        logNetwork("Client(RemoteServer):: got unit vis update for invalid faction " + std::to_string(factionId));
        return PacketResult::Handled;
    }
    for (const UnitVisibilityRecord& record : records) {
        SpaceUnit* unit = mGameData->getSpaceUnit(record.unitId);
        // A unit hidden twice in one list is no longer found the second time and is skipped.
        // Planets and other units held by their star system can be shown but not hidden.
        if (!unit || (!record.visible && heldByTheGalaxy(*this, record.unitId, "hiding")))
            continue;
        // The membership is changed while the unit is still in the match; keepRemovedUnit takes it
        // out only afterwards.
        faction->setSpaceUnitMembership(record.unitId, record.visible ? 1 : 0);
        if (!record.visible)
            keepRemovedUnit(record.unitId);
        else
            sightShip(*this, *unit, record.observerId);
    }
    return PacketResult::Handled;
}
