#include "gamedata/DiplomacyManager.h"

DiplomacyManager::DiplomacyManager(GameData* match) : gameData(match) {}

DiplomacyManager::~DiplomacyManager() = default;
