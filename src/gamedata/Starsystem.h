#pragma once
// A star system: the space unit on the galaxy map that holds planets, stargates, asteroid fields and fleet spawn
// points, with its sun and colours, its XML and network forms, the queries others make on it and the search for
// a free position. Owned by the galaxy; owns its planets, gates, fields and spawn points (the planets and gates
// are also registered in its game data); the lanes it knows belong to the galaxy.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <OgreColourValue.h>
#include <OgreVector.h>

#include "gamedata/SpaceUnit.h"

class Asteroid;
class AsteroidField;
class Faction;
class FactionDefinition;
class FleetSpawnObject;
class GalaxyData;
class Planet;
class Stargate;
class Starlane;

class Starsystem : public SpaceUnit {
public:
    // More planets, fields or gates than this in one system are refused from files and streams.
    static constexpr int32_t MAX_CONTENTS = 256;

    // The ids of the system's planets in list order, read through the planet list itself.
    class PlanetIdView {
    public:
        class iterator {
        public:
            explicit iterator(std::vector<Planet*>::const_iterator at) : at(at) {}
            int32_t operator*() const;
            iterator& operator++()
            {
                ++at;
                return *this;
            }
            bool operator!=(const iterator& other) const { return at != other.at; }

        private:
            std::vector<Planet*>::const_iterator at;
        };
        explicit PlanetIdView(const std::vector<Planet*>& planets) : planets(planets) {}
        iterator begin() const { return iterator(planets.begin()); }
        iterator end() const { return iterator(planets.end()); }
        size_t size() const { return planets.size(); }
        bool empty() const { return planets.empty(); }

    private:
        const std::vector<Planet*>& planets;
    };

    // A system about to be read.
    explicit Starsystem(GameData* gameData);
    // A new system of generation: on the galaxy map at the origin, no faction.
    Starsystem(GameData* gameData, int32_t id, const std::wstring& name);
    // Takes planets and gates out of the game data before deleting them; deletes fields and spawn points.
    ~Starsystem() override;
    Starsystem(const Starsystem&) = delete;
    Starsystem& operator=(const Starsystem&) = delete;

    // A new system of generated sun, colours, planets and asteroid fields, its planets registered in the game
    // data; the caller adds the system to its galaxy and sets its position.
    static Starsystem* generate(GameData* gameData, int32_t id, const std::wstring& name);
    // Prepares the faction's home planet in this system (a solid planet shaped for its race, home slots) and
    // returns its id.
    int32_t chooseHomePlanet(const FactionDefinition& faction);

    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    // The full network form: the unit, the sun and colours, then planets, asteroid fields and gates.
    virtual void writeContentsToBitStream(BitStream& stream) const;
    // False at the first failed read or refused count (logged); what was read stays in the system.
    virtual bool readContentsFromBitStream(GameData* gameData, BitStream& stream);

    // Planets.
    Planet* findPlanet(int32_t planetID) const;
    int countPlanetsOfFaction(int32_t factionID) const;
    bool hasPlanetOfFaction(int32_t factionID) const;
    // The faction's home planet lies here and the faction owns it (planets carry no home mark of their own).
    bool isHomeSystemOf(const Faction& faction) const;
    void collectPlanetsOfFaction(std::vector<Planet*>& list, int32_t factionID) const;
    // Empties the list first.
    void collectNonGasPlanets(std::vector<Planet*>& list) const;
    void collectPlanetOwners(std::set<int32_t>& owners) const;
    // -1 when no planet is owned by another faction.
    int32_t findForeignPlanetOwner(int32_t factionID) const;
    // Some planet is the faction's and none another's; false without planets.
    bool isSoleOwner(int32_t factionID) const;
    // The faction owns a planet here and no faction of the game data owns more (a tie counts).
    bool isDominatedBy(int32_t factionID, const GameData& gameData) const;
    bool hasMainPlanetOfFaction(int32_t factionID) const;
    // Not deleted.
    void removePlanet(Planet* planet);
    void destroyPlanets();
    float sumPlanetValue() const;
    int researchOfFaction(const Faction* faction) const;

