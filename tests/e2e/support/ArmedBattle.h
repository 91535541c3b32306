#pragma once
// An armed battle on the server's physics: a built match of F factions all at war, N ships of each faction's
// own shipped warship design placed in one star system nobody lives in (or around a faction's home planet),
// the factions' fleets on a ring facing its centre within reach of their weapons, and a running battle
// (record, log and physics world) over them.
// For the battle tests and benchmarks; needs the game data loaded (E2eEnvironment). One at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BattleRecord;
class BulletDatas;
class GameData;
class Spaceship;
class SpaceshipLayout;

class ArmedBattle {
public:
    ArmedBattle();
    ~ArmedBattle();
    ArmedBattle(const ArmedBattle&) = delete;
    ArmedBattle& operator=(const ArmedBattle&) = delete;

    // Before build: every second ship of a fleet carries the design with its bullet weapons changed for the
    // race's beam weapon of the same mount (the shipped designs carry bullets only).
    ArmedBattle& withBeams();
    // False (the reason in error()) when the match cannot be built or a faction has no armed design.
    // gap: the distance between two fleets' fronts as a share of the shortest weapon range (0.5: half).
    // homeOf: -1, or a faction in whose home system, around its home planet, the battle is fought.
    bool build(int factions, int shipsEach, float gap = 0.5f, int32_t homeOf = -1);
    void step(float dt);
    // The hits the battle's log recorded, and its shots.
    size_t hits() const;
    size_t shots() const;
    // Hull points plus shield energy of the faction's ships and structures in the battle.
    double strengthOf(int32_t faction) const;
    // The ships of the battle still in the match.
    size_t shipsLeft() const;

    GameData* match() const { return game.get(); }
    BulletDatas* physics() const;
    BattleRecord* record() const { return battle.get(); }
    int32_t starsystem() const { return system; }
    // The design faction f's ships were built from, and the shortest reach of its weapons.
    const SpaceshipLayout* layoutOf(int32_t faction) const;
    float shortestRange() const { return range; }
    const std::string& error() const { return failure; }

private:
    std::unique_ptr<GameData> game;
    std::unique_ptr<BattleRecord> battle;
    std::vector<std::unique_ptr<SpaceshipLayout>> layouts;
    std::vector<std::unique_ptr<SpaceshipLayout>> beamLayouts;
    bool beams = false;
    std::vector<int32_t> shipIds;
    int32_t system = -1;
    float range = 0.0f;
    std::string failure;
};
