/*
 * Keeps one faction's counters: it counts events into them, clears them, and moves them through a
 * bit stream and an XML element. Tables of member pointers describe both forms, and the write and
 * read loops of a form walk the same table, so the two directions stay in step. The forms differ
 * in fields and order, so a new counter needs a row in each form that should carry it. Stream
 * values have no names, so both ends must hold identical tables. Counting by hull type depends on
 * the two range checks at the top, and sums stop at the int32 limits instead of wrapping.
 */
#include "statistics/FactionStatistics.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <vector>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "transport/BitStream.h"

namespace {
// Both bounds belong to the range: 2 and 34 are ships, while 1 and 35 are not.
bool isShipHull(int32_t hullType) { return hullType >= 2 && hullType <= 34; }
// Two ranges with a gap: 57 and 60 count, 58 and 59 do not. Together with the ship range this
// leaves 35, 36, 58 and 59 in neither group, and counting methods that use both checks drop such
// types silently.
bool isStructureHull(int32_t hullType)
{
    return (hullType >= 37 && hullType <= 57) || (hullType >= 60 && hullType <= 104);
}
} // namespace

// Sets the identity only. reset builds its blank record through here, so a field that must survive
// a reset has to be passed in or copied over there, as galaxySize is.
FactionStatistics::FactionStatistics(int32_t factionID, const std::wstring& factionName, int32_t racetype)
    : factionName(factionName), racetype(racetype), factionID(factionID)
{
}

// ---- the transfer forms ------------------------------------------------------------------------------

