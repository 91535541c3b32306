#pragma once
// An empire in a match. For now only what the application reads: its id and who plays it
// (player type 0 player, 1 to 3 the computer levels, -1 none).

class Faction {
public:
    Faction(int id, int playerType) : id(id), playerType(playerType) {}
    virtual ~Faction() = default;

    int id;
    int playerType;
};
