#pragma once
// The fixed data of one race (its number: 99 unknown, 0 humans, 1 xor, 2 arthrox); the application owns
// one record per race. For now it carries only the race number.

class RaceData {
public:
    explicit RaceData(int race) : race(race) {}
    virtual ~RaceData() = default;
    int getRace() const { return race; }

private:
    int race;
};
