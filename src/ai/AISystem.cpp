/*
 * Keeps the one computer-opponent system in a static slot and runs its life from configuration to
 * teardown. Creation reads the configuration at once and builds the action and goal tables;
 * createAgent depends on both and on the match stored by assignGameData. The agents are raw
 * pointers owned by the system, and each is built on the shared tables, so the tables have to
 * outlive every agent. Agents already present get a new match from assignGameData, later ones get
 * it as they are created.
 */
#include "ai/AISystem.h"

#include <memory>

#include <tinyxml.h>

#include "ai/AIAgent.h"
#include "ai/AISystemLink.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIGoalTable.h"
#include "ai/planner/AITask.h"
#include "core/Logging.h"
#include "core/XmlDocumentLoader.h"

namespace {
std::unique_ptr<AISystem>& systemSlot()
{
    static std::unique_ptr<AISystem> system;
    return system;
}

// The text of the first child of that name; empty when there is none.
std::string childText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}
} // namespace

void AISystem::create()
{
    // The constructor reads the files before the slot is filled, so exists() is still false while
    // the configuration loads.
    if (!systemSlot())
        systemSlot().reset(new AISystem(CONFIG_PATH));
}

void AISystem::destroy()
{
    // Resetting the slot empties it before the destructor runs, so code called from there finds
    // getInstance() null.
    systemSlot().reset();
    resetPlannerSearchSerial();
}

bool AISystem::exists() { return systemSlot() != nullptr; }

AISystem* AISystem::getInstance() { return systemSlot().get(); }

bool AISystem::setGameData(GameData* match) { return exists() ? getInstance()->assignGameData(match) : true; }

void AISystem::installServerLink()
{
    // Static because install receives its address, which must stay valid after this function
    // returns.
    static AISystemLink link;
    ComputerOpponentLink::install(&link);
}

AISystem::AISystem(const std::string& configPath) { readConfiguration(configPath); }

AISystem::~AISystem()
{
    // The vector does not delete what it points to. Agents go before the tables, since each was
    // constructed with the goal table's pointer and the action table.
    for (auto it = agents.rbegin(); it != agents.rend(); ++it)
        delete *it;
    agents.clear();
    goals.reset();
    actions.reset();
    // Task ids start again from 0 for the next system.
    resetPlannerSearchSerial();
}

bool AISystem::isSafeFileName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
        return false;
    // Checks each component between separators of either kind. In "a\..", the second pass covers
    // positions 2 to 4, finds ".." and refuses the name; "..a" is three characters long and
    // passes.
    std::string::size_type start = 0;
    while (start <= name.size()) {
        std::string::size_type end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (end - start == 2 && name.compare(start, 2, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void AISystem::readConfiguration(const std::string& configPath)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, configPath)) {
        logAI("AISystem: '" + configPath + "' cannot be read; no computer player will think");
        return;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "aisystem") {
        logAI("AISystem: '" + configPath + "' has no aisystem element; no computer player will think");
        return;
    }
    // Keeps the trailing backslash: "data\ai\Config.xml" gives "data\ai\", so a configured name
    // can be appended directly.
    const std::string::size_type slash = configPath.find_last_of('\\');
    const std::string directory = slash == std::string::npos ? std::string() : configPath.substr(0, slash + 1);

    // The names come from a file: one that could leave the folder is refused and its part stays unset.
    auto configured = [&](const char* element, std::string& path) {
        // A missing element gives an empty name, which isSafeFileName refuses, so it ends in the
        // same log line.
        const std::string name = childText(*root, element);
        if (!isSafeFileName(name)) {
            logAI("AISystem: the " + std::string(element) + " file name '" + name + "' in '" + configPath +
                  "' is refused");
            return false;
        }
        path = directory + name;
        return true;
    };
    std::string path;
    if (configured("actions", path)) {
        // The table exists before its file is read. An unreadable file therefore still allows
        // agents, while a refused name leaves the table null and createAgent returns none.
        actions = AIActionTable::createDefault();
        if (!actions->readFile(path))
            logAI("AISystem: the action file '" + path + "' cannot be read; the actions keep their defaults");
    }
    if (configured("goals", path)) {
        goals.reset(new AIGoalTable());
        if (!goals->readFile(path))
            logAI("AISystem: the goal file '" + path + "' cannot be read; the goals keep their defaults");
    }
    if (configured("defaultAgent", path))
        defaultAgentPath = path;
}

bool AISystem::assignGameData(GameData* match)
{
    if (match == gameData)
        return true;
    // Stored before the agents are asked, so that createAgent can hand the same match to agents
    // made later.
    gameData = match;
    if (!match)
        return true;
    for (AIAgent* agent : agents)
        if (!agent->setGameData(match))
            return false;
    return true;
}

AIAgent* AISystem::createAgent(SessionPlayer* owner, const std::string& definitionPath)
{
    if (findAgentIndex(owner) != -1)
        return nullptr;
    // Reported once, when the configuration was read.
    if (!actions || !goals)
        return nullptr;
    const std::string& path = definitionPath.empty() ? defaultAgentPath : definitionPath;
    // Held by the smart pointer until the match is accepted; a refusal deletes the new agent and
    // leaves the list untouched.
    std::unique_ptr<AIAgent> agent(new AIAgent(goals.get(), path, owner, *actions));
    if (gameData && !agent->setGameData(gameData))
        return nullptr;
    agents.push_back(agent.release());
    return agents.back();
}

bool AISystem::removeAgent(AIAgent* agent)
{
    for (size_t i = 0; i < agents.size(); ++i)
        if (agents[i] == agent) {
            // Removing A from A, B, C leaves C, B. An index obtained earlier from findAgentIndex
            // may therefore name another agent, or none, after a removal.
            agents[i] = agents.back();
            agents.pop_back();
            delete agent;
            return true;
        }
    return false;
}

int AISystem::findAgentIndex(const SessionPlayer* owner) const
{
    for (size_t i = 0; i < agents.size(); ++i)
        if (agents[i]->getOwner() == owner)
            return static_cast<int>(i);
    return -1;
}

AIAgent* AISystem::getAgent(int index) const
{
    return index >= 0 && index < getAgentCount() ? agents[index] : nullptr;
}