namespace {

using Record = FactionStatistics;
using IntField = int32_t Record::*;
using MapField = Record::CountMap Record::*;

// The scalar children of the XML form in file order, with the maps and floats at their places.
enum class XmlKind { Int, Float, Map, Ignored };
// Only the pointer that belongs to the kind is set and the others are null, so code must look at
// kind before it dereferences one.
struct XmlRow {
    const char* element;
    XmlKind kind;
    // Set for Int and for Ignored rows, because an ignored value is still written.
    IntField integer;
    float Record::*real;
    MapField map;
    // Tag name of the child elements of a map, such as "kill" below "shipKills"; null for the
    // other kinds.
    const char* entry;
};

// The row helpers tie each kind to its matching pointer, so a table entry cannot name one kind and
// fill in the pointer of another.
XmlRow intRow(const char* element, IntField field) { return {element, XmlKind::Int, field, nullptr, nullptr, nullptr}; }
XmlRow floatRow(const char* element, float Record::*field)
{
    return {element, XmlKind::Float, nullptr, field, nullptr, nullptr};
}
XmlRow mapRow(const char* element, MapField field, const char* entry)
{
    return {element, XmlKind::Map, nullptr, nullptr, field, entry};
}
// Written for readers of the file, dropped when it is read back.
XmlRow ignoredRow(const char* element, IntField field)
{
    return {element, XmlKind::Ignored, field, nullptr, nullptr, nullptr};
}

const std::vector<XmlRow>& xmlRows()
{
    // Built on the first call and shared afterwards. colonizedStarsystems and colonizedStarSystems
    // are two separate fields whose names differ only in the case of one letter, and XML names are
    // case-sensitive, so neither row is a duplicate. Fields without a row, such as playedAsHuman
    // or lastBattleStrengthEnd, travel in the stream only.
    static const std::vector<XmlRow> rows = {
        mapRow("constructedPlanetComponents", &Record::constructedPlanetComponents, "planetComponent"),
        mapRow("constructedShips", &Record::constructedShips, "shipClass"),
        mapRow("constructedDeepspaceStructures", &Record::constructedDeepspaceStructures, "structure"),
        intRow("constructedColonies", &Record::constructedColonies),
        intRow("wonBattles", &Record::wonBattles),
        intRow("lostBattles", &Record::lostBattles),
        intRow("ceasedBattles", &Record::ceasedBattles),
        mapRow("shipKills", &Record::shipKills, "kill"),
        mapRow("planetComponentKills", &Record::planetComponentKills, "kill"),
        mapRow("deepspaceKills", &Record::deepspaceKills, "kill"),
        mapRow("shipLosses", &Record::shipLosses, "loss"),
        mapRow("planetComponentLosses", &Record::planetComponentLosses, "loss"),
        mapRow("deepspaceLosses", &Record::deepspaceLosses, "loss"),
        mapRow("weaponShots", &Record::weaponShots, "shot"),
        floatRow("bestBattleStrength", &Record::bestBattleStrength),
        intRow("seizedPlanets", &Record::seizedPlanets),
        intRow("repelledInvasions", &Record::repelledInvasions),
        intRow("lostPlanets", &Record::lostPlanets),
        intRow("exploredStarsystems", &Record::exploredStarsystems),
        floatRow("bestGalaxyDominationRatio", &Record::bestGalaxyDominationRatio),
        intRow("playedRounds", &Record::playedRounds),
        intRow("investigatedXenoRuins", &Record::investigatedXenoRuins),
        intRow("bombardedPlanets", &Record::bombardedPlanets),
        intRow("fledFromBattle", &Record::fledFromBattle),
        intRow("maxFactionsPerBattle", &Record::maxFactionsPerBattle),
        intRow("colonizedStarsystems", &Record::colonizedStarsystems),
        ignoredRow("galaxySize", &Record::galaxySize),
        intRow("maxEmpirePopulation", &Record::maxEmpirePopulation),
        intRow("farmedChoxid", &Record::farmedChoxid),
        intRow("farmedBoronium", &Record::farmedBoronium),
        intRow("maxOfficers", &Record::maxOfficers),
        intRow("farmedTax", &Record::farmedTax),
        intRow("usedChoxid", &Record::usedChoxid),
        intRow("usedBoronium", &Record::usedBoronium),
        intRow("usedTax", &Record::usedTax),
        intRow("maxTaxDifference", &Record::maxTaxDifference),
        intRow("militaryBuildings", &Record::militaryBuildings),
        intRow("economyBuildings", &Record::economyBuildings),
        intRow("researchBuildings", &Record::researchBuildings),
        intRow("colonizedStarSystems", &Record::colonizedStarSystems),
        intRow("war", &Record::war),
        intRow("peace", &Record::peace),
        intRow("armistice", &Record::armistice),
        intRow("mekmeran_payed_choxid", &Record::mekmeran_payed_choxid),
        intRow("krogul_payed_choxid", &Record::krogul_payed_choxid),
        intRow("llell_payed_choxid", &Record::llell_payed_choxid),
        intRow("xelshok_payed_choxid", &Record::xelshok_payed_choxid),
        intRow("mekmeran_max_reputation", &Record::mekmeran_max_reputation),
        intRow("krogul_max_reputation", &Record::krogul_max_reputation),
        intRow("llell_max_reputation", &Record::llell_max_reputation),
        intRow("xelshok_max_reputation", &Record::xelshok_max_reputation),
        intRow("mekmeran_used_bonus", &Record::mekmeran_used_bonus),
        intRow("krogul_used_bonus", &Record::krogul_used_bonus),
        intRow("llell_used_bonus", &Record::llell_used_bonus),
        intRow("xelshok_used_bonus", &Record::xelshok_used_bonus),
        intRow("maxResearchOutput", &Record::maxResearchOutput),
        intRow("mainTechs", &Record::mainTechs),
        intRow("extraTechs", &Record::extraTechs),
        intRow("xenoTechs", &Record::xenoTechs),
        intRow("overallTechs", &Record::overallTechs),
        intRow("timePlayed", &Record::timePlayed),
    };
    return rows;
}

// The stream form between the name and the spare flags, and after them.
enum class StreamKind { Int, Float, Map, BestFloat };
// Has no name, unlike the XML row: a value is known only by its position in the table.
struct StreamRow {
    StreamKind kind;
    IntField integer;
    float Record::*real;
    MapField map;
};
StreamRow streamInt(IntField field) { return {StreamKind::Int, field, nullptr, nullptr}; }
StreamRow streamFloat(float Record::*field) { return {StreamKind::Float, nullptr, field, nullptr}; }
StreamRow streamMap(MapField field) { return {StreamKind::Map, nullptr, nullptr, field}; }

// The order of these rows is the format itself. Inserting, removing or swapping a row shifts the
// values after it for a peer that still uses the old table.
const std::vector<StreamRow>& streamRowsBeforeFlags()
{
    // bestBattleStrength is the one BestFloat row: it is written like a plain float, but reading
    // keeps the larger of the held and the received value.
    static const std::vector<StreamRow> rows = {
        streamMap(&Record::constructedPlanetComponents), streamMap(&Record::constructedShips),
        streamMap(&Record::constructedDeepspaceStructures), streamInt(&Record::constructedColonies),
        streamInt(&Record::wonBattles), streamInt(&Record::lostBattles), streamInt(&Record::ceasedBattles),
        streamMap(&Record::shipKills), streamMap(&Record::planetComponentKills), streamMap(&Record::deepspaceKills),
        streamMap(&Record::shipLosses), streamMap(&Record::planetComponentLosses),
        streamMap(&Record::deepspaceLosses), streamMap(&Record::weaponShots),
        {StreamKind::BestFloat, nullptr, &Record::bestBattleStrength, nullptr},
        streamFloat(&Record::lastBattleStrengthEnd), streamFloat(&Record::lastBattleStrengthStart),
        // The planet counters travel as seized, lost, repelled; the file keeps seized, repelled, lost.
        streamInt(&Record::seizedPlanets), streamInt(&Record::lostPlanets), streamInt(&Record::repelledInvasions),
        streamInt(&Record::exploredStarsystems), streamFloat(&Record::bestGalaxyDominationRatio),
        streamInt(&Record::playedRounds), streamInt(&Record::investigatedXenoRuins),
        streamInt(&Record::bombardedPlanets), streamInt(&Record::playedAsHuman), streamInt(&Record::playedAsXor),
        streamInt(&Record::playedAsArthrox), streamInt(&Record::fledFromBattle),
        streamInt(&Record::maxBuiltColoniesPerRound), streamInt(&Record::maxFactionsPerBattle),
        streamInt(&Record::colonizedStarsystems), streamInt(&Record::galaxySize),
        streamInt(&Record::maxEmpirePopulation),
    };
    return rows;
}

// These follow the four flag bits. They are all integers, so bare member pointers do without a
// kind; position matters here just as in the first table.
const std::vector<IntField>& streamIntsAfterFlags()
{
    static const std::vector<IntField> rows = {
        &Record::farmedChoxid, &Record::farmedBoronium, &Record::maxOfficers, &Record::farmedTax,
        &Record::usedChoxid, &Record::usedBoronium, &Record::usedTax, &Record::maxTaxDifference,
        &Record::militaryBuildings, &Record::economyBuildings, &Record::researchBuildings,
        &Record::colonizedStarSystems, &Record::war, &Record::peace, &Record::armistice,
        &Record::mekmeran_payed_choxid, &Record::krogul_payed_choxid, &Record::llell_payed_choxid,
        &Record::xelshok_payed_choxid, &Record::mekmeran_max_reputation, &Record::krogul_max_reputation,
        &Record::llell_max_reputation, &Record::xelshok_max_reputation, &Record::mekmeran_used_bonus,
        &Record::krogul_used_bonus, &Record::llell_used_bonus, &Record::xelshok_used_bonus,
        &Record::maxResearchOutput, &Record::mainTechs, &Record::extraTechs, &Record::xenoTechs,
        &Record::overallTechs, &Record::timePlayed,
    };
    return rows;
}

// Each entry is a set bit, the key and the count, and a cleared bit ends the block. The map {5: 2,
// 7: 1} becomes 1, 5, 2, 1, 7, 1, 0, so no length is sent ahead.
void writeMapBlock(BitStream& stream, const Record::CountMap& map)
{
    for (const auto& entry : map) {
        stream.writeBit(true);
        stream.writeInt32(entry.first);
        stream.writeInt32(entry.second);
    }
    // Needed for an empty map too; without it the reader would take the first bit of the next
    // field for the continuation bit.
    stream.writeBit(false);
}

// The received counts replace those of their keys; keys the block does not name keep theirs.
bool readMapBlock(BitStream& stream, Record::CountMap& map)
{
    // Entries read before a failure stay in the map, so the caller must be ready to throw the map
    // away.
    for (size_t entries = 0;; ++entries) {
        bool more = false;
        if (!stream.readBit(more))
            return false;
        if (!more)
            return true;
        int32_t key = 0;
        int32_t count = 0;
        // The limit is tested after the continuation bit and before the key. A block with exactly
        // the maximum number of entries still succeeds when its closing bit follows, while one
        // more entry fails before it is read, which bounds the growth of the map.
        if (entries >= FactionStatistics::MAX_STREAM_MAP_ENTRIES || !stream.readInt32(key) ||
            !stream.readInt32(count))
            return false;
        // A key that occurs twice in the block ends with its last count; counts are not summed.
        map[key] = count;
    }
}

std::string decimal(int32_t value)
{
    // The longest value, -2147483648, takes 11 characters and the terminator, so 16 are enough.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i", value);
    return buffer;
}

// Integers go through the "%i" form both ways: decimal out; in, 0x reads hexadecimal and a leading 0 octal;
// missing, unreadable or out-of-range text reads as 0.
void exchangeInteger(TiXmlElement* element, const char* name, int32_t& field, bool write)
{
    int value = field;
    xmlExchangeInt(element, name, value, write, 0);
    field = value;
}

void exchangeMap(TiXmlElement* parent, const XmlRow& row, Record::CountMap& map, bool write)
{
    if (write) {
        TiXmlElement* element = xmlExchangeChild(parent, row.element, true);
        for (const auto& entry : map) {
            TiXmlElement child(row.entry);
            child.SetAttribute("type", decimal(entry.first));
            child.SetAttribute("count", decimal(entry.second));
            // TinyXML inserts a copy of the child, so the local element may go out of scope on
            // each pass.
            element->InsertEndChild(child);
        }
        return;
    }
    // A missing element leaves the map as it was, whereas a missing integer field becomes 0. When
    // the element is there its entries are merged, and keys it does not name keep their counts.
    TiXmlElement* element = parent->FirstChildElement(row.element);
    if (!element)
        return;
    size_t read = 0;
    for (TiXmlElement* child = element->FirstChildElement(row.entry); child;
         child = child->NextSiblingElement(row.entry)) {
        // Counts the elements read, not distinct keys. The message appears only when a further
        // element follows the last permitted one; a map of exactly the maximum size loads without
        // it.
        if (read == FactionStatistics::MAX_XML_MAP_ENTRIES) {
            writeLog(std::string("FactionStatistics:: \"") + row.element + "\" has more than " +
                         std::to_string(FactionStatistics::MAX_XML_MAP_ENTRIES) + " entries; the rest is skipped",
                     "log.txt");
            break;
        }
        // A missing attribute is replaced by "0" because atoi must not get a null pointer. An
        // entry without a type therefore lands on key 0, and a repeated type keeps the last count.
        // atoi reads decimal only, so "0x10" gives 0 here although the plain integer fields accept
        // it.
        map[std::atoi(child->Attribute("type") ? child->Attribute("type") : "0")] =
            std::atoi(child->Attribute("count") ? child->Attribute("count") : "0");
        ++read;
    }
}

} // namespace

