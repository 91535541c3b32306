/*
 * Holds the current mission, the lists of available missions and the named variables, and moves
 * the running state to and from a savegame. One exchange routine serves both directions; on
 * reading it sets the scenario first, then fills that mission's state and finally replaces the
 * variables. Queries about the mission fall back to fixed answers when there is none. The GUI is
 * reached through a single shared slot that may be empty.
 */
#include "missions/MissionManager.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"

#include "missions/GoalIds.h"
#include "missions/Mission.h"
#include "missions/MissionGraphLoader.h"
#include "missions/MissionGuiAccess.h"

namespace {
MissionGuiAccess*& guiAccessSlot()
{
    static MissionGuiAccess* access = nullptr;
    return access;
}
} // namespace

MissionManager::MissionManager() : mIntVars(8) {}

MissionManager::~MissionManager()
{
    MissionGuiAccess* gui = getGuiAccess();
    if (!gui)
        return;
    gui->hideOverlay("Mission");
    if (gui->isScreenActive("Tutorial"))
        gui->hideScreen("Tutorial");
}

Mission* MissionManager::loadMission(const std::string& path)
{
    // The counter restarts before the graph is read, because goals are created during the load and
    // their ids go into the fragment names ("FF_" plus the goal's id).
    resetGoalIdCounter();
    return MissionGraphLoader(missionRoot).loadMissionGraph(path);
}

Mission* MissionManager::createEmptyMission() { return new Mission(); }

void MissionManager::update(float) { updateScenario(); }

void MissionManager::scanMissionFiles()
{
    singleMissions.clear();
    // Reset before the campaigns are destroyed, so that it cannot point at a deleted one. The
    // lists are emptied because the scan only appends to them.
    currentCampaign = nullptr;
    campaigns.clear();
    MissionGraphLoader(missionRoot).scan(singleMissions, campaigns);
}

// With an empty first, the ids of the running campaign and mission are written and the mission's
// state is exchanged too. With a campaign given, the mission's state is left out, but the
// variables are still exchanged.
void MissionManager::exchange(TiXmlElement* element, bool write, const std::string& first, const std::string& second)
{
    if (!element)
        return;
    std::string campaign = first;
    std::string scenario = second;
    if (write && campaign.empty()) {
        campaign = currentCampaign ? currentCampaign->id : std::string();
        scenario = getCurrentMissionName();
    }
    xmlExchangeString(element, "campaignID", campaign, write, "");
    xmlExchangeString(element, "scenarioID", scenario, write, "");
    // Must come before the state below is read, since that goes into whichever mission is current
    // by then.
    if (!write)
        setScenario(scenario, campaign);
    if (first.empty()) {
        // Without a mission the file holds what the mission "null" that reading makes would write, so a
        // save does not depend on whether that empty mission has been made yet.
        Mission none;
        Mission* current = mission ? mission.get() : &none;
        if (TiXmlElement* state = xmlExchangeChild(element, "scenario", write))
            current->exchange(state, write);
    }
    if (write) {
        TiXmlElement* bools = xmlExchangeChild(element, "boolVars", true);
        for (BoolVar& variable : mBoolVars) {
            TiXmlElement* entry = bools->InsertEndChild(TiXmlElement("boolVar"))->ToElement();
            xmlExchangeString(entry, "name", variable.first, true, "");
            xmlExchangeBool(entry, "value", variable.second, true, false);
        }
        TiXmlElement* ints = xmlExchangeChild(element, "intVars", true);
        for (auto& variable : mIntVars) {
            TiXmlElement* entry = ints->InsertEndChild(TiXmlElement("intVar"))->ToElement();
            // Copied because a map key is const, while the exchange helper needs a string it could
            // also fill when reading.
            std::string name = variable.first;
            xmlExchangeString(entry, "name", name, true, "");
            xmlExchangeInt(entry, "value", variable.second, true, 0);
        }
        return;
    }
    // The savegame's variables replace this run's: an earlier play's values must not answer.
    mBoolVars.clear();
    mIntVars.clear();
    readVariables(element);
}

