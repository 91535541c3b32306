/*
 * Answers hull lookups of the game data by copying the needed fields of a registry hull into a
 * facts record kept per hull id. The caller gets a pointer to that record, and a later lookup of
 * the same id overwrites its contents in place.
 */
#include "app/ShipHullDirectory.h"

#include <map>
#include <string>

#include "core/ResourceMananger.h"
#include "gamedata/HullDirectory.h"
#include "gamedata/HullFacts.h"
#include "ships/ShipHull.h"

namespace {

// Filled again on each lookup: the registry may have replaced the hull since (a new match loads it anew).
void describe(const ShipHull& hull, HullFacts& facts)
{
    facts.id = hull.id;
    facts.name = hull.name;
    facts.category = hull.hulltype;
    facts.shipClass = hull.shipclass;
    facts.targettype = hull.targettype;
    facts.texture = hull.icon;
    facts.hitpoints = hull.hitpoints;
    facts.cascadeDuration = hull.cascadeDuration;
    facts.modelExchangeDelay = hull.modelExchangeDelay;
    // These two point into the hull itself instead of copying it, so they hold only as long as the
    // registry keeps that hull.
    facts.wreckSkeleton = &hull.wreckInfo;
    facts.record = &hull;
    // The record is reused between lookups; without clearing, the parts would pile up and points
    // of a replaced hull would remain.
    facts.wreckParts.clear();
    for (const WreckPart& part : hull.wreckInfo.parts)
        facts.wreckParts.push_back(HullWreckPart{part.behaviour, part.position, part.model});
    facts.namedPoints.clear();
    for (const auto& pose : hull.getDockPositions())
        facts.namedPoints[pose.first] = pose.second.position;
}

} // namespace

void installShipHullDirectory()
{
    HullDirectory::setResolver([](const std::string& hullId) -> const HullFacts* {
        // A std::map does not move its entries when others are added, so pointers handed out
        // earlier stay valid.
        static std::map<std::string, HullFacts> known;
        const ShipHull* hull = ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", hullId);
        if (!hull)
            return nullptr;
        HullFacts& facts = known[hullId];
        describe(*hull, facts);
        return &facts;
    });
}
