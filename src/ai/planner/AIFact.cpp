/*
 * Works on a fact through its flags mask, which tells the fields that are known from those that
 * merely hold some value. A stored record and a query pattern are the same type: matches compares
 * one with the other, and copyFields turns a pattern into a record's content. The changed and used
 * marks stand outside the mask, so they take no part in matching and survive a copy.
 */
#include "ai/planner/AIFact.h"

#include <sstream>

#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/UnitCommandType.h"
#include "ships/ShipComponentType.h"

namespace {
const char* const kCategoryNames[WMFC_COUNT] = {"WMFC_PLANET", "WMFC_SHIP", "WMFC_STARSYSTEM", "WMFC_ASTEROIDS",
                                                "WMFC_NEEDS"};
const char* const kPlanetRoles[] = {"Mix", "Production", "Research", "Civil", "Military"};

bool marked(const AIFact& pattern, uint32_t bit) { return (pattern.flags & bit) != 0; }
} // namespace

const char* AIFact::categoryName(int32_t category)
{
    return category >= 0 && category < WMFC_COUNT ? kCategoryNames[category] : "";
}

bool AIFact::matches(const AIFact& record, const AIFact& pattern)
{
    // Rejects a pattern that asks for a field the record does not know, so the comparisons below
    // only meet fields known on both sides. Pattern flags 0x9 against record flags 0x3 leave 0x8,
    // the faction, and fail. A pattern with flags 0 passes everything.
    if ((pattern.flags & ~record.flags) != 0)
        return false;
    if (marked(pattern, FIELD_CATEGORY) && record.category != pattern.category)
        return false;
    if (marked(pattern, FIELD_ID) && record.id != pattern.id)
        return false;
    if (marked(pattern, FIELD_INDEX) && record.index != pattern.index)
        return false;
    if (marked(pattern, FIELD_FACTION) && record.faction != pattern.faction)
        return false;
    // Exact float equality, unlike the coordinates of a location, which are compared with a
    // tolerance.
    if (marked(pattern, FIELD_VALUE) && record.value != pattern.value)
        return false;
    if (marked(pattern, FIELD_LOCATION) && record.location != pattern.location)
        return false;
    if (marked(pattern, FIELD_COMPONENT_KIND) && record.componentKind != pattern.componentKind)
        return false;
    if (marked(pattern, FIELD_TYPE) && record.type != pattern.type)
        return false;
    if (marked(pattern, FIELD_CLASS) && record.factClass != pattern.factClass)
        return false;
    if (marked(pattern, FIELD_UNIT_COMMAND) && record.unitCommand != pattern.unitCommand)
        return false;
    return true;
}

void AIFact::setLocation(const AIFactLocation& newLocation)
{
    flags |= FIELD_LOCATION;
    // Must run before the assignment below, which destroys the old location. Setting the same
    // place again resets the mark to 0.
    changed = newLocation == location ? 0 : 1;
    location = newLocation;
}

void AIFact::copyFields(const AIFact& from)
{
    // The whole-object assignment overwrites both marks with the source's, so the record's own
    // values are saved and put back.
    const uint8_t keptChanged = changed;
    const uint8_t keptUsed = used;
    *this = from;
    changed = keptChanged;
    used = keptUsed;
}

std::string AIFact::describe() const
{
    std::ostringstream text;
    // The category is printed without asking the mask; a number outside the table gives empty
    // text, and then the number itself is written.
    if (*categoryName(category))
        text << categoryName(category);
    else
        text << category;
    const bool starSystem = category == WMFC_STARSYSTEM;
    const bool kindKnown = has(FIELD_COMPONENT_KIND);
    if (has(FIELD_ID))
        text << " ID:" << id;
    if (has(FIELD_INDEX))
        text << (starSystem ? " Wanted Reinforcements:" : " Index:") << index;
    if (has(FIELD_FACTION))
        text << " Faction:" << faction;
    if (has(FIELD_VALUE)) {
        if (starSystem)
            text << (value > 0.0f ? " explored" : " unexplored");
        else
            text << " Value:" << value;
    }
    if (has(FIELD_LOCATION))
        text << " Location:" << location.describe();
    if (kindKnown)
        text << " CompType:"
             << (componentKind == 0 ? "planetcomponent" : componentKind == 1 ? "shipcomponent" : "unknown");
    if (has(FIELD_UNIT_COMMAND))
        text << " UnitCommand:" << unitCommandTypeToString(unitCommand);
    if (has(FIELD_TYPE)) {
        text << " Type:";
        // The same number names different things for the two component kinds, so it is translated
        // only when the kind is known, and written raw otherwise.
        if (kindKnown && componentKind == 0)
            text << structureTypeToString(type);
        else if (kindKnown && componentKind == 1)
            text << shipComponentTypeDisplayName(type);
        else
            text << type;
    }
    if (has(FIELD_CLASS)) {
        if (category == WMFC_PLANET) {
            // The range test keeps an unexpected role from indexing past the five names.
            text << " PlanetType:" << (factClass >= 0 && factClass < 5 ? kPlanetRoles[factClass] : "INVALID");
        } else {
            text << " Class:";
            if (kindKnown && componentKind == 0)
                text << planetComponentCategoryToString(factClass);
            else if (kindKnown && componentKind == 1)
                text << shipComponentClassName(factClass);
            else
                text << factClass;
        }
    }
    if (used)
        text << " (Used)";
    return text.str();
}
