#pragma once
// What the game data reads of a ship hull: the hull records live with the ship data, which the game data
// cannot see, so the ship side hands these facts over through the HullDirectory. A plain value record; the
// directory's resolver owns the records it hands out, and they stay valid while their hull does.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <OgreVector.h>

// One piece of wreckage a destroyed ship of the hull leaves: its type (1 burns out at once), where it sits
// relative to the ship's centre, and its model (opaque here).
struct HullWreckPart {
    int32_t type = 0;
    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
    const void* model = nullptr;
};

struct HullFacts {
    std::string id;
    std::wstring name;
    // The hull category: 2, 5 and 8 are the three races' structure hulls.
    int32_t category = 0;
    // The hull's ship class ("shipclass", the numbers of ShipClass.h): what the statistics count by.
    int32_t shipClass = -1;
    int32_t targettype = -1;
    std::string texture;
    int32_t hitpoints = 0;
    float cascadeDuration = 0.0f;
    float modelExchangeDelay = 0.0f;
    // The hull's wreck skeleton and the hull record itself, for the destruction profile of its ships.
    const void* wreckSkeleton = nullptr;
    const void* record = nullptr;
    std::vector<HullWreckPart> wreckParts;
    // The named points of the hull's model ("dockpos" and the like), unscaled.
    std::map<std::string, Ogre::Vector3> namedPoints;

    bool isStructureHull() const { return category == 2 || category == 5 || category == 8; }
    // Null when the model has no point of that name.
    const Ogre::Vector3* findNamedPoint(const std::string& pointName) const
    {
        const auto found = namedPoints.find(pointName);
        return found == namedPoints.end() ? nullptr : &found->second;
    }
};
