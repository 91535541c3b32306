// The XML, post-faction and network forms of the galaxy.
#include "gamedata/GalaxyData.h"

#include <cstdlib>
#include <limits>
#include <string>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/StarsystemGroup.h"
#include "gamedata/WaypointLists.h"
#include "transport/BitStream.h"

namespace {
// A lower bound of a star system's network form, which bounds a hostile count by the bits left.
const size_t MIN_STARSYSTEM_BITS = 64;
// A lane's network form: four integers and four floats.
const size_t STARLANE_BITS = 8 * 32;

void logGalaxy(const std::string& message) { writeLog(message, "log.txt"); }

bool isEditor() { return StartupOptions::getSingleton()->editor; }


// Outside the editor a saved system takes part only when it is active or known to the player.
bool isSystemUsed(TiXmlElement* child)
{
    if (isEditor())
        return true;
    // Both flags start out false, so a system that names neither one stays out of the game; its
    // lanes are then dropped by readStarlanes, which finds no such end system.
    bool active = false;
    bool known = false;
    xmlExchangeBool(child, "active", active, false, false);
    xmlExchangeBool(child, "known", known, false, false);
    return active || known;
}

// Passing null through lets the section readers take a missing section as an empty list: their
// loops simply never start.
TiXmlElement* firstChild(TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}
} // namespace

// ---- XML -------------------------------------------------------------------------------------------

void GalaxyData::exchange(GameData* data, TiXmlElement* element, bool write)
{
    if (!element)
        return;
    if (data)
        gameData = data;
    if (write) {
        TiXmlElement* systems = xmlExchangeChild(element, "starsystems", true);
        for (auto& entry : starsystems)
            entry.second->exchange(gameData, xmlExchangeChild(systems, "starsystem", true), true);
        TiXmlElement* lanes = xmlExchangeChild(element, "starlanes", true);
        for (auto& entry : starlanes)
            entry.second->exchange(xmlExchangeChild(lanes, "starlane", true), true);
        TiXmlElement* groupList = xmlExchangeChild(element, "starsystemGroups", true);
        for (StarsystemGroup* group : groups)
            group->exchange(xmlExchangeChild(groupList, "starsystemGroup", true), true);
        TiXmlElement* markerList = xmlExchangeChild(element, "markers", true);
        for (auto& entry : markers)
            entry.second->exchange(xmlExchangeChild(markerList, "marker", true), true);
        // Written is the value nextID returns at this moment; on loading, readUnitCounter hands it
        // to setLastUsedID, so numbering goes on from there.
        int next = SpaceUnitIDManager::nextID();
        xmlExchangeInt(element, "sIDSpaceUnit", next, true, 0);
    } else {
        // The readers look sections up by name, so their order in the file is free, but the order
        // of calls is not. Lanes are kept only if both end systems are already in the galaxy,
        // registerStarlanes needs systems and lanes, and settleStargates judges gates by the lanes
        // registered before it.
        readStarsystems(element->FirstChildElement("starsystems"));
        readStarlanes(element->FirstChildElement("starlanes"));
        readGroups(element->FirstChildElement("starsystemGroups"));
        readMarkers(element->FirstChildElement("markers"));
        registerStarlanes();
        readUnitCounter(element);
        settleStargates();
    }
    xmlExchangeFloat(element, "galaxyRadius", galaxyRadius, write, galaxyRadius);
    waypointLists->exchange(element, write);
    if (write) {
        int size = galaxySize;
        xmlExchangeInt(element, "galaxySize", size, true, 0);
    } else {
        const TiXmlElement* size = element->FirstChildElement("galaxySize");
        // A missing size becomes -1 because 0 is a real size, the smallest the generator knows.
        galaxySize = size ? getXmlElementInt(size) : -1;
    }
}

void GalaxyData::readStarsystems(TiXmlElement* element)
{
    for (TiXmlElement* child = firstChild(element, "starsystem"); child;
         child = child->NextSiblingElement("starsystem")) {
        if (!isSystemUsed(child))
            continue;
        auto* system = new Starsystem(gameData);
        system->exchange(gameData, child, false);
        if (!addStarsystem(system))
            delete system;
    }
}

