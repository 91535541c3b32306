#pragma once
// The work of a new match's start on the server's copy: each faction's starting technologies, and outside
// missions its home colony (planet, colony module, population, camera, morale) and its initial ships; a
// scenario's galaxy gets the colony only on the home planets it gives, where nobody lives yet.
// Used by the Server while its match is made and by a scenario's start; it refers to the match, owns nothing.
#include <cstdint>
#include <string>

class Faction;
class GameData;
class Planet;
class Starsystem;

class MatchFounder {
public:
    // The population property of a planet component.
    static const int POPULATION_PROPERTY = 11;

    explicit MatchFounder(GameData& match);

    // Every technology of the faction's trees up to the starting level, counted as researched.
    void grantStartingTechnologies();
    void foundColonies();
    // A scenario's galaxy places factions and their home planets itself, often with no one living there; an
    // empty home planet a faction owns gets its race's colony (module, population, morale), or the faction
    // would start with no research and no production at all. Camera and ships stay as the galaxy sets them.
    void foundMissionColonies();
    // A file that cannot be loaded ends the loading for its faction and every later one.
    void loadInitialSpaceships();

    // "Humans/Internal/OrbitalModule/Colony1" for race 0 and every race but 1 (Xor) and 2 (Arthrox).
    static std::string colonyModuleId(int race);
    // "data\initialSpaceships\" + the race's file name part + "Spaceships.xml".
    static std::string initialSpaceshipsFile(int race);

private:
    void foundColony(Faction& faction);
    void buildColonyModule(Faction& faction, Planet& planet);
    void placeCamera(Faction& faction, const Planet& planet);
    bool loadInitialSpaceshipsOf(Faction& faction);

    GameData& match;
};
