/*
 * Fills the resource registry with command definitions from an XML file and finds them again by
 * command kind. loadUnitCommands walks the children of the root element, and readDefinition turns
 * each into a definition filed under its id text. getCommand converts the number to that same text
 * and asks the registry for it, so a file has to be loaded before a lookup can succeed.
 */
#include "gamedata/UnitCommands.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gamedata/UnitCommandDefinition.h"

const char* const UnitCommands::CATEGORY = "UnitCommands";

namespace {

std::string childText(const TiXmlElement& element, const char* name)
{
    return getElementText(element.FirstChildElement(name));
}

} // namespace

UnitCommandDefinition* UnitCommands::getCommand(int type)
{
    // The registry key is the text, not the number: type 4 is looked up as "attack", and a number
    // without a name as "unknown".
    const std::string name = unitCommandTypeToString(type);
    auto* definition = ResourceMananger::getSingleton()->getResource<UnitCommandDefinition>(CATEGORY, name);
    if (!definition)
        writeLog("Command for type '" + name + "' not found", "log.txt");
    return definition;
}

void UnitCommands::readDefinition(const TiXmlElement& element)
{
    const std::string id = childText(element, "id");
    // Without an id there is no key to file under; the element is skipped and loading goes on with
    // the next.
    if (id.empty())
        return;
    auto* definition = new UnitCommandDefinition();
    // An id missing from the name table is logged and leaves the type at UNITCOMMAND_NONE, but the
    // definition is still filed under that id.
    definition->type = unitCommandTypeFromString(id);
    definition->name = utf8ToWide(childText(element, "name"));
    definition->description = utf8ToWide(childText(element, "description"));
    definition->icon = childText(element, "icon");
    definition->button = childText(element, "button");
    definition->cursor = childText(element, "cursor");
    // Only the exact text "true" sets the flag; "1" or "True" counts as false.
    definition->needsTarget = childText(element, "needstarget") == "true";
    definition->forShipCreationDialog = childText(element, "forShipCreationDialog") == "true";
    // A refused duplicate stays the caller's; the first definition of an id is the one kept.
    if (!ResourceMananger::getSingleton()->addResource(UnitCommands::CATEGORY, id, definition))
        delete definition;
}

bool loadUnitCommands(const std::string& file)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, file))
        return false;
    const TiXmlElement* root = document.FirstChildElement("unitcommands");
    if (!root)
        return false;
    // Every child element is taken for a definition, whatever its tag is called.
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
        UnitCommands::readDefinition(*child);
    return true;
}