void GalaxyData::readStarlanes(TiXmlElement* element)
{
    for (TiXmlElement* child = firstChild(element, "starlane"); child;
         child = child->NextSiblingElement("starlane")) {
        // The ends are checked on the raw attributes before a lane is built. No message is logged,
        // since outside the editor lanes to systems that isSystemUsed left out are expected.
        if (!getStarsystem(getXmlAttributeInt(child, "from")) || !getStarsystem(getXmlAttributeInt(child, "to")))
            continue;
        auto* lane = new Starlane();
        if (!lane->exchange(child, false)) {
            delete lane;
            continue;
        }
        if (!addStarlane(lane)) {
            logGalaxy("GalaxyData: starlane " + std::to_string(lane->id) + " left out, the id is already taken");
            delete lane;
        }
    }
}

void GalaxyData::readGroups(TiXmlElement* element)
{
    for (TiXmlElement* child = firstChild(element, "starsystemGroup"); child;
         child = child->NextSiblingElement("starsystemGroup")) {
        auto* group = new StarsystemGroup();
        group->exchange(child, false);
        groups.push_back(group);
    }
}

void GalaxyData::readMarkers(TiXmlElement* element)
{
    for (TiXmlElement* child = firstChild(element, "marker"); child;
         child = child->NextSiblingElement("marker")) {
        auto* marker = new Marker();
        marker->exchange(child, false);
        if (!addMarker(marker)) {
            logGalaxy("GalaxyData: a second marker named '" + wideToUtf8(marker->alias) + "' is left out");
            delete marker;
        }
    }
}

void GalaxyData::readUnitCounter(TiXmlElement* element)
{
    int value = 0;
    xmlExchangeInt(element, "sIDSpaceUnit", value, false, 0);
    // The limit itself is still accepted. A greater value leaves the counter untouched and does
    // not stop the rest of the load.
    if (value > SpaceUnit::MAX_FILE_ID) {
        logGalaxy("GalaxyData: sIDSpaceUnit " + std::to_string(value) + " is out of range, the counter stays");
        return;
    }
    SpaceUnitIDManager::setLastUsedID(value);
}

void GalaxyData::settleStargates()
{
    // The first pass finishes for the whole galaxy before the second starts: updateStargateLocks
    // is given the galaxy, not just its own system, and so meets no gate that is still waiting to
    // be removed.
    for (auto& entry : starsystems)
        entry.second->removeStargatesWithoutLane(gameData);
    const bool reopen = isEditor();
    for (auto& entry : starsystems)
        entry.second->updateStargateLocks(this, reopen);
}

// Construction queues are kept apart from their systems and tied to them by planet id alone, so on
// reading the planets have to be in the galaxy already. Call it after exchange.
void GalaxyData::exchangePostFaction(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    if (write) {
        for (auto& entry : starsystems)
            for (Planet* planet : entry.second->planets) {
                // An empty queue leaves no element, so reading does not touch the queue of that
                // planet.
                if (planet->getConstructionQueue().size() == 0)
                    continue;
                auto* child = new TiXmlElement("construction_queue");
                child->SetAttribute("planet_id", planet->id);
                element->LinkEndChild(child);
                // LinkEndChild makes the element part of the document without copying it, so child
                // can still be filled here and must not be deleted.
                planet->getConstructionQueue().exchange(gameData, *planet, child, true);
            }
        return;
    }
    for (TiXmlElement* child = element->FirstChildElement("construction_queue"); child;
         child = child->NextSiblingElement("construction_queue"))
        if (Planet* planet = findPlanet(getXmlAttributeInt(child, "planet_id")))
            planet->getConstructionQueue().exchange(gameData, *planet, child, false);
}

// ---- network ---------------------------------------------------------------------------------------

void GalaxyData::writeToBitStream(BitStream& stream) const
{
    // Steps 1 to 4 are logged at the same points as in readFromBitStream. Where writer and reader
    // lose step, the first section whose growth in bits differs between the two logs is the one to
    // look at.
    const auto step = [&stream](int number) {
        logGalaxy("GalaxyData Write " + std::to_string(number) + " " + std::to_string(stream.getNumberOfBitsUsed()));
    };
    step(1);
    // The sections carry no tags or names, so their order and types must match readFromBitStream
    // exactly. Markers and the unit id counter have no place in this form.
    stream.writeInt32(static_cast<int32_t>(starsystems.size()));
    for (const auto& entry : starsystems)
        entry.second->writeContentsToBitStream(stream);
    step(2);
    stream.writeInt32(static_cast<int32_t>(starlanes.size()));
    for (const auto& entry : starlanes)
        entry.second->write(stream);
    step(3);
    stream.writeInt32(static_cast<int32_t>(groups.size()));
    for (const StarsystemGroup* group : groups)
        group->writeToBitStream(stream);
    stream.writeFloat(galaxyRadius);
    waypointLists->writeToBitStream(stream);
    step(4);
    stream.writeInt32(galaxySize);
}

