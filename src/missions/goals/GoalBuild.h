#pragma once
// Waits until a number of buildings (by id or group) are finished on the faction's planets,
// on listed planets or star systems; its construction listener counts them.
// Built by the goal factory; owned by its flow fragment.
#include <set>
#include <string>

#include "gamedata/NetworkCommandListener.h"
#include "missions/LabelParameters.h"
#include "missions/LabelValues.h"
#include "missions/ScopedGoal.h"

class GoalBuild : public ScopedGoal, public NetworkCommandListener {
public:
    explicit GoalBuild(const std::string& id);
    ~GoalBuild() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    void activate() override;
    void stop() override;
    void exchange(TiXmlElement* element, bool saving) override;
    bool validate(GameData* gameData) override;
    // Channel 2: a construction has finished.
    bool constructionResult(NetworkCommand& event) override;

    int32_t count = 1;
    std::string buildingID;
    std::string buildingGroupID;
    std::set<int32_t> planetIDs;
    std::set<std::wstring> planetAliases;
    int32_t operation = OPERATION_NONE;
    bool buildOnAllSettledPlanets = false;
    int32_t built = 0;
};
