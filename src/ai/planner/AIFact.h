#pragma once
// One thing a computer faction knows: a planet, ship, star system, asteroid field or need, with a mask of
// the fields that are known. Records live in an AIFactTable; a default fact with some fields set is a
// pattern that queries match against (only its marked fields take part).
#include <cstdint>
#include <string>

#include "ai/planner/AIFactLocation.h"

enum AIFactCategory {
    WMFC_PLANET = 0,
    WMFC_SHIP = 1,
    WMFC_STARSYSTEM = 2,
    WMFC_ASTEROIDS = 3,
    WMFC_NEEDS = 4,
    WMFC_COUNT = 5
};

class AIFact {
public:
    // The mask bits of the known fields (location and value are out of field order).
    static constexpr uint32_t FIELD_CATEGORY = 0x1;
    static constexpr uint32_t FIELD_ID = 0x2;
    static constexpr uint32_t FIELD_INDEX = 0x4;
    static constexpr uint32_t FIELD_FACTION = 0x8;
    static constexpr uint32_t FIELD_LOCATION = 0x10;
    static constexpr uint32_t FIELD_VALUE = 0x20;
    static constexpr uint32_t FIELD_COMPONENT_KIND = 0x40;
    static constexpr uint32_t FIELD_TYPE = 0x80;
    static constexpr uint32_t FIELD_CLASS = 0x100;
    static constexpr uint32_t FIELD_UNIT_COMMAND = 0x200;

    // Flags 0 (empty), not used, category -1, location type and id -1 at (0, 0, 0).
    AIFact() = default;

    // The pattern's flags are a subset of the record's and every field the pattern marks is equal.
    static bool matches(const AIFact& record, const AIFact& pattern);
    // Marks the location known; changed tells whether it differs from the old one.
    void setLocation(const AIFactLocation& newLocation);
    // The flags and every field, not the changed and used marks.
    void copyFields(const AIFact& from);
    // The fact as one line of text, for the log.
    std::string describe() const;

    // "WMFC_PLANET" ... "WMFC_NEEDS"; empty text for any other number.
    static const char* categoryName(int32_t category);

    bool has(uint32_t bits) const { return (flags & bits) == bits; }

    uint32_t flags = 0;
    uint8_t changed = 0;
    // Reservation mark of goals and actions; queries may pass over marked facts.
    uint8_t used = 0;
    int32_t category = -1;
    int32_t id = 0;
    // A star system's wanted reinforcements; an asteroid field's index in its star system.
    int32_t index = 0;
    int32_t faction = -1;
    // A star system above 0 is explored.
    float value = 0.0f;
    AIFactLocation location;
    // 0 planet component, 1 ship component, anything else other.
    int32_t componentKind = 0;
    int32_t type = 0;
    // A planet's role (0 Mix ... 4 Military), else a component class.
    int32_t factClass = 0;
    int32_t unitCommand = 0;
};
