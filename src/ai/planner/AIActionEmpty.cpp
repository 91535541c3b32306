/*
 * Prepares successfully, refuses to execute and reports itself complete, without reading the
 * context.
 */
#include "ai/planner/AIActionEmpty.h"

AIActionEmpty::AIActionEmpty() : AIAction(AI_ACTION_EMPTY) {}

bool AIActionEmpty::prepare(AIActionContext&, const AIWorldState&, bool) { return true; }

bool AIActionEmpty::execute(AIActionContext&) { return false; }

bool AIActionEmpty::isComplete(AIActionContext&) { return true; }