// Stops at the first section that fails and returns false; what was read until then stays in the
// galaxy. Nothing is cleared at the start either, so ids already present count as duplicates.
bool GalaxyData::readFromBitStream(GameData* data, BitStream& stream)
{
    if (data)
        gameData = data;
    const auto step = [&stream](int number) {
        logGalaxy("GalaxyData Read " + std::to_string(number) + " " + std::to_string(stream.getReadOffset()));
    };
    step(1);
    if (!readStarsystems(stream))
        return false;
    step(2);
    if (!readStarlanes(stream))
        return false;
    step(3);
    if (!readGroups(stream))
        return false;
    // Lanes are registered only now that systems and lanes are both complete, as the readers above
    // just fill the tables.
    registerStarlanes();
    if (!stream.readFloat(galaxyRadius) || !waypointLists->readFromBitStream(stream)) {
        logGalaxy("GalaxyData: stream ended inside the radius or the waypoint lists");
        return false;
    }
    step(4);
    if (!stream.readInt32(galaxySize)) {
        logGalaxy("GalaxyData: stream ended before the galaxy size");
        return false;
    }
    return true;
}

bool GalaxyData::readStarsystems(BitStream& stream)
{
    int32_t count = 0;
    // Each system takes at least 64 bits, so with 6,400 bits left a count above 100 cannot be met
    // and is refused before any system is allocated.
    if (!stream.readCount(count, MAX_STREAM_STARSYSTEMS, MIN_STARSYSTEM_BITS)) {
        logGalaxy("GalaxyData: star-system count refused in a stream");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* system = new Starsystem(gameData);
        if (!system->readContentsFromBitStream(gameData, stream)) {
            delete system;
            return false;
        }
        // The test must precede the assignment: storing under a taken id would overwrite the
        // pointer and lose the first system. Unlike the XML reader, which drops a refused system
        // and goes on, a repeated id fails the whole stream.
        if (starsystems.count(system->id)) {
            logGalaxy("GalaxyData: star system " + std::to_string(system->id) + " sent twice in a stream");
            delete system;
            return false;
        }
        starsystems[system->id] = system;
    }
    return true;
}

bool GalaxyData::readStarlanes(BitStream& stream)
{
    int32_t count = 0;
    if (!stream.readCount(count, MAX_STREAM_STARLANES, STARLANE_BITS)) {
        logGalaxy("GalaxyData: starlane count refused in a stream");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* lane = new Starlane();
        if (!lane->read(stream)) {
            delete lane;
            return false;
        }
        if (starlanes.count(lane->id)) {
            logGalaxy("GalaxyData: starlane " + std::to_string(lane->id) + " sent twice in a stream");
            delete lane;
            return false;
        }
        // Registering a lane reaches both of its end systems: one that ends outside the galaxy is dropped.
        if (!getStarsystem(lane->from) || !getStarsystem(lane->to)) {
            // The stream stays in step, because read has already consumed the lane's bits. A
            // dropped lane never enters the table, so its id does not count as taken for later
            // lanes.
            logGalaxy("GalaxyData: starlane " + std::to_string(lane->id) + " from " + std::to_string(lane->from) +
                      " to " + std::to_string(lane->to) + " leaves the galaxy, dropped");
            delete lane;
            continue;
        }
        starlanes[lane->id] = lane;
    }
    return true;
}

bool GalaxyData::readGroups(BitStream& stream)
{
    int32_t count = 0;
    if (!stream.readCount(count, MAX_STREAM_GROUPS, StarsystemGroup::MIN_STREAM_BITS)) {
        logGalaxy("GalaxyData: star-system group count refused in a stream");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* group = new StarsystemGroup();
        // The group is stored before it is read, so after a failure the half-read group is already
        // in the galaxy's list and must not be deleted here.
        groups.push_back(group);
        if (!group->readFromBitStream(stream))
            return false;
    }
    return true;
}
