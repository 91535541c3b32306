/*
 * Maps ship class numbers to names and back through one table, built on first use and not changed
 * afterwards. Runs of names get consecutive numbers from a given start, so the order of names
 * inside a run fixes their numbers. Number to name is a map lookup, name to number a scan over the
 * same table.
 */
#include "gamedata/ShipClass.h"

#include <map>
#include <vector>

namespace {

// Appends names with consecutive numbers from first.
void addRun(std::map<int, std::string>& table, int first, const std::vector<std::string>& names)
{
    // The assignment replaces an existing entry, so a run that grew past the start of the next one
    // would have its tail overwritten by the later run.
    for (const std::string& name : names)
        table[first++] = name;
}

// The fifteen stations of one race, each light, medium, heavy.
std::vector<std::string> stationNames(const std::string& race)
{
    // Kind is the outer loop and size the inner: in the human run starting at 60,
    // human_station_light is 60, human_mining_station_light 63 and human_weapon_platform_heavy 74.
    std::vector<std::string> names;
    for (const char* kind : {"station", "mining_station", "military_station", "civil_station", "weapon_platform"})
        for (const char* size : {"light", "medium", "heavy"})
            names.push_back(race + "_" + kind + "_" + size);
    return names;
}

// Light, medium, heavy of one kind for the races in the order given.
std::vector<std::string> sizedNames(const std::vector<std::string>& races, const std::string& kind)
{
    std::vector<std::string> names;
    for (const std::string& race : races)
        for (const char* size : {"light", "medium", "heavy"})
            names.push_back(race + "_" + kind + "_" + size);
    return names;
}

std::map<int, std::string> buildTable()
{
    std::map<int, std::string> table;
    table[0] = "none";
    addRun(table, 2, {"human_corvette", "human_frigate", "human_destroyer", "human_cruiser", "human_battleship"});
    addRun(table, 7, {"xor_corvette", "xor_frigate", "xor_destroyer", "xor_cruiser", "xor_battleship"});
    addRun(table, 12, {"arthrox_light", "arthrox_medium", "arthrox_heavy", "arthrox_giant"});
    addRun(table, 16, {"arthrox_fighter_light", "arthrox_fighter_heavy", "arthrox_bomber_light",
                       "arthrox_bomber_heavy"});
    addRun(table, 20, {"human_fighter_light", "human_fighter_heavy", "human_bomber"});
    addRun(table, 23, {"xor_fighter_light", "xor_fighter_heavy", "xor_bomber"});
    addRun(table, 26, {"guild_medium", "guild_heavy", "guild_fighter"});
    addRun(table, 29, {"arthrox_freighter_light", "arthrox_freighter_heavy", "human_freighter_light",
                       "human_freighter_heavy", "xor_freighter_light", "xor_freighter_heavy"});
    addRun(table, 37, {"xor_structure", "human_structure", "arthrox_structure"});
    // The race order differs between the two sized runs: 40 is xor_shipyard_light and 43
    // human_shipyard_light, while 49 is human_repair_dock_light and 52 xor_repair_dock_light.
    addRun(table, 40, sizedNames({"xor", "human", "arthrox"}, "shipyard"));
    addRun(table, 49, sizedNames({"human", "xor", "arthrox"}, "repair_dock"));
    addRun(table, 60, stationNames("human"));
    addRun(table, 75, stationNames("xor"));
    addRun(table, 90, stationNames("arthrox"));
    return table;
}

const std::map<int, std::string>& shipClassTable()
{
    static const std::map<int, std::string> table = buildTable();
    return table;
}

}  // namespace

std::string shipClassToString(int shipClass)
{
    const auto& table = shipClassTable();
    const auto found = table.find(shipClass);
    return found == table.end() ? "unknown" : found->second;
}

int shipClassFromString(const std::string& name)
{
    // The table spells this entry in lower case, so the upper-case form needs its own test.
    if (name == "NONE")
        return 0;
    for (const auto& entry : shipClassTable()) {
        if (entry.second == name)
            return entry.first;
    }
    return -1;
}
