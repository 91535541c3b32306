#pragma once
// A group of asteroids in one star system: the ids of its asteroids (which live in the game data), the point
// generation scattered them around, their bounds, and the generation, re-generation, move and XML and network
// forms. Owned by its star system; it works on the game data of that system, which owns the asteroids.
#include <cstdint>
#include <string>
#include <vector>

#include <OgreVector.h>

#include "gamedata/ResourceSet.h"

class Asteroid;
class BitStream;
class GameData;
class SpaceUnitVisualView;
class TiXmlElement;

class AsteroidField {
public:
    // More asteroids than this in one field are refused from files, streams and the globals.
    static constexpr int32_t MAX_ASTEROIDS = 1024;

    AsteroidField();
    // Deletes the visual, then the field's asteroids.
    ~AsteroidField();
    AsteroidField(const AsteroidField&) = delete;
    AsteroidField& operator=(const AsteroidField&) = delete;

    // A new field of random asteroids around origin, registered in the game data.
    static AsteroidField* generate(GameData* gameData, int32_t starsystemID, const Ogre::Vector3& origin);
    // Replaces the asteroids by new ones that hold the given totals, as far as the asteroid count allows.
    void regenerate(ResourceSet totals);
    void setResourceTotal(ResourceType type, float amount);
    ResourceSet sumResources() const;
    // Removes and deletes every asteroid of the list from the game data, then empties the list.
    void destroyAsteroids();
    // Moves the centre and every asteroid (and its visual) by the same offset.
    void setPosition(const Ogre::Vector3& newPosition);
    void updateBounds(const GameData* gameData);
    // The field's asteroids that the game data holds, in list order.
    std::vector<Asteroid*> getAsteroids() const;

    // Read: the asteroids are registered in the game data, which the field then works on.
    void exchange(GameData* gameData, TiXmlElement* element, bool write);
    void writeToBitStream(BitStream& stream) const;
    // False at the first failed read or a refused count (logged); what was read stays registered.
    bool readFromBitStream(GameData* gameData, BitStream& stream);

    GameData* getGameData() const { return gameData; }
    void setGameData(GameData* value) { gameData = value; }
    // Takes ownership, deleting the visual held before.
    void setVisual(SpaceUnitVisualView* value);
    SpaceUnitVisualView* getVisual() const { return visual; }

    int32_t kind = 11;
    std::wstring name;
    int32_t starsystemID = -1;
    std::vector<int32_t> asteroidIDs;
    Ogre::Vector3 origin = Ogre::Vector3::ZERO;
    Ogre::Vector3 center = Ogre::Vector3::ZERO;
    float radius = 0.0f;

private:
    Asteroid* findAsteroid(const GameData* in, int32_t id) const;
    // Registers the asteroid under a free id and lists it; deletes it when the game data refuses it.
    bool registerAsteroid(Asteroid* asteroid, bool renumberTaken);
    Ogre::Vector3 drawOffset() const;

    SpaceUnitVisualView* visual = nullptr;
    GameData* gameData = nullptr;
};
