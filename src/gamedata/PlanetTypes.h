#pragma once
// The planet enumerations kept by name in files (consistency, focus) and by number (characteristics, slot
// types), with their to-string and from-string functions. A free-standing table with no owner.
#include <cstdint>
#include <string>

enum PlanetConsistency : int32_t {
    PLANET_UNKNOWN = -1,
    PLANET_SOLID = 0,
    PLANET_GAS = 1
};

enum PlanetFocus : int32_t {
    FOCUS_AUTO = 0,
    FOCUS_MIXED = 1,
    FOCUS_INDUSTRIAL = 2,
    FOCUS_RESEARCH = 3,
    FOCUS_CULTURE = 4
};

// Index 3 names nothing; it has probability 0 at generation.
enum PlanetCharacteristic : int32_t {
    TOXIC_ATMOSPHERE = 0,
    SEISMIC_INSTABILITY = 1,
    DISTURBED_MAGNETIC_FIELD = 2,
    PLANET_CHARACTERISTIC_LAST = 3
};

// Bit values: the three special slots carry a bonus; orbit slots hold no population.
enum PlanetSlotType : int32_t {
    SLOT_SOCIAL = 1,
    SLOT_INDUSTRIAL = 2,
    SLOT_RESEARCH = 4,
    SLOT_SURFACE = 16,
    SLOT_ORBIT = 32
};

// "SOLID", "GAS"; any other value "UNKNOWN".
std::string planetConsistencyToString(int32_t consistency);
// -1 for any text but "SOLID" and "GAS".
int32_t planetConsistencyFromString(const std::string& text);
// "auto" ... "culture"; any other value "unknown".
std::string planetFocusToString(int32_t focus);
// The characteristics a planet may carry: 0 to 3.
bool isPlanetCharacteristic(int32_t value);
