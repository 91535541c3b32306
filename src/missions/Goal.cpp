/*
 * Holds the life cycle goals share: start and resume both lead to activate, and finish leads to
 * stop and then the message. Subclasses supply check and override the empty hooks they need.
 */
#include "missions/Goal.h"

#include "core/PointerMessage.h"
#include "missions/GoalFinishedMessage.h"
#include "missions/MissionManager.h"

Goal::Goal(const std::string& id) : MissionElement(id) {}

Goal::~Goal() = default;

void Goal::start()
{
    activate();
}

void Goal::finish()
{
    // Stopped first, so the message goes out for a goal that has already ended.
    stop();
    PointerMessage message = makeElementFinished(nullptr, nullptr, this);
    broadcast(message, ELEMENT_FINISHED_GOAL_CHANNEL);
}

void Goal::stop() {}

void Goal::exchange(TiXmlElement*, bool) {}

void Goal::activate() {}

void Goal::resume()
{
    activate();
}

bool Goal::validate(GameData*)
{
    return true;
}

void Goal::publishResult(int32_t value) const
{
    if (!labelPrefix.empty())
        MissionManager::getSingleton()->mIntVars[labelPrefix] = value;
}