// Identity, first table, four flag bits, second table: readFields must take them in exactly this
// order.
void FactionStatistics::writeStream(BitStream& stream) const
{
    stream.writeInt32(factionID);
    stream.writeInt32(racetype);
    stream.writeCompressedWideString(factionName);
    for (const StreamRow& row : streamRowsBeforeFlags()) {
        switch (row.kind) {
        case StreamKind::Int: stream.writeInt32(this->*row.integer); break;
        case StreamKind::Float:
        case StreamKind::BestFloat: stream.writeFloat(this->*row.real); break;
        case StreamKind::Map: writeMapBlock(stream, this->*row.map); break;
        }
    }
    for (bool flag : {spareFlag1, spareFlag2, spareFlag3, spareFlag4})
        stream.writeBit(flag);
    for (IntField field : streamIntsAfterFlags())
        stream.writeInt32(this->*field);
}

// Stores each value as soon as it is read, so a false result leaves the record partly overwritten.
// readStream calls it on a scratch copy for that reason.
bool FactionStatistics::readFields(BitStream& stream)
{
    if (!stream.readInt32(factionID) || !stream.readInt32(racetype) || !stream.readCompressedWideString(factionName))
        return false;
    for (const StreamRow& row : streamRowsBeforeFlags()) {
        switch (row.kind) {
        case StreamKind::Int:
            if (!stream.readInt32(this->*row.integer))
                return false;
            break;
        case StreamKind::Float:
            if (!stream.readFloat(this->*row.real))
                return false;
            break;
        case StreamKind::BestFloat: {
            float received = 0.0f;
            if (!stream.readFloat(received))
                return false;
            // With 120 held, a received 90 is dropped and 150 replaces it. The comparison needs
            // the old value in place, which the scratch copy brings along.
            if (received > this->*row.real)
                this->*row.real = received;
            break;
        }
        case StreamKind::Map:
            if (!readMapBlock(stream, this->*row.map))
                return false;
            break;
        }
    }
    // Loops over pointers because the bits have to reach the members; a loop over values would
    // fill temporaries.
    for (bool* flag : {&spareFlag1, &spareFlag2, &spareFlag3, &spareFlag4})
        if (!stream.readBit(*flag))
            return false;
    for (IntField field : streamIntsAfterFlags())
        if (!stream.readInt32(this->*field))
            return false;
    return true;
}

