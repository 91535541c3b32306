/*
 * Turns the XML description of the scenarios into plain structs and refuses one whose references
 * don't hold together. MissionAssetDescription::read opens the document and passes each scenario
 * element to readScenario, which first collects all child elements and only then checks the ids
 * between them, so elements of different kinds may come in any order. Small helpers read the
 * attributes and supply a fallback for a missing one, which for ids is mostly -1. The first
 * scenario that fails ends the reading, with the reason in error.
 */
#include "MissionAssetDescription.h"
#include <algorithm>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include <tinyxml.h>

#include "core/Utilities.h"
#include "gamedata/ResourceType.h"

namespace {

// A missing attribute and an empty one look the same to the caller. The test is needed because a
// std::string must not be built from a null pointer.
std::string text(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? value : "";
}

// The fallback counts only when the attribute is absent. Text that doesn't start with a number
// gives 0, and "12abc" gives 12.
int32_t integer(const TiXmlElement& element, const char* name, int32_t fallback)
{
    const char* value = element.Attribute(name);
    return value ? static_cast<int32_t>(std::atol(value)) : fallback;
}

// Follows the same rule as integer: unreadable text gives 0, not the fallback.
float real(const TiXmlElement& element, const char* name, float fallback)
{
    const char* value = element.Attribute(name);
    return value ? static_cast<float>(std::atof(value)) : fallback;
}

// Only the exact word "true" counts. "1" or "True" gives false, even where the fallback is true.
bool flag(const TiXmlElement& element, const char* name, bool fallback)
{
    const char* value = element.Attribute(name);
    return value ? std::string(value) == "true" : fallback;
}

// "name:amount" words with a resource name the game reads and a finite amount from 0 to 10^7.
bool readStock(const std::string& value, std::vector<std::pair<std::string, float>>& stock)
{
    // Words are split at white space: "ore:1000 race1:2000" gives two entries, and an empty text
    // gives none and succeeds. After a bad word, the entries before it are still in stock.
    std::istringstream words(value);
    std::string word;
    while (words >> word) {
        // A colon at position 0 would mean an empty resource name.
        const size_t colon = word.find(':');
        if (colon == std::string::npos || colon == 0)
            return false;
        const std::string name = word.substr(0, colon);
        char* end = nullptr;
        const std::string amountText = word.substr(colon + 1);
        const double amount = std::strtod(amountText.c_str(), &end);
        // The whole amount must be a number, so "10x" fails because end stops at the x. Empty text
        // needs its own test, since there end already points at the closing zero. strtod also
        // accepts "inf" and "nan", which isfinite turns away.
        if (amountText.empty() || *end != '\0' || !std::isfinite(amount) || amount < 0.0 || amount > 1e7 ||
            resourceTypeFromString(name) < 0 || resourceTypeFromString(name) > 4)
            return false;
        stock.emplace_back(name, static_cast<float>(amount));
    }
    return true;
}

Ogre::Vector3 position(const TiXmlElement& element)
{
    return Ogre::Vector3(real(element, "x", 0.0f), real(element, "y", 0.0f), real(element, "z", 0.0f));
}

// Letters, digits, "-" and "_" only: the id names a folder and a file.
bool plainName(const std::string& name)
{
    // An empty name would drop a level from the path built from it.
    if (name.empty())
        return false;
    // The cast matters for bytes above 127, as in UTF-8 text: isalnum is undefined for negative
    // values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    return true;
}

// Visits the direct children of that name in document order; deeper elements are not seen. The
// callback can't stop the loop.
template <typename Each>
void children(const TiXmlElement& parent, const char* name, Each each)
{
    for (const TiXmlElement* child = parent.FirstChildElement(name); child; child = child->NextSiblingElement(name))
        each(*child);
}

// Expects a freshly made scenario, since its defaults serve as fallbacks and the lists are
// appended to. After a failure it is left partly filled.
bool readScenario(const TiXmlElement& element, AssetScenario& scenario, std::string& error)
{
    // Keeps a stock problem found inside a callback, which can't return from readScenario itself.
    // With several bad factions the last one is reported.
    std::string stockError;
    scenario.campaign = text(element, "campaign");
    scenario.id = text(element, "id");
    // Both names become folders, so something like "../x" is refused. Only the campaign may be
    // empty, which marks a single mission.
    if (!plainName(scenario.id) || (!scenario.campaign.empty() && !plainName(scenario.campaign))) {
        error = "scenario '" + scenario.id + "' of campaign '" + scenario.campaign + "': not a plain name";
        return false;
    }
    scenario.galaxyRadius = real(element, "galaxyRadius", scenario.galaxyRadius);
    scenario.firstGateId = integer(element, "firstGateId", scenario.firstGateId);
    children(element, "system", [&](const TiXmlElement& e) {
        scenario.systems.push_back(
            AssetSystem{integer(e, "id", -1), utf8ToWide(text(e, "name")), utf8ToWide(text(e, "alias")), position(e)});
    });
    // The braces fill the struct by position, so their order must follow the order of its fields.
    // Surface slots are limited to 0 to 32: 40 becomes 32 and -3 becomes 0.
    children(element, "planet", [&](const TiXmlElement& e) {
        scenario.planets.push_back(AssetPlanet{integer(e, "id", -1), integer(e, "system", -1), integer(e, "faction", -1),
                                               utf8ToWide(text(e, "name")), utf8ToWide(text(e, "alias")), position(e),
                                               std::max(0, std::min(integer(e, "surfaceSlots", 0), 32))});
    });
    children(element, "lane", [&](const TiXmlElement& e) {
        scenario.lanes.push_back(AssetLane{integer(e, "id", -1), integer(e, "from", -1), integer(e, "to", -1),
                                           utf8ToWide(text(e, "fromGate")), utf8ToWide(text(e, "toGate"))});
    });
    // Only "computer" gives type 1; any other text, or none, makes the faction a player's.
    children(element, "faction", [&](const TiXmlElement& e) {
        scenario.factions.push_back(AssetFaction{integer(e, "id", -1), utf8ToWide(text(e, "name")), text(e, "race"),
                                                 text(e, "player") == "computer" ? 1 : 0, integer(e, "homeSystem", -1),
                                                 integer(e, "homePlanet", -1), {}});
        // Runs after the faction has been stored, so the amounts go straight into the stored
        // entry.
        if (!readStock(text(e, "stock"), scenario.factions.back().stock))
            stockError = "faction " + std::to_string(scenario.factions.back().id) + " has an unreadable stock '" +
                         text(e, "stock") + "'";
    });
    children(element, "war", [&](const TiXmlElement& e) {
        scenario.wars.emplace_back(integer(e, "a", -1), integer(e, "b", -1));
    });
    // Shared by the scenario's own ships and those of the spawn files, so both take the same
    // attributes.
    const auto shipOf = [](const TiXmlElement& e) {
        return AssetShip{integer(e, "id", -1), integer(e, "faction", -1), integer(e, "system", -1),
                         utf8ToWide(text(e, "name")), utf8ToWide(text(e, "alias")), text(e, "layout"), position(e)};
    };
    children(element, "ship", [&](const TiXmlElement& e) { scenario.ships.push_back(shipOf(e)); });
    // Any form other than "factions" means the ships form. ships and fleetOfShip grow together, so
    // one index names a ship and its fleet in both; a ship without a fleet gets an empty name.
    children(element, "spawnFile", [&](const TiXmlElement& e) {
        AssetSpawnFile file{text(e, "name"), text(e, "form") == "factions", {}, {}};
        children(e, "ship", [&](const TiXmlElement& s) {
            file.ships.push_back(shipOf(s));
            file.fleetOfShip.push_back(utf8ToWide(text(s, "fleet")));
        });
        scenario.spawnFiles.push_back(file);
    });
    children(element, "marker", [&](const TiXmlElement& e) {
        scenario.markers.push_back(AssetMarker{utf8ToWide(text(e, "alias")), integer(e, "system", -1), position(e)});
    });
    // A waypoint is active unless told otherwise, while a list is unordered unless told otherwise.
    children(element, "waypointList", [&](const TiXmlElement& e) {
        AssetWaypointList list{text(e, "name"), flag(e, "ordered", false), {}};
        children(e, "waypoint", [&](const TiXmlElement& w) {
            list.waypoints.push_back(
                AssetWaypoint{flag(w, "active", true), integer(w, "system", -1), real(w, "radius", 100.0f), position(w)});
        });
        scenario.waypointLists.push_back(list);
    });
    children(element, "spawnPoint", [&](const TiXmlElement& e) {
        AssetSpawnPoint point;
        point.id = integer(e, "id", -1);
        point.system = integer(e, "system", -1);
        point.faction = integer(e, "faction", -1);
        point.alias = utf8ToWide(text(e, "alias"));
        point.destinationAlias = utf8ToWide(text(e, "destination"));
        point.position = position(e);
        // The point's own defaults are the fallbacks here, such as 60 for the interval.
        point.interval = integer(e, "interval", point.interval);
        point.intervalInRounds = flag(e, "intervalInRounds", false);
        point.strength = integer(e, "strength", point.strength);
        point.maxStrengthPerShip = integer(e, "maxStrengthPerShip", point.maxStrengthPerShip);
        point.layoutCategory = text(e, "layoutCategory");
        point.layout = text(e, "layout");
        // Limited to 0 to 24; 0 leaves the strengths as given, while a count lets the writer work
        // them out from the layout.
        point.ships = std::max(0, std::min(integer(e, "ships", 0), 24));
        scenario.spawnPoints.push_back(point);
    });

    // Comes after all the elements are read, because the callbacks can only leave a message.
    if (!stockError.empty()) {
        error = "scenario '" + scenario.id + "': " + stockError;
        return false;
    }
    std::set<int32_t> systems, factions;
    for (const AssetSystem& system : scenario.systems)
        systems.insert(system.id);
    for (const AssetFaction& faction : scenario.factions)
        factions.insert(faction.id);
    // Sets the message and returns false, so a failed check can report and leave in one statement.
    const auto bad = [&](const std::string& what) {
        error = "scenario '" + scenario.id + "': " + what;
        return false;
    };
    // Faction -1 is allowed and means no owner. The system must exist because the writer's
    // addPlanet uses it without a test.
    for (const AssetPlanet& planet : scenario.planets)
        if (!systems.count(planet.system) || (planet.faction != -1 && !factions.count(planet.faction)))
            return bad("planet " + std::to_string(planet.id) + " names an unknown system or faction");
    // A lane also has to join two different systems.
    for (const AssetLane& lane : scenario.lanes)
        if (!systems.count(lane.from) || !systems.count(lane.to) || lane.from == lane.to)
            return bad("lane " + std::to_string(lane.id) + " joins unknown systems");
    // The writer looks up the faction's race to find the layout, so a ship needs a known faction
    // and a layout name.
    for (const AssetShip& ship : scenario.ships)
        if (!systems.count(ship.system) || !factions.count(ship.faction) || ship.layout.empty())
            return bad("ship " + std::to_string(ship.id) + " names an unknown system, faction or no layout");
    // Starts with the ids of the scenario's ships and grows with each spawn file: insert reports
    // false for an id already taken. If ship 7 is in the galaxy, no spawn file can bring another
    // 7.
    std::set<int32_t> ids;
    for (const AssetShip& ship : scenario.ships)
        ids.insert(ship.id);
    for (const AssetSpawnFile& file : scenario.spawnFiles) {
        if (!plainName(file.name))
            return bad("spawn file '" + file.name + "': not a plain name");
        for (const AssetShip& ship : file.ships)
            if (!systems.count(ship.system) || !factions.count(ship.faction) || ship.layout.empty() ||
                !ids.insert(ship.id).second)
                return bad("ship " + std::to_string(ship.id) + " of spawn file '" + file.name +
                           "' names an unknown system, faction, no layout or a used id");
    }
    for (const AssetMarker& marker : scenario.markers)
        if (!systems.count(marker.system))
            return bad("marker in unknown system " + std::to_string(marker.system));
    // Without a layout the faction isn't checked. With one, the writer adds the layout to a
    // category of that faction, so both must be there.
    for (const AssetSpawnPoint& point : scenario.spawnPoints)
        if (!systems.count(point.system) || (!point.layout.empty() && (point.layoutCategory.empty() ||
                                                                        !factions.count(point.faction))))
            return bad("spawn point " + std::to_string(point.id) + " in an unknown system, or a layout without a "
                       "category or faction");
    return true;
}

} // namespace

// Campaign "c" and id "m1" give "data/missions/c/m1/"; without a campaign it is
// "data/missions/single_missions/m1/".
std::string AssetScenario::folder() const
{
    return "data/missions/" + (campaign.empty() ? std::string("single_missions") : campaign) + "/" + id + "/";
}

// The id appears twice, as folder and as file: "data/missions/c/m1/galaxies/m1.xml".
std::string AssetScenario::galaxyFile() const { return folder() + "galaxies/" + id + ".xml"; }

bool MissionAssetDescription::read(const std::string& path, std::string& error)
{
    TiXmlDocument document;
    if (!document.LoadFile(path.c_str())) {
        error = "cannot read " + path;
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "missionassets") {
        error = path + " has no \"missionassets\" root";
        return false;
    }
    // Cleared only after the root has been accepted, so an unreadable file leaves earlier
    // scenarios in place. A bad scenario further on leaves those read before it.
    scenarios.clear();
    for (const TiXmlElement* element = root->FirstChildElement("scenario"); element;
         element = element->NextSiblingElement("scenario")) {
        AssetScenario scenario;
        if (!readScenario(*element, scenario, error))
            return false;
        scenarios.push_back(scenario);
    }
    return true;
}
