#pragma once
// The base of every production order: one thing being built on a planet, a Producible that knows its planet
// and slot. The orders of component definitions add the definition links through the protected hooks.
// Owned by the planet slot it occupies (a shipyard build by its construction-queue element).
#include <cstdint>
#include <string>

#include "gamedata/Producible.h"

class BitStream;
class GameData;
class TiXmlElement;

class ProductionOrder : public Producible {
public:
    // Component type of shipyard builds: their stream form carries no definition ids.
    static constexpr int32_t LAYOUT_CONSTRUCTION = 4;

    ProductionOrder() = default;
    ProductionOrder(int32_t planetID, int32_t planetSlotID);

    // The definition's component type and special type; -1 while the order has no definition.
    virtual int32_t getComponentType() const;
    virtual int32_t getSpecialComponentType() const;
    virtual bool hasDefinition() const;

    using Producible::exchange;
    // Writing starts with the type names; then the Producible form, "componentID", "lastComponentID",
    // "planetID" and "planetSlotID" (missing ids read 0).
    virtual void exchange(GameData* gameData, TiXmlElement* element, bool writing);
    // The full network form: both types, the Producible form, planet and slot ids, the has-definition bit,
    // then (but for shipyard builds) the two definition ids.
    void writeToBitStream(BitStream& stream) const override;
    // Stops at the first field the stream lacks (false, logged); the fields not read keep their values.
    virtual bool readFromStream(GameData* gameData, BitStream& stream);

    int32_t planetID = -1;
    int32_t planetSlotID = -1;

protected:
    virtual void writeComponentTypeNames(TiXmlElement* element) const;
    // Empty when there is none.
    virtual std::string getComponentID() const;
    virtual std::string getLastComponentID() const;
    // The ids as read, empty for none; resolving them is the business of the order that links definitions.
    virtual void setComponentIDs(GameData* gameData, const std::string& componentID,
                                 const std::string& lastComponentID);

private:
    bool readComponentIDs(GameData* gameData, BitStream& stream);
};
