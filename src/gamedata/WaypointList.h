#pragma once
// A named mission route: waypoints in list order and whether they must be visited in that order, with its
// XML and network forms. Owned by the galaxy's waypoint-list table; owns its waypoints.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BitStream;
class TiXmlElement;
struct Waypoint;

class WaypointList {
public:
    // More waypoints than this in one list of a stream are refused.
    static constexpr int32_t MAX_STREAM_WAYPOINTS = 1024;

    WaypointList() = default;
    ~WaypointList();
    WaypointList(const WaypointList&) = delete;
    WaypointList& operator=(const WaypointList&) = delete;

    // Takes ownership; appended at the end.
    void addWaypoint(Waypoint* waypoint);
    // Drops the first entry that refers to the waypoint; the caller then owns the record.
    void removeWaypoint(const Waypoint* waypoint);
    bool containsWaypoint(const Waypoint* waypoint) const;
    // Exchanges two places of the order; nothing when either is outside the list.
    void swapWaypoints(size_t first, size_t second);
    // Deletes every waypoint.
    void clear();

    // Children "name", "ordered" and "waypoints" with one "waypoint" each; a read appends new waypoints.
    void exchange(TiXmlElement* element, bool write);
    // The name (string compressor), ordered as one bit, the number of waypoints, then each waypoint.
    void write(BitStream& stream) const;
    // False (logged) at the first field the stream lacks or a refused count; what was read stays.
    bool read(BitStream& stream);

    const std::vector<Waypoint*>& getWaypoints() const { return waypoints; }

    std::string name;
    bool ordered = false;

private:
    std::vector<Waypoint*> waypoints;
};
