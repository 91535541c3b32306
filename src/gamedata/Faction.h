#pragma once
// One empire in a running match, human or computer: its own set-up (it is its own definition) plus the
// state that changes in play: economy, explored systems, guild standing and the units registered with it.
// Owned by its game data, which it only refers to; the units it lists belong to the game data.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "gamedata/FactionDefinition.h"
#include "gamedata/ShipLayoutCategories.h"

class BitStream;
class Economy;
class FactionStatistics;
class LayoutStatistics;
class GameData;
class PassiveBonusHolder;
class Planet;
class PlanetComponentDefinition;
class Starlane;
class Starsystem;
class SpaceUnit;
class SpaceshipFleet;
class SpaceshipGroup;
class SpaceshipLayout;
class Technology;
class TiXmlElement;

class Faction : public FactionDefinition {
public:
    using UnitMap = std::map<int32_t, SpaceUnit*>;

    static const int GUILD_LEVELS = 5;
    // More entries than any research tree holds come only from a broken or hostile stream.
    static const int32_t MAX_STREAM_TECHNOLOGIES = 4096;

    // Before reading a faction: a default definition.
    explicit Faction(GameData* gameData);
    // A faction of a new match; the game data then attaches bonuses and economies.
    Faction(const FactionDefinition& definition, GameData* gameData);
    ~Faction() override;
    Faction(const Faction&) = delete;
    Faction& operator=(const Faction&) = delete;

    // The savegame element: the definition, home, economies, explored systems, research, planet owners,
    // free groups and fleets, and guilds. Reading builds new bonus and economy records; the groups and fleets
    // read wait for readPendingFleets, since the match's units come after the factions.
    void exchange(TiXmlElement* element, bool write) override;
    // Builds the free groups and fleets last read, their members resolved in this faction's units.
    void readPendingFleets();
    // Deletes the free groups and the fleets (with their groups); ships are never deleted here.
    void clearFleets();

    void registerSpaceUnit(SpaceUnit* unit);
    void unregisterSpaceUnit(int32_t id);
    // Registered units owned by this faction, of one type (-1: any).
    void getSpaceUnits(UnitMap& out, int32_t type) const;
    void getSpaceUnitsInStarsystem(int32_t starsystemID, UnitMap& out) const;
    // A spaceship of the faction lies in the star system (structures do not count).
    bool hasShipsInStarsystem(int32_t starsystemID) const;
    const UnitMap& getRegisteredUnits() const { return spaceUnits; }

    // Refreshes the known owners of the system's planets; an unowned planet is forgotten.
    void updatePlanetFactions(int32_t starsystemID);
    // Both ends explored and the lane not hidden from the faction.
    bool knowsStarlane(const Starlane& lane) const;
    // The star system is in the explored set.
    bool hasExplored(int32_t starsystemID) const { return exploredStarsystems.count(starsystemID) != 0; }

    // Stores one battle's record of a faction under the star system of the battle. A place already taken
    // keeps its record and the call prints a warning: false then, nothing stored.
    bool setBattleStatistics(std::shared_ptr<FactionStatistics> record, int32_t starsystemId, int32_t factionId);
    // Empties the battle table. The flag says whether the table owned its records (the client's) or only
    // referred to the statistics manager's (the server's); the references are dropped either way, and a
    // record goes when its last holder lets go of it.
    void clearBattleStatistics(bool deleteRecords);
    // Created when missing.
    LayoutStatistics* getStatistics();

    // Also marks the system explored.
    void setHomeSystemId(int32_t value);
    int32_t getDiplomacyStatusTo(int32_t otherFactionID) const;
    // Planets and lanes, looked up in this faction's own game data.
    // The faction's planets, star system by star system in galaxy order.
    std::vector<Planet*> getPlanets() const;
    // The last planet of getPlanets with the id, else null.
    Planet* findPlanet(int32_t planetID) const;
    // Star-system id -> system for every system holding a planet of the faction.
    void getStarsystemsWithPlanets(std::map<int32_t, Starsystem*>& out) const;
    bool isStarlaneHidden(const Starlane& lane) const;
    // Computer factions use every lane during a mission; otherwise a lane not hidden with an explored end.
    bool canUseStarlane(const Starlane& lane) const;
    static bool canUseAnyStarlane(const Starsystem& system, const Faction& faction);
    // Takes the current economy as the round-start one (and as the one the current round started with).
    void copyEconomy();
    // The round's end figures have been read into resources: the economy the ending round started with
    // becomes the comparison record, and the figures just read are what the next round starts with. The
    // current economy cannot stand in for the first: slider changes confirmed during the round are in it.
    void startNextRoundEconomy();

    // Null and owned technologies are ignored.
    void addTechnology(Technology* technology);
    bool hasTechnology(const Technology* technology) const;
    // Followers of owned technologies up to this faction's own maxTechlevel, not owned, available.
    bool getResearchableTechnologies(std::vector<Technology*>& out) const;
    // -1 without research income; otherwise whole rounds, a started round counting as one.
    int32_t getResearchRoundsLeft(const Technology* technology) const;
    // The planet components the faction's researched technologies unlock (in the order of its technologies,
    // each once) that serve a component category: a positive yield of its resource for defence (defence
    // points), research (research points), industry (production points) and culture (culture); membership
    // of the category for special. Nothing for any other category. Appends to out.
    void collectComponentsYielding(int32_t category, std::vector<PlanetComponentDefinition*>& out) const;

