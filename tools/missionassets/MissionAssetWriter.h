#pragma once
// Builds each described scenario's galaxy as game data (systems, planets, lanes with their gates, factions and
// wars, ships of the races' initial layouts, markers, waypoint lists, fleet spawn points) and writes it through
// the game's own exchange routines as "galaxies\<id>.xml": a "savegame" with "gamedata" and
// "fleetSpawnManager"; and its spawn files beside the graph file. Reads the ship data of the content root first; the caller owns the description.
#include <map>
#include <memory>
#include <string>

#include "MissionAssetDescription.h"

class ShipLayoutCategories;
class SpaceshipLayout;

class MissionAssetWriter {
public:
    explicit MissionAssetWriter(const std::string& contentRoot);
    ~MissionAssetWriter();
    MissionAssetWriter(const MissionAssetWriter&) = delete;
    MissionAssetWriter& operator=(const MissionAssetWriter&) = delete;

    // The globals, weapon and explosion templates, ship components and hulls of the content root, which the
    // ships' layouts name. False with the reason in error.
    bool loadShipData(std::string& error);
    // Gives back what loadShipData put into the process-wide registry and globals.
    static void releaseShipData();

    // The galaxy file's text of one scenario; false with the reason (an unknown layout) in error. The
    // process-wide id counters are reset first, so the same description always gives the same text.
    bool galaxyText(const AssetScenario& scenario, std::string& text, std::string& error);
    // The text of one spawn file of the scenario, in the unit form of a savegame; false with the reason in error.
    bool spawnFileText(const AssetScenario& scenario, const AssetSpawnFile& file, std::string& text,
                       std::string& error);
    // Every scenario's galaxy file and spawn files below the content root.
    bool writeAll(const MissionAssetDescription& description, std::string& error);

private:
    const SpaceshipLayout* findLayout(const std::string& race, const std::string& name, std::string& error);

    std::string contentRoot;
    std::map<std::string, std::unique_ptr<ShipLayoutCategories>> layoutsByRace;
};
