/*
 * Creates an EMP component from its XML element, field by field.
 */
#include "ships/EmpComponent.h"

#include "ships/ComponentValueTables.h"
#include "ships/ShipDataXml.h"

EmpComponent* EmpComponent::readXml(const TiXmlElement& element)
{
    EmpComponent* emp = new EmpComponent(childText(element, "id"));
    emp->cooldown = childFloat(element, "cooldown");
    emp->range = childFloat(element, "range");
    emp->duration = childFloat(element, "duration");
    // A name other than "self" or "area", even an empty one, becomes 2 without a log line.
    emp->empType = empTypeFromName(childText(element, "emptype"));
    emp->level = childInt(element, "level");
    return emp;
}
