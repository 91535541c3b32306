/*
 * Ties a fragment's text to the mission panel: starting or resuming refreshes the panel before the
 * base flow runs, while finishing or stopping runs the base flow first and takes the entry away
 * afterwards.
 */
#include "missions/MissionTextFragment.h"

MissionTextFragment::MissionTextFragment(const std::string& id, Mission* owner) : FlowFragment(id, owner) {}

MissionTextFragment::~MissionTextFragment()
{
    // Covers a fragment that is destroyed while its entry still stands.
    removeEntry();
}

void MissionTextFragment::start()
{
    MissionPanel::getSingleton()->refresh(this);
    FlowFragment::start();
}

void MissionTextFragment::finish()
{
    FlowFragment::finish();
    removeEntry();
}

void MissionTextFragment::stop()
{
    FlowFragment::stop();
    removeEntry();
}

void MissionTextFragment::resume()
{
    MissionPanel::getSingleton()->refresh(this);
    FlowFragment::resume();
}

void MissionTextFragment::removeEntry()
{
    // Without an entry the panel is left alone: it may be showing other fragments.
    if (missionTextPanel)
        MissionPanel::getSingleton()->removeEntry(this);
}
