/*
 * Fills a new scanner from its XML element; range and strength are read as numbers, while the
 * type's name is translated by scannerTypeFromName.
 */
#include "ships/ScannerComponent.h"

#include "ships/ComponentValueTables.h"
#include "ships/ShipDataXml.h"

ScannerComponent* ScannerComponent::readXml(const TiXmlElement& element)
{
    ScannerComponent* scanner = new ScannerComponent(childText(element, "id"));
    scanner->range = childFloat(element, "range");
    scanner->strength = childFloat(element, "strength");
    scanner->scannerType = scannerTypeFromName(childText(element, "scannertype"));
    return scanner;
}
