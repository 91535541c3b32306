// The XML and network forms of a star system and its contents.
#include "gamedata/Starsystem.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/Stargate.h"
#include "gamedata/SunColorType.h"
#include "transport/BitStream.h"

namespace {
// The shift that moves systems of old galaxy files into the current map.
const Ogre::Vector3 FIX_POSITION_SHIFT(-1900.0f, 0.0f, 765.0f);
// A lower bound of any unit's or field's network form, which bounds a hostile count by the bits left.
const size_t MIN_ITEM_BITS = 64;

void logSystem(const std::string& message) { writeLog(message, "log.txt"); }

void writeColour(BitStream& stream, const Ogre::ColourValue& colour)
{
    stream.writeFloat(colour.r);
    stream.writeFloat(colour.g);
    stream.writeFloat(colour.b);
    stream.writeFloat(colour.a);
}

// Reads the channels in the order writeColour sends them and stops at the first failure, so a
// colour cut short may hold new red and green beside its old blue and alpha.
bool readColour(BitStream& stream, Ogre::ColourValue& colour)
{
    return stream.readFloat(colour.r) && stream.readFloat(colour.g) && stream.readFloat(colour.b) &&
           stream.readFloat(colour.a);
}

// Runs before any element is allocated. At 64 bits an item, a stream with 640 bits left cannot
// hold more than 10 items, so a larger count cannot be genuine even below MAX_CONTENTS.
bool readContentCount(BitStream& stream, int32_t& count, int32_t systemID, const char* what)
{
    if (stream.readCount(count, Starsystem::MAX_CONTENTS, MIN_ITEM_BITS))
        return true;
    logSystem("Starsystem " + std::to_string(systemID) + ": refused the " + what + " count in a stream");
    return false;
}

// True while the list may take another element read from a file.
bool roomFor(size_t held, int32_t systemID, const char* what)
{
    // With 255 held one more fits; with 256 the test fails. Callers ask in their loop condition,
    // so the first refusal ends the loop and the message appears once per kind.
    if (held < static_cast<size_t>(Starsystem::MAX_CONTENTS))
        return true;
    logSystem("Starsystem " + std::to_string(systemID) + ": more than " + std::to_string(Starsystem::MAX_CONTENTS) +
              " " + what + " children, the rest is left out");
    return false;
}
} // namespace

// ---- XML -------------------------------------------------------------------------------------------

void Starsystem::exchange(GameData* data, TiXmlElement* element, bool write)
{
    // A null argument keeps the game data the system already has; the calls below use the member,
    // not the parameter.
    if (data)
        gameData = data;
    SpaceUnit::exchange(gameData, element, write);
    // Added on reading only, so (2000, 0, 0) becomes (100, 0, 765). The shifted position is what a
    // later save holds, so the flag must not be set when that save is read back.
    if (!write && gameData && gameData->fixposition)
        position += FIX_POSITION_SHIFT;
    xmlExchangeString(element, "skyboxId", skyboxId, write, "");
    exchangeSunColorType(element, sunColorType, write);
    xmlExchangeColour(element, "sunColor", sunColor, write);
    xmlExchangeColour(element, "primaryColor", primaryColor, write);
    xmlExchangeColour(element, "secondaryColor", secondaryColor, write);
    xmlExchangeInt(element, "scale", scale, write, 0);
    xmlExchangeInt(element, "stargateOrbit", stargateOrbit, write, 0);
    xmlExchangeBool(element, "active", active, write, false);
    if (write) {
        writeChildren(element);
        return;
    }
    readExplored(element);
    // Only a read gets here, so a system loaded from a file ends up with a skybox id; the network
    // form sends and takes the id as it stands.
    if (skyboxId.empty())
        skyboxId = "Skybox/General/01";
    readChildren(element);
}

// Reading looks children up by element name, so the order of the kinds in the file is free, while
// the order within a kind is kept and with it the order of planetIDs. Spawn points go out by
// ascending id, the order of their map.
void Starsystem::writeChildren(TiXmlElement* element) const
{
    for (Planet* planet : planets)
        planet->exchange(gameData, xmlExchangeChild(element, "planet", true), true);
    for (AsteroidField* field : asteroidFields)
        field->exchange(gameData, xmlExchangeChild(element, "asteroidField", true), true);
    for (Stargate* gate : stargates)
        gate->exchange(gameData, xmlExchangeChild(element, "stargate", true), true);
    for (const auto& entry : fleetSpawnObjects)
        entry.second->exchange(xmlExchangeChild(element, "fleetSpawnObject", true), true);
}

void Starsystem::readExplored(TiXmlElement* element)
{
    // Without the element the faction's set stays untouched, whereas an element that reads as
    // false takes this system out of it.
    if (!element || !element->FirstChildElement("explored"))
        return;
    bool explored = false;
    xmlExchangeBool(element, "explored", explored, false, false);
    // The flag lives in faction 0's set and not in the system, so that faction must already be in
    // the game data when the system is read; otherwise the flag is dropped.
    Faction* first = gameData ? gameData->getFaction(0) : nullptr;
    if (!first)
        return;
    if (explored)
        first->exploredStarsystems.insert(id);
    else
        first->exploredStarsystems.erase(id);
}

