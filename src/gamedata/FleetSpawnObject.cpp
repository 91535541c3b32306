/*
 * Reads and writes fleet spawn points, works out where their fleets head and keeps their id
 * counter. The destination is not fixed at load: each query looks the alias up among the galaxy's
 * markers through gameData, so without that pointer the stored position is the answer. The counter
 * is shared by all spawn points of the process, and an accepted exchange in either direction can
 * push it up.
 */
#include "gamedata/FleetSpawnObject.h"

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"

int32_t FleetSpawnObject::idCounter = 0;

namespace {
const Marker* findDestinationMarker(const GameData* gameData, const std::wstring& alias)
{
    if (alias.empty() || !gameData || !gameData->getGalaxy())
        return nullptr;
    return gameData->getGalaxy()->findMarkerByAlias(alias);
}
} // namespace

FleetSpawnObject::FleetSpawnObject(int32_t id, int32_t factionID) : id(id), factionID(factionID) {}

bool FleetSpawnObject::exchange(TiXmlElement* element, bool write)
{
    xmlExchangeInt(element, "id", id, write, 0);
    xmlExchangeWideString(element, "alias", alias, write, L"");
    xmlExchangeInt(element, "starsystemID", starsystemID, write, 0);
    xmlExchangeInt(element, "factionID", factionID, write, 0);
    xmlExchangeVector3Child(element, "position", position, write, Ogre::Vector3::ZERO, false);
    xmlExchangeVector3Child(element, "destination", destination, write, Ogre::Vector3::ZERO, false);
    xmlExchangeWideString(element, "destinationAlias", destinationAlias, write, L"");
    xmlExchangeBool(element, "spawnIntervallRounds", spawnIntervallRounds, write, false);
    xmlExchangeInt(element, "spawnIntervall", spawnIntervall, write, 0);
    xmlExchangeInt(element, "strength", strength, write, 0);
    xmlExchangeInt(element, "maxStrengthPerShip", maxStrengthPerShip, write, 0);
    xmlExchangeString(element, "layoutCategoryName", layoutCategoryName, write, "");
    xmlExchangeInt(element, "strengthType", strengthType, write, 0);
    xmlExchangeInt(element, "strengthFactionID", strengthFactionID, write, -1);
    // Checked only after the fields are filled, so a refused point still holds what was read;
    // returning here keeps its id away from the counter.
    if (!write && id > MAX_ID) {
        writeLog("FleetSpawnObject: id " + std::to_string(id) + " is out of range, the spawn point is left out",
                 "log.txt");
        return false;
    }
    raiseIdCounter(id);
    return true;
}

Ogre::Vector3 FleetSpawnObject::getDestination() const
{
    const Marker* marker = findDestinationMarker(gameData, destinationAlias);
    return marker ? Ogre::Vector3(marker->x, marker->y, marker->z) : destination;
}

int32_t FleetSpawnObject::getDestinationStarsystemId() const
{
    const Marker* marker = findDestinationMarker(gameData, destinationAlias);
    // Without a marker the star system is unknown, even though getDestination still gives a
    // position.
    return marker ? marker->starsystemID : -1;
}

int32_t FleetSpawnObject::getIdCounter() { return idCounter; }

int32_t FleetSpawnObject::takeEditorId()
{
    return ++idCounter;
}

void FleetSpawnObject::resetIdCounter() { idCounter = 0; }

void FleetSpawnObject::raiseIdCounter(int32_t value)
{
    // From 0, an id of 5 moves the counter to 6 and a later 3 leaves it there; the MAX_ID bound
    // keeps value + 1 from overflowing.
    if (value >= idCounter && value <= MAX_ID)
        idCounter = value + 1;
}
