// The server's handlers of the players' orders and requests: unit orders, construction, research, planet
// sliders, guild and diplomacy, chat, ship layouts, self-destruction and the kill command, stargate locks and
// the small unit-state messages.
#include "network/Server.h"

#include <cmath>
#include <iostream>
#include <string>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gamedata/DiplomacyManager.h"
#include "gamedata/EconomyManager.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/TEchnologyManager.h"
#include "gamedata/Technology.h"
#include "gamedata/UnitCommandType.h"
#include "network/BattleRecord.h"
#include "network/ServerNetwork.h"
#include "network/SessionPlayer.h"
#include "ships/BulletDatas.h"
#include "ships/ComponentPlacement.h"
#include "ships/GroupMovement.h"
#include "ships/LayoutHullBinding.h"
#include "ships/LayoutSaveCheck.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipControl.h"
#include "ships/SpaceshipLayout.h"
#include "statistics/StatisticsTracker.h"
#include "transport/BitStream.h"

namespace {

// The second id of a message tells where it stands: 1 comes from a service of the server, 5 from a
// client, 3 has been dealt with. The construction, technology, slider and guild handlers set 3
// before they pass a message on and do nothing with one that already carries it, so a message that
// comes back through a hook is not sent round again.
const int32_t ORIGIN_SERVICE = 1;
const int32_t ORIGIN_HANDLED = 3;
const int32_t ORIGIN_CLIENT = 5;
const char* const KILL_COMPONENT = "KILL_TORVEX";

// Kinds that need the units at the target first. For these acceptMoveUnits places the ships in
// groups; other kinds are forwarded as they came.
bool placementApplies(int32_t kind)
{
    return kind == UNITCOMMAND_MOVE || kind == UNITCOMMAND_JUMP || kind == UNITCOMMAND_BUILD_MININGSTATION ||
           kind == UNITCOMMAND_BUILD_STRUCTURE || kind == UNITCOMMAND_LET_REPAIR;
}

// Used twice: to pick the units that take part in group placement, and in killUnit to decide
// whether a loss is counted and the unit removed.
bool isPlacedKind(int32_t unitType)
{
    return unitType == SPACEUNIT_SPACESHIP || unitType == SPACEUNIT_STRUCTURE ||
           unitType == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// The order with its flags and target but without units.
MoveUnitsMessage emptyCopy(const MoveUnitsMessage& order)
{
    // Copying first and clearing afterwards keeps the remaining fields of the order, so the caller
    // only has to add the unit ids it has checked.
    MoveUnitsMessage copy(order);
    copy.unitIds.clear();
    return copy;
}

// Registered receivers get the message through the source; the others (a service the set-up did not register
// there) directly, on the same channel.
void deliver(MessageDispatcher& source, GameMessage& message, int32_t channel, MessageReceiver* receiver)
{
    // Callers cast a pointer to its listener base before the call; a null player or service ends
    // here.
    if (!receiver)
        return;
    if (source.hasReceiver(receiver)) {
        source.sendTo(message, channel, receiver);
        return;
    }
    // The direct path sets the channel itself, since no dispatcher does it here.
    message.channel = channel;
    receiver->handleMessage(message);
}

} // namespace

// ---- unit orders ------------------------------------------------------------------------------------------------

void Server::handleMoveUnits(const MoveUnitsMessage& order, int clientId)
{
    // A network order acts for the sender's own faction only; an unknown client has none.
    acceptMoveUnits(order, getFactionOfClient(clientId), clientId);
}

// Entry for orders made inside the server, by missions and the fleet spawner. The faction is taken
// as given, without looking up a client.
void Server::handleFactionMoveUnits(const MoveUnitsMessage& order, int32_t factionId)
{
    // The sender -1 stands for no client. It switches off the stargate lock test in
    // isOrderAcceptable and appears as client -1 in the log.
    acceptMoveUnits(order, factionId, -1);
}

// Checks the order as a whole, before a unit is looked at. The tests form one chain, so the first
// that fails gives the logged reason. Ownership and the state of single units are left to
// unitTakesOrder.
bool Server::isOrderAcceptable(const MoveUnitsMessage& order, int32_t factionId, int32_t senderId) const
{
    const Ogre::Vector3& target = order.targetPosition;
    std::string reason;
    // The kind must lie between the first and last known command, both included. The finite test
    // catches NaN as well as infinity, which a plain range comparison would not do reliably. A
    // list of exactly MAX_ORDER_UNITS passes. Gate locks are tested for jumps of real clients
    // only, with a sender id of 0 or more.
    if (order.commandKind < UNITCOMMAND_IDLE || order.commandKind > UNITCOMMAND_SUBLIGHTFIELD)
        reason = "command kind " + std::to_string(order.commandKind) + " unknown";
    else if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
        reason = "target position not finite";
    else if (order.unitIds.size() > MAX_ORDER_UNITS)
        reason = std::to_string(order.unitIds.size()) + " units listed";
    else if (senderId >= 0 && order.commandKind == UNITCOMMAND_JUMP && gateLockedFor(order.targetId, factionId))
        reason = "stargate " + std::to_string(order.targetId) + " is locked for the faction";
    // An empty reason means that no test failed.
    if (reason.empty())
        return true;
    logNetworkRefusal("Server::handleMoveUnits: order of client " + std::to_string(senderId) + " for faction " +
               std::to_string(factionId) + " refused: " + reason);
    return false;
}

// The clients refuse a jump through a gate locked for their faction (a mission's lock); the server holds to it
// as well, so that a client which does not cannot pass. Orders of the server's own missions are not checked.
bool Server::gateLockedFor(int32_t gateId, int32_t factionId) const
{
    // Without a match, or when the id names no unit or one that is not a stargate, the result is
    // null and the gate counts as not locked. Such a target is not refused on account of a lock.
    const auto* gate = mGameData ? dynamic_cast<const Stargate*>(mGameData->getSpaceUnit(gateId)) : nullptr;
    return gate && (gate->locked || gate->lockedFactions.count(factionId) != 0);
}

// The null test comes first, so callers can pass the result of a lookup unchecked. Both the dead
// state and the destroyed flag are tested, because a unit marked destroyed can stay in the match
// until a battle step removes it.
bool Server::unitTakesOrder(const SpaceUnit* unit, int32_t factionId, int32_t kind) const
{
    return unit && !unit->isDead() && !unit->destroyed && unit->factionID == factionId &&
           unit->isCommandAllowed(kind);
}

// Common path of client and server orders. It checks the order, keeps the units that may take it,
// sends the ships among them off in groups, and then forwards the filtered order unless the
// placement already stands for it.
void Server::acceptMoveUnits(const MoveUnitsMessage& order, int32_t factionId, int32_t senderId)
{
    // A negative faction, as an unknown client has, is dropped here before isOrderAcceptable can
    // log a refusal.
    if (!mGameData || factionId < 0 || !isOrderAcceptable(order, factionId, senderId))
        return;
    const int32_t kind = order.commandKind;
    // Starts without units, so that only ids that pass the check below reach the forwarding.
    MoveUnitsMessage forwarded = emptyCopy(order);
    std::vector<Spaceship*> placed;
    for (int32_t id : order.unitIds) {
        SpaceUnit* unit = mGameData->getSpaceUnit(id);
        // A unit that fails is left out and the others go on: of five listed units with two
        // belonging to another faction, three are forwarded.
        if (!unitTakesOrder(unit, factionId, kind))
            continue;
        forwarded.unitIds.push_back(id);
        // The type test alone does not give a Spaceship pointer; a unit that fails the cast stays
        // in the forwarded order but takes no part in placement.
        if (isPlacedKind(unit->unitType))
            if (auto* ship = dynamic_cast<Spaceship*>(unit))
                placed.push_back(ship);
    }
    // An order none of whose units is the faction's changes nothing: it is a refusal, logged as one.
    if (forwarded.unitIds.empty()) {
        logNetworkRefusal("Server::handleMoveUnits: order of client " + std::to_string(senderId) + " for faction " +
                          std::to_string(factionId) + " refused: none of its " + std::to_string(order.unitIds.size()) +
                          " units takes command " + std::to_string(kind));
        return;
    }
    const bool placement = placementApplies(kind);
    // How the flags combine: an unqueued move is placed and not forwarded, as the group placement
    // gives the movement order. An unqueued structure build is placed as a move and then forwarded
    // as queued. A queued move skips placement and is forwarded to be appended. A kind without
    // placement is forwarded with its own queued flag.
    const bool withheld = (kind == UNITCOMMAND_MOVE || kind == UNITCOMMAND_JUMP) && !order.queued;
    if (placement && !order.queued && !placed.empty()) {
        // May be null when the target id names no unit, as with a move to a bare position; the
        // placement gets the null together with the target position.
        SpaceUnit* target = mGameData->getSpaceUnit(order.targetId);
        std::vector<std::vector<Spaceship*>> groups;
        groupShipsForMove(placed, groups);
        // A jump stays a jump. The build and repair kinds become a plain move here, since their
        // real command follows through forwardMoveUnits.
        const int32_t placedKind = kind == UNITCOMMAND_JUMP ? UNITCOMMAND_JUMP : UNITCOMMAND_MOVE;
        for (const std::vector<Spaceship*>& group : groups)
            placeMoveGroup(group, placedKind, order, target, senderId);
    }
    // A build or repair order waits behind the moves that bring the units there.
    if (placement)
        forwarded.queued = true;
    // Forwarding an unqueued move or jump as well would call setCommand with the bare target
    // position on units that have just been placed in their groups.
    if (!withheld)
        forwardMoveUnits(forwarded);
    logNetwork("Server::handleMoveUnits: order of client " + std::to_string(senderId) + " for faction " +
               std::to_string(factionId) + " taken: command " + std::to_string(kind) + ", " +
               std::to_string(forwarded.unitIds.size()) + " units");
}

// Fills groups with the ships sorted into movement groups; each one then gets its own call of
// placeMoveGroup.
void Server::groupShipsForMove(const std::vector<Spaceship*>& ships, std::vector<std::vector<Spaceship*>>& groups)
{
    GroupMovement::placeShips(ships, groups);
}

void Server::placeMoveGroup(const std::vector<Spaceship*>& group, int32_t kind, const MoveUnitsMessage& order,
                            SpaceUnit* target, int32_t senderId)
{
    // Hands over the server itself along with the match, so the placement can work through this
    // object. The target position is the same for each group of an order.
    SpaceshipControl::SetMoveCommand(*this, *mGameData, senderId, group, kind, order.targetPosition, target, false);
}

// Applies an order to the units' command lists and then tells the clients. It does not check
// ownership or gate locks: network orders must come through acceptMoveUnits, while onUnitCommand
// calls it directly.
void Server::forwardMoveUnits(const MoveUnitsMessage& order)
{
    if (!mGameData)
        return;
    const int32_t kind = order.commandKind;
    MoveUnitsMessage published = emptyCopy(order);
    for (int32_t id : order.unitIds) {
        SpaceUnit* unit = mGameData->getSpaceUnit(id);
        // Tested again here because orders from onUnitCommand have not passed unitTakesOrder, and
        // a unit id may no longer lead to a unit.
        if (!unit || !unit->isCommandAllowed(kind))
            continue;
        // Queued orders go behind the existing commands. Unqueued ones replace them through
        // setCommand, except idle, which clears the list instead of setting a command.
        if (order.queued)
            unit->addCommand(kind, order.targetId, order.targetPosition, order.extra, order.flag2);
        else if (kind != UNITCOMMAND_IDLE)
            unit->setCommand(kind, order.targetId, order.targetPosition, order.extra);
        else
            unit->clearCommands();
        // Clients are told about the units that took the command here, not about those skipped
        // above.
        published.unitIds.push_back(id);
    }
    // The commands are applied even without a network front end, and an order that no unit took is
    // not sent.
    if (mNetwork && !published.unitIds.empty())
        mNetwork->sendMoveUnits(published);
}

void Server::onUnitCommand(GameMessage& message)
{
    // The source may carry other message types; both the type id and the cast must fit before the
    // order is applied.
    if (message.typeId != MSG_MOVE_UNITS)
        return;
    if (auto* order = dynamic_cast<MoveUnitsMessage*>(&message))
        forwardMoveUnits(*order);
}

// ---- self-destruction and the kill command ---------------------------------------------------------------------

bool Server::battleHoldsUnit(int32_t unitId) const
{
    // Stops at the first battle whose physics lists the unit. Entries without a record or without
    // physics are passed over, as they hold no units.
    for (const auto& entry : mBattles) {
        const BattleRecord* battle = entry.second;
        if (battle && battle->physics && battle->physics->units.count(unitId) != 0)
            return true;
    }
    return false;
}

void Server::handleSelfDestruct(int32_t unitId, int clientId)
{
    SpaceUnit* unit = mGameData ? mGameData->getSpaceUnit(unitId) : nullptr;
    // Fixed structures are left out here, unlike in isPlacedKind: a player can give up a ship or a
    // deep-space structure.
    if (!unit || (unit->unitType != SPACEUNIT_SPACESHIP && unit->unitType != SPACEUNIT_DEEPSPACESTRUCTURE))
        return;
    const int32_t factionId = getFactionOfClient(clientId);
    // The negative test is separate from the comparison, so an unknown client can never match a
    // unit whose own faction id is negative.
    if (factionId < 0 || unit->factionID != factionId)
        return;
    // Must be set before the call below: for a unit in a running battle that call only returns,
    // and the battle's step finds the unit by this flag.
    unit->destroyed = true;
    removeDestroyedUnit(*unit);
}

// Takes a destroyed unit out by the way that fits its place: through the battle that holds it, or
// straight from the match. Callers must have set the destroyed flag and checked that the match
// exists, and should not touch the unit afterwards, because it may be gone.
void Server::removeDestroyedUnit(SpaceUnit& unit)
{
    const int32_t unitId = unit.id;
    for (const auto& entry : mBattles) {
        BattleRecord* battle = entry.second;
        if (!battle || !battle->physics || battle->physics->units.count(unitId) == 0)
            continue;
        // A battle's world refers to its units: the running step removes, wrecks and deletes a destroyed one;
        // a battle that does not step (paused, starting, ended) would keep the hulk for good.
        if (battle->state != BattleRecord::STATE_RUNNING)
            battle->physics->removeUnit(&unit);
        // Returning here keeps the direct removal below for units outside battles. Destroying a
        // unit that a battle's physics still lists would leave that battle with a dangling
        // pointer.
        return;
    }
    mGameData->removeAndDestroySpaceUnit(unitId, true);
}

// Kills a unit through the normal hit code: it writes a bullet hit with a fixed component into a
// message and broadcasts it, so clients learn of the death as they would of a hit in battle.
void Server::killUnit(int32_t unitId)
{
    SpaceUnit* unit = mGameData ? mGameData->getSpaceUnit(unitId) : nullptr;
    // The component is looked up only for an existing unit, so the single null test below covers a
    // missing match, a missing unit and a missing component.
    const ShipComponent* component =
        unit ? ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", KILL_COMPONENT) : nullptr;
    if (!component)
        return;
    const Ogre::Vector3 hitPoint = Ogre::Vector3::ZERO;
    const Ogre::Vector3 direction = Ogre::Vector3::UNIT_Z;
    BitStream message;
    message.writeUInt8(BulletDatas::ID_BULLET_HIT_MSG);
    message.writeInt32(-1);
    // The hit goes in between two values of -1. The call gets the unit itself, and its destroyed
    // flag is read further down, after the message has been sent.
    BulletDatas::writeHitEntry(message, *unit, component, hitPoint, direction, -1, nullptr, nullptr);
    // Counted while the unit still exists, since its faction and hull class are read from it;
    // removal has to come last.
    if (isPlacedKind(unit->unitType))
        if (StatisticsTracker* tracker = mGameData->getStatistics())
            tracker->updateStatLosses(unit->factionID, hullClassOf(unit));
    message.writeInt32(-1);
    if (mNetwork)
        mNetwork->broadcast(message);
    if (unit->destroyed && isPlacedKind(unit->unitType))
        removeDestroyedUnit(*unit);
}

// ---- construction, research, sliders ---------------------------------------------------------------------------

void Server::handleNetworkCommand(NetworkCommand& command)
{
    // A service's command goes out to the clients and to the players of the faction in its first
    // id. A client's command carries the client id there instead, which is replaced by the faction
    // before the construction manager sees it.
    if (command.secondId == ORIGIN_SERVICE) {
        // Marked before delivery, so a receiver never sees the command as still to be handled.
        command.secondId = ORIGIN_HANDLED;
        if (mNetwork)
            mNetwork->sendNetworkCommand(command);
        std::vector<SessionPlayer*> players;
        getPlayersOfFaction(command.firstId, players);
        for (SessionPlayer* player : players)
            deliver(constructionSource, command, command.channel, static_cast<NetworkCommandListener*>(player));
    } else if (command.secondId == ORIGIN_CLIENT) {
        command.firstId = getFactionOfClient(command.firstId);
        command.secondId = ORIGIN_HANDLED;
        if (mConstructionManager)
            deliver(constructionSource, command, command.channel,
                    static_cast<NetworkCommandListener*>(mConstructionManager));
    }
}

// Gives a mission's order the form a client's order has after handleNetworkCommand. The result
// true means that it was delivered, not that the manager accepted it; false means there is no
// manager.
bool Server::handleMissionConstruction(NetworkCommand& order, int32_t factionId)
{
    if (!mConstructionManager)
        return false;
    order.firstId = factionId;
    order.secondId = ORIGIN_HANDLED;
    deliver(constructionSource, order, order.channel, static_cast<NetworkCommandListener*>(mConstructionManager));
    return true;
}

bool Server::networkCommandHook(NetworkCommand& command)
{
    // The work is done in the handler; the return value is false whatever became of the command.
    handleNetworkCommand(command);
    return false;
}

// Events of both origins end in the same send to the clients. A client's event first goes to the
// research service, with its client id replaced by the faction. An event with another origin,
// including one already handled, is dropped.
void Server::handleTechnologyEvent(TechnologyMessage& event)
{
    if (event.secondId == ORIGIN_SERVICE) {
        event.secondId = ORIGIN_HANDLED;
    } else if (event.secondId == ORIGIN_CLIENT) {
        // The send below goes by the faction in the first id, so the client id must be replaced
        // before it.
        event.firstId = getFactionOfClient(event.firstId);
        event.secondId = ORIGIN_HANDLED;
        if (mResearchService)
            deliver(technologySource, event, event.channel, static_cast<TechnologyListener*>(mResearchService));
    } else {
        return;
    }
    if (mNetwork)
        mNetwork->sendTechnologyEvent(event);
}

void Server::technologyHook(TechnologyMessage& message) { handleTechnologyEvent(message); }

void Server::handlePlanetSlider(PlanetSliderChangeMessage& event)
{
    // A service's change is already in force and goes straight to the clients; a client's change
    // must first be taken by the economy.
    if (event.secondId == ORIGIN_SERVICE) {
        event.secondId = ORIGIN_HANDLED;
    } else if (event.secondId == ORIGIN_CLIENT) {
        event.firstId = getFactionOfClient(event.firstId);
        event.secondId = ORIGIN_HANDLED;
        // Only a change the economy now holds goes back to the clients; the economy logged a refused one.
        if (!mEconomyService)
            return;
        // Cleared before each delivery, so that the outcome read afterwards belongs to this change
        // and not to an earlier one.
        mEconomyService->clearSliderOutcome();
        deliver(planetSliderSource, event, event.channel, static_cast<PlanetSliderListener*>(mEconomyService));
        if (!mEconomyService->sliderChangeApplied())
            return;
    } else {
        return;
    }
    if (mNetwork)
        mNetwork->sendPlanetSlider(event);
}

void Server::onSliderChange(PlanetSliderChangeMessage& message) { handlePlanetSlider(message); }

// ---- guild, diplomacy and chat ---------------------------------------------------------------------------------

void Server::handleGuildMessage(DiplomacyMessage& message)
{
    // A service's message goes to the players of both parties. A client's goes to the manager, and
    // its first id stays the client id, unlike in the construction and technology handlers.
    if (message.secondId == ORIGIN_SERVICE) {
        message.secondId = ORIGIN_HANDLED;
        std::vector<SessionPlayer*> players;
        for (int32_t factionId : {message.party1, message.party2}) {
            getPlayersOfFaction(factionId, players);
            for (SessionPlayer* player : players)
                deliver(diplomacySource, message, message.channel, static_cast<DiplomacyListener*>(player));
        }
    } else if (message.secondId == ORIGIN_CLIENT) {
        // The manager acts for the first faction: a player may speak only for its own.
        const int32_t own = getFactionOfClient(message.firstId);
        // An unknown client has a negative faction, which is refused even if the message names the
        // same negative number as its first party.
        if (own < 0 || message.party1 != own) {
            logNetworkRefusal("Server::handleGuildMessage: client " + std::to_string(message.firstId) +
                       " may not act for faction " + std::to_string(message.party1));
            return;
        }
        message.secondId = ORIGIN_HANDLED;
        if (mDiplomacyManager)
            deliver(diplomacySource, message, message.channel, static_cast<DiplomacyListener*>(mDiplomacyManager));
    }
}

bool Server::diplomacyHook(DiplomacyMessage& message)
{
    handleGuildMessage(message);
    return false;
}

// Appends to the recipients and does not clear them. Teams are found through the factions, since
// players are looked up by faction.
void Server::addPlayersOfTeam(int32_t teamId, std::vector<SessionPlayer*>& recipients) const
{
    std::vector<int32_t> factions;
    if (mGameData) {
        // The match is the first choice; the creation parameters serve while there is no match
        // yet.
        for (const auto& entry : mGameData->getFactions())
            if (entry.second && entry.second->teamID == teamId)
                factions.push_back(entry.first);
    } else if (mGameCreationParameters) {
        for (const auto& entry : mGameCreationParameters->getFactionDefinitions())
            if (entry.second && entry.second->teamID == teamId)
                factions.push_back(entry.first);
    }
    std::vector<SessionPlayer*> players;
    for (int32_t factionId : factions) {
        getPlayersOfFaction(factionId, players);
        recipients.insert(recipients.end(), players.begin(), players.end());
    }
}

void Server::collectChatRecipients(const TextMessage& message, std::vector<SessionPlayer*>& recipients) const
{
    // The channel also decides what the value means: a faction id on 0, a team id on 1. On 2 and 3
    // it is not used to choose recipients, and a line on another channel reaches nobody.
    switch (message.channel) {
    case 0: getPlayersOfFaction(message.value, recipients); break;
    case 1: addPlayersOfTeam(message.value, recipients); break;
    case 2:
    case 3: recipients = getPlayers(); break;
    default: break;
    }
}

void Server::handleChatMessage(TextMessage& message)
{
    std::vector<SessionPlayer*> recipients;
    collectChatRecipients(message, recipients);
    for (SessionPlayer* player : recipients) {
        // The sender is left out of its own line.
        if (!player || player->mClientId == message.firstId)
            continue;
        // Each recipient gets a fresh copy marked as handled, so a change made by one receiver
        // does not reach the next.
        TextMessage line(ORIGIN_HANDLED, message.channel, message.firstId, message.value, message.text);
        deliver(chatSource, line, message.channel, static_cast<ChatListener*>(player));
    }
}

bool Server::ChatListenerRoute(TextMessage& message)
{
    handleChatMessage(message);
    return false;
}

// ---- ship layouts ----------------------------------------------------------------------------------------------

bool Server::isLayoutAllowed(const SpaceshipLayout& layout, const Faction& faction, const std::string& category) const
{
    std::string reason;
    // The check fills in the reason when it refuses; the refusal is recorded under the faction, so
    // that its entries belong together.
    if (LayoutSaveCheck::isLayoutAllowed(layout, faction, category, reason))
        return true;
    mRefusals.write("faction " + std::to_string(faction.id), "layout refused",
                    "Server::onShipLayoutAdded: layout " + std::to_string(layout.id) + " of faction " +
                        std::to_string(faction.id) + " refused: " + reason);
    return false;
}

void Server::onShipLayoutAdded(SpaceshipLayout* layout, const std::string& category, int32_t factionId,
                               const std::string& replacedId)
{
    Faction* faction = mGameData ? mGameData->getFaction(factionId) : nullptr;
    if (!layout || !faction)
        return;
    // Counted before the new layout is added: a faction that already holds exactly
    // MAX_STORED_LAYOUTS is refused, one with a single layout less may still store one.
    if (faction->layoutCategories.countLayouts() >= MAX_STORED_LAYOUTS) {
        mRefusals.write("faction " + std::to_string(faction->id), "layout cap",
                        "Server::onShipLayoutAdded: layout " + std::to_string(layout->id) + " of faction " +
                            std::to_string(faction->id) + " refused: the faction holds " +
                            std::to_string(MAX_STORED_LAYOUTS) + " layouts");
        return;
    }
    if (!isLayoutAllowed(*layout, *faction, category))
        return;
    // The server stores its own copy under a new id, so ids given by clients cannot collide in the
    // match. The layout passed in stays with the caller.
    auto* copy = new SpaceshipLayout(*layout, nextSpaceshipLayoutId());
    // On success the faction's categories keep the copy; on failure it is still ours and is
    // deleted here.
    if (!faction->layoutCategories.addLayout(copy, category)) {
        logNetwork("Server::onShipLayoutAdded: layout " + std::to_string(copy->id) + " could not be stored");
        delete copy;
        return;
    }
    std::cout << "Server: layout " << copy->id << " added. old id: " << layout->id << std::endl;
    // Sends the copy with its new id, as later messages refer to that one.
    if (mNetwork)
        mNetwork->sendAddShipLayout(*copy, category, factionId, replacedId);
}

void Server::onShipLayoutRemoved(int32_t layoutId, int32_t factionId)
{
    Faction* faction = mGameData ? mGameData->getFaction(factionId) : nullptr;
    if (!faction)
        return;
    faction->removeLayout(layoutId);
    std::cout << "Server: layout " << layoutId << " removed" << std::endl;
    if (mNetwork)
        mNetwork->sendRemoveShipLayout(layoutId, factionId);
}

// ---- stargate locks and unit state -----------------------------------------------------------------------------

void Server::sendLockStargateForFaction(int32_t stargateId, int32_t factionId, bool locked, bool second)
{
    // A wrong id is logged and ignored, so a faulty mission does not stop the match.
    SpaceUnit* unit = mGameData ? mGameData->getSpaceUnit(stargateId) : nullptr;
    if (!unit) {
        writeLog("Error: sendLockStargateForFaction: can't find Stargate with ID:" + std::to_string(stargateId),
                 "log.txt");
        return;
    }
    auto* gate = dynamic_cast<Stargate*>(unit);
    // Both the type and the cast must agree before the gate is used.
    if (unit->unitType != SPACEUNIT_STARGATE || !gate) {
        writeLog("Error: sendLockStargateForFaction: SpaceUnit with ID '" + std::to_string(stargateId) +
                     "' isn't of type Stargate",
                 "log.txt");
        return;
    }
    // The server's gate is changed before the clients are told, because gateLockedFor checks later
    // jumps against this object.
    gate->setLockedForFaction(factionId, locked, second);
    if (mNetwork)
        mNetwork->sendStargateLock(stargateId, factionId, locked, second);
}

void Server::sendHitpointUpdate(const SpaceUnit& unit)
{
    if (mNetwork)
        mNetwork->sendHitpoints(unit);
}

void Server::sendDockingUpdate(const SpaceUnit& unit)
{
    if (mNetwork)
        mNetwork->sendUnitDocking(unit, unit.position, unit.getOrientation());
}

void Server::sendAsteroidUpdate(const SpaceUnit& asteroid)
{
    if (mNetwork)
        mNetwork->sendAsteroidUpdate(asteroid);
}

void Server::sendShieldUpdate(const Spaceship& ship)
{
    const ShipShield* shield = ship.getShield();
    // A ship without a shield has no capacity to report, so nothing is sent.
    if (mNetwork && shield)
        mNetwork->sendShield(ship.id, shield->capacity);
}
