#pragma once
// One guild's standing on the diplomacy screen: a row of segments, one per guild level, lit up to the level
// the local faction has reached, and a thin bar of the experience gathered towards the next level. Made by
// the diplomacy screen at its init and owned by the overlay panel it is added to.
#include <map>
#include <string>

#include "gui/ActionSource.h"
#include "gui/Panel.h"

class GuildsProgressBar : public Panel, public ActionSource {
public:
    explicit GuildsProgressBar(int guild);

    // Copies the template, reads the experience globals and lays the segments out.
    void init();
    // Segment widths from the content width and the thresholds from "guilds"/"xp"; a template without
    // segments gives none.
    void layoutElements();
    // Redraws from the local faction's experience with the guild; the number of filled segments.
    int update();
    // The gift command of the first guild goes to the bar's listeners; any other does nothing.
    void fireGiftCommand(const std::string& command);

    ActionSource* getActionSource() override { return this; }

    int getGuild() const { return mGuild; }
    int getLevel() const { return mLevel; }
    int getExperience() const { return mExperience; }
    const std::map<unsigned int, int>& getThresholds() const { return mThresholds; }

    static const char* const TEMPLATE;

private:
    Panel* part(const std::string& id);

    int mGuild;
    std::map<unsigned int, int> mThresholds;
    int mBaseXp = 0;
    float mXpFactor = 0.0f;
    int mLevel = 0;
    int mExperience = 0;
};
