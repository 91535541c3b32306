/*
 * Translates bonus kinds between the names used in the bonus file and the numbers used in code,
 * and derives a plus or minus sign from the name. One table serves all three functions: a name's
 * position fixes its number, and 0 is left free for an unknown name. The order of the rows is
 * therefore binding. Inserting or removing a row in the middle renumbers the kinds after it, and
 * numbers written out elsewhere, such as 41 and 44 in PassiveBonusHolder.cpp, would then mean
 * other bonuses. A name added at the end moves nothing.
 */
#include "gamedata/PassiveBonusType.h"

#include <iterator>

namespace {

// Row i holds kind i + 1.
const char* const BONUS_NAMES[] = {
    "increased_hull_hitpoints", // 1
    "increased_base_armor", // 2
    "decreased_hull_weight", // 3
    "increased_armor_absorb", // 4
    "increased_particle_bullet_dmg", // 5
    "increased_particle_bullet_range", // 6
    "decreased_particle_bullet_cooldown", // 7
    "increased_particle_rocket_dmg", // 8
    "decreased_particle_rocket_cooldown", // 9
    "increased_particle_rocket_range", // 10
    "increased_shield_hitpoints", // 11
    "increased_shield_regeneration", // 12
    "increased_armor_hitpoints", // 13
    "increased_hull_resistance_laser", // 14
    "increased_hull_resistance_plasma", // 15
    "increased_hull_resistance_antimatter", // 16
    "increased_hull_resistance_ion", // 17
    "increased_hull_resistance_particle", // 18
    "increased_hull_resistance_neutron", // 19
    "increased_hull_resistance_biokinetic", // 20
    "increased_armor_resistance_laser", // 21
    "increased_armor_resistance_plasma", // 22
    "increased_armor_resistance_antimatter", // 23
    "increased_armor_resistance_ion", // 24
    "increased_armor_resistance_particle", // 25
    "increased_armor_resistance_neutron", // 26
    "increased_armor_resistance_biokinetic", // 27
    "increased_shield_resistance_laser", // 28
    "increased_shield_resistance_plasma", // 29
    "increased_shield_resistance_antimatter", // 30
    "increased_shield_resistance_ion", // 31
    "increased_shield_resistance_particle", // 32
    "increased_shield_resistance_neutron", // 33
    "increased_shield_resistance_biokinetic", // 34
    "increased_repair_amount", // 35
    "increased_tractor_beam_strength", // 36
    "increased_tractor_beam_range", // 37
    "increased_transport_size", // 38
    "increased_capture_troop_count", // 39
    "increased_invasion_troop_count", // 40
    "increased_production_points", // 41
    "increased_productionpool_input", // 42
    "increased_productionpool_max_usage", // 43
    "increased_research_points", // 44
    "increased_system_research", // 45
    "increased_max_population", // 46
    "increased_population_growth", // 47
    "increased_culture_points", // 48
    "population_on_slot_factor", // 49
    "increased_laser_bullet_dmg", // 50
    "increased_laser_bullet_range", // 51
    "decreased_laser_bullet_cooldown", // 52
    "increased_laser_bomber_attributes", // 53
    "increased_laser_fighter_attributes", // 54
    "increased_laser_beam_dmg", // 55
    "increased_laser_beam_range", // 56
    "decreased_laser_beam_cooldown", // 57
    "increased_plasma_bullet_dmg", // 58
    "increased_plasma_bullet_range", // 59
    "decreased_plasma_bullet_cooldown", // 60
    "increased_plasma_bomber_attributes", // 61
    "increased_plasma_fighter_attributes", // 62
    "increased_plasma_beam_dmg", // 63
    "increased_plasma_beam_range", // 64
    "decreased_plasma_beam_cooldown", // 65
    "increased_antimatter_rocket_dmg", // 66
    "decreased_antimatter_rocket_cooldown", // 67
    "increased_antimatter_rocket_range", // 68
    "increased_antimatter_torpedo_dmg", // 69
    "decreased_antimatter_torpedo_cooldown", // 70
    "increased_antimatter_torpedo_range", // 71
    "increased_antimatter_bomber_attributes", // 72
    "increased_antimatter_fighter_attributes", // 73
    "increased_ion_rocket_dmg", // 74
    "decreased_ion_rocket_cooldown", // 75
    "increased_ion_rocket_range", // 76
    "increased_ion_beam_dmg", // 77
    "increased_ion_beam_range", // 78
    "decreased_ion_beam_cooldown", // 79
    "increased_ion_bomber_attributes", // 80
    "increased_ion_fighter_attributes", // 81
    "increased_hangar_capacity", // 82
    "decreased_bomber_rearming_time", // 83
    "decreased_fighter_respawn_time", // 84
    "increased_bomber_attributes", // 85
    "increased_bomber_ammo", // 86
    "increased_fighter_attributes", // 87
    "increased_multi_tractorbeam_targets", // 88
    "increased_area_emp_radius", // 89
    "increased_reactor_output", // 90
    "decreased_armor_mass", // 91
    "decreased_dmg_to_subsystems", // 92
    "increased_fleet_hitchance", // 93
    "increased_ae_repair_range", // 94
    "decreased_repair_systems_energy_need", // 95
    "increased_reactor_hp", // 96
    "increased_afterburner_time", // 97
    "increased_shieldboost_time", // 98
    "increased_planetary_shield_hitpoints", // 99
    "increased_troopcount", // 100
    "increased_planetary_shield_resistance_laser", // 101
    "increased_planetary_shield_resistance_plasma", // 102
    "increased_planetary_shield_resistance_ion", // 103
    "increased_planetary_shield_resistance_antimatter", // 104
    "increased_planetary_shield_resistance_particle", // 105
    "increased_planetary_shield_resistance_biokinetic", // 106
    "increased_planetary_shield_resistance_neutron", // 107
    "increased_energy_subsystem_hp", // 108
    "reduced_powerloss_when_damaged", // 109
    "increased_reactor_power_production", // 110
    "increased_energy_storage", // 111
    "increased_neutron_bullet_dmg", // 112
    "increased_neutron_bullet_range", // 113
    "decreased_neutron_bullet_cooldown", // 114
    "increased_neutron_beam_dmg", // 115
    "decreased_neutron_beam_cooldown", // 116
    "increased_neutron_beam_range", // 117
    "increased_orbital_shields_hp", // 118
    "increased_orbital_buildings_hp", // 119
    "increased_telescope_detection_time", // 120
    "increased_planet_sightradius_per_building", // 121
    "increased_engine_max_speed", // 122
    "increased_engine_acceleration", // 123
    "increased_speed_on_starlanes", // 124
    "reduced_ship_mass", // 125
    "increased_terraforming_speed", // 126
    "increased_terraforming_efficiency", // 127
    "increased_trade_desirability", // 128
    "increased_trade_values", // 129
    "increased_ship_sensor_range", // 130
    "increased_tactical_scanner_range", // 131
    "increased_tactical_scan_chance", // 132
    "increased_single_emp_disabling_time", // 133
    "increased_location_probe_detection", // 134
    "increased_biokinetic_beam_dmg", // 135
    "increased_biokinetic_beam_range", // 136
    "decreased_biokinetic_beam_cooldown", // 137
    "increased_biokinetic_rocket_dmg", // 138
    "decreased_biokinetic_rocket_cooldown", // 139
    "increased_biokinetic_rocket_range", // 140
    "increased_ground_troop_strength", // 141
    "decreased_ship_build_costs", // 142
    "increased_fuel_generation", // 143
    "decreased_ion_bullet_cooldown", // 144
    "increased_ion_bullet_dmg", // 145
    "increased_ion_bullet_range", // 146
};

// Taken from the table itself, so a new row needs no change here. Because kinds start at 1, the
// count is also the highest valid kind, 146 with the present rows. The cast keeps the comparisons
// below between signed integers.
const int BONUS_KINDS = static_cast<int>(std::size(BONUS_NAMES));

} // namespace

