#pragma once
// One asteroid: a space unit holding boronium and choxid for mining stations, with its model, display size
// and resources, and its XML and network forms. Listed by id in its asteroid field; the game data owns it.
#include <cstdint>
#include <string>

#include "core/ResourceMananger.h"
#include "gamedata/ResourceSet.h"
#include "gamedata/SpaceUnit.h"

class Asteroid : public SpaceUnit {
public:
    // An asteroid about to be read: no model, size 1, no resources.
    Asteroid();
    // A new asteroid in a star system at the origin; draws its model, then sizes it by its resources.
    Asteroid(int32_t id, int32_t locationID, const ResourceSet& resources);

    std::wstring getDisplayName() const override;
    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    void writeToBitStream(BitStream& stream) const override;
    bool readFromBitStream(GameData* gameData, BitStream& stream) override;

    // size = (boronium + choxid) x the global resource size factor.
    void updateSize();
    // 0 when the asteroid holds none of the type.
    float getResource(ResourceType type) const { return resources.get(type); }
    // The resource set alone, as the server sends it when mining changes the asteroid.
    void writeResources(BitStream& stream) const;
    // False (the set left empty) on a short stream; also resizes the asteroid.
    bool readResources(BitStream& stream);

    // The asteroid's model of "StarsystemModels" (a miss is logged by the registry).
    template <class Model>
    Model* getModel() const;

    std::string modelID;
    float size = 1.0f;
    ResourceSet resources;

private:
    void dropOre();
};

// A new asteroid with the next unit id: boronium, then choxid, drawn within the global bounds.
Asteroid* createRandomAsteroid(int32_t locationID);

template <class Model>
Model* Asteroid::getModel() const
{
    return ResourceMananger::getSingleton()->getResource<Model>("StarsystemModels", modelID);
}
