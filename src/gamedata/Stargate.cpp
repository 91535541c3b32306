/*
 * Carries a stargate's state through XML and the network stream, and changes its locks in play.
 * The general lock is a flag of its own beside two faction sets, one for locks and one for hiding.
 * Both forms handle the base unit first and the gate's fields after it. The sets are bounded on
 * reading by MAX_FACTION_IDS, and problems with them are reported in "log.txt" with the gate's id.
 */
#include "gamedata/Stargate.h"

#include <tinyxml.h>

#include "core/XmlExchange.h"
#include "gamedata/SpaceUnitType.h"
#include "transport/BitStream.h"

namespace {
// The count goes ahead of the ids, because readIdSet needs it to know where the set ends.
void writeIdSet(BitStream& stream, const std::set<int32_t>& ids)
{
    stream.writeInt32(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids)
        stream.writeInt32(id);
}

bool readIdSet(BitStream& stream, std::set<int32_t>& ids, int32_t gateID)
{
    int32_t count = 0;
    // The count is checked before the loop, so a corrupt stream cannot demand a huge number of
    // reads.
    if (!stream.readCount(count, Stargate::MAX_FACTION_IDS, 32)) {
        writeLog("Stargate " + std::to_string(gateID) + ": refused a faction count in a stream", "log.txt");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        if (!stream.readInt32(id))
            return false;
        // The ids go into a set, so a repeated id collapses and the result can be smaller than the
        // count.
        ids.insert(id);
    }
    return true;
}

void addFactionOf(TiXmlElement* child, std::set<int32_t>& ids, const char* what, int32_t gateID)
{
    int32_t faction = 0;
    xmlExchangeInt(child, "faction", faction, false, 0);
    // A faction already in the full set passes, as it adds nothing; just a new one beyond 64 is
    // logged and dropped.
    if (ids.size() >= static_cast<size_t>(Stargate::MAX_FACTION_IDS) && !ids.count(faction)) {
        writeLog("Stargate " + std::to_string(gateID) + ": too many \"" + what + "\" entries, faction " +
                     std::to_string(faction) + " ignored",
                 "log.txt");
        return;
    }
    ids.insert(faction);
}
} // namespace

Stargate::Stargate(const SpaceUnit& base, int32_t starlaneID, const std::string& modelID)
    : SpaceUnit(base), starlaneID(starlaneID), modelID(modelID)
{
    // The copied base brings its own unit type along, so it is set here whatever the base said.
    unitType = SPACEUNIT_STARGATE;
}

Stargate::Stargate() : SpaceUnit(SPACEUNIT_STARGATE), locked(true) {}

std::wstring Stargate::getDisplayName() const { return name.empty() ? L"Stargate" : name; }

// Unlocking for one faction also clears the general lock, while the other entries stay: with
// lockedFactions {3, 5}, unlocking 3 leaves {5} and locked false. Visibility is set independently
// of the lock on each call.
void Stargate::setLockedForFaction(int32_t factionID, bool lockIt, bool visible)
{
    if (lockIt) {
        lockedFactions.insert(factionID);
    } else {
        lockedFactions.erase(factionID);
        locked = false;
    }
    if (visible)
        hiddenFactions.erase(factionID);
    else
        hiddenFactions.insert(factionID);
}

void Stargate::exchange(GameData* gameData, TiXmlElement* element, bool write)
{
    SpaceUnit::exchange(gameData, element, write);
    xmlExchangeInt(element, "starlaneID", starlaneID, write, 0);
    xmlExchangeString(element, "modelID", modelID, write, "");
    xmlExchangeBool(element, "locked", locked, write, false);
    if (write)
        writeFactionChildren(element);
    else
        readFactionChildren(element);
}

// The "lock" and "hidden" elements are direct children of the gate's element, beside the empty
// "lockedStargates" child and not inside it. The reader looks for them there.
void Stargate::writeFactionChildren(TiXmlElement* element) const
{
    xmlExchangeChild(element, "lockedStargates", true);
    for (int32_t faction : lockedFactions) {
        // The exchange helper also serves reading and takes a modifiable int, which a set element
        // is not, hence the copy.
        int32_t value = faction;
        xmlExchangeInt(xmlExchangeChild(element, "lock", true), "faction", value, true, 0);
    }
    for (int32_t faction : hiddenFactions) {
        int32_t value = faction;
        xmlExchangeInt(xmlExchangeChild(element, "hidden", true), "faction", value, true, 0);
    }
}

// Adds to the sets without clearing them, unlike the stream form.
void Stargate::readFactionChildren(TiXmlElement* element)
{
    if (!element)
        return;
    for (TiXmlElement* child = element->FirstChildElement("lock"); child; child = child->NextSiblingElement("lock"))
        addFactionOf(child, lockedFactions, "lock", id);
    for (TiXmlElement* child = element->FirstChildElement("hidden"); child;
         child = child->NextSiblingElement("hidden"))
        addFactionOf(child, hiddenFactions, "hidden", id);
}

// The field order is the stream format: readFromBitStream must take the same fields in the same
// sequence.
void Stargate::writeToBitStream(BitStream& stream) const
{
    SpaceUnit::writeToBitStream(stream);
    stream.writeInt32(starlaneID);
    stream.writeBit(locked);
    stream.writeCompressedString(modelID);
    writeIdSet(stream, lockedFactions);
    writeIdSet(stream, hiddenFactions);
}

bool Stargate::readFromBitStream(GameData* gameData, BitStream& stream)
{
    if (!SpaceUnit::readFromBitStream(gameData, stream))
        return false;
    // readIdSet merely inserts, so old entries would survive without the clearing.
    lockedFactions.clear();
    hiddenFactions.clear();
    // The fields are read straight into the gate; after a false result it may be partly
    // overwritten.
    if (!stream.readInt32(starlaneID) || !stream.readBit(locked) || !stream.readCompressedString(modelID)) {
        writeLog("Stargate " + std::to_string(id) + ": stream ended inside the gate", "log.txt");
        return false;
    }
    // If the first set fails, the second is not tried, since the stream no longer stands at its
    // start.
    return readIdSet(stream, lockedFactions, id) && readIdSet(stream, hiddenFactions, id);
}
