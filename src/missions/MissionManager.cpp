#include "missions/MissionManager.h"

void MissionManager::update(float) {}

void MissionManager::scanMissionFiles() {}
