// The ship visual's voice: who a message is from and to by the ship's place in its group and fleet, the
// reports of its own ships, and the spoken acknowledgement of the orders this client gives.
#include "starsystem/SpaceshipVisual.h"

#include "audio/SpeechMessage.h"
#include "core/RaceTypes.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpeechCommandTable.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitAliasRegistry.h"
#include "gamedata/UnitCommandType.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "ships/UnitAliasAssigner.h"

namespace {

constexpr int32_t PILOT_PERSONA = 0;
constexpr int32_t CUE_NONE = -1;
constexpr int32_t CUE_ATTACK_TARGET = 1;
constexpr int32_t CUE_SELECTED = 22;
constexpr int32_t CUE_ALLY_DESTROYED = 33;
// The speech manager's queue commands: request, reply, info, storyline.
constexpr int32_t SPEECH_QUEUE_LAST = 3;

// The races that have pilots: humans, xor, arthrox.
bool pilotRace(int race) { return race >= 0 && race <= 2; }

// Gives -1 without game data, which callers treat as no known race.
int localRace(const GameData* data) { return data ? UnitAliasRegistry::localRace(*data) : -1; }

std::string spokenName(const std::wstring& name) { return getUnitAliasRegistry().toSpeechPhrases(wideToUtf8(name)); }

// What an acknowledgement says: the cue (CUE_NONE: nothing), to whom and about what.
struct Acknowledgement {
    int32_t cue = CUE_NONE;
    // Read by voiceAddress(): 0 is command, 1 the speaker's next superior, 2 its own group or
    // fleet.
    int32_t receiverKind = 0;
    std::string text;
};

// The far end's spoken name of the gate's lane, seen from the system the ship is in.
std::string farSystemName(const Stargate& gate, int32_t systemId, const GameData* data)
{
    // Each lookup depends on the one before, so a missing galaxy, lane or system ends in an empty
    // name and the cue is still spoken.
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    const Starlane* lane = galaxy ? galaxy->getStarlane(gate.starlaneID) : nullptr;
    const Starsystem* far = lane ? galaxy->getStarsystem(lane->otherEnd(systemId)) : nullptr;
    return far ? spokenName(far->name) : std::string();
}

// A lane that cannot be found gives -1, which matches neither lane type the jump order has a cue
// for.
int32_t laneType(const Stargate& gate, const GameData* data)
{
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    const Starlane* lane = galaxy ? galaxy->getStarlane(gate.starlaneID) : nullptr;
    return lane ? lane->type : -1;
}

// The table of acknowledgements; a kind or target with no row leaves the cue at CUE_NONE.
Acknowledgement acknowledgementOf(int32_t kind, const SpaceUnit& ship, const SpaceUnit* target, const GameData* data)
{
    // With no target the kind is -1, so none of the comparisons below match and the row without a
    // particular target is taken.
    const int32_t targetKind = target ? target->unitType : -1;
    const bool planet = targetKind == SPACEUNIT_PLANET;
    const bool spaceship = targetKind == SPACEUNIT_SPACESHIP;
    const std::string callSign = target ? target->communicationID : std::string();
    const std::string planetName = planet ? spokenName(target->name) : std::string();
    switch (kind) {
    case UNITCOMMAND_MOVE:
        if (planet)
            return {11, 1, planetName};
        if (targetKind == SPACEUNIT_ASTEROID)
            return {9, 1, ""};
        if (targetKind == SPACEUNIT_NEBULAR)
            return {10, 1, ""};
        // The general move row: a target of another kind lands here, and so does a move with no
        // target at all.
        return {12, 1, ""};
    case UNITCOMMAND_JUMP: {
        if (!target)
            return {13, 0, ""};
        const auto* gate = dynamic_cast<const Stargate*>(target);
        if (!gate || targetKind != SPACEUNIT_STARGATE)
            return {CUE_NONE, 0, ""};
        // locationID names a star system only while the ship is in one. Elsewhere the far end of
        // the lane could not be worked out from it.
        if (ship.locationType != LOCATION_STARSYSTEM)
            return {};
        const int32_t type = laneType(*gate, data);
        // Lane type 0 gives cue 15 and type 1 gives cue 16; another type, or -1 for a missing
        // lane, stays silent whatever the name is.
        return {type == 0 ? 15 : type == 1 ? 16 : CUE_NONE, 0, farSystemName(*gate, ship.locationID, data)};
    }
    case UNITCOMMAND_ATTACK:
        if (spaceship)
            return {CUE_ATTACK_TARGET, 0, callSign};
        if (planet)
            return {5, 0, planetName};
        return {};
    case UNITCOMMAND_DEFEND:
        return spaceship ? Acknowledgement{6, 0, callSign} : Acknowledgement{};
    case UNITCOMMAND_SCAN:
    case UNITCOMMAND_TACTICALSCAN: return {30, 0, ""};
    case UNITCOMMAND_REPAIR:
        return spaceship ? Acknowledgement{29, 1, callSign} : Acknowledgement{};
    case UNITCOMMAND_ENERGYTRANSFER: return {21, 0, ""};
    case UNITCOMMAND_TRACTORBEAM: return {41, 0, ""};
    case UNITCOMMAND_COLONIZE: return {31, 0, ""};
    case UNITCOMMAND_INVADE:
        if (planet)
            return {4, 1, planetName};
        if (spaceship)
            return {2, 1, callSign};
        return {CUE_NONE, 1, ""};
    case UNITCOMMAND_LET_REPAIR:
        return spaceship ? Acknowledgement{17, 1, callSign} : Acknowledgement{};
    default: return {};
    }
}

} // namespace

