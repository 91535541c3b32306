#pragma once
// Brings an agent's fact store up to date with its faction at the start of each think step: its ships, the
// star systems it has explored with their unexplored neighbours and asteroid fields, and the planets of its
// explored systems, and the foreign ships the faction sees now (the server's known-unit table), whose facts
// go again once they are out of sight. It removes no other fact; it keeps no state of its own.
//
// How the game data answers the planet pass: every planet takes part; a slot counts for the planet value
// when it holds a finished component; an own planet is first classed Mix when one of its slots holds a
// component of the orbital category, else Civil. A planet's net income is computePlanetBalance with the
// agent's faction and its economy.
#include <cstdint>

class AIAgent;
class AIFact;
class AIFactStore;
class Faction;
class GalaxyData;
class GameData;
class Planet;
class Starsystem;

class AIFactGatherer {
public:
    // Own ships, the foreign ships seen (through the agent's game data), then star systems, then planets. The agent's economy module records a new own planet's need;
    // without one that step is passed over. Nothing happens without faction or galaxy.
    static void gatherFacts(AIFactStore& facts, AIAgent* agent, const Faction* faction, const GalaxyData* galaxy);

    // The planet's value for the faction (own planets count double and at least 2).
    static float planetValue(const Planet& planet, const Faction& faction);
    // The boronium of the field's asteroids that the game data holds.
    static float fieldBoronium(const GameData* gameData, const class AsteroidField& field);

private:
    class Lookup;
    static void gatherShips(Lookup& lookup, const Faction& faction);
    static void gatherSeenShips(AIFactStore& facts, Lookup& lookup, const Faction& faction, const GameData* gameData);
    static void gatherStarsystems(AIFactStore& facts, Lookup& lookup, AIAgent* agent, const Faction& faction,
                                  const GalaxyData& galaxy);
    static void newlyExplored(AIFactStore& facts, Lookup& lookup, AIAgent* agent, const Faction& faction,
                              const GalaxyData& galaxy, const Starsystem& system);
    static void planetPass(Lookup& lookup, AIAgent* agent, const Faction& faction, const Starsystem& system);
};
