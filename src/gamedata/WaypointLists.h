#pragma once
// The mission waypoint lists of one galaxy by name, with their XML and network forms and the lookups the
// star-system view and the goals make. Owned by the galaxy; owns its lists. Lists iterate in name order, so
// both ends of the network and every savegame see them alike.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BitStream;
class TiXmlElement;
class WaypointList;
struct Waypoint;

class WaypointLists {
public:
    // More lists than this in a stream are refused.
    static constexpr int32_t MAX_STREAM_LISTS = 1024;

    WaypointLists() = default;
    ~WaypointLists();
    WaypointLists(const WaypointLists&) = delete;
    WaypointLists& operator=(const WaypointLists&) = delete;

    // Takes ownership. A second list of a name already held logs "ERROR: double waypointlist name '" + name +
    // "' found" to "log.txt", is deleted and false is returned; the first list stays.
    bool addList(WaypointList* list);
    WaypointList* findList(const std::string& name) const;
    // Deletes the list of that name with its waypoints; false when there is none.
    bool removeList(const std::string& name);
    // Deletes every list.
    void clear();

    // The child "waypointLists" of the galaxy element with one "waypointList" per list. Reading adds to the
    // lists held.
    void exchange(TiXmlElement* galaxyElement, bool write);
    // The number of lists, then each list.
    void writeToBitStream(BitStream& stream) const;
    // False (logged) at the first field the stream lacks or a refused count.
    bool readFromBitStream(BitStream& stream);

    // The waypoints of every list in the star system (-1: any), active ones only unless inactive ones are
    // asked for; lists in name order, waypoints in list order.
    std::vector<Waypoint*> collectWaypoints(int32_t starsystemID, bool includeInactive) const;
    // The list that holds the waypoint, or null.
    WaypointList* findListOf(const Waypoint* waypoint) const;

    const std::map<std::string, WaypointList*>& getLists() const { return lists; }

private:
    std::map<std::string, WaypointList*> lists;
};