// Unusable entries are logged and skipped, and reading goes on with the next. A repeated boolVar
// is appended, and getBoolVar answers with the first; a repeated intVar overwrites the earlier
// value.
void MissionManager::readVariables(TiXmlElement* element)
{
    auto usableName = [](const std::string& name) { return !name.empty() && name.size() <= MAX_VARIABLE_NAME; };
    if (TiXmlElement* bools = element->FirstChildElement("boolVars")) {
        for (TiXmlElement* entry = bools->FirstChildElement("boolVar"); entry;
             entry = entry->NextSiblingElement("boolVar")) {
            if (mBoolVars.size() >= MAX_VARIABLES) {
                logMission("ERROR: more than " + std::to_string(MAX_VARIABLES) + " boolVars in the savegame");
                break;
            }
            std::string name;
            bool value = false;
            xmlExchangeString(entry, "name", name, false, "");
            xmlExchangeBool(entry, "value", value, false, false);
            if (!usableName(name)) {
                logMission("ERROR: unusable boolVar name in the savegame");
                continue;
            }
            mBoolVars.emplace_back(name, value);
        }
    }
    if (TiXmlElement* ints = element->FirstChildElement("intVars")) {
        size_t read = 0;
        for (TiXmlElement* entry = ints->FirstChildElement("intVar"); entry;
             entry = entry->NextSiblingElement("intVar")) {
            // Counts entries read rather than stored, so rejected and repeated ones use up the
            // limit too; the loop for boolVars counts stored ones.
            if (++read > MAX_VARIABLES) {
                logMission("ERROR: more than " + std::to_string(MAX_VARIABLES) + " intVars in the savegame");
                break;
            }
            std::string name;
            std::string text;
            xmlExchangeString(entry, "name", name, false, "");
            xmlExchangeString(entry, "value", text, false, "");
            // strtoll sets errno on overflow but does not clear it, so an older error would spoil
            // the test below.
            errno = 0;
            char* end = nullptr;
            const long long value = std::strtoll(text.c_str(), &end, 10);
            // The whole text must be a number that fits 32 bits: "12" passes, "12a" leaves end at
            // the "a", and "3000000000" fits a long long but exceeds INT32_MAX.
            const bool number = !text.empty() && end && *end == '\0' && errno == 0 && value >= INT32_MIN &&
                                value <= INT32_MAX;
            if (!usableName(name) || !number) {
                logMission("ERROR: unusable intVar '" + name.substr(0, MAX_VARIABLE_NAME) + "' in the savegame");
                continue;
            }
            mIntVars[name] = static_cast<int32_t>(value);
        }
    }
}

// A name that was never set reads as false, the same as one set to false.
bool MissionManager::getBoolVar(const std::string& name) const
{
    for (const BoolVar& variable : mBoolVars)
        if (variable.first == name)
            return variable.second;
    return false;
}

void MissionManager::setBoolVar(const std::string& name, bool value)
{
    for (BoolVar& variable : mBoolVars)
        if (variable.first == name) {
            variable.second = value;
            return;
        }
    mBoolVars.emplace_back(name, value);
}

bool MissionManager::isMissionActive() const { return mission && mission->id != "null"; }

// Gives "null" both without a mission and for the empty mission of that id, the two cases in which
// isMissionActive is false.
std::string MissionManager::getCurrentMissionName() const { return mission ? mission->id : "null"; }

int MissionManager::getInitialPhase() const { return mission ? mission->initPhase : Mission::DEFAULT_INIT_PHASE; }

float MissionManager::getBattleEndTestDelay() const { return mission ? mission->battleFightTimeMin : 0.0f; }

float MissionManager::getBattleTimeLimit() const { return mission ? mission->battleFightTimeMax : -1.0f; }

// The pointer is kept but not owned. The destructor of a manager still uses it, so whoever
// installs an implementation has to set null before destroying it.
void MissionManager::setGuiAccess(MissionGuiAccess* access) { guiAccessSlot() = access; }

MissionGuiAccess* MissionManager::getGuiAccess() { return guiAccessSlot(); }
