/*
 * Turns one XML element into a heap-allocated armour component, handed back as a raw pointer.
 */
#include "ships/ArmorComponent.h"

#include "ships/ComponentValueTables.h"
#include "ships/ShipDataXml.h"

ArmorComponent* ArmorComponent::readXml(const TiXmlElement& element)
{
    ArmorComponent* armor = new ArmorComponent(childText(element, "id"));
    armor->hitpointsFactor = childFloat(element, "hitpointsFactor");
    armor->massFactor = childFloat(element, "massFactor");
    // One element gives one resistance entry; other damage types have no key here.
    armor->resistances[damageTypeFromName(childText(element, "damagetype"))] = childFloat(element, "value");
    return armor;
}
