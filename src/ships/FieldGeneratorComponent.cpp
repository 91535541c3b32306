/*
 * Builds a field generator component from its XML element, turning the field's type name into a
 * number; the caller has to take the new object over.
 */
#include "ships/FieldGeneratorComponent.h"

#include "ships/ComponentValueTables.h"
#include "ships/ShipDataXml.h"

FieldGeneratorComponent* FieldGeneratorComponent::readXml(const TiXmlElement& element)
{
    FieldGeneratorComponent* field = new FieldGeneratorComponent(childText(element, "id"));
    field->fieldType = fieldGeneratorKindFromName(childText(element, "fieldtype"));
    field->strength = childFloat(element, "strength");
    field->radius = childFloat(element, "radius");
    return field;
}
