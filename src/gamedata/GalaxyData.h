#pragma once
// The map of one match: its star systems by id, the starlanes between them, named groups of systems, the
// markers and waypoint lists of missions, the galaxy's radius and size class, with its XML, post-faction and
// network forms. Owned by the game data; owns everything it holds. Systems and lanes iterate in ascending id
// and markers in alias order, so a seed gives the same galaxy and both ends of the network walk alike.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BitStream;
class GameData;
class Planet;
class Starlane;
class Starsystem;
class StarsystemGroup;
class TiXmlElement;
class WaypointLists;
struct Marker;

class GalaxyData {
public:
    using StarsystemMap = std::map<int32_t, Starsystem*>;
    using StarlaneMap = std::map<int32_t, Starlane*>;
    using MarkerMap = std::map<std::wstring, Marker*>;

    // Counts above these in a stream are refused.
    static constexpr int32_t MAX_STREAM_STARSYSTEMS = 4096;
    static constexpr int32_t MAX_STREAM_STARLANES = 16384;
    static constexpr int32_t MAX_STREAM_GROUPS = 4096;

    // The star systems in ascending id, as a range of systems.
    class StarsystemView {
    public:
        class iterator {
        public:
            explicit iterator(StarsystemMap::const_iterator at) : at(at) {}
            Starsystem* operator*() const { return at->second; }
            iterator& operator++()
            {
                ++at;
                return *this;
            }
            bool operator!=(const iterator& other) const { return at != other.at; }

        private:
            StarsystemMap::const_iterator at;
        };
        explicit StarsystemView(const StarsystemMap& table) : table(table) {}
        iterator begin() const { return iterator(table.begin()); }
        iterator end() const { return iterator(table.end()); }
        size_t size() const { return table.size(); }
        bool empty() const { return table.empty(); }

    private:
        const StarsystemMap& table;
    };

    // An empty galaxy of the game data (null: one read or filled before it joins a game data).
    explicit GalaxyData(GameData* gameData = nullptr);
    ~GalaxyData();
    GalaxyData(const GalaxyData&) = delete;
    GalaxyData& operator=(const GalaxyData&) = delete;

    GameData* getGameData() const { return gameData; }

    // Star systems. Adding takes ownership and adds the lanes the system knows; false (logged, the caller
    // keeps it) for null or an id held by another system.
    bool addStarsystem(Starsystem* system);
    // Takes the system out of its group, removes its lanes and deletes it; returns the group that held it when
    // that group is now empty (the editor deletes it), else null.
    StarsystemGroup* removeStarsystem(Starsystem* system);
    Starsystem* getStarsystem(int32_t id) const;
    StarsystemView getStarsystems() const { return StarsystemView(starsystems); }
    const StarsystemMap& getStarsystemMap() const { return starsystems; }
    // The first system in id order with exactly this alias.
    Starsystem* findStarsystemByAlias(const std::wstring& alias) const;
    // A system drawn uniformly by position in the table; no draw with one system, null with none.
    Starsystem* getRandomStarsystem() const;
    // The table's systems by ascending distance from the system; those at distance 0 (the system itself
    // included) are left out, equal distances keep table order.
    static std::vector<Starsystem*> sortStarsystemsByDistance(const Starsystem* from, const StarsystemMap& table);

    // Starlanes. Adding takes ownership; false (the caller keeps it) for null or a taken id.
    bool addStarlane(Starlane* lane);
    // Drops the lane and its gates from both end systems and deletes it; nothing for a lane not held.
    void removeStarlane(Starlane* lane);
    Starlane* getStarlane(int32_t id) const;
    const StarlaneMap& getStarlanes() const { return starlanes; }
    // The table the generator's lane builder fills.
    StarlaneMap& getStarlaneTable() { return starlanes; }
    // Every lane joins the lane tables of its end systems, without gates.
    void registerStarlanes();
    // One gate at each end of every lane, ids from firstId on, registered in the game data; the unit counter
    // then stands one above the last id used.
    void createStargates(int32_t firstId);

    // Planets and owners.
    Planet* findPlanet(int32_t unitID) const;
    // Whether the system holds a planet of the faction, other than the excluded unit, with no colony order.
    bool hasOtherFactionPlanet(int32_t starsystemID, int32_t excludedUnitID, int32_t factionID) const;
    // The share of systems where the faction owns a planet and no other faction owns any; 0 without systems.
    float getSolelyOwnedShare(int32_t factionID) const;

    // Star-system groups, in list order. Adding takes ownership.
    void addStarsystemGroup(StarsystemGroup* group);
    // Removes the first occurrence and deletes the group.
    void removeStarsystemGroup(StarsystemGroup* group);
    StarsystemGroup* findGroupOfStarsystem(const Starsystem* system) const;
    const std::vector<StarsystemGroup*>& getStarsystemGroups() const { return groups; }

    // Markers by alias. Adding takes ownership; false (the caller keeps it) for null or a taken alias.
    bool addMarker(Marker* marker);
    // Deletes the marker stored under the marker's alias.
    void removeMarker(Marker* marker);
    // False for null or a taken alias; otherwise the marker is stored again under the new alias.
    bool renameMarker(Marker* marker, const std::wstring& newAlias);
    Marker* findMarkerByAlias(const std::wstring& alias) const;
    std::vector<Marker*> getMarkersInStarsystem(int32_t starsystemID) const;
    const MarkerMap& getMarkers() const { return markers; }

    WaypointLists& getWaypointLists() const { return *waypointLists; }

    // The "galaxydata" element of savegames and galaxy files. Writing advances the unit counter by one.
    void exchange(GameData* gameData, TiXmlElement* element, bool write);
    // The "postFactionGalaxyData" element: the construction queues of the planets.
    void exchangePostFaction(TiXmlElement* element, bool write);
    // Systems, lanes, groups, radius, waypoint lists and size; markers are not sent.
    void writeToBitStream(BitStream& stream) const;
    // False (logged) at the first failed read, a refused count or a repeated system or lane id; what was
    // read stays in the galaxy, which the payload's owner then drops.
    bool readFromBitStream(GameData* gameData, BitStream& stream);

    float galaxyRadius = 300.0f;
    int32_t galaxySize = -1;

    // The id the next new starlane takes; reading a lane raises it past the lane's id.
    static int32_t nextStarlaneId;

private:
    void readStarsystems(TiXmlElement* element);
    void readStarlanes(TiXmlElement* element);
    void readGroups(TiXmlElement* element);
    void readMarkers(TiXmlElement* element);
    void readUnitCounter(TiXmlElement* element);
    void settleStargates();
    bool readStarsystems(BitStream& stream);
    bool readStarlanes(BitStream& stream);
    bool readGroups(BitStream& stream);

    GameData* gameData = nullptr;
    WaypointLists* waypointLists = nullptr;
    StarsystemMap starsystems;
    StarlaneMap starlanes;
    MarkerMap markers;
    std::vector<StarsystemGroup*> groups;
};
