/*
 * Ties a structure unit in space to the order that occupies a planet slot. The unit stores just
 * the two ids of planet and slot and looks the order up at each request: first through the slot,
 * then, when the slot holds no order, by searching the planets for an order that names this unit.
 * Build progress, bounding radius and the right to act are read from the order found. A destroying
 * hit works in the other direction and clears the slot, and files and streams carry the two ids
 * behind the spaceship's own data.
 */
#include "gamedata/OrbitalStructureData.h"

#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/GameData.h"
#include "gamedata/HullFacts.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "ships/SpaceshipLayout.h"
#include "transport/BitStream.h"

OrbitalStructureData::OrbitalStructureData(GameData* data) : Spaceship(SPACEUNIT_STRUCTURE), gameData(data) {}

OrbitalStructureData::OrbitalStructureData(const ProductionOrder& order, GameData* data, const Spaceship& ship)
    : Spaceship(ship), planetID(order.planetID), planetSlotID(order.planetSlotID), gameData(data)
{
    // Set in the body because the copied ship may have another kind; OrbitalStructureOrder skips
    // units that are not of this kind when it hands out planet and slot.
    unitType = SPACEUNIT_STRUCTURE;
}

Planet* OrbitalStructureData::findPlanet(int32_t id) const
{
    // Missing game data, an unknown id and a unit of another kind all end as null, so callers need
    // one test.
    SpaceUnit* unit = gameData ? gameData->getSpaceUnit(id) : nullptr;
    return unit && unit->unitType == SPACEUNIT_PLANET ? dynamic_cast<Planet*>(unit) : nullptr;
}

std::string OrbitalStructureData::describe() const
{
    const HullFacts* hull = getHull();
    const std::string hullName = hull ? wideToUtf8(hull->name) : (getLayout() ? getLayout()->getHullId() : std::string());
    return "PlanetComponentInstance found for OrbitalStructureData '" + hullName + "' on planet '" +
           std::to_string(planetID) + "' and slot '" + std::to_string(planetSlotID) + "'";
}

OrbitalStructureOrder* OrbitalStructureData::findComponentInstance() const
{
    if (!gameData)
        return nullptr;
    const Planet* planet = findPlanet(planetID);
    const PlanetBuildingEvent* slot = planet ? planet->getSlot(planetSlotID) : nullptr;
    // Null here means either that the planet was not found or that it has no such slot.
    if (!slot) {
        writeLog("Nor " + describe(), "log.txt");
        return nullptr;
    }
    // An occupied slot settles the lookup, even when its order is of another type and the result
    // is null. The order returned may name a different unit: a placeholder gets the order of the
    // shipyard it stands at, so callers that need their own order compare orbitalStructureID with
    // id.
    if (ProductionOrder* order = slot->getOrder()) {
        if (order->getComponentType() != STRUCTURE_ORBITAL_STRUCTURE)
            return nullptr;
        return dynamic_cast<OrbitalStructureOrder*>(order);
    }
    return findOrderOfStructure();
}

OrbitalStructureOrder* OrbitalStructureData::findOrderOfStructure() const
{
    if (!gameData)
        return nullptr;
    // Walks the slots of all planets and stops at the first order that names this unit, so the
    // cost grows with the galaxy.
    for (const auto& entry : gameData->getSpaceUnits()) {
        const auto* planet = entry.second && entry.second->unitType == SPACEUNIT_PLANET
                                 ? dynamic_cast<const Planet*>(entry.second)
                                 : nullptr;
        if (!planet)
            continue;
        for (const auto& slot : planet->getSlots()) {
            auto* order = dynamic_cast<OrbitalStructureOrder*>(slot.second->getOrder());
            if (order && order->orbitalStructureID == id)
                return order;
        }
    }
    return nullptr;
}

float OrbitalStructureData::getCompletion() const
{
    const OrbitalStructureOrder* order = findComponentInstance();
    if (!order)
        return 1.0f;
    // When the slot's order names another unit, this one is a placeholder, and its progress comes
    // from the planet's queue entry registered under its id.
    if (order->orbitalStructureID == id)
        return order->getProgress();
    const Planet* planet = findPlanet(order->planetID);
    const ConstructionQueueElement* entry = planet ? planet->getConstructionQueue().findElementByUnit(id) : nullptr;
    return entry && entry->order ? entry->order->getProgress() : 1.0f;
}