bool FactionStatistics::readStream(BitStream& stream)
{
    // A scratch copy takes the form; the record changes only when all of it was read.
    const size_t start = stream.getReadOffset();
    // Has to be a copy and not a blank record: map keys the stream does not name, and a higher
    // best strength, are carried over from it.
    FactionStatistics scratch(*this);
    if (!scratch.readFields(stream)) {
        // Puts the read position back, so after a failure the stream stands where it did before
        // the call.
        stream.setReadOffset(start);
        return false;
    }
    FactionStatistics::operator=(scratch);
    return true;
}

// Goes both ways by the write flag, and a null element changes nothing. Reading works directly on
// the record, without the scratch copy that readStream uses.
void FactionStatistics::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    exchangeInteger(element, "factionID", factionID, write);
    xmlExchangeWideString(element, "factionName", factionName, write, factionName);
    // The race is written but not read back, so a loaded record keeps the race it already had.
    if (write)
        exchangeInteger(element, "racetype", racetype, true);
    for (const XmlRow& row : xmlRows()) {
        switch (row.kind) {
        case XmlKind::Int:
        case XmlKind::Ignored:
            // Ignored rows pass only when writing; on reading, galaxySize keeps the value the
            // record holds.
            if (write || row.kind == XmlKind::Int)
                exchangeInteger(element, row.element, this->*row.integer, write);
            break;
        case XmlKind::Float: {
            float value = this->*row.real;
            xmlExchangeFloat(element, row.element, value, write, 0.0f);
            this->*row.real = value;
            break;
        }
        case XmlKind::Map: exchangeMap(element, row, this->*row.map, write); break;
        }
    }
}


