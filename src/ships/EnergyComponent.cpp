/*
 * Creates a reactor from its XML element; DefaultRaceLayouts.cpp reads the output to balance a
 * design's energy.
 */
#include "ships/EnergyComponent.h"

#include "ships/ShipDataXml.h"

EnergyComponent* EnergyComponent::readXml(const TiXmlElement& element)
{
    EnergyComponent* reactor = new EnergyComponent(childText(element, "id"));
    reactor->output = childFloat(element, "output");
    reactor->capacity = childFloat(element, "capacity");
    return reactor;
}
