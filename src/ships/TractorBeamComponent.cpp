/*
 * Builds a tractor beam from the child elements of its XML element; the caller receives a new
 * object and takes over its ownership.
 */
#include "ships/TractorBeamComponent.h"

#include "ships/ComponentValueTables.h"
#include "ships/ShipDataXml.h"

TractorBeamComponent* TractorBeamComponent::readXml(const TiXmlElement& element)
{
    TractorBeamComponent* beam = new TractorBeamComponent(childText(element, "id"));
    beam->range = childFloat(element, "range");
    beam->power = childFloat(element, "power");
    beam->tractorBeamType = tractorBeamTypeFromName(childText(element, "tractorbeamtype"));
    return beam;
}
