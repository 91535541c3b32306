/*
 * Looks up campaigns and single missions by id and swaps the owned mission for the chosen
 * scenario. A change can be made directly through setScenario or left in the pending strings,
 * which updateScenario consumes before it evaluates the mission. Loading and creating go through
 * virtual calls that give null here.
 */
#include "missions/ScenarioState.h"

#include "missions/Mission.h"

ScenarioState::ScenarioState() = default;

// Defined here, where Mission is a complete type: the header only declares it, and the unique_ptr
// needs its destructor.
ScenarioState::~ScenarioState() = default;

Mission* ScenarioState::loadMission(const std::string&) { return nullptr; }

Mission* ScenarioState::createEmptyMission() { return nullptr; }

void ScenarioState::setMission(Mission* value) { mission.reset(value); }

const Campaign* ScenarioState::findCampaign(const std::string& id) const
{
    for (const std::unique_ptr<Campaign>& campaign : campaigns)
        if (campaign->id == id)
            return campaign.get();
    return nullptr;
}

void ScenarioState::setScenario(const std::string& scenario, const std::string& campaign)
{
    mission.reset();
    Mission* loaded = nullptr;
    if (campaign.empty()) {
        currentCampaign = nullptr;
        for (const ScenarioInfo& info : singleMissions) {
            if (info.id != scenario)
                continue;
            // A failed load goes on to the next entry with the same id; the campaign branch stops
            // at its first match.
            loaded = loadMission(info.path);
            if (loaded)
                break;
        }
    } else if (const Campaign* known = findCampaign(campaign)) {
        // Set before loading, so that loadMission already sees the new campaign; taken back below
        // when nothing loads.
        currentCampaign = known;
        for (const ScenarioInfo& info : known->scenarios) {
            if (info.id == scenario) {
                loaded = loadMission(info.path);
                break;
            }
        }
        if (!loaded)
            currentCampaign = nullptr;
    }
    if (!loaded) {
        loaded = createEmptyMission();
        if (loaded)
            loaded->setId("null");
    }
    mission.reset(loaded);
    if (enabled && mission)
        mission->start();
}

bool ScenarioState::updateScenario()
{
    if (!enabled)
        return false;
    if (!pendingCampaign.empty()) {
        // Copied and cleared first: setScenario takes references, and a change requested while it
        // runs must not be wiped afterwards.
        const std::string scenario = pendingScenario;
        const std::string campaign = pendingCampaign;
        pendingScenario.clear();
        pendingCampaign.clear();
        setScenario(scenario, campaign);
    }
    return mission ? mission->update() : false;
}
