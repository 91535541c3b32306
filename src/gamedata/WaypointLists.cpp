/*
 * Holds the waypoint lists in a map keyed by name and owns them. Lists read from XML or from a
 * stream are filled first and then pass through addList, which needs the finished name as key and
 * settles duplicates. Reading adds to what is already held. The lookups hand out pointers that
 * stay owned here and end with their list.
 */
#include "gamedata/WaypointLists.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "transport/BitStream.h"

namespace {
// A list's name length byte, its ordered bit and its waypoint count: the least a list takes in a stream.
const size_t MIN_LIST_BITS = 8 + 1 + 32;
} // namespace

WaypointLists::~WaypointLists() { clear(); }

bool WaypointLists::addList(WaypointList* list)
{
    if (!list)
        return false;
    // The key is the name the list has at this moment. Changing the public name later does not
    // move the entry, so findList would still answer to the old one.
    if (lists.count(list->name)) {
        writeLog("ERROR: double waypointlist name '" + list->name + "' found", "log.txt");
        // The list is gone after this, so a caller that gets false for a list it passed in must
        // not touch the pointer again.
        delete list;
        return false;
    }
    lists[list->name] = list;
    return true;
}

WaypointList* WaypointLists::findList(const std::string& name) const
{
    auto it = lists.find(name);
    return it == lists.end() ? nullptr : it->second;
}

bool WaypointLists::removeList(const std::string& name)
{
    auto it = lists.find(name);
    if (it == lists.end())
        return false;
    // The iterator holds the only pointer this map has to the list, so the delete has to come
    // before the erase.
    delete it->second;
    lists.erase(it);
    return true;
}

void WaypointLists::clear()
{
    for (auto& entry : lists)
        delete entry.second;
    lists.clear();
}

void WaypointLists::exchange(TiXmlElement* galaxyElement, bool write)
{
    TiXmlElement* element = xmlExchangeChild(galaxyElement, "waypointLists", write);
    if (!element)
        return;
    if (write) {
        for (auto& entry : lists)
            entry.second->exchange(xmlExchangeChild(element, "waypointList", true), true);
        return;
    }
    for (TiXmlElement* child = element->FirstChildElement("waypointList"); child;
         child = child->NextSiblingElement("waypointList")) {
        auto* list = new WaypointList();
        list->exchange(child, false);
        // The result can be ignored: a duplicate has been logged and deleted by then, and the loop
        // goes on with the next element.
        addList(list);
    }
}

void WaypointLists::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(lists.size()));
    for (const auto& entry : lists)
        entry.second->write(stream);
}

bool WaypointLists::readFromBitStream(BitStream& stream)
{
    int32_t count = 0;
    if (!stream.readCount(count, MAX_STREAM_LISTS, MIN_LIST_BITS)) {
        writeLog("WaypointLists: stream ended or list count refused", "log.txt");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        auto* list = new WaypointList();
        if (!list->read(stream)) {
            // A list that failed to read was never added, so it is freed here. Lists completed
            // before it stay in the map.
            delete list;
            return false;
        }
        // A duplicate name does not end the read. Its waypoints have already been consumed from
        // the stream, so the next list starts at the right bit.
        addList(list);
    }
    return true;
}

std::vector<Waypoint*> WaypointLists::collectWaypoints(int32_t starsystemID, bool includeInactive) const
{
    std::vector<Waypoint*> found;
    // With -1 and false the result is the active waypoints of all star systems; with 5 and true it
    // is every waypoint of system 5.
    for (const auto& entry : lists)
        for (Waypoint* waypoint : entry.second->getWaypoints())
            if ((starsystemID == -1 || waypoint->starsystemID == starsystemID) &&
                (includeInactive || waypoint->active))
                found.push_back(waypoint);
    return found;
}

WaypointList* WaypointLists::findListOf(const Waypoint* waypoint) const
{
    // Compares addresses, not contents, and searches list by list, so the cost grows with the
    // total number of waypoints.
    for (const auto& entry : lists)
        if (entry.second->containsWaypoint(waypoint))
            return entry.second;
    return nullptr;
}
