#pragma once
// A match the computer opponents play among themselves: the host's own client (its faction takes part in
// nothing) answers its phases through a PlayerScript, the computer factions are set against each other and
// their fleets brought together by the test, and the server's match is read for what they did. Owned by
// the test; needs an E2eEnvironment set up in the process.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "e2e/support/E2eHost.h"

class GameData;
class PlayerScript;

// At war with each other, and every ship of both factions in the star system of the first ship of `staying`:
// its fleet on a ring of half `spacing` units around that ship's place, the other on a ring of `spacing`;
// false when either has no ship. Works on the server's match.
bool bringFleetsTogether(GameData& match, int32_t staying, int32_t moved, float spacing = 30.0f);

class ComputerMatch {
public:
    static constexpr int PHASE_BUDGET = 400;  // frames a phase may stay unchanged (20 simulated seconds)
    // The same for a battle_main in which computers fight: a battle without humans lasts up to the time after
    // which its computers report themselves done (the match's combat turn, three minutes in the shipped
    // settings: 3600 frames), and the round goes on some frames later.
    static constexpr int BATTLE_BUDGET = 3800;

    explicit ComputerMatch(E2eEnvironment& environment);
    ~ComputerMatch();
    ComputerMatch(const ComputerMatch&) = delete;
    ComputerMatch& operator=(const ComputerMatch&) = delete;

    // The host alone with `computers` computer slots on the tiny star cluster; false with the reason in
    // error().
    bool start(int computers);

    // The computer factions of the running match, by ascending id.
    std::vector<int32_t> computerFactions() const;
    // bringFleetsTogether on the server's match.
    bool bringTogether(int32_t staying, int32_t moved, float spacing = 30.0f);
    // The faction's ships in the server's match that are not destroyed.
    int shipsOf(int32_t factionId) const;

    // One frame of the host with the script acting for its client.
    void frame();
    // Frames until the condition holds; false when the host's phase stays unchanged for `budget` frames.
    bool runUntil(const std::function<bool()>& done, int budget = PHASE_BUDGET);

    E2eHost& host() { return *hosting; }
    GameData& serverMatch() const;
    PlayerScript& script() { return *player; }
    const std::string& error() const { return failure; }

private:
    std::unique_ptr<E2eHost> hosting;
    std::unique_ptr<PlayerScript> player;
    std::string failure;
};