int32_t OrbitalStructureData::applyHit(const ShipComponent* component, const Ogre::Vector3& localHit,
                                       const Ogre::Vector3& localDirection, SpaceUnit* shooter, bool authoritative,
                                       BitStream& stream, BattleHitRecord* logRecord)
{
    // The state before the hit is kept so that only the change from intact to destroyed frees the
    // slot; further hits on a destroyed structure leave it alone.
    const bool wasDestroyed = destroyed;
    const int32_t lost =
        Spaceship::applyHit(component, localHit, localDirection, shooter, authoritative, stream, logRecord);
    if (authoritative && !wasDestroyed && destroyed)
        freeOwnSlot();
    return lost;
}

void OrbitalStructureData::freeOwnSlot()
{
    Planet* planet = findPlanet(planetID);
    PlanetBuildingEvent* slot = planet ? planet->getSlot(planetSlotID) : nullptr;
    const auto* order = slot ? dynamic_cast<const OrbitalStructureOrder*>(slot->getOrder()) : nullptr;
    // A placeholder names its shipyard's slot: only the slot's own structure frees it.
    if (!order || order->orbitalStructureID != id)
        return;
    // A structure still being built leaves its queue entry with it, which would otherwise keep the order.
    if (slot->constructionQueueId != -1)
        planet->getConstructionQueue().removeElement(slot->constructionQueueId);
    // Must come after the queue removal, because it resets the queue id which that step reads.
    releaseOrder(*slot);
}

void OrbitalStructureData::releaseOrder(PlanetBuildingEvent& slot)
{
    // Linking null drops the order, so a pointer obtained earlier from findComponentInstance must
    // not be used after this.
    slot.link(-1, nullptr);
    slot.buildingFinished = false;
    slot.constructionQueueId = -1;
}

void OrbitalStructureData::activate()
{
    Spaceship::activate();
    if (!findComponentInstance())
        writeLog("No " + describe(), "log.txt");
}

Sphere OrbitalStructureData::getBoundingSphere() const
{
    const OrbitalStructureOrder* order = findComponentInstance();
    const bool repairDock = order && order->getSpecialComponentType() == STRUCTURE_REPAIRDOCK;
    return Sphere(position, repairDock ? 10.0f : 5.0f);
}

bool OrbitalStructureData::commandStep(float dt)
{
    const OrbitalStructureOrder* order = findComponentInstance();
    // Without an order the structure acts like an ordinary ship, in line with getCompletion, which
    // counts it as finished.
    if (!order) {
        writeLog("Nor " + describe(), "log.txt");
        return Spaceship::commandStep(dt);
    }
    if (order->getRemainingProductionPoints() > 0.0f)
        return false;
    return Spaceship::commandStep(dt);
}

void OrbitalStructureData::exchange(GameData* data, TiXmlElement* element, bool write)
{
    // A pointer given at construction is kept; the order lookups need one.
    if (!gameData)
        gameData = data;
    Spaceship::exchange(data, element, write);
    xmlExchangeInt(element, "planetID", planetID, write, -1);
    xmlExchangeInt(element, "planetSlotID", planetSlotID, write, -1);
    // Set again after the base class has run, so that a kind it read does not remain.
    unitType = SPACEUNIT_STRUCTURE;
}

void OrbitalStructureData::writeToBitStream(BitStream& stream) const
{
    Spaceship::writeToBitStream(stream);
    stream.writeInt32(planetID);
    stream.writeInt32(planetSlotID);
}

bool OrbitalStructureData::readFromBitStream(GameData* data, BitStream& stream)
{
    if (!gameData)
        gameData = data;
    if (!Spaceship::readFromBitStream(data, stream))
        return false;
    // Read into locals first, so a stream that ends early leaves both ids unchanged.
    int32_t readPlanet = -1;
    int32_t readSlot = -1;
    if (!stream.readInt32(readPlanet) || !stream.readInt32(readSlot)) {
        logNetwork("OrbitalStructureData: stream ended before the planet and slot of unit " + std::to_string(id));
        return false;
    }
    planetID = readPlanet;
    planetSlotID = readSlot;
    // An order that names this unit overrides the received ids: with planet 7, slot 2 in the
    // stream and the order on planet 7, slot 3, the unit ends up on slot 3. Without such an order
    // the received ids stay, as for a placeholder.
    if (planetID != -1 && planetSlotID != -1)
        if (const OrbitalStructureOrder* order = findOrderOfStructure()) {
            planetID = order->planetID;
            planetSlotID = order->planetSlotID;
        }
    unitType = SPACEUNIT_STRUCTURE;
    return true;
}
