/*
 * Moves a production order in and out of XML and network streams. The shared fields are handled
 * here, while the virtual hooks supply or accept what concerns a component definition. Both forms
 * embed the Producible part, and the network reader must take its fields in the order the writer
 * emits them. On a read, the ids go to setComponentIDs as plain strings together with the game
 * data.
 */
#include "gamedata/ProductionOrder.h"

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "transport/BitStream.h"

ProductionOrder::ProductionOrder(int32_t planetID, int32_t planetSlotID)
    : planetID(planetID), planetSlotID(planetSlotID)
{
}

// With the base hooks a stream holds -1, -1, the Producible part, both place ids and a 0 bit, and
// no definition ids follow.
int32_t ProductionOrder::getComponentType() const { return -1; }

int32_t ProductionOrder::getSpecialComponentType() const { return -1; }

bool ProductionOrder::hasDefinition() const { return false; }

void ProductionOrder::writeComponentTypeNames(TiXmlElement*) const {}

std::string ProductionOrder::getComponentID() const { return std::string(); }

std::string ProductionOrder::getLastComponentID() const { return std::string(); }

// The base order drops the ids it is handed.
void ProductionOrder::setComponentIDs(GameData*, const std::string&, const std::string&) {}

void ProductionOrder::exchange(GameData* gameData, TiXmlElement* element, bool writing)
{
    if (writing)
        writeComponentTypeNames(element);
    Producible::exchange(element, writing);
    // The ids pass through local strings: writing fills them from the hooks, a read starts them
    // empty and hands over the result.
    std::string componentID = writing ? getComponentID() : std::string();
    std::string lastComponentID = writing ? getLastComponentID() : std::string();
    xmlExchangeString(element, "componentID", componentID, writing, "");
    xmlExchangeString(element, "lastComponentID", lastComponentID, writing, "");
    if (!writing)
        setComponentIDs(gameData, componentID, lastComponentID);
    xmlExchangeInt(element, "planetID", planetID, writing, 0);
    xmlExchangeInt(element, "planetSlotID", planetSlotID, writing, 0);
}

void ProductionOrder::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(getComponentType());
    stream.writeInt32(getSpecialComponentType());
    Producible::writeToBitStream(stream);
    stream.writeInt32(planetID);
    stream.writeInt32(planetSlotID);
    const bool withDefinition = hasDefinition();
    stream.writeBit(withDefinition);
    // The flag goes out even for a shipyard build: type 4 with a definition writes a 1 bit and
    // then stops. The reader must test the same condition.
    if (!withDefinition || getComponentType() == LAYOUT_CONSTRUCTION)
        return;
    stream.writeCompressedString(getComponentID());
    stream.writeCompressedString(getLastComponentID());
}

bool ProductionOrder::readFromStream(GameData* gameData, BitStream& stream)
{
    // The types only choose the order's class, which the caller has done; they are read past here.
    int32_t componentType = -1;
    int32_t specialType = -1;
    if (!stream.readInt32(componentType) || !stream.readInt32(specialType)) {
        logNetwork("ProductionOrder: stream ended before the component types");
        return false;
    }
    if (!Producible::readFromBitStream(stream))
        return false;
    bool withDefinition = false;
    if (!stream.readInt32(planetID) || !stream.readInt32(planetSlotID) || !stream.readBit(withDefinition)) {
        logNetwork("ProductionOrder: stream ended before the planet, slot or definition flag");
        return false;
    }
    // Tests the type from the stream, since getComponentType() may still be -1 on an order being
    // read.
    if (!withDefinition || componentType == LAYOUT_CONSTRUCTION)
        return true;
    return readComponentIDs(gameData, stream);
}

bool ProductionOrder::readComponentIDs(GameData* gameData, BitStream& stream)
{
    std::string componentID;
    std::string lastComponentID;
    // Both ids are read before the hook runs, so a stream that ends between them changes no
    // definition.
    if (!stream.readCompressedString(componentID) || !stream.readCompressedString(lastComponentID)) {
        logNetwork("ProductionOrder: stream ended inside the component ids");
        return false;
    }
    setComponentIDs(gameData, componentID, lastComponentID);
    return true;
}
