#pragma once
// The one mission manager: the campaign and scenario state, the running mission and the mission variables
// (ordered booleans, hashed integers), and what the server asks of them. Created on first use; the
// application destroys it at shutdown.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/LazySingleton.h"
#include "core/SingletonBase.h"
#include "missions/ScenarioState.h"

class MissionGuiAccess;
class TiXmlElement;

class MissionManager : public ScenarioState, public SingletonBase, public LazySingleton<MissionManager> {
public:
    using BoolVar = std::pair<std::string, bool>;

    MissionManager();
    // Hides the overlay "Mission" and, when registered and active, the screen "Tutorial".
    ~MissionManager() override;

    Mission* loadMission(const std::string& path) override;
    // A new mission with the defaults; the caller owns it.
    Mission* createEmptyMission() override;

    virtual void update(float dt);
    virtual void scanMissionFiles();
    // The mission state in the savegame element "mission": campaign and scenario ids, the mission itself
    // (single missions, or when no campaign name is given), the bool and the integer variables. The writer
    // passes the save request's two texts (empty: the current campaign and mission). Reading replaces both
    // variable tables; an unknown scenario gives the mission "null".
    virtual void exchange(TiXmlElement* element, bool write, const std::string& first, const std::string& second);

    // Bounds of what a savegame may hold: variables per kind and the bytes of a name.
    static constexpr size_t MAX_VARIABLES = 4096;
    static constexpr size_t MAX_VARIABLE_NAME = 256;

    // True when a mission is set and its id is not "null".
    bool isMissionActive() const;
    // The current mission's id, "null" without one.
    std::string getCurrentMissionName() const;
    // The phase after init_finish: the mission's, 8 (strategy_pre_refresh) without one.
    int getInitialPhase() const;
    // The battle end-test delay (0.0) and time limit (-1.0: none) without a mission.
    float getBattleEndTestDelay() const;
    float getBattleTimeLimit() const;

    // Reads "boolVars" and "intVars" of the element, bounded and checked.
    void readVariables(TiXmlElement* element);

    // The POSIX folder that game paths of mission files are opened below; empty: the working folder.
    // Tests point it at a fixture tree.
    std::string missionRoot;

    // The first variable of that name; false when none is set.
    bool getBoolVar(const std::string& name) const;
    // Sets the first variable of that name, appending it when there is none.
    void setBoolVar(const std::string& name, bool value);

    std::vector<BoolVar> mBoolVars;
    std::unordered_map<std::string, int32_t> mIntVars;

    // Installed by the application; not owned. Null: the manager touches no GUI.
    static void setGuiAccess(MissionGuiAccess* access);
    static MissionGuiAccess* getGuiAccess();
};