// The first source that names a race wins: the unit itself, its hull's persona, the hull's race,
// then the owner's race. An empty string means none was found. The last two count only when the
// race has pilots.
std::string SpaceshipVisual::voiceRaceOf(const SpaceUnit* unit, const GameData* data)
{
    if (!unit)
        return std::string();
    if (!unit->personaRace.empty())
        return unit->personaRace;
    // A unit that is not a ship has no hull here and goes straight on to its owner's race.
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    const ShipHull* hull = ship ? ship->getShipHull() : nullptr;
    if (hull && !hull->personaRace.empty())
        return hull->personaRace;
    // Hulls that name no persona race are flown by pilots of the hull's race, else of their owner's.
    if (hull && pilotRace(hull->race))
        return raceTypeToString(hull->race);
    const Faction* faction = data ? data->getFaction(unit->factionID) : nullptr;
    return faction && pilotRace(faction->race) ? raceTypeToString(faction->race) : std::string();
}

bool SpaceshipVisual::isLocal() const
{
    // A negative id means there is no local faction. Without that test, a unit whose own faction
    // id is negative could match it.
    const int32_t local = LocalFaction::getId();
    return unit && local >= 0 && unit->factionID == local;
}

std::string SpaceshipVisual::commandAddress() const
{
    const GameData* data = scene ? scene->getGameData() : nullptr;
    const int race = localRace(data);
    // With no known race the address is the bare ":command".
    return ":command" + (race >= 0 ? raceTypeToString(race) : std::string());
}

// Works out who speaks and who is spoken to from the ship's rank: no group, group member, flagship
// or group leader, tested in that order. A receiver kind outside 0 to 2 leaves the receiver empty
// in the grouped cases, and a unit that is no Spaceship gets an empty address. Random draws vary
// the form of some names, so two calls for one ship can differ.
SpaceshipVisual::VoiceAddress SpaceshipVisual::voiceAddress(int32_t receiverKind) const
{
    VoiceAddress address;
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    if (!ship)
        return address;
    const GameData* data = scene ? scene->getGameData() : nullptr;
    const int race = localRace(data);
    const std::string own = ship->communicationID;
    const std::string command = commandAddress();
    address.sender = own;
    const SpaceshipGroup* group = ship->group;
    // Outside a group there is no one else to address, so the receiver kind is ignored and command
    // is told.
    if (!group) {
        address.role = ":default";
        address.receiver = command;
        return address;
    }
    const std::string groupId = group->communicationID;
    const SpaceshipFleet* fleet = group->fleet;
    const std::string fleetId = fleet ? fleet->communicationID : std::string();
    const Spaceship* leader = group->getLeader();
    const Spaceship* flagship = fleet ? fleet->getFlagship() : nullptr;
    const std::string groupAddress = buildUnitSpeech(groupId, 1, race);
    // A group without a leader also comes this way, because null differs from the ship. Kind 1
    // then has an empty receiver unless the draw below picks the group's address.
    if (leader != ship) {
        address.role = ":default";
        address.sender = groupId + " " + own;
        switch (receiverKind) {
        case 0: address.receiver = command; break;
        case 1:
            address.receiver = leader ? leader->communicationID : std::string();
            // A draw above 0.6 swaps the leader's call sign for an address built from the group's.
            if (randomUpTo(1.0f) > 0.6f)
                address.receiver = buildUnitSpeech(groupId, 0, race);
            break;
        case 2: address.receiver = groupAddress; break;
        default: break;
        }
        return address;
    }
    // This is reached only by the leader of a group. A flagship that does not lead its own group
    // has already been handled above as an ordinary member.
    if (flagship == ship) {
        address.role = ":flagship";
        const std::string fleetAddress = buildUnitSpeech(fleetId, 0, race);
        address.sender = randomUpTo(1.0f) > 0.5f ? fleetAddress : fleetId + " " + groupId + " " + own;
        switch (receiverKind) {
        // No ship ranks above the flagship, so a message to its superior goes to command as well.
        case 0:
        case 1: address.receiver = command; break;
        case 2: address.receiver = fleetAddress; break;
        default: break;
        }
        return address;
    }
    address.role = ":leader";
    address.sender = randomUpTo(1.0f) > 0.6f ? groupAddress : groupId + " " + own;
    switch (receiverKind) {
    case 0: address.receiver = command; break;
    case 1:
        // A group leader's superior is the flagship, named by its call sign or by the fleet's
        // address. Without a fleet or a flagship, command takes its place.
        if (fleet && flagship)
            address.receiver = randomUpTo(1.0f) > 0.6f ? buildUnitSpeech(fleetId, 0, race) : flagship->communicationID;
        else
            address.receiver = command;
        break;
    case 2: address.receiver = groupAddress; break;
    default: break;
    }
    return address;
}

