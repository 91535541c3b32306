/*
 * Creates an energy transmitter from its XML element, copying range and value unscaled; the caller
 * receives a newly allocated object.
 */
#include "ships/EnergyTransmitterComponent.h"

#include "ships/ShipDataXml.h"

EnergyTransmitterComponent* EnergyTransmitterComponent::readXml(const TiXmlElement& element)
{
    EnergyTransmitterComponent* transmitter = new EnergyTransmitterComponent(childText(element, "id"));
    transmitter->range = childFloat(element, "range");
    transmitter->value = childFloat(element, "value");
    return transmitter;
}
