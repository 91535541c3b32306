#pragma once
// The ids of the game's own messages (the first byte of every game packet, after the transport's ids)
// and the classification of a received packet by its id. Shared by the server, the client and their proxies.
#include <cstddef>
#include <cstdint>

#include "transport/TransportMessageIds.h"

struct TransportPacket;

enum GameMessageId : uint8_t {
    ID_GAMEFLOW_READY_MSG = 129,
    ID_PHASE_MSG = 130,
    ID_NETWORK_COMMAND_MSG = 131,
    ID_STRUCTURE_PROGRESS_MSG = 132,
    ID_CLIENT_INIT_MSG = 133,
    ID_CLIENT_ID_MSG = 134,
    ID_CLIENTS_MSG = 135,
    ID_GAMECREATIONPARAMETERS_MSG = 136,
    ID_GAMEDATA_BEGIN_MSG = 137,
    ID_GAMEDATA_MSG = 138,
    ID_SPACEUNIT_MSG = 139,
    ID_REMOVE_SPACEUNIT_MSG = 140,
    ID_MOVE_UNITS_MSG = 141,
    ID_UNIT_PATH_MSG = 142,
    ID_UNIT_STATE_MSG = 143,
    ID_SELF_DESTRUCT_MSG = 144,
    ID_UNIT_POSITIONS_MSG = 145,
    ID_ROUND_TIMER_MSG = 146,
    // 147 to 151 are not used.
    ID_TECHNOLOGY_MSG = 152,
    ID_ADD_SHIPLAYOUT_MSG = 153,
    ID_REMOVE_SHIPLAYOUT_MSG = 154,
    ID_BATTLE_NEW_MSG = 155,
    ID_NO_MORE_BATTLES_MSG = 156,
    ID_BATTLE_READY_MSG = 157,
    ID_BATTLE_INIT_MSG = 158,
    ID_BATTLE_END_MSG = 159,
    ID_BATTLE_FACTION_READY_MSG = 160,
    ID_BATTLE_START_MSG = 161,
    ID_UNIT_SYNC_MSG = 162,
    ID_BULLET_FIRED_MSG = 163,
    ID_ROCKET_LAUNCH_MSG = 164,
    ID_BEAM_MSG = 165,
    // 166 is not used.
    ID_BULLET_HIT_MSG = 167,
    ID_CLIENT_READY_MSG = 168,
    ID_FACTIONBASE_UPDATE = 169,
    ID_FACTION_TECH_MSG = 170,
    ID_KNOWN_STARSYSTEMS_MSG = 171,
    ID_HITPOINTS_MSG = 172,
    ID_UNIT_DOCKING_MSG = 173,
    ID_UNIT_FACTION_MSG = 174,
    ID_STARGATE_LOCK_MSG = 175,
    ID_GUILD_MSG = 176,
    ID_BATTLE_MSG = 177,
    ID_READY_STATE_MSG = 178,
    ID_CHAT_MSG = 179,
    ID_KICKED_MSG = 180,
    ID_SERVER_FULL_MSG = 181,
    ID_PLANET_SLIDER_MSG = 182,
    ID_SAVEGAME_REQUEST_MSG = 183,
    ID_SAVEGAME_DATA_MSG = 184,
    ID_SAVEGAME_LOAD_RESULT_MSG = 185,
    ID_SAVEGAME_LOADED_MSG = 186,
    ID_FACTION_FLAG_MSG = 187,
    ID_SETTLEMENT_STATUS_MSG = 188,
    ID_UNIT_VISIBILITY_MSG = 189,
    ID_CLIENT_INFO_MSG = 190,
    ID_ASTEROID_UPDATE_MSG = 191,
    ID_SHIELD_MSG = 192,
    ID_ROUND_END_PLANETS_MSG = 193,
    ID_ROUND_END_FACTION_MSG = 194,
    ID_WEAPON_CHARGE_MSG = 195,
    ID_WARP_START_MSG = 196,
    ID_WARP_END_MSG = 197,
    ID_STATISTICS_MSG = 198,
    ID_FACTION_STATISTICS_MSG = 199,
    ID_STATISTICS_REPORT_MSG = 200,
    ID_FACTION_LOST_MSG = 201,
    ID_FACTION_WON_MSG = 202,
};

// What a packet with no readable id is classified as.
const uint8_t ID_NO_MESSAGE = 255;

// The first byte, or after a leading time stamp (27 and eight bytes) the byte that follows it;
// ID_NO_MESSAGE for a null or too short packet.
uint8_t getMessageId(const uint8_t* data, size_t length);
uint8_t getMessageId(const TransportPacket* packet);
