#include "gamedata/GameData.h"

#include "gamedata/Faction.h"

GameData::GameData(const std::string& name) : name(name) {}

GameData::~GameData()
{
    for (auto& entry : factions)
        delete entry.second;
}

void GameData::addFaction(Faction* faction)
{
    if (!faction)
        return;
    auto it = factions.find(faction->id);
    if (it != factions.end()) {
        if (it->second != faction)
            delete it->second;
        it->second = faction;
        return;
    }
    factions[faction->id] = faction;
}

Faction* GameData::getFaction(int id) const
{
    auto it = factions.find(id);
    return it == factions.end() ? nullptr : it->second;
}
