/*
 * Maps the command names of the speech file to numeric ids by their position in one array, so
 * array order and id numbering are the same thing.
 */
#include "gamedata/SpeechCommand.h"

namespace {

// Inserting or moving a name renumbers the ones behind it. The list must also fill
// SPEECH_COMMAND_COUNT entries: a shorter one would leave null pointers at the end, which the
// string comparison below cannot take.
const char* const kSpeechCommandNames[SPEECH_COMMAND_COUNT] = {
    "attack_subsystem", "attack_target", "board_target", "hold_fire", "invade_planet", "attack_planet",
    "protect_target", "break_formation", "establish_formation", "goto_asteroids", "goto_nebula", "goto_planet",
    "goto_position", "warp_position", "hold_position", "goto_jumpgate", "goto_wormhole", "goto_repair",
    "use_component", "use_module", "use_weapon", "transfer_energy", "selected", "use_graviton_nebula",
    "use_ion_nebula", "use_phase_nebula", "use_plasma_nebula", "use_proton_nebula", "use_tachyon_nebula",
    "use_repair_module", "use_scanner", "colonize", "all_enemies_destroyed", "ally_destroyed", "self_destroyed",
    "self_damaged", "self_shields_low", "self_shields_down", "subsystem_destroyed", "target_destroyed",
    "under_attack", "use_tractor", "contact_unknown", "contact_enemy", "report_asteroids_found",
    "report_colonization_completed", "report_construction_completed", "report_diplomacy_increased",
    "report_diplomacy_decreased", "report_enemy_bombarding", "report_enemy_in_orbit", "report_enemy_spotted",
    "report_planet_lost", "report_planet_seized", "report_prototype_completed", "report_research_completed"};

} // namespace

int speechCommandFromString(const std::string& name)
{
    // Exact, case-sensitive match from the front: "hold_fire" is the fourth name and gives 3.
    for (int id = 0; id < SPEECH_COMMAND_COUNT; ++id) {
        if (name == kSpeechCommandNames[id])
            return id;
    }
    return -1;
}
