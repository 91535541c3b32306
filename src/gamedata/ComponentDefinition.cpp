/*
 * Reads the fields that component definitions have in common from child elements and derives race
 * information from the linked technology. readCommon does not set id, which the warning about
 * unknown costs prints, so id has to be set first. The technology is not read here either; while
 * it is null, the component has no race and is not core technology.
 */
#include "gamedata/ComponentDefinition.h"

#include <cstdlib>

#include <tinyxml.h>

#include "core/RaceTypes.h"
#include "core/XmlExchange.h"
#include "gamedata/ElementWideText.h"
#include "gamedata/Technology.h"

void ComponentDefinition::readCommon(const TiXmlElement& element)
{
    name = getElementWideText(element.FirstChildElement("name"));
    description = getElementWideText(element.FirstChildElement("description"));
    iconTexture = getElementText(element.FirstChildElement("iconTexture"));
    // Only the exact text "true" switches this on; "True" or "1" do not.
    ingame = getElementText(element.FirstChildElement("ingame")) == "true";
    generation = getXmlElementInt(element.FirstChildElement("generation"));
    groupid = getElementText(element.FirstChildElement("groupid"));
    model = getElementText(element.FirstChildElement("model"));
    uniqueGroup = getElementText(element.FirstChildElement("uniqueGroup"));
    readBuildCosts(element.FirstChildElement("buildCosts"));
}

void ComponentDefinition::readBuildCosts(const TiXmlElement* costs)
{
    // Without the element, the costs already held stay as they are.
    if (!costs)
        return;
    // The tag name of each child is the resource and its text the amount. An unknown name is
    // logged and skipped, so the entries after it still count.
    for (const TiXmlElement* entry = costs->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        const ResourceType type = resourceTypeFromString(entry->ValueStr());
        if (type < 0) {
            writeLog("ComponentDefinition: unknown resource '" + entry->ValueStr() + "' in buildCosts of '" + id +
                         "' skipped",
                     "log.txt");
            continue;
        }
        setCost(type, xmlElementFloat(entry));
    }
}

bool ComponentDefinition::isCoreTechnology() const
{
    // Cores 0-2 belong to a race in getRace and values from 4 up count as core technology. A value
    // of 3 is neither.
    return technology && technology->techCore > 3;
}

int ComponentDefinition::getRace() const
{
    if (!technology)
        return RACE_UNKNOWN;
    switch (technology->techCore) {
    case 0:
        return RACE_XOR;
    case 1:
        return RACE_ARTHROX;
    case 2:
        return RACE_HUMANS;
    default:
        return RACE_UNKNOWN;
    }
}

std::string ComponentDefinition::raceSuffix(int race) const
{
    // Core technology has no race of its own, as getRace gives RACE_UNKNOWN for it, so the race
    // must come from the caller. Components tied to a race get no suffix.
    if (race == RACE_UNKNOWN || !isCoreTechnology())
        return std::string();
    return "/" + raceTypeToString(race);
}

std::string componentKindName(int kind)
{
    switch (kind) {
    case ComponentDefinition::KIND_PLANET_COMPONENT:
        return "planetcomponent";
    case ComponentDefinition::KIND_SHIP_COMPONENT:
        return "shipcomponent";
    default:
        return "unknown";
    }
}

float xmlElementFloat(const TiXmlElement* element)
{
    const std::string text = getElementText(element);
    // atof reads a leading number and gives 0 when there is none, so "12abc" becomes 12 and "abc"
    // becomes 0. Its decimal separator follows the C locale.
    return text.empty() ? 0.0f : static_cast<float>(std::atof(text.c_str()));
}