// Common way out for the ship's spoken lines: the cue is looked up in the speech table, the sender
// and receiver come from voiceAddress(), and the message goes to the speech dispatcher. Each early
// return means silence, not an error. An outcome of 1 is handed to the table as true, another
// value as false.
void SpaceshipVisual::speak(int32_t cue, int32_t receiverKind, const std::string& text, int32_t priority,
                            int32_t durationMs, bool force, int32_t dispatchCommand, int32_t outcome)
{
    // dispatchCommand is both the queue's command and, below the last one, the index of the phrase
    // list, so a value outside 0 to 3 is refused before either use.
    if (!unit || unit->unitType != SPACEUNIT_SPACESHIP || dispatchCommand < 0 || dispatchCommand > SPEECH_QUEUE_LAST)
        return;
    SpeechCommandTable* table = SpeechCommandTable::getSingleton();
    // A cue the table does not hold says nothing (the table's own answer would be the generic failure).
    if (cue < 0 || !table->commands.count(cue))
        return;
    // The phrase of the list the queue kind plays from: request, reply, info (a storyline has none).
    const int part = dispatchCommand < SPEECH_QUEUE_LAST ? dispatchCommand : 0;
    const std::string& content = table->find(cue, part, outcome == 1, false);
    // A cue may exist without a phrase for this queue kind; then nothing is sent.
    if (content.empty())
        return;
    const VoiceAddress address = voiceAddress(receiverKind);
    const GameData* data = scene ? scene->getGameData() : nullptr;
    // In a battle scene each line is forced, whatever the caller asked for.
    const bool forced = force || (scene && scene->isBattle());
    SpeechMessage message(unitId, address.sender, address.receiver, content, text, personaName, voiceRaceOf(unit, data),
                          priority + 1, durationMs, forced, std::string(), -1, false, PILOT_PERSONA, false,
                          Ogre::Vector3::ZERO, 0.0f);
    speechDispatcher.broadcast(message, dispatchCommand);
}

// Speaks only for the local faction's ships, which also guarantees a unit below. An immediate cue
// goes to the base class's voice; other cues take the info queue through speak().
void SpaceshipVisual::speakCommand(int32_t cue, bool immediate)
{
    if (!isLocal())
        return;
    if (immediate) {
        SpaceUnitVisual::playVoice(cue, true);
        return;
    }
    std::string text;
    // The attack cue names its target only if the ship's first order points at a living spaceship
    // of another faction. In other cases the cue is spoken with empty text.
    if (cue == CUE_ATTACK_TARGET && !unit->getCommands().empty()) {
        const GameData* data = scene ? scene->getGameData() : nullptr;
        const SpaceUnit* target = data ? data->getSpaceUnit(unit->getCommands().front().targetID) : nullptr;
        if (target && target->unitType == SPACEUNIT_SPACESHIP && target->factionID != unit->factionID &&
            !target->destroyed)
            text = target->communicationID;
    }
    speak(cue, 1, text, 30, 1000, false, 2, 1);
}

