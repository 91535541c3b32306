#include "ai/AIAgent.h"

#include <cmath>
#include <sstream>
#include <string>

#include "core/Logging.h"
#include "gamedata/NetworkCommand.h"

AIAgent::AIAgent(const AIActionTable& actions) : planner(actions), plans(this, &facts)
{
    for (float& scale : costScales)
        scale = 1.0f;
}

AIAgent::~AIAgent() = default;

int32_t AIAgent::costOf(int actionIndex, int32_t configuredCost) const
{
    const bool known = actionIndex >= 0 && actionIndex < AI_ACTION_COUNT;
    const float scale = known ? costScales[actionIndex] : 1.0f;
    if (!std::isfinite(scale) || !(scale > 0.0f))
        return 0;
    // In double and held to the range before converting: a float-to-int conversion out of range is undefined.
    const double product = static_cast<double>(static_cast<uint32_t>(configuredCost)) * scale;
    if (product > AIAction::MAX_COST) {
        if (known && !costClampReported[actionIndex]) {
            costClampReported[actionIndex] = true;
            std::ostringstream line;
            line << "AIAgent: cost " << configuredCost << " of " << actionName(actionIndex) << " scaled by "
                 << scale << " exceeds " << AIAction::MAX_COST << ", clamped";
            logAI(line.str());
        }
        return AIAction::MAX_COST;
    }
    return static_cast<int32_t>(product);
}

void AIAgent::setCostScale(int actionIndex, float scale)
{
    if (actionIndex < 0 || actionIndex >= AI_ACTION_COUNT)
        return;
    if (!std::isfinite(scale)) {
        logAI("AIAgent: costScale of " + actionName(actionIndex) + " is not a finite number, counts as 0");
        scale = 0.0f;
    }
    costScales[actionIndex] = scale;
    costClampReported[actionIndex] = false;
}

float AIAgent::getCostScale(int actionIndex) const
{
    return actionIndex >= 0 && actionIndex < AI_ACTION_COUNT ? costScales[actionIndex] : 1.0f;
}

void AIAgent::onConstructionDone(const NetworkCommand& answer)
{
    if (answer.mRequester != -1)
        plans.onConstructionDone(answer);
}

void AIAgent::onConstructionFailed(const NetworkCommand& answer)
{
    if (answer.mRequester != -1)
        plans.onConstructionFailed(answer);
}
