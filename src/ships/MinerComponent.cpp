/*
 * Builds a miner component from the child elements of its XML node and returns it newly allocated.
 */
#include "ships/MinerComponent.h"

#include "ships/ShipDataXml.h"

MinerComponent* MinerComponent::readXml(const TiXmlElement& element)
{
    MinerComponent* miner = new MinerComponent(childText(element, "id"));
    miner->resourceType = childInt(element, "type");
    miner->value = childFloat(element, "value");
    return miner;
}
