#pragma once
// One match state. The server, each client and the editor hold their own copy; it owns what it holds.
// For now it holds only the factions by id; the rest of the match state grows here.
#include <map>
#include <string>

class Faction;

class GameData {
public:
    explicit GameData(const std::string& name = "Client");
    virtual ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    const std::string& getName() const { return name; }
    // Takes ownership; a faction already filed under that id is replaced and deleted.
    void addFaction(Faction* faction);
    Faction* getFaction(int id) const;

private:
    std::string name;
    std::map<int, Faction*> factions;
};
