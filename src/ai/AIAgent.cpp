/*
 * Reads a computer faction's XML definition into cost scales, goal settings and world modules,
 * then uses them to plan in rounds. setGameData stores the match data and triggers the read; think
 * then runs a fixed sequence in which economy samples, facts and modules are refreshed before
 * running plans advance and goals are planned. Planning goes through the shared pool of plans,
 * with the planner and each goal's own relevance deciding what starts. Construction answers reach
 * the same pool from outside that sequence. Most lookups tolerate a missing owner, faction or
 * module, so a partly set up agent can still think.
 */
#include "ai/AIAgent.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include <tinyxml.h>

#include "ai/AIFactGatherer.h"
#include "ai/AIUnitOrderSink.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIMapModule.h"
#include "ai/modules/AIResearchModule.h"
#include "ai/planner/AIGoal.h"
#include "ai/planner/AIGoalTable.h"
#include "core/Logging.h"
#include "core/XmlDocumentLoader.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "network/SessionPlayer.h"

namespace {
const ResourceType BORONIUM = 1;
const ResourceType CHOXID = 2;
} // namespace

AIAgent::AIAgent(const AIActionTable& actions) : AIAgent(nullptr, std::string(), nullptr, actions) {}

AIAgent::AIAgent(const AIGoalTable* goals, const std::string& definitionPath, SessionPlayer* owner,
                 const AIActionTable& actions)
    : goals(goals), definitionPath(definitionPath), planner(actions), plans(this, &facts), owner(owner)
{
    // The array has no initialiser in the class, so without this loop the scale of an action the
    // definition does not name would be indeterminate.
    for (float& scale : costScales)
        scale = 1.0f;
}

AIAgent::~AIAgent()
{
    // The modules go first: the plan pool names them as its outcome receivers.
    plans.setOutcomeReceivers({});
    // Left to implicit destruction, plans would go before modules, since members die in reverse
    // order of declaration. Resetting here ends the modules while the pool and the facts still
    // exist.
    for (int i = 0; i < WORLD_MODULE_COUNT; ++i)
        modules[i].reset();
}

// The data is kept even when the definition fails to read, so a second call returns false without
// trying again; a retry has to call readDefinition itself.
bool AIAgent::setGameData(GameData* data)
{
    if (gameData)
        return false;
    gameData = data;
    return readDefinition();
}

bool AIAgent::readDefinition()
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, definitionPath)) {
        logAI("AIAgent: the agent definition '" + definitionPath + "' cannot be read");
        return false;
    }
    const TiXmlElement* agent = document.RootElement();
    if (!agent || agent->ValueStr() != "agent") {
        logAI("AIAgent: the agent definition '" + definitionPath + "' has no agent element");
        return false;
    }
    return readDefinitionFrom(*agent);
}

bool AIAgent::readDefinitionFrom(const TiXmlElement& agent)
{
    goalSettings = readGoalSettings(&agent);
    if (const TiXmlElement* actions = agent.FirstChildElement("actions"))
        for (const TiXmlElement* entry = actions->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            // An element that names no known action is skipped without a log line.
            const int index = aiActionIndex(entry->ValueStr());
            if (index < 0)
                continue;
            // Missing or unreadable: 1.0; not finite: 0 (setCostScale logs it).
            float scale = 1.0f;
            // Only a leading number is needed: "1.5x" reads as 1.5, while "abc" falls back to 1.0.
            // An entry without costScale sets 1.0 too, but an action with no entry keeps the scale
            // it had.
            const TiXmlElement* child = entry->FirstChildElement("costScale");
            const char* text = child ? child->GetText() : nullptr;
            if (!text || std::sscanf(text, "%f", &scale) != 1)
                scale = 1.0f;
            setCostScale(index, scale);
        }
    // The goal settings and cost scales above are already in force when this check fails; only the
    // modules stay unbuilt.
    const TiXmlElement* worldValues = agent.FirstChildElement("worldValues");
    if (!worldValues) {
        logAI("AIAgent: the agent definition '" + definitionPath + "' has no worldValues");
        return false;
    }
    // Taken once for all three modules: a later setOwner does not rebuild them, so the owner has
    // to be set before the definition is read.
    const int32_t factionId = getFactionId();
    auto* map = new AIMapModule(worldValues, &facts, factionId, gameData);
    modules[AIWorldModule::MAP].reset(map);
    modules[AIWorldModule::ECONOMY].reset(new AIEconomyModule(worldValues, &facts, factionId, gameData, map));
    modules[AIWorldModule::RESEARCH].reset(new AIResearchModule(worldValues, &facts, factionId, gameData));
    // On a repeated read the resets above have deleted the previous modules, so the pool must get
    // the new pointers before any plan advances.
    plans.setOutcomeReceivers({modules[0].get(), modules[1].get(), modules[2].get()});
    return true;
}

void AIAgent::think()
{
    sampleEconomy();
    if (gameData)
        AIFactGatherer::gatherFacts(facts, this, gameData->getFaction(getFactionId()), gameData->getGalaxy());
    // The slots are empty when the definition could not be read.
    for (int i = 0; i < WORLD_MODULE_COUNT; ++i)
        if (modules[i])
            modules[i]->update(this);
    plans.advanceAll();
    // Running plans advance even without a goal table, but everything below dereferences it,
    // including checkHarvest, which has no check of its own.
    if (!goals)
        return;
    planRepeatedly(goals->goal(AI_GOAL_BUILD_COLONIZER));
    planOnce(goals->goal(AI_GOAL_COLONIZE_PLANET));
    planOnce(goals->goal(AI_GOAL_CREATE_INFRASTRUCTURE));
    planOnce(goals->goal(AI_GOAL_ATTACK));
    planRepeatedly(goals->goal(AI_GOAL_EXPLORE));
    planRepeatedly(goals->goal(AI_GOAL_REINFORCE));
    planOnce(goals->goal(AI_GOAL_PROTECT));
    checkHarvest();
}

