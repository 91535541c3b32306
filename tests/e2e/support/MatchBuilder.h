#pragma once
// Builds a server-side match as the server founds one, without a lobby: a generated galaxy, N human factions
// with their starting technologies, home colonies and initial ships, and M extra ships of each faction's
// default race layout at home. For benchmarks and tests; needs the game data loaded (E2eEnvironment). The
// caller owns the match returned. Unit and lane ids restart at each build: one built match at a time.
#include <cstdint>
#include <memory>
#include <string>

class Faction;
class GameData;
class SpaceshipLayout;

class MatchBuilder {
public:
    // The star cluster and the disc offer at most this many home systems; more factions get a spiral.
    static constexpr int MAX_FACTIONS_OFF_SPIRAL = 4;
    static constexpr int GALAXY_STARCLUSTER = 0;
    static constexpr int GALAXY_SPIRAL = 1;
    static constexpr int GALAXY_DISC = 2;
    static constexpr int MAX_FACTIONS = 8;

    // 1 to MAX_FACTIONS (the lobby's eight slots); outside that the nearest.
    MatchBuilder& factions(int count);
    // 0 (tiny) to 4 (giant).
    MatchBuilder& galaxySize(int size);
    // -1 (the default): a disc up to MAX_FACTIONS_OFF_SPIRAL factions, a spiral above.
    MatchBuilder& galaxyType(int type);
    MatchBuilder& extraShipsEach(int count);

    // Null (the reason in error()) when the galaxy offers too few home systems, a faction gets no home or
    // a faction's extra ships cannot be built.
    std::unique_ptr<GameData> build();

    // The type build() uses for `count` factions when none was chosen.
    static int galaxyTypeFor(int count);
    // Faction f's race: humans, arthrox and xor in turn.
    static int raceOf(int factionId);

    const std::string& error() const { return failure; }
    // What the last build added beyond the founding: extra ships in all.
    int extraShipsBuilt() const { return extraShips; }

private:
    std::unique_ptr<GameData> makeMatch();
    bool foundFactions(GameData& match);
    void addExtraShips(GameData& match, Faction& faction);
    // The default race layout of the smallest warship class the faction can build; for a race without one
    // (xor) a copy of the layout of the faction's first initial ship. Null when neither exists.
    std::unique_ptr<SpaceshipLayout> extraShipLayout(const GameData& match, const Faction& faction) const;

    int factionCount = 2;
    int size = 1;
    int type = -1;
    int extraEach = 0;
    int extraShips = 0;
    std::string failure;
};
