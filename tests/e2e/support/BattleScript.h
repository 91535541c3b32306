#pragma once
// The pre-battle screen and the battle view of one client in battle_main: a ready-to-rumble (channel 2, origin
// 0) for the next pending battle, one at a time; the resume after the start; an attack order (141, kind 4) on
// the nearest enemy ship for each own ship; "done" (a channel-3 battle event on the client's battle source)
// once the copy shows no enemy ship in the battle's system or after 120 simulated seconds. Owned by
// PlayerScript.
#include <cstdint>

class Client;

class BattleScript {
public:
    static constexpr float GIVE_UP_SECONDS = 120.0f;

    explicit BattleScript(Client& client);

    // Called each frame while the client is in battle_main.
    void act(float dt);
    // Called when the client leaves battle_main.
    void reset();

    // Battles this client has declared done.
    int battlesDone() const { return done; }

private:
    Client& player;
    int done = 0;
};
