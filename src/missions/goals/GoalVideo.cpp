/*
 * Starts a mission video through the host and holds once the completed flag is set or the start
 * has failed. While it runs, the mission's videoGoal points at this goal, so start and the
 * destructor must keep that pointer in step with the goal's lifetime.
 */
#include "missions/goals/GoalVideo.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/Mission.h"
#include "missions/MissionHost.h"
#include "missions/MissionManager.h"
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

GoalVideo::~GoalVideo()
{
    // The mission must not keep pointing at a goal that is gone.
    MissionManager* missions = MissionManager::getSingletonPtr();
    Mission* mission = missions ? missions->getMission() : nullptr;
    // Cleared only if it is still this goal, since another video goal may have registered itself
    // in the meantime.
    if (mission && mission->videoGoal == this)
        mission->videoGoal = nullptr;
}

Goal* GoalVideo::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalVideo>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: Video unknown parameter: "))
        return nullptr;
    return goal.release();
}

void GoalVideo::start()
{
    // Registered before playback is requested, so the mission already knows its goal while the
    // host starts the clip.
    if (Mission* mission = MissionManager::getSingleton()->getMission())
        mission->videoGoal = this;
    MissionHost* host = MissionHost::get();
    // A missing host counts as a failed start, which keeps the mission from waiting for a video
    // that never ran.
    if (!host || !host->playMissionVideo(id, audio, fadeOut, musicID))
        failedStart = true;
}

void GoalVideo::resume()
{
    completed = true;
}

bool GoalVideo::check()
{
    return completed || failedStart;
}