// Compares the whole name, including case, so "Increased_base_armor" or a name with a stray space
// is not found. The loader relies on the 0 it then gets to log and skip the modifier.
int passiveBonusTypeFromString(const std::string& name)
{
    // A linear search in which the first match wins, so a name entered twice would never yield its
    // second number. For example, "increased_base_armor" is found at index 1 and returns 2.
    for (int i = 0; i < BONUS_KINDS; ++i)
        if (name == BONUS_NAMES[i])
            return i + 1;
    return 0;
}

// The inverse of passiveBonusTypeFromString for valid kinds. The text for an invalid kind is not
// in the table, so translating it back gives 0.
std::string passiveBonusTypeToString(int kind)
{
    // Has to come before the table access: kind 0 would read index -1, and kind 147 would read
    // index 146, one past the last row.
    if (kind < 1 || kind > BONUS_KINDS)
        return "unknown";
    // Undoes the offset of one: kind 41 reads index 40, "increased_production_points".
    return BONUS_NAMES[kind - 1];
}

// The sign follows from the name alone; the value stored in a record plays no part, so a negative
// value does not turn it round.
std::string passiveBonusSign(int kind)
{
    const std::string name = passiveBonusTypeToString(kind);
    // The lengths 10 and 8 are those of the two prefixes with their underscore and must change
    // together with them. Kind 3, "decreased_hull_weight", and kind 125, "reduced_ship_mass",
    // count as lowering; kind 49, "population_on_slot_factor", has neither prefix and does not.
    // Comparing from position 0 is valid for a name shorter than the prefix too; it is just
    // unequal.
    const bool lowers = name.compare(0, 10, "decreased_") == 0 || name.compare(0, 8, "reduced_") == 0;
    // An invalid kind also ends up with a plus, since "unknown" has neither prefix, so the sign
    // cannot be used to tell whether a kind exists.
    return lowers ? "-" : "+";
}
