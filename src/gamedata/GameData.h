#pragma once
// One complete match state: round, creation parameters, galaxy, factions, space units and the diplomacy
// tables. The server, each client and the editor hold their own copy; a copy owns everything it holds.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class Faction;
class FactionDefinition;
class FleetSpawnObject;
class BitStream;
class GalaxyData;
class GalaxyGenerator;
class GameCreationParameters;
class GameDataObserver;
class GameSettings;
class StatisticsTracker;
class SpaceUnit;
class Starlane;
class TiXmlElement;

class GameData {
public:
    using UnitMap = std::map<int32_t, SpaceUnit*>;
    using DiplomacyTable = std::map<int32_t, std::map<int32_t, int32_t>>;

    // The ids the diplomacy tables cover (and the network form carries).
    static const int32_t DIPLOMACY_IDS = 16;

    // An empty copy, filled later from a savegame.
    GameData();
    explicit GameData(const std::string& name);
    // A new match; takes the parameters. The generator is borrowed (null: the standard galaxy generation).
    GameData(GameCreationParameters* parameters, const std::string& name, GalaxyGenerator* generator = nullptr);
    // A client's copy from the server's payload; isInitialised() tells whether the payload was accepted.
    GameData(const std::string& name, BitStream& stream);
    virtual ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    // Borrowed; the server installs one on its own copy only.
    void setObserver(GameDataObserver* value) { observer = value; }
    // False when the new match could not be set up (the start is refused).
    bool isInitialised() const { return initialised; }

    // Takes the parameters; false (logged, nothing made) when the galaxy offers too few home systems.
    bool initWithoutStream(GameCreationParameters* parameters, GalaxyGenerator* generator);

    Faction* getFaction(int32_t id) const;
    // Takes ownership; a taken id is refused (logged) and the caller keeps the faction.
    bool addFaction(Faction* faction);
    void removeFaction(int32_t id);
    const std::map<int32_t, Faction*>& getFactions() const { return factions; }
    // Null for an unknown slot or a closed human slot unless forced, or when the id is taken.
    Faction* createFaction(const FactionDefinition& definition, bool force);
    static bool slotMakesFaction(const FactionDefinition& definition, bool force);

    bool addSpaceUnit(SpaceUnit* unit, bool notify);
    void removeSpaceUnit(int32_t id, bool notify);
    void removeAndDestroySpaceUnit(int32_t id, bool notify);
    void changeSpaceUnitFaction(int32_t id, int32_t newFactionID);
    SpaceUnit* getSpaceUnit(int32_t id) const;
    const UnitMap& getSpaceUnits() const { return spaceUnits; }

    SpaceUnit* findSpaceUnitByAlias(const std::wstring& alias) const;
    void getSpaceUnitsInStarsystem(UnitMap& result, int32_t starsystemID) const;
    void getSpaceUnitsInStarsystemOfType(UnitMap& result, int32_t starsystemID, int32_t unitType) const;
    void getSpaceUnitsOnStarlanes(std::list<SpaceUnit*>& result) const;
    // Emptied first: the spaceships, structures and deep-space structures travelling that lane.
    void getSpaceUnitsOnStarlane(UnitMap& result, const Starlane* lane) const;
    void getFactionShipsInStarsystem(UnitMap& result, int32_t factionID, int32_t starsystemID) const;
    // A battle step holds the units of its star system in ascending id while it walks them, so each unit's
    // own look-around does not copy the whole match. Units added or removed meanwhile keep it current.
    void holdStarsystemRoster(int32_t starsystemID);
    void releaseStarsystemRoster();
    // The held roster of that star system, null when none is held for it.
    const std::vector<SpaceUnit*>* getStarsystemRoster(int32_t starsystemID) const;
    // A list drawn from the held roster for one asker (a faction), kept while the roster is held and unchanged:
    // fresh tells that it was just made empty and is the caller's to fill. Null while no roster is held.
    std::vector<SpaceUnit*>* getRosterList(int32_t key, bool& fresh);
    // Null without creation parameters.
    const GameSettings* getGameSettings() const;

