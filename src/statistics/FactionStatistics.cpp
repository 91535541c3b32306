#include "statistics/FactionStatistics.h"

#include <iostream>
#include <limits>

#include "core/XmlExchange.h"
#include "transport/BitStream.h"

namespace {
bool isShipHull(int32_t hullType) { return hullType >= 2 && hullType <= 34; }
bool isStructureHull(int32_t hullType)
{
    return (hullType >= 37 && hullType <= 57) || (hullType >= 60 && hullType <= 104);
}
} // namespace

FactionStatistics::FactionStatistics(int32_t factionID, const std::wstring& factionName, int32_t racetype)
    : factionName(factionName), racetype(racetype), factionID(factionID)
{
}

void FactionStatistics::writeStream(BitStream& stream) const
{
    stream.writeInt32(factionID);
    stream.writeCompressedWideString(factionName);
    stream.writeInt32(racetype);
}

bool FactionStatistics::readStream(BitStream& stream)
{
    int32_t id = 0;
    std::wstring name;
    int32_t race = 0;
    if (!stream.readInt32(id) || !stream.readCompressedWideString(name) || !stream.readInt32(race))
        return false;
    factionID = id;
    factionName = name;
    racetype = race;
    return true;
}

void FactionStatistics::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    int id = factionID;
    int race = racetype;
    xmlExchangeInt(element, "factionID", id, write, id);
    xmlExchangeWideString(element, "name", factionName, write, factionName);
    xmlExchangeInt(element, "race", race, write, race);
    factionID = id;
    racetype = race;
}

void FactionStatistics::submit() { reset(); }

void FactionStatistics::reset()
{
    FactionStatistics fresh(factionID, factionName, racetype);
    fresh.galaxySize = galaxySize;
    // Assigning the base part only: a derived record keeps what it adds.
    FactionStatistics::operator=(fresh);
}

int32_t FactionStatistics::saturatedAdd(int32_t total, int64_t amount)
{
    const int64_t sum = static_cast<int64_t>(total) + amount;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

void FactionStatistics::addTo(CountMap& map, int32_t key, int32_t amount)
{
    auto found = map.find(key);
    if (found == map.end())
        map.emplace(key, amount);
    else
        found->second = saturatedAdd(found->second, amount);
}

void FactionStatistics::addConstructedPlanetComponent(int32_t category)
{
    if (category != -1)
        addTo(constructedPlanetComponents, category, 1);
}

void FactionStatistics::addConstructedHull(int32_t hullType)
{
    if (isShipHull(hullType))
        addTo(constructedShips, hullType, 1);
    else if (isStructureHull(hullType))
        addTo(constructedDeepspaceStructures, hullType, 1);
}

void FactionStatistics::addConstructedStructure(int32_t hullType)
{
    if (hullType != 0 && hullType != -1)
        addTo(constructedDeepspaceStructures, hullType, 1);
}

void FactionStatistics::addKill(int32_t hullType)
{
    if (isShipHull(hullType))
        addTo(shipKills, hullType, 1);
    else if (isStructureHull(hullType))
        addTo(deepspaceKills, hullType, 1);
}

void FactionStatistics::addLoss(int32_t hullType)
{
    if (isShipHull(hullType))
        addTo(shipLosses, hullType, 1);
    else if (isStructureHull(hullType))
        addTo(deepspaceLosses, hullType, 1);
}

void FactionStatistics::addWeaponShots(int32_t weaponKind, int32_t shots)
{
    if (weaponKind != -1 && shots != 0)
        addTo(weaponShots, weaponKind, shots);
}

void FactionStatistics::addFarmedChoxid(int32_t amount)
{
    farmedChoxid = saturatedAdd(farmedChoxid, amount);
    std::cout << "Resource(STAT-Choxid)   :" << " : " << amount << std::endl;
}

void FactionStatistics::addFarmedBoronium(int32_t amount)
{
    farmedBoronium = saturatedAdd(farmedBoronium, amount);
    std::cout << "Resource(STAT-Boronium) :" << " : " << amount << std::endl;
}
