#include "missions/ScenarioState.h"

#include "missions/Mission.h"

ScenarioState::ScenarioState() = default;

ScenarioState::~ScenarioState() = default;

Mission* ScenarioState::loadMission(const std::string&) { return nullptr; }

Mission* ScenarioState::createEmptyMission() { return nullptr; }

void ScenarioState::setMission(Mission* value) { mission.reset(value); }
