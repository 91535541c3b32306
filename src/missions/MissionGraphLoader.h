#pragma once
// Reads the yEd graph files of missions: the light scan that lists scenarios and campaigns, and the full
// load that turns a file into a mission of steps with their goals and instructions. The scratch tables of
// one read live in the loader object; reads of one loader are never nested.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "missions/ScenarioInfo.h"

class Campaign;
class FlowFragment;
class Goal;
class Mission;
class MissionStep;
class TiXmlDocument;
class TiXmlElement;

class MissionGraphLoader {
public:
    // Graph files larger than this are refused before they are parsed.
    static constexpr long MAX_FILE_BYTES = 16L * 1024 * 1024;
    // Steps nested deeper than this are not followed.
    static constexpr int MAX_STEP_DEPTH = 32;

    // Game paths (backslashes) are opened below this POSIX folder; empty: the working folder.
    explicit MissionGraphLoader(const std::string& root = std::string());

    // The single missions under "data\missions\single_missions\" and one campaign per other folder of
    // "data\missions\", both in name order; unreadable files are logged and left out.
    void scan(std::vector<ScenarioInfo>& singleMissions, std::vector<std::unique_ptr<Campaign>>& campaigns);
    // None when the campaign folder holds no readable scenario.
    std::unique_ptr<Campaign> loadCampaign(const std::string& folder);
    // Fills the record from the file at info.path (".graphml" appended when missing); false when the file
    // is no usable scenario.
    bool readScenarioInfo(ScenarioInfo& info);
    // The mission of the graph file, owned by the caller; none when the file is missing or unusable.
    Mission* loadMissionGraph(const std::string& path);

    // The element itself or its first descendant (depth first) with that tag, and when a label is asked for
    // whose first "y:NodeLabel" child reads exactly that text.
    static const TiXmlElement* findGraphElement(const TiXmlElement* element, const std::string& tag,
                                                const std::string& label = std::string());

private:
    bool openDocument(TiXmlDocument& document, const std::string& path) const;
    // The top-level graph, the mission group's graph and the start node's id; false when one is missing
    // (logged when report is set).
    bool findMissionParts(const TiXmlDocument& document, const std::string& path, bool report,
                          const TiXmlElement*& missionGraph, std::string& startId);
    void readGraphEdges(const TiXmlElement* graph);
    void applyScenarioData(const TiXmlElement* missionGraph, Mission& mission) const;
    MissionStep* readStepGroup(const TiXmlElement* node, Mission& mission, int depth, const std::string& path);
    // A fragment "FF_" + goal id holding the goal; none (both deleted) when the id is taken.
    MissionStep* ownFragment(Goal* goal, Mission& mission);
    void clearTables();

    std::string root;
    std::unordered_map<std::string, FlowFragment*> nodeFragments;
    std::unordered_map<const Goal*, std::string> ownGoalNodes;
    std::map<std::string, std::vector<std::string>> normalEdges;
    std::set<std::string> normalTargets;
    std::map<std::string, std::vector<std::string>> killEdges;
};