    // The savegame element of the whole match; reading expects a game data built empty.
    void exchange(TiXmlElement* element, bool write);
    // The payload one faction receives at the start: parameters, round time, faction blocks, galaxy,
    // diplomacy and that faction's units (those the stream can carry, ascending id).
    void writeToBitStream(BitStream& stream, int32_t factionID) const;
    // Reads the payload into a game data built with a name; false (logged, "payload refused") when the
    // payload is cut, its counts are out of range or a record does not read.
    bool init(BitStream& stream);
    // One unit record (type, then the unit's form), registered; null (logged) for a kind the stream cannot
    // carry, a record that does not read or a unit the registry refuses.
    SpaceUnit* createSpaceUnitFromStream(BitStream& stream);
    void writeDiplomacy(BitStream& stream) const;
    // The status diagonal always reads as own; false when the stream ends early.
    bool readDiplomacy(BitStream& stream);

    FleetSpawnObject* findFleetSpawnObjectById(int32_t id) const;
    FleetSpawnObject* findFleetSpawnObject(const std::wstring& alias) const;
    void collectFleetSpawnObjects(std::map<int32_t, FleetSpawnObject*>& result) const;
    bool isMarkerReferenced(const std::wstring* markerAlias) const;
    std::vector<std::wstring> listMarkerReferences(const std::wstring* markerAlias) const;
    void clearMarkerReferences(const std::wstring* markerAlias);
    void renameMarkerReferences(const std::wstring& oldAlias, const std::wstring& newAlias);

    int32_t getDiplomacyStatus(int32_t a, int32_t b) const;
    void setDiplomacyStatus(int32_t a, int32_t b, int32_t status);
    int32_t getDiplomacyRequestStatus(int32_t a, int32_t b) const;
    void setDiplomacyRequestStatus(int32_t a, int32_t b, int32_t status, bool both);
    void resetDiplomacy();

    GalaxyData* getGalaxy() const { return galaxy; }
    // Takes ownership, deleting the galaxy held before.
    void setGalaxy(GalaxyData* value);
    GameCreationParameters* getCreationParameters() const { return creationParameters; }
    // Hands the parameters back to the caller (a start that was refused); the match no longer holds them.
    GameCreationParameters* releaseCreationParameters();
    // How many home systems the galaxy of a new match offered: the factions it has room for.
    size_t getHomeSystemRoom() const { return homeSystemRoom; }
    StatisticsTracker* getStatistics() const { return statistics; }

    int32_t round = 1;
    int32_t roundTime = 0;
    bool fixposition = false;

private:
    const char* sideName() const;
    bool isDiplomacyId(int32_t id, const char* what) const;
    static int32_t lookup(const DiplomacyTable& table, int32_t a, int32_t b);
    void notifyAdded(SpaceUnit* unit);
    std::vector<FleetSpawnObject*> allFleetSpawnObjects() const;
    void pickHomeSystem(Faction* faction, std::vector<int32_t>& candidates);
    // Savegame sections.
    void readFactions(TiXmlElement* list);
    void exchangeSpaceUnits(TiXmlElement* list, bool write);
    void exchangeDiplomacyTable(TiXmlElement* list, DiplomacyTable& table, bool write, bool requests);
    // Network sections.
    bool readFactionBlocks(BitStream& stream, int32_t count, bool force);
    bool readSpaceUnits(BitStream& stream);
    // readable is false when the stream itself is broken (the rest cannot be read).
    SpaceUnit* readStreamUnit(BitStream& stream, bool& readable);
    bool refusePayload(const std::string& reason);
    void allyTeamMates();

    std::string name;
    DiplomacyTable diplomacyStatus;
    DiplomacyTable diplomacyRequests;
    GameCreationParameters* creationParameters = nullptr;
    size_t homeSystemRoom = 0;
    GalaxyData* galaxy = nullptr;
    // Ascending id: the network form needs both ends to iterate alike.
    std::map<int32_t, Faction*> factions;
    UnitMap spaceUnits;
    StatisticsTracker* statistics = nullptr;
    GameDataObserver* observer = nullptr;
    bool initialised = true;

private:
    int32_t rosterStarsystem = -1;
    bool rosterHeld = false;
    std::vector<SpaceUnit*> roster;
    std::map<int32_t, std::vector<SpaceUnit*>> rosterLists;
};
