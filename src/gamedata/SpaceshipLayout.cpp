/*
 * Turns the "layout" elements of an XML file into heap objects and files them in the category set,
 * which owns what it accepts. The category follows from the name's first character and the hull
 * type code.
 */
#include "gamedata/SpaceshipLayout.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"

SpaceshipLayout* SpaceshipLayout::SpaceshipLayoutFromXml(const TiXmlElement& element)
{
    const TiXmlElement* idElement = element.FirstChildElement("id");
    const int32_t id = idElement ? getXmlElementInt(idElement) : -1;
    SpaceshipLayout* layout = new SpaceshipLayout(id, utf8ToWide(getElementText(element.FirstChildElement("name"))), 0);
    layout->hull = getElementText(element.FirstChildElement("hull"));
    return layout;
}

namespace {
const char* fileCategoryFor(const SpaceshipLayout& layout)
{
    // The empty test has to come first, because an empty name has no character to inspect.
    // "_Scout" with type code 0 goes to "_initial_spaceships", "Scout" to "_user_spaceships".
    const bool initial = !layout.name.empty() && layout.name[0] == L'_';
    if (layout.hasHullTypeCode258())
        return initial ? "_initial_deepspace" : "_user_deepspace";
    return initial ? "_initial_spaceships" : "_user_spaceships";
}
} // namespace

bool SpaceshipLayout::loadLayoutFile(const std::string& path, ShipLayoutCategories& categories)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path)) {
        writeLog("SpaceshipLayout: Layouts from '" + path + "' could no be loaded", "log.txt");
        return false;
    }
    // The layouts are siblings at the top of the document, not children of a common root.
    for (const TiXmlElement* e = document.FirstChildElement("layout"); e; e = e->NextSiblingElement("layout")) {
        SpaceshipLayout* layout = SpaceshipLayoutFromXml(*e);
        ShipLayoutCategory* category = categories.getOrCreateCategory(fileCategoryFor(*layout));
        // A refused layout still belongs to this loop and would leak without the delete.
        if (!category->putLayout(wideToUtf8(layout->name), layout, false))
            delete layout;
    }
    return true;
}
