#pragma once
// The message a mission element sends when it has finished (type 203): a goal on channel 0, a flow fragment
// on channel 1, a mission on channel 2, with only the sender's own word set.
#include "core/PointerMessage.h"

class FlowFragment;
class Goal;
class MissionFlow;

const int32_t ELEMENT_FINISHED_GOAL_CHANNEL = 0;
const int32_t ELEMENT_FINISHED_FRAGMENT_CHANNEL = 1;
const int32_t ELEMENT_FINISHED_MISSION_CHANNEL = 2;

PointerMessage makeElementFinished(MissionFlow* mission, FlowFragment* fragment, Goal* goal);
MissionFlow* finishedMission(const PointerMessage& message);
FlowFragment* finishedFragment(const PointerMessage& message);
Goal* finishedGoal(const PointerMessage& message);
