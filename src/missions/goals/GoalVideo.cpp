#include "missions/goals/GoalVideo.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalVideo>> kKeys = {
    {"audio", [](GoalVideo& g, const std::string& v) {
        g.audio = v;
    }},
    {"musicID", [](GoalVideo& g, const std::string& v) {
        g.musicID = readInt(v);
    }},
    {"fadeOut", [](GoalVideo& g, const std::string& v) {
        g.fadeOut = readInt(v);
    }},
};

} // namespace

GoalVideo::GoalVideo(const std::string& id) : ScopedGoal(id)
{
    tag = 2;
}

GoalVideo::~GoalVideo() = default;

Goal* GoalVideo::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalVideo>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: Video unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalVideo::check()
{
    return completed || failedStart;
}
