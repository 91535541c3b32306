/*
 * Fills one race's skill table from its XML file during construction. The race number gives the
 * file name, and the file's "skillBonus" element gives one value per skill. Lookups later read the
 * table without changing it.
 */
#include "gamedata/RaceData.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

#include <tinyxml.h>

#include "core/RaceTypes.h"
#include "core/SkillTypes.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"

namespace {

// The leading number of the text; 0 when there is none or it is not finite.
float parseSkillValue(const std::string& text)
{
    // strtof stops at the first character that does not fit, so "2.5x" gives 2.5. An unmoved end
    // pointer means no number was found.
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    if (end == begin || !std::isfinite(value))
        return 0.0f;
    return value;
}

}  // namespace

RaceData::RaceData(int race) : race(race)
{
    load(fileNameFor(race));
}

std::string RaceData::fileNameFor(int race)
{
    return "data\\races\\" + raceTypeToString(race) + ".xml";
}

float RaceData::getSkillBonus(int skill) const
{
    const auto found = skillBonus.find(skill);
    return found == skillBonus.end() ? 0.0f : found->second;
}

void RaceData::load(const std::string& path)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path)) {
        std::cout << "RaceData: + + + can't load XML-File <" << path << ">" << std::endl;
        return;
    }
    if (const TiXmlElement* element = document.FirstChildElement("skillBonus"))
        readSkills(*element);
}

void RaceData::readSkills(const TiXmlElement& skillBonusElement)
{
    for (int skill = 0; skill < SKILL_COUNT; ++skill) {
        const TiXmlElement* child = skillBonusElement.FirstChildElement(skillToString(skill));
        // A skill without an element is stored as 0, so once the element is found the table holds
        // each skill below SKILL_COUNT.
        skillBonus[skill] = child ? parseSkillValue(getElementText(child)) : 0.0f;
    }
}
