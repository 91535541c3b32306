#pragma once
// The work of a new match's start on the server's copy: each faction's starting technologies, and outside
// missions its home colony (planet, colony module, population, camera, morale) and its initial ships.
// Used by the Server while its match is made; it refers to the match and owns nothing.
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
