/*
 * Fills a new repair module from its XML element, turning the type's name into the number that
 * RepairModuleInstance compares when it chooses targets.
 */
#include "ships/RepairModuleComponent.h"

#include "ships/ComponentValueTables.h"
#include "ships/ShipDataXml.h"

RepairModuleComponent* RepairModuleComponent::readXml(const TiXmlElement& element)
{
    RepairModuleComponent* repair = new RepairModuleComponent(childText(element, "id"));
    repair->value = childFloat(element, "value");
    repair->repairModuleType = repairModuleTypeFromName(childText(element, "repairmoduletype"));
    repair->radius = childFloat(element, "radius");
    return repair;
}
