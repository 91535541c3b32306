#pragma once
// Carries out a ship's first queued command on the server (warp, attack, docking ...). A stand-in until the
// move commands land: it does nothing. Stateless.
class GameData;
class Spaceship;

class SpaceshipControl {
public:
    static void processCommand(Spaceship& ship, GameData* gameData, float dt);
};
