#pragma once
// What a long computer-only match did, round by round and frame by frame: per computer faction its planets
// (founded, taken), ships changing system, research running or not and what was left to research, the
// plans its agent held at each round's start; per computer ship how long it held one unchanged order queue;
// per battle how long it ran and how many hits it saw. Reads the server's match and the AI system, changes
// nothing. Owned by the test; the match it reads must outlive its calls.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/planner/AIGoal.h"

class GameData;
class Server;

class LongMatchRecord {
public:
    // One faction in one round, as seen at the round's start (strategy_main reached).
    struct FactionRound {
        int planets = 0;
        int founded = 0;       // planets gained this round that nobody owned before
        int taken = 0;         // planets gained this round from another faction
        int livingShips = 0;
        int shipsBuilt = 0;    // ships first seen after round 1, so far
        int shipsChangedSystem = 0;  // arrivals in another star system since the previous round's start
        bool researching = false;
        int researchable = 0;  // technologies the faction could start now
        int technologies = 0;
        int plansByGoal[AI_GOAL_COUNT] = {};
    };
    // The longest run of rounds one ship held the same non-empty order queue.
    struct HeldQueue {
        int32_t ship = -1;
        int32_t faction = -1;
        int rounds = 0;
        int lastRound = 0;
        std::string queue;
    };
    // One battle of one battle phase.
    struct Battle {
        int round = 0;
        int32_t starsystem = -1;
        std::vector<int32_t> factions;
        float elapsed = 0.0f;
        size_t hits = 0;
        size_t shots = 0;  // fired, hit or not
        std::string present;  // the system's units by faction and kind as the battle was first seen
        bool running = false;  // seen in the running state at least once
    };

    LongMatchRecord(Server& server, std::vector<int32_t> computers);

    // Once at the start of every round (the round numbers rising by one from 1).
    void recordRound(int round);
    // Every frame: the battles of the phase.
    void recordFrame();

    const std::vector<int32_t>& computers() const { return factions; }
    // The rounds recorded, in order; rounds()[i] is round i + 1.
    const std::vector<std::map<int32_t, FactionRound>>& rounds() const { return history; }
    // Per ship, its longest hold (only ships whose queue was non-empty at some round's start).
    const std::map<int32_t, HeldQueue>& longestHolds() const { return holds; }
    const std::vector<Battle>& battles() const { return fights; }
    // Planets nobody owned at the start of the given round (0 before it was recorded).
    int unownedPlanetsAt(int round) const;

    // The match's combat turn in seconds (the lobby's setting).
    float combatTurnSeconds() const;
    // A faction the victory monitor declared won, -1 while none: under total annihilation (the lobby's
    // condition, which this match keeps) the only decided faction that still owns a planet.
    int32_t winner() const;

    // " [move 10023 (12,0,-40)] [jump 10142]": a ship's queue as the signature held from round to round.
    static std::string describeQueue(const class SpaceUnit& ship);
    static const char* goalName(int goalIndex);

private:
    struct ShipState {
        std::string queue;
        int heldSince = 0;  // the round the current non-empty queue was first seen, 0 for none
    };

    void countPlans(std::map<int32_t, FactionRound>& round) const;

    Server& server;
    std::vector<int32_t> factions;
    std::vector<std::map<int32_t, FactionRound>> history;
    std::vector<int> unowned;
    std::map<int32_t, int32_t> planetOwners;
    std::map<int32_t, ShipState> ships;
    std::map<int32_t, int32_t> shipSystems;  // the star system each ship stood in last
    std::map<int32_t, int> changes;          // per faction, since the last recorded round
    std::map<int32_t, int> built;            // per faction, ships first seen after round 1
    std::map<int32_t, HeldQueue> holds;
    std::vector<Battle> fights;
    // The battle map's ids of this phase, to their entry in fights.
    std::map<int, size_t> phaseBattles;
    int currentRound = 0;
};
