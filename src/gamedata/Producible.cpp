/*
 * Tracks what an item costs and how many production points it still needs. Adding costs raises
 * both figures together, while setCosts replaces the table and starts the work over. Progress is
 * derived from the two when asked for and is never stored.
 */
#include "gamedata/Producible.h"

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "transport/BitStream.h"

float Producible::getProgress() const
{
    if (!costs.has(PRODUCTION_POINTS))
        return 1.0f;
    const float cost = costs.get(PRODUCTION_POINTS);
    // A free or finished item counts as complete, and the test also prevents a division by zero.
    // With a cost of 200 and 50 points left, the result is 0.75.
    if (cost <= 0.0f || remainingProductionPoints <= 0.0f)
        return 1.0f;
    return 1.0f - remainingProductionPoints / cost;
}

void Producible::exchange(TiXmlElement* element, bool writing)
{
    xmlExchangeFloat(element, "remainingProductionPoints", remainingProductionPoints, writing, 0.0f);
    ResourceSet::exchange(element, costs, writing);
}

void Producible::writeToBitStream(BitStream& stream) const
{
    stream.writeFloat(remainingProductionPoints);
    costs.writeToBitStream(stream);
}

bool Producible::readFromBitStream(BitStream& stream)
{
    float remaining = 0.0f;
    if (!stream.readFloat(remaining)) {
        logNetworkRefusal("Producible: stream ended before the remaining production points");
        return false;
    }
    // The remaining points are taken over before the costs are read, so a false from the costs can
    // come with them already changed.
    remainingProductionPoints = remaining;
    return costs.readFromBitStream(stream);
}

void Producible::setCost(ResourceType type, float amount)
{
    costs.add(type, amount);
    // Only production points are worked off over time, so other resources leave the remainder
    // alone.
    if (type == PRODUCTION_POINTS)
        remainingProductionPoints += amount;
}

void Producible::addCosts(const ResourceSet& set)
{
    // A copy, so that adding an item's own table to itself walks the entries as they were.
    const ResourceSet::Table entries = set.entries();
    for (const auto& entry : entries)
        setCost(entry.first, entry.second);
}

void Producible::addCostsTo(ResourceSet& target) const
{
    for (const auto& entry : costs.entries())
        target.add(entry.first, entry.second);
}

void Producible::setCosts(const ResourceSet& set)
{
    if (&set != &costs)
        costs = set;
    // This guarantees an entry for production points, so the remainder below is 0 when the set
    // names none.
    if (!costs.has(PRODUCTION_POINTS))
        costs.set(PRODUCTION_POINTS, 0.0f);
    remainingProductionPoints = costs.get(PRODUCTION_POINTS);
}
