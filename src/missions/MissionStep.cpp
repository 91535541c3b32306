#include "missions/MissionStep.h"

MissionStep::MissionStep(const std::string& id, MissionFlow* mission) : FlowFragment(id, mission) {}

MissionStep::~MissionStep()
{
    hideText();
}

void MissionStep::start()
{
    MissionPanel::getSingleton()->refresh(this);
    FlowFragment::start();
}

void MissionStep::resume()
{
    MissionPanel::getSingleton()->refresh(this);
    FlowFragment::resume();
}

void MissionStep::finish()
{
    FlowFragment::finish();
    hideText();
}

void MissionStep::stop()
{
    FlowFragment::stop();
    hideText();
}

void MissionStep::hideText()
{
    // Without an entry the panel is left alone: it may be showing other steps.
    if (missionTextPanel)
        MissionPanel::getSingleton()->removeEntry(this);
}
