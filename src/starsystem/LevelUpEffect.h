#pragma once
// What the star-system scene asks of a ship's visual when a battle event (channel 10) says the ship went up a
// level: its level-up effect shown. The spaceship visual implements it.
class LevelUpEffect {
public:
    virtual ~LevelUpEffect() = default;
    virtual void showLevelUp() = 0;
};