// Clears the counts without passing them on, so whoever needs them must take them before this
// call.
void FactionStatistics::submit() { reset(); }

void FactionStatistics::reset()
{
    FactionStatistics fresh(factionID, factionName, racetype);
    // The constructor does not take the galaxy size, so it would be lost without this line.
    fresh.galaxySize = galaxySize;
    // Assigning the base part only: a derived record keeps what it adds.
    FactionStatistics::operator=(fresh);
}

// Adds in 64 bits and clamps before narrowing: 2147483000 plus 1000 gives 2147483647 instead of a
// negative number. The lower limit works the same way for negative amounts.
int32_t FactionStatistics::saturatedAdd(int32_t total, int64_t amount)
{
    const int64_t sum = static_cast<int64_t>(total) + amount;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// The first amount for a key is stored as it comes, and only later ones need the clamped sum. An
// amount of 0 would also create an entry, so callers filter it out where that matters.
void FactionStatistics::addTo(CountMap& map, int32_t key, int32_t amount)
{
    auto found = map.find(key);
    if (found == map.end())
        map.emplace(key, amount);
    else
        found->second = saturatedAdd(found->second, amount);
}

// Only -1 is turned away; category 0 is counted.
void FactionStatistics::addConstructedPlanetComponent(int32_t category)
{
    if (category != -1)
        addTo(constructedPlanetComponents, category, 1);
}

// Sorts by range: 5 goes to the ships, 40 to the deep-space structures, and 35 is not counted at
// all.
void FactionStatistics::addConstructedHull(int32_t hullType)
{
    if (isShipHull(hullType))
        addTo(constructedShips, hullType, 1);
    else if (isStructureHull(hullType))
        addTo(constructedDeepspaceStructures, hullType, 1);
}

// Does no range check, unlike addConstructedHull: apart from 0 and -1, every type is counted as a
// structure, even 35 or a ship type. The caller must already know that it built a structure.
void FactionStatistics::addConstructedStructure(int32_t hullType)
{
    if (hullType != 0 && hullType != -1)
        addTo(constructedDeepspaceStructures, hullType, 1);
}

// Uses the same split as addConstructedHull. planetComponentKills is not touched here, whatever
// the type.
void FactionStatistics::addKill(int32_t hullType)
{
    if (isShipHull(hullType))
        addTo(shipKills, hullType, 1);
    else if (isStructureHull(hullType))
        addTo(deepspaceKills, hullType, 1);
}

// Mirrors addKill on the loss maps, so a hull type ignored as a kill is ignored as a loss too.
void FactionStatistics::addLoss(int32_t hullType)
{
    if (isShipHull(hullType))
        addTo(shipLosses, hullType, 1);
    else if (isStructureHull(hullType))
        addTo(deepspaceLosses, hullType, 1);
}

void FactionStatistics::addWeaponShots(int32_t weaponKind, int32_t shots)
{
    // Skipping zero shots keeps empty entries out of the map; each one would otherwise be sent and
    // written as a row of its own.
    if (weaponKind != -1 && shots != 0)
        addTo(weaponShots, weaponKind, shots);
}

void FactionStatistics::addFarmedChoxid(int32_t amount)
{
    farmedChoxid = saturatedAdd(farmedChoxid, amount);
    // Prints the amount passed in, not the new total, so the output does not show when the total
    // has reached its limit.
    std::cout << "Resource(STAT-Choxid)   :" << " : " << amount << std::endl;
}

void FactionStatistics::addFarmedBoronium(int32_t amount)
{
    // Clamped like the choxid total: once at the int32 maximum, further positive amounts leave it
    // there.
    farmedBoronium = saturatedAdd(farmedBoronium, amount);
    std::cout << "Resource(STAT-Boronium) :" << " : " << amount << std::endl;
}
