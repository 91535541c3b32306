/*
 * Keeps an ordered list of waypoints that it owns through raw pointers, and converts the whole
 * list to and from XML and the network stream. Both readers allocate each waypoint, let it read
 * its own fields and append it. Neither empties the list first, so a caller who wants a
 * replacement must call clear before reading.
 */
#include "gamedata/WaypointList.h"

#include <algorithm>
#include <utility>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/Waypoint.h"
#include "transport/BitStream.h"

WaypointList::~WaypointList() { clear(); }

void WaypointList::addWaypoint(Waypoint* waypoint)
{
    // Null is dropped here because the loops below dereference every entry unchecked.
    if (waypoint)
        waypoints.push_back(waypoint);
}

void WaypointList::removeWaypoint(const Waypoint* waypoint)
{
    auto it = std::find(waypoints.begin(), waypoints.end(), waypoint);
    // Only the pointer leaves the list; the waypoint itself is not deleted.
    if (it != waypoints.end())
        waypoints.erase(it);
}

bool WaypointList::containsWaypoint(const Waypoint* waypoint) const
{
    return std::find(waypoints.begin(), waypoints.end(), waypoint) != waypoints.end();
}

void WaypointList::swapWaypoints(size_t first, size_t second)
{
    if (first < waypoints.size() && second < waypoints.size())
        std::swap(waypoints[first], waypoints[second]);
}

void WaypointList::clear()
{
    for (Waypoint* waypoint : waypoints)
        delete waypoint;
    waypoints.clear();
}

void WaypointList::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    xmlExchangeString(element, "name", name, write, "");
    xmlExchangeBool(element, "ordered", ordered, write, false);
    TiXmlElement* list = xmlExchangeChild(element, "waypoints", write);
    if (write) {
        for (Waypoint* waypoint : waypoints)
            waypoint->exchange(xmlExchangeChild(list, "waypoint", true), true);
        return;
    }
    // A list element without "waypoints" still delivers its name and ordered flag; it just adds no
    // waypoints.
    if (!list)
        return;
    for (TiXmlElement* child = list->FirstChildElement("waypoint"); child;
         child = child->NextSiblingElement("waypoint")) {
        auto* waypoint = new Waypoint();
        // The new waypoint starts with the struct's defaults, but the read replaces them with its
        // own: a missing "radius" gives 0, not 100.
        waypoint->exchange(child, false);
        waypoints.push_back(waypoint);
    }
}

void WaypointList::write(BitStream& stream) const
{
    stream.writeCompressedString(name);
    stream.writeBit(ordered);
    stream.writeInt32(static_cast<int32_t>(waypoints.size()));
    for (const Waypoint* waypoint : waypoints)
        waypoint->write(stream);
}

bool WaypointList::read(BitStream& stream)
{
    int32_t count = 0;
    // The name comes first, so the log line can tell which list failed. The count is checked
    // against the limit of 1024 and the 161 bits each waypoint takes, before any waypoint is
    // allocated.
    if (!stream.readCompressedString(name) || !stream.readBit(ordered) ||
        !stream.readCount(count, MAX_STREAM_WAYPOINTS, Waypoint::STREAM_BITS)) {
        writeLog("WaypointList: stream ended or count refused in list '" + name + "'", "log.txt");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* waypoint = new Waypoint();
        if (!waypoint->read(stream)) {
            // This waypoint is not in the list yet, so nothing else would free it. Those read
            // before it stay in the list and are freed with it.
            delete waypoint;
            writeLog("WaypointList: stream ended inside a waypoint of list '" + name + "'", "log.txt");
            return false;
        }
        waypoints.push_back(waypoint);
    }
    return true;
}