void AIAgent::sampleEconomy()
{
    // Without a faction or its economy no sample is added, rather than a zero.
    const Faction* faction = gameData ? gameData->getFaction(getFactionId()) : nullptr;
    if (!faction || !faction->resources)
        return;
    const Economy& economy = *faction->resources;
    samples.addSample(0, economy.getIncome());
    // In 64 bits: five sums of int32 figures can leave the int32 range.
    const int64_t expenses = static_cast<int64_t>(economy.getIndustryExpenses()) + economy.getResearchExpenses() +
                             economy.getCultureExpenses() + economy.getMilitaryExpenses() +
                             economy.getUpkeepExpenses();
    // Held to the int32 range instead of wrapping: five expenses of 1,000,000,000 sum to
    // 5,000,000,000 and are stored as 2,147,483,647.
    samples.addSample(1, static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, expenses))));
}

void AIAgent::planOnce(AIGoal* goal)
{
    if (goal && goal->relevance(this) > 0.0f)
        plans.planForGoal(*goal, planner);
}

// Relevance is asked again before each attempt, so the loop ends as soon as the plans started so
// far satisfy the goal. Any result but running or completed ends it too.
void AIAgent::planRepeatedly(AIGoal* goal)
{
    if (!goal)
        return;
    // A goal whose every attempt fails keeps its relevance: without the two bounds it would be planned for
    // ever within this step.
    for (int attempt = 0; attempt < MAX_ATTEMPTS_PER_GOAL && goal->relevance(this) > 0.0f; ++attempt) {
        const AIPlanPool::Attempt result = plans.planForGoal(*goal, planner);
        if (result != AIPlanPool::RUNNING && result != AIPlanPool::COMPLETED)
            break;
    }
}

void AIAgent::checkHarvest()
{
    const Faction* faction = gameData ? gameData->getFaction(getFactionId()) : nullptr;
    if (!faction || !faction->resources)
        return;
    const ResourceSet& stock = faction->resources->resources;
    // Asked while a stock runs low, not only once it is empty: a miner costs boronium itself, so an empty
    // stock could never pay for one. One harvest at a time.
    if (stock.get(BORONIUM) >= LOW_STOCK && stock.get(CHOXID) >= LOW_STOCK)
        return;
    // Looks through every slot, so a harvest planned in an earlier round still blocks a new one.
    for (int slot = 0; slot < plans.getSlotCount(); ++slot)
        if (plans.getSlot(slot).getPlan().goalIndex() == AI_GOAL_HARVEST_RESOURCES)
            return;
    planOnce(goals->goal(AI_GOAL_HARVEST_RESOURCES));
}

int AIAgent::getOwnerClientId() const { return owner ? owner->mClientId : -1; }

int32_t AIAgent::getFactionId() const { return owner ? owner->mFactionId : -1; }

EventSource* AIAgent::getConstructionSource() const { return owner ? &owner->constructionSource : nullptr; }

void AIAgent::sendUnitOrder(const MoveUnitsMessage& order)
{
    if (unitOrders)
        unitOrders->sendUnitOrder(order);
}

EventSource* AIAgent::getTechnologySource() const { return owner ? &owner->technologySource : nullptr; }

AIWorldModule* AIAgent::getWorldModule(int index) const
{
    return index >= 0 && index < WORLD_MODULE_COUNT ? modules[index].get() : nullptr;
}

// The unchecked cast relies on readDefinitionFrom putting an AIMapModule in this slot; an empty
// slot gives null.
AIMapModule* AIAgent::getMapModule() const { return static_cast<AIMapModule*>(modules[AIWorldModule::MAP].get()); }

AIEconomyModule* AIAgent::getEconomyModule() const
{
    return static_cast<AIEconomyModule*>(modules[AIWorldModule::ECONOMY].get());
}

// The fraction is cut off: 15 at scale 1.5 gives 22.5 and costs 22. An unknown action counts with
// scale 1. The cost is read as unsigned, so -1 becomes 4,294,967,295 and at scale 1 ends at
// MAX_COST, not below zero.
int32_t AIAgent::costOf(int actionIndex, int32_t configuredCost) const
{
    const bool known = actionIndex >= 0 && actionIndex < AI_ACTION_COUNT;
    const float scale = known ? costScales[actionIndex] : 1.0f;
    if (!std::isfinite(scale) || !(scale > 0.0f))
        return 0;
    // In double and held to the range before converting: a float-to-int conversion out of range is undefined.
    const double product = static_cast<double>(static_cast<uint32_t>(configuredCost)) * scale;
    if (product > AIAction::MAX_COST) {
        // The known test must come first, as an unknown index has no flag to look up.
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
    // A new scale may be reported again if it also exceeds the limit.
    costClampReported[actionIndex] = false;
}

float AIAgent::getCostScale(int actionIndex) const
{
    return actionIndex >= 0 && actionIndex < AI_ACTION_COUNT ? costScales[actionIndex] : 1.0f;
}

// AIClient's construction events lead here and to the failed counterpart, so a plan can learn its
// outcome apart from advanceAll.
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
