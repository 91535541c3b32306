#pragma once
// The pre-battle screen and the battle view of one client in battle_main: a ready-to-rumble (channel 2, origin
// 0) for the next pending battle, one at a time; the resume after the start; an attack order (141, kind 4) on
// the nearest enemy ship for each own ship; "done" (a channel-3 battle event on the client's battle source)
// once the copy shows no enemy ship in the battle's system or after 120 simulated seconds. Owned by
// PlayerScript.
#include <cstdint>
#include <map>
#include <set>

class BattleRecord;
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
    // The battle this client announced itself ready for and has not seen end; -1 when none.
    int32_t currentBattle() const { return battle; }
    // Attack orders given so far, over all battles.
    int attackOrders() const { return orders; }
    // Battles this client asked to resume.
    int resumesSent() const { return resumes; }

private:
    // The first pending battle this client has not fought yet; -1 when none.
    int32_t nextPendingBattle() const;
    bool isPending(int32_t battleId) const;
    BattleRecord* record() const;
    void announceReady(int32_t battleId);
    // Own ships without a living target get an attack order on the nearest enemy ship.
    void giveAttackOrders(int32_t starsystemId);
    bool enemyShipsLeft(int32_t starsystemId) const;
    void declareDone();

    Client& player;
    int done = 0;
    int orders = 0;
    int resumes = 0;
    int32_t battle = -1;
    bool resumed = false;
    bool declared = false;
    float runningSeconds = 0.0f;
    // Own ship id -> the enemy ship it was ordered to attack.
    std::map<int32_t, int32_t> targets;
    // Battles announced in this battle phase, ended or declared done.
    std::set<int32_t> fought;
};
