#pragma once
// A fleet spawn point of a star system: for which faction, how strong, from which layout category and towards
// which destination the fleet spawner makes fleets, with its XML form and the process-wide id counter. Owned by
// its star system, which also tells it the game data it belongs to.
#include <cstdint>
#include <string>

#include <OgreVector.h>

class GameData;
class TiXmlElement;

class FleetSpawnObject {
public:
    // Ids above this are refused when read, so the counter can never overflow.
    static constexpr int32_t MAX_ID = 1 << 30;

    FleetSpawnObject(int32_t id, int32_t factionID);

    // One routine for both directions; both end with the counter rule. False when a read id is out of range
    // (logged): the caller leaves such a point out.
    bool exchange(TiXmlElement* element, bool write);

    // The position of the galaxy marker named by destinationAlias in this point's game data, else destination.
    Ogre::Vector3 getDestination() const;
    // The star system of that marker; -1 when no marker is named or found.
    int32_t getDestinationStarsystemId() const;

    // The counter of the last id used (0 at start).
    static int32_t getIdCounter();
    // The editor's new point: counter + 1, stored as the counter.
    static int32_t takeEditorId();
    static void resetIdCounter();

    int32_t id = -1;
    std::wstring alias;
    int32_t starsystemID = -1;
    int32_t factionID = -1;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 destination = Ogre::Vector3::ZERO;
    std::wstring destinationAlias;
    bool spawnIntervallRounds = false;
    int32_t spawnIntervall = 60;
    int32_t strength = 10;
    int32_t strengthFactionID = -1;
    int32_t maxStrengthPerShip = 10;
    std::string layoutCategoryName;
    int32_t strengthType = 0;
    // Not saved: set by the star system that holds the point; null outside one.
    GameData* gameData = nullptr;

private:
    static void raiseIdCounter(int32_t id);

    static int32_t idCounter;
};
