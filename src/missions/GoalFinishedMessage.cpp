/*
 * Packs and unpacks the finished message. Each reader must use the word its type was stored in:
 * mission first, fragment second, goal third. An element passed as null reads back as null.
 */
#include "missions/GoalFinishedMessage.h"

PointerMessage makeElementFinished(MissionFlow* mission, FlowFragment* fragment, Goal* goal)
{
    return PointerMessage(MSG_GOAL_FINISHED, mission, fragment, goal, -1, -1);
}

MissionFlow* finishedMission(const PointerMessage& message)
{
    return static_cast<MissionFlow*>(message.first);
}

FlowFragment* finishedFragment(const PointerMessage& message)
{
    return static_cast<FlowFragment*>(message.second);
}

Goal* finishedGoal(const PointerMessage& message)
{
    return static_cast<Goal*>(message.third);
}
