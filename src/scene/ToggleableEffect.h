#pragma once
// The base of everything in a view that steps once per frame and can be paused and resumed: unit visuals
// (through their pose interpolator), particle effects, battle effects. Its owner updates it and deletes it
// or returns it to a pool once its update answers false (dead).
class GameData;

class ToggleableEffect {
public:
    ToggleableEffect() = default;
    virtual ~ToggleableEffect() = default;

    // One frame; false once the effect is dead. The scene hands on the game data it shows.
    virtual bool update(float dt, GameData* gameData) = 0;
    virtual void pause() { paused = true; }
    virtual void resume() { paused = false; }
    bool isPaused() const { return paused; }

    bool paused = false;
};
