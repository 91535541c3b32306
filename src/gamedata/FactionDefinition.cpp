/*
 * Holds a faction's set-up and carries it between memory, savegame XML and the network bit stream.
 * The stream has no field names, so writeToBitStream and readFromBitStream must list the same
 * fields in the same order. The two readers treat technology trees differently: XML stores none
 * and rebuilds the race's own through setRace, while the stream sends the whole list. Displayed
 * team colours come from the globals, with the fixed colour table as fallback.
 */
#include "gamedata/FactionDefinition.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "core/RaceTypes.h"
#include "core/XmlExchange.h"
#include "gamedata/FactionColour.h"
#include "gamedata/PlayerType.h"
#include "gamedata/SlotStatus.h"
#include "transport/BitStream.h"

FactionDefinition::FactionDefinition() : maxTechlevel(globalMaxTechlevel())
{
    resetTechTrees(race);
}

FactionDefinition::FactionDefinition(int id, int teamID, const std::wstring& name, int race, int primary,
                                     int secondary, int cameraStarsystemID, const Ogre::Vector3& position,
                                     const Ogre::Vector3& pivot)
    : id(id), teamID(teamID), name(name), race(race), primary(primary), secondary(secondary),
      maxTechlevel(globalMaxTechlevel()), cameraStarsystemID(cameraStarsystemID), position(position), pivot(pivot)
{
    resetTechTrees(race);
}

FactionDefinition::FactionDefinition(BitStream& stream) : FactionDefinition()
{
    readFromBitStream(stream);
}

int FactionDefinition::globalMaxTechlevel()
{
    // Converting a NaN or a float too large for int is undefined in C++, so such values give 0
    // instead. Other values lose their fraction: 7.9 becomes 7.
    const float value = getGameParameterFloat("research", "technologies", "maxLevel");
    if (!std::isfinite(value) || std::fabs(value) > 35000000.0f)
        return 0;
    return static_cast<int>(value);
}

void FactionDefinition::setRace(int newRace)
{
    race = newRace;
    resetTechTrees(newRace);
}

void FactionDefinition::resetTechTrees(int forRace)
{
    // Only the three race trees are removed; trees 3 to 11 survive a change of race. Holding {1,
    // 5} and switching to humans leaves {5, 2}.
    for (int tree : {2, 1, 0}) {
        const auto found = std::find(techTrees.begin(), techTrees.end(), tree);
        if (found != techTrees.end())
            techTrees.erase(found);
    }
    if (forRace == RACE_HUMANS)
        addTechTree(2);
    else if (forRace == RACE_XOR)
        addTechTree(0);
    else if (forRace == RACE_ARTHROX)
        addTechTree(1);
}

void FactionDefinition::addTechTree(int tree)
{
    if (tree < 0 || tree > MAX_TECH_TREE_ID)
        return;
    // Keeps each id at most once, which lets the removals here erase a single match.
    if (std::find(techTrees.begin(), techTrees.end(), tree) == techTrees.end())
        techTrees.push_back(tree);
}

void FactionDefinition::removeTechTree(int tree)
{
    const auto found = std::find(techTrees.begin(), techTrees.end(), tree);
    if (found != techTrees.end())
        techTrees.erase(found);
}

void FactionDefinition::clearTechTrees()
{
    // The full clear comes first because resetTechTrees alone would keep trees 3 to 11.
    techTrees.clear();
    resetTechTrees(race);
}

Ogre::ColourValue FactionDefinition::teamColour(const std::string& group, int index)
{
    // White doubles as the sign for "not configured". Index 3 looks up "red"; if the globals
    // answer white, the table's (0.525, 0.047, 0) is used. A configured white therefore cannot
    // replace another colour.
    const Ogre::ColourValue configured = Globals::getSingleton()->getColourValue(group, factionColourToString(index));
    if (configured == Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f))
        return getFactionColourValue(index);
    return configured;
}

Ogre::ColourValue FactionDefinition::getPrimaryTeamColor() const
{
    return teamColour("primaryTeamColors", primary);
}

Ogre::ColourValue FactionDefinition::getSecondaryTeamColor() const
{
    return teamColour("secondaryTeamColors", secondary);
}

bool FactionDefinition::isReadablePrimary(int index)
{
    if (index < 0 || index >= FACTION_COLOUR_COUNT)
        return false;
    // Tests the colour as displayed, so a configured value can change the answer. With the table
    // values, black (0.137) fails, while olive (0.258) and green (0.282) just pass.
    const Ogre::ColourValue shown = teamColour("primaryTeamColors", index);
    return std::max(shown.r, std::max(shown.g, shown.b)) >= 0.25f;
}

int FactionDefinition::chooseReadablePrimary(int preferred, const std::set<int>& taken)
{
    // With the table colours, preferred 1 (black) and 0 and 2 taken, the search passes over 0, 1
    // and 2 and returns 3.
    auto usable = [&taken](int index) { return isReadablePrimary(index) && taken.count(index) == 0; };
    if (usable(preferred))
        return preferred;
    for (int index = 0; index < FACTION_COLOUR_COUNT; ++index)
        if (usable(index))
            return index;
    // Reached only when no readable colour is free, so the result may be one that another faction
    // already has.
    return isReadablePrimary(preferred) ? preferred : 0;
}

