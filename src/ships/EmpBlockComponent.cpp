/*
 * Creates EMP block components from XML, with the level read from the element or fixed at 1.
 */
#include "ships/EmpBlockComponent.h"

#include "ships/ShipDataXml.h"

EmpBlockComponent* EmpBlockComponent::readXml(const TiXmlElement& element)
{
    return new EmpBlockComponent(childText(element, "id"), childInt(element, "level"));
}

EmpBlockComponent* EmpBlockComponent::readStandIn(const TiXmlElement& element)
{
    return new EmpBlockComponent(childText(element, "id"), 1);
}