// Orders given by others are not answered. A negative target id means an order without a target,
// which the table of acknowledgements handles as a null target.
void SpaceshipVisual::acknowledgeCommand(int32_t commandKind, int32_t targetId, bool ownOrder)
{
    if (!ownOrder || !unit)
        return;
    const GameData* data = scene ? scene->getGameData() : nullptr;
    const SpaceUnit* target = data && targetId >= 0 ? data->getSpaceUnit(targetId) : nullptr;
    const Acknowledgement said = acknowledgementOf(commandKind, *unit, target, data);
    // Sent on queue command 1, the replies, whereas speakCommand() and the loss reports use 2, the
    // infos.
    if (said.cue != CUE_NONE)
        speak(said.cue, said.receiverKind, said.text, 50, 1000, false, 1, 1);
}

void SpaceshipVisual::showCommandFeedback(int32_t targetId, const Ogre::Vector3&, int32_t type, bool own)
{
    acknowledgeCommand(type, targetId, own);
}

bool SpaceshipVisual::sceneEventChannel5(GameMessage&)
{
    // The ship is marked as selected whoever owns it; the spoken answer is kept for the local
    // faction's ships outside the editor.
    setSelected(true);
    if (!StartupOptions::getSingleton()->editor && isLocal())
        speak(CUE_SELECTED, 0, std::string(), 50, 100, true, 1, 0);
    return false;
}

// Looks for a survivor to report this ship's loss: another living ship if it had no group,
// otherwise a group mate, otherwise the fleet's flagship. The further the speaker is from the lost
// ship, the longer the name: call sign alone, then group and call sign, then fleet, group and call
// sign.
void SpaceshipVisual::reportLoss()
{
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    if (!ship)
        return;
    const std::string lost = ship->communicationID;
    const SpaceshipGroup* group = ship->group;
    if (!group) {
        if (auto* other = dynamic_cast<SpaceshipVisual*>(findOtherLivingShip(this)))
            other->speak(CUE_ALLY_DESTROYED, 1, lost, 10, 5000, false, 2, 1);
        return;
    }
    // If no mate is found, or the mate's visual is not a ship visual, control falls through to the
    // flagship below.
    if (const Spaceship* mate = group->findSpeaker(ship->id))
        if (auto* visual = dynamic_cast<SpaceshipVisual*>(mate->getVisual())) {
            visual->speak(CUE_ALLY_DESTROYED, 1, group->communicationID + " " + lost, 10, 5000, false, 2, 1);
            return;
        }
    const SpaceshipFleet* fleet = group->fleet;
    const Spaceship* flagship = fleet ? fleet->getFlagship() : nullptr;
    // The flagship cannot report its own loss, and a destroyed one cannot speak.
    if (!flagship || flagship == ship || flagship->destroyed)
        return;
    if (auto* visual = dynamic_cast<SpaceshipVisual*>(flagship->getVisual()))
        visual->speak(CUE_ALLY_DESTROYED, 1, fleet->communicationID + " " + group->communicationID + " " + lost, 10,
                      5000, false, 2, 1);
}

// Here the shooter speaks and this visual's unit is the victim, so the sender, persona and race
// come from the shooter and only the text from this unit. The message is built directly because
// its phrase is a fixed key and not a cue from the speech table.
void SpaceshipVisual::reportKill(SpaceUnit* shooter)
{
    const int32_t local = LocalFaction::getId();
    if (!shooter || shooter->destroyed || shooter->unitType != SPACEUNIT_SPACESHIP || local < 0 ||
        shooter->factionID != local || !unit)
        return;
    const GameData* data = scene ? scene->getGameData() : nullptr;
    const auto* voice = dynamic_cast<const SpaceshipVisual*>(shooter->getVisual());
    SpeechMessage message(shooter->id, shooter->communicationID, commandAddress(), "INFO_BATTLE_TARGET_DESTROYED",
                          unit->communicationID, voice ? voice->getPersonaName() : std::string(),
                          voiceRaceOf(shooter, data), 10, 5000, !(scene && scene->isBattle()), std::string(), -1, false,
                          PILOT_PERSONA, false, Ogre::Vector3::ZERO, 0.0f);
    speechDispatcher.broadcast(message, 2);
}