void FactionDefinition::exchangeColours(TiXmlElement* element, bool write)
{
    TiXmlElement* primaryElement = xmlExchangeChild(element, "primary", write);
    // Older savegames keep the primary colour directly under the faction element.
    exchangeFactionColour(primaryElement ? primaryElement : element, primary, write);
    exchangeFactionColour(xmlExchangeChild(element, "secondary", write), secondary, write);
    // An unrecognised colour name parses to -1; turning it into 0 keeps both indices valid for the
    // colour table after a read.
    if (!write) {
        if (primary == -1)
            primary = 0;
        if (secondary == -1)
            secondary = 0;
    }
}

void FactionDefinition::exchange(TiXmlElement* element, bool write)
{
    xmlExchangeInt(element, "id", id, write, 0);
    xmlExchangeInt(element, "teamID", teamID, write, 0);
    xmlExchangeWideString(element, "name", name, write, L"");
    exchangeRaceType(element, race, write);
    // Only a read resets the trees: a save must not drop trees granted during the match.
    if (!write)
        setRace(race);
    exchangeColours(element, write);
    exchangePlayerType(element, playerType, write);
    xmlExchangeInt(element, "minTechlevel", minTechlevel, write, 0);
    xmlExchangeInt(element, "maxTechlevel", maxTechlevel, write, 0);
    // Star system 0 is never a camera start: it is written and read as "none".
    int camera = (write && cameraStarsystemID == 0) ? -1 : cameraStarsystemID;
    // The local copy keeps a save from altering the object: with cameraStarsystemID 0 the file
    // gets -1 while the member stays 0.
    xmlExchangeInt(element, "cameraStarsystemID", camera, write, -1);
    if (!write)
        cameraStarsystemID = camera == 0 ? -1 : camera;
    xmlExchangeVector3Child(element, "position", position, write, position, false);
    xmlExchangeVector3Child(element, "pivot", pivot, write, pivot, false);
    exchangeSlotStatus(element, slotStatus, write);
    xmlExchangeInt(element, "teamColorPatternId", teamColorPatternId, write, 0);
    xmlExchangeBool(element, "InvisibleForDiplomacy", InvisibleForDiplomacy, write, false);
    xmlExchangeString(element, "emblemId", emblemId, write, "");
}

// Any change to the order or width of a field here needs the same change in readFromBitStream, or
// every later field is misread.
void FactionDefinition::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(id);
    stream.writeInt32(teamID);
    stream.writeCompressedWideString(name);
    for (int value : {race, primary, secondary, playerType, slotStatus, minTechlevel, maxTechlevel})
        stream.writeInt32(value);
    // The count goes first so that the reader knows where the list ends. addTechTree admits at
    // most 12 different ids, which fits the reader's limit of 15.
    stream.writeInt32(static_cast<int32_t>(techTrees.size()));
    for (int tree : techTrees)
        stream.writeInt32(tree);
    ancestry.writeToBitStream(stream);
    stream.writeInt32(cameraStarsystemID);
    for (float value : {position.x, position.y, position.z, pivot.x, pivot.y, pivot.z})
        stream.writeFloat(value);
    stream.writeInt32(teamColorPatternId);
    stream.writeBit(InvisibleForDiplomacy);
    stream.writeCompressedString(emblemId);
}

namespace {

// Assigns each field only after its own read succeeds. On failure the earlier fields keep their
// new values, and the failed one and those after it stay unchanged.
bool readInts(BitStream& stream, std::initializer_list<int*> fields)
{
    for (int* field : fields) {
        int32_t value = 0;
        if (!stream.readInt32(value))
            return false;
        *field = value;
    }
    return true;
}

}  // namespace

bool FactionDefinition::readTechTrees(BitStream& stream)
{
    std::vector<int32_t> trees;
    // Reads into a temporary list so that techTrees is replaced only when every entry passes; one
    // id of 12 refuses the whole list and leaves the held trees as they were.
    const bool ok = stream.readCountedList(trees, MAX_STREAM_TREES, 32, [](BitStream& in, int32_t& tree) {
        return in.readInt32(tree) && tree >= 0 && tree <= MAX_TECH_TREE_ID;
    });
    if (ok)
        techTrees.assign(trees.begin(), trees.end());
    return ok;
}

bool FactionDefinition::readCameraStart(BitStream& stream)
{
    if (!readInts(stream, {&cameraStarsystemID}))
        return false;
    // Same order as the writer. If the stream ends after three floats, position is new and pivot
    // still has its old values.
    float* const coordinates[] = {&position.x, &position.y, &position.z, &pivot.x, &pivot.y, &pivot.z};
    for (float* coordinate : coordinates) {
        float value = 0.0f;
        if (!stream.readFloat(value))
            return false;
        *coordinate = value;
    }
    return true;
}

bool FactionDefinition::readFromBitStream(BitStream& stream)
{
    if (!readInts(stream, {&id, &teamID}) || !stream.readCompressedWideString(name))
        return false;
    // The race is stored directly, without setRace, because the tree list that follows replaces
    // techTrees as a whole. Trees granted beyond the race's own thus survive the transfer.
    if (!readInts(stream, {&race, &primary, &secondary, &playerType, &slotStatus, &minTechlevel, &maxTechlevel}))
        return false;
    // The short-circuit order is the stream order: trees, ancestry, camera start, pattern id.
    // Swapping the operands would break the format.
    if (!readTechTrees(stream) || !ancestry.readFromBitStream(stream) || !readCameraStart(stream) ||
        !readInts(stream, {&teamColorPatternId}))
        return false;
    // Older senders end before the flag; the field then keeps its value.
    bool invisible = false;
    if (stream.readBit(invisible))
        InvisibleForDiplomacy = invisible;
    return stream.readCompressedString(emblemId);
}
