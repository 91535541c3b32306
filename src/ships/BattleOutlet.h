#pragma once
// Where the battle physics sends its messages: to one participating player, or to every connected system.
// The server's network front end implements it; tests record what goes out. Never owned by the battle.
class BitStream;

class BattleOutlet {
public:
    virtual ~BattleOutlet() = default;
    // Skipped for a client that is not connected or has no network address of its own (computer players).
    virtual void sendToClient(int clientId, const BitStream& stream) = 0;
    virtual void broadcast(const BitStream& stream) = 0;
};
