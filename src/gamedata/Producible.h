#pragma once
// The base of everything a faction has built with production points and resources: a cost table (type 6 is
// the production cost) and the production points still needed. Owned by whoever owns the derived item.
#include "gamedata/ResourceSet.h"

class BitStream;
class TiXmlElement;

class Producible {
public:
    static constexpr ResourceType PRODUCTION_POINTS = 6;

    Producible() = default;
    virtual ~Producible() = default;

    // Fraction of the work done: 1 without a positive production cost or remaining figure.
    virtual float getProgress() const;
    // "remainingProductionPoints", then the costs; a read assigns what the element names.
    virtual void exchange(TiXmlElement* element, bool writing);
    virtual void writeToBitStream(BitStream& stream) const;
    // Clears the costs before reading them; false (logged) on a short stream or a refused count.
    virtual bool readFromBitStream(BitStream& stream);

    float getCost(ResourceType type) const { return costs.get(type); }
    const ResourceSet& getCosts() const { return costs; }
    ResourceSet& getCosts() { return costs; }
    // Accumulates; production points also go into remainingProductionPoints.
    void setCost(ResourceType type, float amount);
    void addCosts(const ResourceSet& set);
    void addCostsTo(ResourceSet& target) const;
    // Replaces the table; remaining becomes the production cost, and the table always holds type 6 after.
    void setCosts(const ResourceSet& set);

    float getRemainingProductionPoints() const { return remainingProductionPoints; }
    void setRemainingProductionPoints(float value) { remainingProductionPoints = value; }

protected:
    ResourceSet costs;
    float remainingProductionPoints = 0.0f;
};