    // Stargates and lanes. Null when no gate was made (make false, or the other end is not in the galaxy).
    Stargate* createStargate(Starlane* lane, GameData* gameData, bool make = true);
    void placeStargate(Stargate* gate, const Starsystem* other);
    Stargate* findStargateByStarlane(int32_t starlaneID) const;
    void removeStargate(Stargate* gate, GameData* gameData);
    void removeStarlane(GameData* gameData, int32_t starlaneID);
    void removeStargatesWithoutLane(GameData* gameData);
    void updateStargateLocks(const GalaxyData* galaxy, bool reopen);

    // Asteroid fields.
    AsteroidField* findAsteroidFieldInRange(const Ogre::Vector3& point) const;
    std::vector<Asteroid*> getAsteroidsInMiningRange(const Ogre::Vector3& point) const;
    // Deletes the field (and so its asteroids).
    void removeAsteroidField(AsteroidField* field);
    void removeAllAsteroidFields();
    // Takes ownership; the field works on this system's game data.
    void addAsteroidField(AsteroidField* field);

    // Fleet spawn points. Takes ownership; a point stored under the same id before is deleted.
    void addFleetSpawnObject(FleetSpawnObject* object);
    // Not deleted.
    void removeFleetSpawnObject(FleetSpawnObject* object);
    void clearFleetSpawnObjects();
    const std::map<int32_t, FleetSpawnObject*>& getFleetSpawnObjects() const { return fleetSpawnObjects; }

    // The first point near centre that no unit of this system covers.
    Ogre::Vector3 findFreePosition(const Ogre::Vector3& centre) const;

    GameData* getGameData() const { return gameData; }

    std::string skyboxId;
    int32_t sunColorType = 0;
    Ogre::ColourValue sunColor = Ogre::ColourValue::White;
    Ogre::ColourValue primaryColor = Ogre::ColourValue::White;
    Ogre::ColourValue secondaryColor = Ogre::ColourValue::White;
    int32_t scale = 6;
    int32_t stargateOrbit = -1;
    std::vector<Planet*> planets;
    const PlanetIdView planetIDs{planets};
    // The lanes that end here, by id; the galaxy owns them.
    std::map<int32_t, Starlane*> starlanes;
    std::vector<Stargate*> stargates;
    std::vector<AsteroidField*> asteroidFields;
    int32_t routeState = 0;
    Starsystem* routeParent = nullptr;
    float routeCost = 0.0f;
    float routeEstimate = 0.0f;
    std::unordered_map<int32_t, bool> avoidedBy;
    bool active = true;
    // The star-system view's state, neither saved nor sent: the ship groups stored under the number keys
    // (group 0..9 -> unit ids in selection order) and where the camera stood and looked when the view left.
    std::map<int32_t, std::vector<int32_t>> shipGroups;
    bool cameraRemembered = false;
    Ogre::Vector3 cameraPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 cameraTarget = Ogre::Vector3::ZERO;

private:
    // Registers a read or made unit and appends it; a unit whose id is taken is deleted and left out.
    template <class Unit>
    bool admitUnit(Unit* unit, std::vector<Unit*>& list, const char* what);
    bool isRegistered(const SpaceUnit* unit) const;
    void takeOutOfGameData(SpaceUnit* unit);

    void writeChildren(TiXmlElement* element) const;
    void readExplored(TiXmlElement* element);
    void readChildren(TiXmlElement* element);
    bool readPlanets(BitStream& stream);
    bool readAsteroidFields(BitStream& stream);
    bool readStargates(BitStream& stream);

    std::map<int32_t, FleetSpawnObject*> fleetSpawnObjects;
    GameData* gameData = nullptr;
};
