/*
 * Turns planet component elements into definition fields and answers lookups on the result. Two
 * name tables translate between the numbers used in code and the words used in files, in both
 * directions. readPlanetFields runs the private readers for bonuses and special type; bad names
 * are logged and skipped, so one wrong entry does not stop the rest of the definition. The random
 * pick works on the finished registry and therefore needs the definitions to be loaded first.
 */
#include "gamedata/PlanetComponentDefinition.h"

#include <iterator>
#include <vector>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/PassiveBonusType.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/Technology.h"

namespace {

// The position of a name is its PlanetComponentClass value, so an entry can be moved or inserted
// only together with the enum.
const char* const CATEGORY_NAMES[] = {"defense", "research",  "industrial", "culture",        "orbital",
                                      "special", "spaceship", "shipmodule", "spacestructures"};

// Indexed by PlanetComponentType: "xenoruin" stands at 6 and "shipyard" at 11, as in the enum.
// Files and saved orders use these words, so changing one makes existing data unreadable.
const char* const STRUCTURE_NAMES[] = {"none",          "planetcomponent", "orbital_module",
                                       "orbital_structure", "layout_construction", "colony",
                                       "xenoruin",      "xenoresearcher",  "orbitalcanon",
                                       "spaceship",     "deepspacestructure", "shipyard",
                                       "tradecenter",   "repairdock",      "invasionmodule",
                                       "colonisttransport", "planetaryshield", "terraforming"};

// The sign is tested before the cast to size_t, since -1 would otherwise become a huge index. The
// array size N is deduced, so the bound follows the table when it grows.
template <size_t N>
std::string nameIn(const char* const (&names)[N], int32_t value)
{
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "unknown";
}

template <size_t N>
int32_t valueIn(const char* const (&names)[N], const std::string& name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace

std::string planetComponentCategoryToString(int32_t category) { return nameIn(CATEGORY_NAMES, category); }

int32_t planetComponentCategoryFromString(const std::string& name) { return valueIn(CATEGORY_NAMES, name); }

std::string structureTypeToString(int32_t type) { return nameIn(STRUCTURE_NAMES, type); }

int32_t structureTypeFromString(const std::string& name)
{
    const int32_t type = valueIn(STRUCTURE_NAMES, name);
    if (type < 0)
        writeLog("unknown PlanetComponentType: '" + name + "'.", "log.txt");
    return type;
}

PlanetComponentDefinition::~PlanetComponentDefinition() = default;

// The body stays empty because nothing about a definition is sent; see the header.
void PlanetComponentDefinition::writeToBitStream(BitStream&) const {}

PlanetComponentOrder* PlanetComponentDefinition::createOrder(int32_t planetID, int32_t planetSlotID)
{
    return new PlanetComponentOrder(this, planetID, planetSlotID);
}

float PlanetComponentDefinition::getBonus(int kind) const
{
    // find is used instead of operator[], which would insert a zero entry and make hasBonus true
    // for a bonus the definition lacks.
    const auto found = bonuses.find(kind);
    return found == bonuses.end() ? 0.0f : found->second;
}

void PlanetComponentDefinition::readPlanetFields(const TiXmlElement& element)
{
    // An absent element keeps the current category, while an unknown name sets it to -1.
    if (const TiXmlElement* classElement = element.FirstChildElement("planetcomponentclass"))
        category = planetComponentCategoryFromString(getElementText(classElement));
    // The costs were added up by the common reader; this second read assigns the same amounts again.
    const std::pair<const char*, ResourceSet*> sets[] = {
        {"upkeep", &upkeep}, {"buildCosts", &getCosts()}, {"onetime", &onetime}, {"output", &output}};
    // Each set is touched only when its element exists. The const_cast is needed because exchange
    // serves reading and writing with one non-const signature; false selects reading.
    for (const auto& set : sets)
        if (const TiXmlElement* child = element.FirstChildElement(set.first))
            ResourceSet::exchange(const_cast<TiXmlElement*>(child), *set.second, false);
    readBonuses(element.FirstChildElement("bonus"));
    readSpecialType(element.FirstChildElement("specialplanetcomponenttype"));
}

void PlanetComponentDefinition::readBonuses(const TiXmlElement* element)
{
    if (!element)
        return;
    // The element name is the bonus and its text the value. When a name occurs twice, the later
    // value replaces the earlier one; they are not added.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string& bonusName = child->ValueStr();
        const int kind = passiveBonusTypeFromString(bonusName);
        if (kind == 0) {
            writeLog("Invalide bonus name '" + bonusName + "' in planetcomponent '" + id + "'", "log.txt");
            continue;
        }
        const float value = parseFloat(getElementText(child));
        // A zero is logged but still stored, so hasBonus reports the kind although getBonus
        // returns 0 for it.
        if (value == 0.0f)
            writeLog("Bonus '" + bonusName + "' in planetcomponent '" + id + "' has value 0", "log.txt");
        bonuses[kind] = value;
    }
}

void PlanetComponentDefinition::readSpecialType(const TiXmlElement* element)
{
    // Without the element the special type stays what the constructor set, by default the same as
    // componentType.
    if (!element)
        return;
    const std::string typeName = getElementText(element);
    const int32_t type = structureTypeFromString(typeName);
    if (type < 0) {
        // structureTypeFromString has already logged the name; this second entry adds which
        // component it came from. The previous special type is kept.
        writeLog("unknown PlanetComponentType: '" + typeName + "' for PlanetComponent: '" + id + "'.", "log.txt");
        return;
    }
    specialComponentType = type;
}

PlanetComponentDefinition* pickRandomPlanetComponent(int32_t category, int32_t upperLevel, int32_t techCore,
                                                     int32_t lowerLevel)
{
    auto* table = ResourceMananger::getSingleton()->getTable<PlanetComponentDefinition>("PlanetComponents");
    if (!table)
        return nullptr;
    std::vector<PlanetComponentDefinition*> candidates;
    for (PlanetComponentDefinition* definition = table->first(); definition; definition = table->next()) {
        const Technology* technology = definition->getTechnology();
        // Definitions without an unlocking technology are never candidates. With bounds 2 and 4,
        // technologies of level 2, 3 and 4 qualify.
        if (definition->category == category && technology && technology->techCore == techCore &&
            technology->level >= lowerLevel && technology->level <= upperLevel)
            candidates.push_back(definition);
    }
    if (candidates.empty())
        return nullptr;
    const int count = static_cast<int>(candidates.size());
    // The upper bound comes first in this call. With three candidates the index is drawn from 0 to
    // 2, and the empty list was ruled out above because its bound would be -1.
    return candidates[static_cast<size_t>(randomInt(count - 1, 0))];
}
