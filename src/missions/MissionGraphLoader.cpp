/*
 * Turns yEd GraphML files into missions. Both the scan and the full load open a document, find the
 * mission group and its start node, and sort the edges into normal and kill tables before reading
 * further. The scan then takes only the scenario data; the load creates steps and goals, notes in
 * nodeFragments which node each one stands for, and links them in a last pass. The tables serve
 * one read at a time, so a read that filled them empties them before it returns.
 */
#include "missions/MissionGraphLoader.h"

#include <sys/stat.h>

#include <tinyxml.h>

#include "core/Logging.h"
#include "gamedata/GamePhase.h"
#include "missions/Campaign.h"
#include "missions/GoalFactory.h"
#include "missions/InstructionFactory.h"
#include "missions/LabelParameters.h"
#include "missions/Mission.h"
#include "missions/MissionStep.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace {

const char* const kMissionFolder = "data\\missions\\";
const char* const kSingleMissions = "single_missions";

// TinyXML's GetText gives null when the first child is not text, so a missing element, an empty
// one and one that begins with a child element all read as an empty string.
std::string textOf(const TiXmlElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

// The text of the first "y:NodeLabel" child of the node's shape.
std::string shapeLabel(const TiXmlElement* node)
{
    const TiXmlElement* shape = findShapeNode(node);
    return shape ? textOf(shape->FirstChildElement("y:NodeLabel")) : std::string();
}

bool isGroup(const TiXmlElement* node)
{
    const char* type = node->Attribute("yfiles.foldertype");
    return type && std::string(type) == "group";
}

std::string nodeId(const TiXmlElement* node)
{
    const char* id = node->Attribute("id");
    return id ? id : "";
}

// The step's name when the group's first label reads "step:<name>[:...]"; empty otherwise.
std::string stepName(const TiXmlElement* group)
{
    const TiXmlElement* label = MissionGraphLoader::findGraphElement(group, "y:NodeLabel");
    const std::string text = textOf(label);
    std::vector<std::string> pieces;
    size_t begin = 0;
    // Empty pieces are dropped, so "step::intro:x" gives the name "intro". begin may equal the
    // size, for an empty text or after a trailing colon; that round adds nothing and leaves
    // through the break.
    while (begin <= text.size()) {
        const size_t colon = text.find(':', begin);
        const size_t end = colon == std::string::npos ? text.size() : colon;
        if (end > begin)
            pieces.push_back(text.substr(begin, end - begin));
        if (colon == std::string::npos)
            break;
        begin = colon + 1;
    }
    return pieces.size() >= 2 && pieces[0] == "step" ? pieces[1] : std::string();
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test must come first, otherwise the subtraction would wrap around for a text
    // shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

MissionGraphLoader::MissionGraphLoader(const std::string& rootFolder) : root(rootFolder) {}

const TiXmlElement* MissionGraphLoader::findGraphElement(const TiXmlElement* element, const std::string& tag,
                                                         const std::string& label)
{
    if (!element)
        return nullptr;
    if (element->ValueStr() == tag) {
        // Without a label the first element with the tag wins. With one, a mismatch does not end
        // the branch: its children are searched as well.
        if (label.empty())
            return element;
        if (textOf(element->FirstChildElement("y:NodeLabel")) == label)
            return element;
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (const TiXmlElement* found = findGraphElement(child, tag, label))
            return found;
    return nullptr;
}

bool MissionGraphLoader::openDocument(TiXmlDocument& document, const std::string& path) const
{
    // An empty root must not add the slash, as that would turn the relative path into an absolute
    // one.
    const std::string posix = (root.empty() ? std::string() : root + "/") + toPosixPath(path);
    struct stat info {};
    // Checked before parsing because LoadFile reads the whole file into memory. A directory is
    // refused here too.
    if (stat(posix.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MAX_FILE_BYTES)
        return false;
    return document.LoadFile(posix.c_str());
}

// The first missing part ends the search. The edge tables are filled before the last test, so they
// can hold data even when the result is false, and the caller has to clear them either way.
bool MissionGraphLoader::findMissionParts(const TiXmlDocument& document, const std::string& path, bool report,
                                          const TiXmlElement*& missionGraph, std::string& startId)
{
    const TiXmlElement* rootElement = document.RootElement();
    const TiXmlElement* graph =
        rootElement && rootElement->ValueStr() == "graphml" ? rootElement->FirstChildElement("graph") : nullptr;
    if (!graph) {
        if (report)
            logMission("ERROR: couldn't find graph in Mission-XML-File '" + path + "'.");
        return false;
    }
    missionGraph = nullptr;
    for (const TiXmlElement* node = graph->FirstChildElement("node"); node && !missionGraph;
         node = node->NextSiblingElement("node"))
        if (isGroup(node) && findGraphElement(node, "y:GroupNode", "mission"))
            missionGraph = node->FirstChildElement("graph");
    if (!missionGraph) {
        if (report)
            logMission("ERROR: couldn't find group with label 'mission' in Mission-XML-File '" + path + "'.");
        return false;
    }
    startId.clear();
    for (const TiXmlElement* node = missionGraph->FirstChildElement("node"); node && startId.empty();
         node = node->NextSiblingElement("node"))
        if (shapeLabel(node) == "MissionStart")
            startId = nodeId(node);
    if (startId.empty()) {
        if (report)
            logMission("ERROR: couldn't find 'missionStart' in Mission-XML-File '" + path + "'.");
        return false;
    }
    // Edges are read from the direct children of the top-level graph, not from the graphs nested
    // in groups.
    readGraphEdges(graph);
    // A start node whose outgoing edges are all kill edges fails here too, so loadMissionGraph can
    // count on at least one start target.
    if (!normalEdges.count(startId)) {
        if (report)
            logMission("ERROR: 'missionStart' node not connected in Mission-XML-File '" + path + "'.");
        return false;
    }
    return true;
}

void MissionGraphLoader::readGraphEdges(const TiXmlElement* graph)
{
    normalEdges.clear();
    normalTargets.clear();
    killEdges.clear();
    for (const TiXmlElement* edge = graph->FirstChildElement("edge"); edge; edge = edge->NextSiblingElement("edge")) {
        const char* source = edge->Attribute("source");
        const char* target = edge->Attribute("target");
        if (!source || !target)
            continue;
        // Colour alone decides the kind: exactly "#FF0000" makes a kill edge, while "#ff0000",
        // another colour or a missing line style makes a normal one.
        const TiXmlElement* line = findGraphElement(edge, "y:LineStyle");
        const char* colour = line ? line->Attribute("color") : nullptr;
        if (colour && std::string(colour) == "#FF0000") {
            killEdges[source].push_back(target);
        } else {
            normalEdges[source].push_back(target);
            normalTargets.insert(target);
        }
    }
}

// A node counts when the first key of its label is "data"; its other parameters are applied in
// order, and an unknown key is logged without stopping the read.
void MissionGraphLoader::applyScenarioData(const TiXmlElement* missionGraph, Mission& mission) const
{
    for (const TiXmlElement* node = missionGraph->FirstChildElement("node"); node;
         node = node->NextSiblingElement("node")) {
        const LabelParameters parameters = parseLabelParameters(shapeLabel(node));
        if (parameters.empty() || parameters[0].key != "data")
            continue;
        for (size_t i = 1; i < parameters.size(); ++i) {
            const LabelParameter& parameter = parameters[i];
            if (parameter.key == "ID")
                mission.setId(parameter.value);
            else if (parameter.key == "initPhase")
                mission.initPhase = parseGamePhase(parameter.value);
            else if (parameter.key == "gameData")
                mission.gameData = parameter.value;
            else if (parameter.key == "needsGameData")
                mission.needsGameData = parameter.value == "true";
            else
                logMission("unknown Scenario data: " + parameter.key);
        }
    }
}

void MissionGraphLoader::clearTables()
{
    nodeFragments.clear();
    ownGoalNodes.clear();
    normalEdges.clear();
    normalTargets.clear();
    killEdges.clear();
}

bool MissionGraphLoader::readScenarioInfo(ScenarioInfo& info)
{
    // ".graphml" has 8 characters, so a path needs at least 9 to hold a name as well: "a" becomes
    // "a.graphml", which itself stays as it is. The caller's record keeps the completed path.
    if (info.path.size() <= 8 || !endsWith(info.path, ".graphml"))
        info.path += ".graphml";
    TiXmlDocument document;
    if (!openDocument(document, info.path))
        return false;
    logMission("loading scenario info: " + info.path);
    const TiXmlElement* missionGraph = nullptr;
    std::string startId;
    const bool found = findMissionParts(document, info.path, true, missionGraph, startId);
    Mission scratch;
    // Emptied so that an id still empty after reading means that the file gave none.
    scratch.id.clear();
    if (found)
        applyScenarioData(missionGraph, scratch);
    clearTables();
    if (!found)
        return false;
    if (scratch.id.empty()) {
        logMission("ERROR: couldn't read ScenarioData in Mission-XML-File '" + info.path + "'.");
        return false;
    }
    info.id = scratch.id;
    info.nameKey = "[" + scratch.id + "]";
    info.descriptionKey = "[" + scratch.id + "_desc]";
    info.needsGameData = scratch.needsGameData;
    return true;
}

// The caller gives up the goal in both cases: it ends up in the fragment or is deleted here, so
// its pointer must not be used after a null result.
MissionStep* MissionGraphLoader::ownFragment(Goal* goal, Mission& mission)
{
    auto* fragment = new MissionStep("FF_" + goal->id, &mission);
    if (!mission.addFragment(fragment)) {
        delete fragment;
        delete goal;
        return nullptr;
    }
    fragment->setGoal(goal);
    return fragment;
}

// Builds the step of one group and recurses into nested groups. A nested step or goal with an
// incoming normal edge is left out of the step's children but still entered in nodeFragments, so
// that loadMissionGraph can link it by its edges. On a null result the group is skipped with all
// its content.
MissionStep* MissionGraphLoader::readStepGroup(const TiXmlElement* group, Mission& mission, int depth,
                                               const std::string& path)
{
    const std::string name = stepName(group);
    if (name.empty())
        return nullptr;
    // loadMissionGraph starts at depth 1, so 32 levels are built and a group on the 33rd is logged
    // and dropped.
    if (depth > MAX_STEP_DEPTH) {
        logMission("ERROR: steps nested too deep in Mission-XML-File '" + path + "'");
        return nullptr;
    }
    auto* step = new MissionStep(name, &mission);
    // Registering the step before its nodes are read lets the outer step claim its name first; a
    // nested step of the same name is then refused.
    if (!mission.addFragment(step)) {
        delete step;
        return nullptr;
    }
    const TiXmlElement* graph = group->FirstChildElement("graph");
    for (const TiXmlElement* node = graph ? graph->FirstChildElement("node") : nullptr; node;
         node = node->NextSiblingElement("node")) {
        const std::string id = nodeId(node);
        if (isGroup(node)) {
            if (MissionStep* child = readStepGroup(node, mission, depth + 1, path)) {
                nodeFragments[id] = child;
                if (!normalTargets.count(id))
                    step->children.push_back(child);
            }
            continue;
        }
        Goal* goal = createGoal(node);
        if (!goal) {
            createInstructions(node, step);
            continue;
        }
        const bool hasIn = normalTargets.count(id) != 0;
        const bool hasOut = normalEdges.count(id) != 0;
        // Taken before the step's own goal is moved out below, so it still records that there was
        // one. With unconnected goals A and B, the step first holds A; at B this is true, A moves
        // into a child fragment and B gets its own. At a third goal the children alone make it
        // true.
        const bool crowded = step->goal || !step->children.empty();
        if (step->goal) {
            Goal* own = step->goal.release();
            const std::string ownNode = ownGoalNodes[own];
            // The entry goes before ownFragment runs, because that may delete the goal, and a
            // later goal could then be allocated at the same address.
            ownGoalNodes.erase(own);
            step->setGoal(nullptr);
            if (MissionStep* fragment = ownFragment(own, mission)) {
                nodeFragments[ownNode] = fragment;
                step->children.push_back(fragment);
            }
        }
        if (hasIn || hasOut || crowded) {
            if (MissionStep* fragment = ownFragment(goal, mission)) {
                nodeFragments[id] = fragment;
                if (!hasIn)
                    step->children.push_back(fragment);
            }
        } else {
            step->setGoal(goal);
            // Remembered so that the goal can be entered under its node id if a later goal pushes
            // it out into a fragment.
            ownGoalNodes[goal] = id;
        }
    }
    return step;
}

Mission* MissionGraphLoader::loadMissionGraph(const std::string& path)
{
    TiXmlDocument document;
    if (!openDocument(document, path)) {
        logMission("ERROR: Mission-XML-File '" + path + "' not found'");
        return nullptr;
    }
    const TiXmlElement* missionGraph = nullptr;
    std::string startId;
    if (!findMissionParts(document, path, false, missionGraph, startId)) {
        clearTables();
        return nullptr;
    }
    // clearTables would be wrong here: findMissionParts has just filled the edge tables, and they
    // are needed below.
    nodeFragments.clear();
    ownGoalNodes.clear();
    auto* mission = new Mission();
    // The directory keeps its trailing backslash, so "data\missions\a\a.graphml" gives
    // "data\missions\a\"; a path without any backslash gives an empty directory.
    const size_t slash = path.find_last_of('\\');
    mission->directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    applyScenarioData(missionGraph, *mission);

    for (const TiXmlElement* node = missionGraph->FirstChildElement("node"); node;
         node = node->NextSiblingElement("node")) {
        const std::string id = nodeId(node);
        if (isGroup(node)) {
            if (MissionStep* step = readStepGroup(node, *mission, 1, path)) {
                // emplace keeps the first entry of a repeated node id; the later step stays
                // registered in the mission, but edges naming that id lead to the first.
                if (!nodeFragments.emplace(id, step).second)
                    logMission("Goal with ID:" + id + " already exists.");
            }
            continue;
        }
        // Only normal edges count here, so a node with nothing but kill edges is passed over like
        // one without edges.
        if (!normalTargets.count(id) && !normalEdges.count(id))
            continue;
        Goal* goal = createGoal(node);
        if (!goal)
            continue;
        if (MissionStep* fragment = ownFragment(goal, *mission)) {
            if (!nodeFragments.emplace(id, fragment).second)
                logMission("Goal with nodeID:" + id + " already exists.");
        }
    }

    for (const std::string& target : normalEdges[startId]) {
        auto found = nodeFragments.find(target);
        if (found != nodeFragments.end())
            mission->startFragments.push_back(found->second);
    }
    normalEdges.erase(startId);
    // Linking waits until all nodes have been read, as an edge may name a node that comes later in
    // the file. The map is sorted by source id, so predecessors are added in that order, while a
    // source's successors keep the order of the file.
    for (const auto& edges : normalEdges) {
        auto source = nodeFragments.find(edges.first);
        if (source == nodeFragments.end())
            continue;
        for (const std::string& target : edges.second) {
            auto found = nodeFragments.find(target);
            if (found == nodeFragments.end()) {
                logMission("found FlowFragment with broken link:" + source->second->id);
                continue;
            }
            source->second->successors.push_back(found->second);
            found->second->predecessors.push_back(source->second);
        }
    }
    for (const auto& edges : killEdges) {
        auto source = nodeFragments.find(edges.first);
        if (source == nodeFragments.end())
            continue;
        for (const std::string& target : edges.second) {
            auto found = nodeFragments.find(target);
            if (found != nodeFragments.end())
                source->second->killTargets.push_back(found->second);
        }
    }
    clearTables();
    return mission;
}

std::unique_ptr<Campaign> MissionGraphLoader::loadCampaign(const std::string& folder)
{
    auto campaign = std::make_unique<Campaign>(folder);
    const std::string base = std::string(kMissionFolder) + folder + "\\";
    // Folders are listed through the POSIX path with the root, but info.path stays a game path,
    // because openDocument adds the root itself.
    const std::string posix = (root.empty() ? std::string() : root + "/") + toPosixPath(base);
    for (const std::string& scenario : findFolders(posix, "*")) {
        if (scenario.empty() || scenario[0] == '.')
            continue;
        ScenarioInfo info;
        info.path = base + scenario + "\\" + scenario + ".graphml";
        if (readScenarioInfo(info))
            campaign->scenarios.push_back(info);
    }
    if (campaign->scenarios.empty())
        return nullptr;
    return campaign;
}

void MissionGraphLoader::scan(std::vector<ScenarioInfo>& singleMissions,
                              std::vector<std::unique_ptr<Campaign>>& campaigns)
{
    const std::string singles = std::string(kMissionFolder) + kSingleMissions + "\\";
    const std::string prefix = root.empty() ? std::string() : root + "/";
    for (const std::string& folder : findFolders(prefix + toPosixPath(singles), "*")) {
        if (folder.empty() || folder[0] == '.')
            continue;
        ScenarioInfo info;
        info.path = singles + folder + "\\" + folder + ".graphml";
        if (readScenarioInfo(info))
            singleMissions.push_back(info);
    }
    for (const std::string& folder : findFolders(prefix + toPosixPath(kMissionFolder), "*")) {
        // The single missions' folder lies beside the campaign folders and was read above, so it
        // must not become a campaign as well.
        if (folder.empty() || folder[0] == '.' || folder == kSingleMissions)
            continue;
        if (std::unique_ptr<Campaign> campaign = loadCampaign(folder))
            campaigns.push_back(std::move(campaign));
    }
}