    // By the registry "Technologies"; an unknown name is ignored (the registry logs its miss).
    void addTechnologyByName(const std::string& name);
    bool hasTechnologyNamed(const std::string& name) const;
    // By the registry of number ids; unknown numbers are ignored.
    void addTechnologyByNumberId(int32_t numberId);
    void writeTechAndResearch(BitStream& stream) const;
    // Nothing changes unless the whole part reads; unknown number ids are skipped and logged.
    bool readTechAndResearch(BitStream& stream);
    void writePlanetFactions(BitStream& stream) const;
    // Replaces the table; a stream that ends early leaves it as it was.
    bool readPlanetFactions(BitStream& stream);

    // The race's shipped layouts ("data\\initialLayouts\\" + race name + "Layouts.xml"); a missing file
    // leaves the faction without them.
    void loadInitialLayouts();
    // Destroys the layouts of the three initial categories, then loads the race's file again.
    void reloadInitialLayouts();
    // The first match over all categories, else null.
    SpaceshipLayout* findLayoutById(int32_t layoutID) const;
    SpaceshipLayout* findLayoutByName(const std::wstring& layoutName) const;
    // Removes the layout kept under the decimal id from every category and destroys it.
    void removeLayout(int32_t layoutID);
    void setLayoutPublished(int32_t layoutID, bool published);
    // Drops the ids whose layout no longer exists first.
    const std::set<int32_t>& getPublishedLayouts();
    // Appends the layouts of "_user_deepspace", "_user_spaceships", "_initial_deepspace" and
    // "_initial_spaceships", in that order and key order within each, whose hull's group id is the tab name.
    void sortLayoutsByCategory(const std::string& tabName, std::vector<SpaceshipLayout*>& out) const;
    // The layout categories: their count, then per category its name, its layout count and per layout its
    // key and stream form.
    void writeLayoutCategories(BitStream& stream) const;
    // Replaces every category and layout, but only when the whole part reads (false, logged, otherwise).
    bool readLayoutCategories(BitStream& stream);

    void initGuilds();
    // 0 to 5: the borders strictly exceeded, each taking its experience; 0 for a guild outside 1..4.
    int getGuildLevel(int guild);
    bool isGuildBonusReady(int guild, int level) const;
    void addGuildXp(int guild, int32_t amount);
    // Never below 0.
    void removeGuildXp(int guild, int32_t amount);
    static bool isGuild(int guild);

    GameData* gameData;
    PassiveBonusHolder* passiveBonuses = nullptr;
    Economy* resources = nullptr;
    Economy* resources_on_round_start = nullptr;
    std::unordered_map<int, int32_t> guildsReputation;
    std::unordered_map<int, int32_t> guildsAccessCounter;
    std::unordered_map<int, int32_t> guildXPBorders;
    std::unordered_map<const Technology*, int32_t> researchProgress;
    std::vector<Technology*> technologies;
    Technology* actualResearch = nullptr;
    // Star system id -> (planet id -> owner faction id): the owners this faction last knew.
    std::unordered_map<int32_t, std::unordered_map<int32_t, int32_t>> planetFactionsByStarsystem;
    int32_t homeSystemID = -1;
    int32_t homePlanetID = -1;
    std::set<int32_t> exploredStarsystems;
    // The star systems where the faction has ships or a planet, in galaxy order; the server refreshes it every
    // round before the battles and sends it as message 188.
    std::vector<int32_t> settlements;
    // Owned with every layout in it.
    ShipLayoutCategories layoutCategories;
    std::set<int32_t> publishedLayouts;
    bool invulnerable = false;
    // Owned; none in a faction built for reading until its element is read.
    LayoutStatistics* statistics = nullptr;
    // The battle table: star system id to faction id to that faction's record of the battle there. On the
    // server the records are the statistics manager's; on the client the ones the server sent.
    std::unordered_map<int32_t, std::map<int32_t, std::shared_ptr<FactionStatistics>>> battleStatistics;
    // Owned: the faction's fleets, and its groups that belong to no fleet; both by id.
    std::map<int, SpaceshipFleet*> fleets;
    std::map<int, SpaceshipGroup*> freeGroups;

    // The known-unit table: unit id -> mark. The server sends a unit's messages to the factions that mark it.
    void setSpaceUnitMembership(int32_t unitID, int32_t mark) { spaceUnitMembership[unitID] = mark; }
    // True when the table marks the unit with a non-zero mark; never adds an entry.
    bool knowsSpaceUnit(int32_t unitID) const
    {
        auto it = spaceUnitMembership.find(unitID);
        return it != spaceUnitMembership.end() && it->second != 0;
    }
    std::map<int32_t, int32_t> spaceUnitMembership;

private:
    void createReadEconomies();
    // The custom ancestry: written after the definition part; a file without it keeps the ancestry.
    void exchangeAncestry(TiXmlElement* element, bool write);
    void exchangeExplored(TiXmlElement* element, bool write);
    void exchangeResearch(TiXmlElement* element, bool write);
    void exchangePlanetFactions(TiXmlElement* element, bool write);
    // The "shipLayouts" child: the categories in the layout-file form; loose layouts are filed on read.
    void exchangeShipLayouts(TiXmlElement* element, bool write);
    void exchangeGuilds(TiXmlElement* element, bool write);
    void exchangeStatistics(TiXmlElement* element, bool write);
    // "spaceshipGroups" (the groups outside fleets) and "spaceshipFleets".
    void exchangeFleets(TiXmlElement* element, bool write);
    void readFreeGroups(TiXmlElement* list);

    UnitMap spaceUnits;
    // The economy as the current round started; null until copyEconomy or startNextRoundEconomy.
    std::unique_ptr<Economy> economyEnteringRound;
    // Copies of the last read "spaceshipGroups" and "spaceshipFleets", until readPendingFleets.
    std::unique_ptr<TiXmlElement> pendingGroups;
    std::unique_ptr<TiXmlElement> pendingFleets;
};
