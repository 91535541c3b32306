#pragma once
// Plays the video named by its id and waits for its end (or for a start that failed).
// The application finishes it when the clip ends.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalVideo : public ScopedGoal {
public:
    explicit GoalVideo(const std::string& id);
    ~GoalVideo() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    // Registers the goal as the mission's video goal and plays the video; a video that cannot play fulfils
    // the goal at once.
    void start() override;
    // A goal restored from a savegame does not play its video again, and no video end will reach it: it is
    // fulfilled.
    void resume() override;
    bool check() override;

    std::string audio;
    int32_t musicID = -1;
    int32_t fadeOut = 0;
    bool failedStart = false;
};
