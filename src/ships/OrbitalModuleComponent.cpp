/*
 * Allocates an orbital module, fills it from child texts of its XML element and hands it to the
 * caller.
 */
#include "ships/OrbitalModuleComponent.h"

#include "ships/ShipDataXml.h"

OrbitalModuleComponent* OrbitalModuleComponent::readXml(const TiXmlElement& element)
{
    OrbitalModuleComponent* orbital = new OrbitalModuleComponent(childText(element, "id"));
    orbital->planetComponentId = childText(element, "planetComponentId");
    return orbital;
}
