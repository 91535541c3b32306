/*
 * Creates asteroids, derives their size from boronium and choxid, and converts them to XML and the
 * network stream. A new asteroid draws its model and computes its size, while a loaded one takes
 * both from the file or stream. The XML exchange ends by removing ore; the stream carries the
 * resource set as it is. When only the resources are sent, the receiver computes the size again.
 */
#include "gamedata/Asteroid.h"

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "transport/BitStream.h"

namespace {
const ResourceType ORE = 0;
const ResourceType BORONIUM = 1;
const ResourceType CHOXID = 2;

float asteroidParameter(const char* key)
{
    return Globals::getSingleton()->getNumberOrZero("galaxyParameters", "asteroid", key);
}

std::string drawModelID()
{
    static const char* const MODELS[] = {"Asteroid/s", "Asteroid/m", "Asteroid/l", "Asteroid/xl"};
    const int index = randomInt(0, 3);
    // An index outside 0-3 falls back to the first model, so the array access stays in bounds.
    return MODELS[index < 0 || index > 3 ? 0 : index];
}
} // namespace

Asteroid::Asteroid() : SpaceUnit(SPACEUNIT_ASTEROID) {}

Asteroid::Asteroid(int32_t id, int32_t locationID, const ResourceSet& resources)
    : SpaceUnit(id, SPACEUNIT_ASTEROID, -1, locationID, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO),
      resources(resources)
{
    modelID = drawModelID();
    // Needs the resources, which the initialiser list has already set.
    updateSize();
}

std::wstring Asteroid::getDisplayName() const { return name.empty() ? L"Asteroide" : name; }

void Asteroid::updateSize()
{
    // With a factor of 0.01, 30 boronium and 20 choxid give a size of 0.5. Other resource types
    // add nothing.
    size = (resources.get(BORONIUM) + resources.get(CHOXID)) * asteroidParameter("resourceSizeFactor");
}

void Asteroid::dropOre()
{
    if (!resources.has(ORE))
        return;
    // Copies the other entries into a new set, so ore ends up with no entry at all rather than one
    // of 0.
    ResourceSet kept;
    for (const auto& entry : resources.entries())
        if (entry.first != ORE)
            kept.set(entry.first, entry.second);
    resources = kept;
}

void Asteroid::exchange(GameData* gameData, TiXmlElement* element, bool write)
{
    SpaceUnit::exchange(gameData, element, write);
    xmlExchangeFloat(element, "size", size, write, 0.0f);
    xmlExchangeString(element, "modelID", modelID, write, "");
    TiXmlElement* child = xmlExchangeChild(element, "resources", write);
    // Only a read that finds no "resources" child takes the second branch, which runs the exchange
    // over all types without an element.
    if (write || child)
        ResourceSet::exchange(child, resources, write);
    else
        ResourceSet::exchangeAllTypes(nullptr, resources, false);
    dropOre();
}

void Asteroid::writeToBitStream(BitStream& stream) const
{
    // The stream has no field names, so readFromBitStream must read in this order: base part,
    // model, size, resources.
    SpaceUnit::writeToBitStream(stream);
    stream.writeCompressedString(modelID);
    stream.writeFloat(size);
    resources.writeToBitStream(stream);
}

bool Asteroid::readFromBitStream(GameData* gameData, BitStream& stream)
{
    if (!SpaceUnit::readFromBitStream(gameData, stream))
        return false;
    if (!stream.readCompressedString(modelID) || !stream.readFloat(size)) {
        writeLog("Asteroid " + std::to_string(id) + ": stream ended inside the asteroid", "log.txt");
        return false;
    }
    // The size is not computed here because it has just come from the stream.
    return resources.readFromBitStream(stream);
}

void Asteroid::writeResources(BitStream& stream) const { resources.writeToBitStream(stream); }

bool Asteroid::readResources(BitStream& stream)
{
    const bool ok = resources.readFromBitStream(stream);
    // Runs after a failed read as well, so the size matches whatever set is left; an empty one
    // gives 0.
    updateSize();
    return ok;
}

Asteroid* createRandomAsteroid(int32_t locationID)
{
    ResourceSet resources;
    // Two separate statements fix the order of the draws. As arguments of one call their order
    // would be unspecified, and the same random sequence could give different asteroids.
    const float boronium = randomFloat(asteroidParameter("minBoronium"), asteroidParameter("maxBoronium"));
    const float choxid = randomFloat(asteroidParameter("minChoxid"), asteroidParameter("maxChoxid"));
    resources.set(BORONIUM, boronium);
    resources.set(CHOXID, choxid);
    return new Asteroid(SpaceUnitIDManager::nextID(), locationID, resources);
}
