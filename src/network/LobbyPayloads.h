#pragma once
// The lobby's messages: the client list with every faction definition (135), the game creation parameters
// (136) and one faction's lobby settings (169). Each writer puts the id byte first; each reader expects it
// and changes its outputs only when the whole message could be read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/FactionDefinition.h"

class BitStream;
class GameCreationParameters;

class LobbyPayloads {
public:
    // One participant of the match as the client list names it.
    struct PlayerEntry {
        int32_t clientId = -1;
        int32_t factionId = -1;
        int32_t computerPlayer = 0;  // 0 for a player connected over the network, else a computer player
        bool ready = false;
        std::wstring name;
    };
    struct ClientList {
        std::vector<std::shared_ptr<FactionDefinition>> definitions;
        std::vector<PlayerEntry> players;
    };

    static const int MAX_DEFINITIONS = 16;
    static const int MAX_PLAYERS = 64;

    static void writeClientList(BitStream& stream, const ClientList& list);
    static bool readClientList(BitStream& stream, ClientList& list);

    static void writeGameCreationParameters(BitStream& stream, const GameCreationParameters& parameters);
    static bool readGameCreationParameters(BitStream& stream, GameCreationParameters& parameters);

    static void writeFactionBaseUpdate(BitStream& stream, int32_t factionId, const FactionDefinition& definition);
    static bool readFactionBaseUpdate(BitStream& stream, int32_t& factionId, FactionDefinition& definition);
};