void Starsystem::readChildren(TiXmlElement* element)
{
    if (!element)
        return;
    // The child is tested before the room, so a file with exactly 256 planets logs nothing. The
    // room is judged by the planets held, so one turned away for a taken id uses none of it.
    for (TiXmlElement* child = element->FirstChildElement("planet"); child && roomFor(planets.size(), id, "planet");
         child = child->NextSiblingElement("planet")) {
        Planet* planet = new Planet();
        planet->exchange(gameData, child, false);
        // Comes after the planet's own exchange, because registration needs the id that was read.
        // A planet whose id is taken is deleted inside the call, so the pointer must not be used
        // afterwards.
        admitUnit(planet, planets, "planet");
    }
    for (TiXmlElement* child = element->FirstChildElement("asteroidField");
         child && roomFor(asteroidFields.size(), id, "asteroidField");
         child = child->NextSiblingElement("asteroidField")) {
        AsteroidField* field = new AsteroidField();
        field->exchange(gameData, child, false);
        addAsteroidField(field);
    }
    for (TiXmlElement* child = element->FirstChildElement("stargate");
         child && roomFor(stargates.size(), id, "stargate"); child = child->NextSiblingElement("stargate")) {
        Stargate* gate = new Stargate();
        gate->exchange(gameData, child, false);
        admitUnit(gate, stargates, "stargate");
    }
    for (TiXmlElement* child = element->FirstChildElement("fleetSpawnObject"); child;
         child = child->NextSiblingElement("fleetSpawnObject")) {
        FleetSpawnObject* object = new FleetSpawnObject(0, 0);
        // Stored only after a successful read, since the map is keyed by the point's id; of two
        // points with the same id the later one in the file stays.
        if (object->exchange(child, false))
            addFleetSpawnObject(object);
        else
            delete object;
    }
}

// ---- network ---------------------------------------------------------------------------------------

void Starsystem::writeContentsToBitStream(BitStream& stream) const
{
    // The values carry no names or tags, so readContentsFromBitStream must take them in exactly
    // this order and any change has to be made on both sides. Spawn points, route values and ship
    // groups are not sent. A list longer than MAX_CONTENTS would be refused by the reader.
    SpaceUnit::writeToBitStream(stream);
    stream.writeCompressedString(skyboxId);
    stream.writeInt32(sunColorType);
    writeColour(stream, sunColor);
    writeColour(stream, primaryColor);
    writeColour(stream, secondaryColor);
    stream.writeInt32(scale);
    stream.writeInt32(stargateOrbit);
    stream.writeBit(active);
    stream.writeInt32(static_cast<int32_t>(planets.size()));
    for (const Planet* planet : planets)
        planet->writeToBitStream(stream);
    stream.writeInt32(static_cast<int32_t>(asteroidFields.size()));
    for (const AsteroidField* field : asteroidFields)
        field->writeToBitStream(stream);
    stream.writeInt32(static_cast<int32_t>(stargates.size()));
    for (const Stargate* gate : stargates)
        gate->writeToBitStream(stream);
}

bool Starsystem::readContentsFromBitStream(GameData* data, BitStream& stream)
{
    if (data)
        gameData = data;
    if (!SpaceUnit::readFromBitStream(gameData, stream))
        return false;
    // The && chain stops at the first failed read; members before it already hold new values and
    // those after it keep their old ones.
    const bool ok = stream.readCompressedString(skyboxId) && stream.readInt32(sunColorType) &&
                    readColour(stream, sunColor) && readColour(stream, primaryColor) &&
                    readColour(stream, secondaryColor) && stream.readInt32(scale) &&
                    stream.readInt32(stargateOrbit) && stream.readBit(active);
    if (!ok) {
        logSystem("Starsystem " + std::to_string(id) + ": stream ended inside the system");
        return false;
    }
    // Follows the order of writing; a failure in one list leaves the later ones unread, because
    // the stream position can no longer be relied on.
    return readPlanets(stream) && readAsteroidFields(stream) && readStargates(stream);
}

bool Starsystem::readPlanets(BitStream& stream)
{
    int32_t count = 0;
    if (!readContentCount(stream, count, id, "planet"))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        Planet* planet = new Planet();
        // Until admitUnit takes it, the planet belongs to this loop, so a failed read must delete
        // it here.
        if (!planet->readFromBitStream(gameData, stream)) {
            delete planet;
            return false;
        }
        // The result is ignored on purpose: a planet with a taken id has been read in full, so the
        // stream still stands at the next one. A count of 3 with one such id leaves 2 planets and
        // still succeeds.
        admitUnit(planet, planets, "planet");
    }
    return true;
}

bool Starsystem::readAsteroidFields(BitStream& stream)
{
    int32_t count = 0;
    if (!readContentCount(stream, count, id, "asteroid field"))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        AsteroidField* field = new AsteroidField();
        // Unlike planets and gates, a field joins the system before it is read, so the failure
        // path below must not delete it, or the destructor would delete it a second time.
        addAsteroidField(field);
        // A field cut short keeps what it read; the system deletes it (and its asteroids) with the rest.
        if (!field->readFromBitStream(gameData, stream))
            return false;
    }
    return true;
}

bool Starsystem::readStargates(BitStream& stream)
{
    int32_t count = 0;
    if (!readContentCount(stream, count, id, "stargate"))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        Stargate* gate = new Stargate();
        // Ownership runs as in readPlanets. A failure here keeps the planets, the fields and the
        // gates admitted so far, and the caller learns of it only through the false result.
        if (!gate->readFromBitStream(gameData, stream)) {
            delete gate;
            return false;
        }
        admitUnit(gate, stargates, "stargate");
    }
    return true;
}
