/*
 * Turns a GraphML drawing into levels, links and junction technologies for objects looked up in
 * the registries. The steps in load depend on their order: markers come first because levels are
 * computed from them, then nodes, which are sorted into maps by node id, then edges, which find
 * their ends in those maps, and last the junctions, built from the edges put aside for them. A
 * label naming an unregistered object is logged and enters no map, so its edges link nothing. The
 * core read last, kept in currentCore, is the one given to junctions and to technologies whose
 * core type is "none".
 */
#include "ships/TechTreeLoaderYed.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "gamedata/PassiveBonus.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/TechCores.h"
#include "gamedata/Technology.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"

namespace {
const char* const ERROR_PREFIX = "## ERROR - TechTreeLoaderYed ## ";
// Far beyond any tree, and far enough from the 32-bit ends that maxLevel + 1 and level squared stay exact.
const float GLOBAL_LIMIT = 1.0e9f;

// A research global truncated to an integer; a value no tree can mean is logged and read as 0.
int32_t researchGlobal(const char* key)
{
    const float value = getGameParameterFloat("research", "technologies", key);
    // Tested before the cast, because converting a float outside the 32-bit range is undefined.
    // For example 12.9 becomes 12, while 1e10 is logged and becomes 0.
    if (!std::isfinite(value) || std::fabs(value) > GLOBAL_LIMIT) {
        logTechnology(std::string(ERROR_PREFIX) + "research/technologies/" + key + " '" + floatToString(value) +
                      "' is out of range; 0 is used");
        return 0;
    }
    return static_cast<int32_t>(value);
}

// At every single blank, so two blanks in a row give an empty word.
std::vector<std::string> splitAtBlanks(const std::string& text)
{
    // Starting with one empty word keeps back() valid and the result non-empty, so callers may
    // read words[0] even for an empty label.
    std::vector<std::string> words(1);
    for (char c : text) {
        if (c == ' ')
            words.emplace_back();
        else
            words.back().push_back(c);
    }
    return words;
}

// The leading decimal number of a word, clamped to 32 bits; 0 when there is none.
int32_t wordToInt(const std::string& word)
{
    // strtoll stops at the first character that does not fit, so "7b" gives 7. On overflow it
    // returns the end of its own range, which the tests below bring to the 32-bit end.
    const long long value = std::strtoll(word.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t clampTo32(long long value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A node can hold several data elements; the first one with a shape node counts. TinyXML does not
// resolve namespaces, so the "y:" prefix has to match literally.
const TiXmlElement* shapeNodeOf(const TiXmlElement& node)
{
    for (const TiXmlElement* data = node.FirstChildElement("data"); data; data = data->NextSiblingElement("data"))
        if (const TiXmlElement* shape = data->FirstChildElement("y:ShapeNode"))
            return shape;
    return nullptr;
}

std::string attribute(const TiXmlElement& element, const char* name)
{
    // TinyXML returns null for an absent attribute, which must not reach the std::string
    // constructor. Callers cannot tell absent from empty.
    const char* value = element.Attribute(name);
    return value ? value : "";
}

// Unlike operator[], the lookup adds no entry for an unknown id; it returns null.
template <class T>
T* found(const std::map<std::string, T*>& nodes, const std::string& nodeId)
{
    const auto entry = nodes.find(nodeId);
    return entry == nodes.end() ? nullptr : entry->second;
}
} // namespace

TechTreeLoaderYed::TechTreeLoaderYed(const std::string& path) : path(path) {}

void TechTreeLoaderYed::load()
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path)) {
        logTechnology("Techtree - Datei " + path + " could not be opened!");
        return;
    }
    logTechnology("\n ------- Loading Techtree File '" + path + "' --------------\n");
    // Both globals are needed by readNodes, for the level range and the research points.
    maxLevel = researchGlobal("maxLevel");
    pointsFactor = researchGlobal("researchPointsLvlFactor");
    const TiXmlElement* root = document.FirstChildElement("graphml");
    const TiXmlElement* graph = root ? root->FirstChildElement("graph") : nullptr;
    if (!graph)
        return;
    readMarkers(*graph);
    readNodes(*graph);
    readEdges(*graph);
    makeJunctions();
}

bool TechTreeLoaderYed::readShape(const TiXmlElement& node, Shape& out)
{
    // Without a shape node, out keeps its defaults: no words, no shape, height 0. With one, words
    // holds at least one entry.
    const TiXmlElement* shapeNode = shapeNodeOf(node);
    if (!shapeNode)
        return false;
    out.words = splitAtBlanks(getElementText(shapeNode->FirstChildElement("y:NodeLabel")));
    if (const TiXmlElement* shape = shapeNode->FirstChildElement("y:Shape"))
        out.shape = attribute(*shape, "type");
    if (const TiXmlElement* geometry = shapeNode->FirstChildElement("y:Geometry")) {
        const float y = parseFloat(attribute(*geometry, "y"));
        // Heights become keys of the markers map, and a NaN key would break its ordering.
        out.y = std::isfinite(y) ? y : 0.0f;
    }
    return true;
}

// ---- levels -------------------------------------------------------------------------------------

void TechTreeLoaderYed::readMarkers(const TiXmlElement& graph)
{
    for (const TiXmlElement* node = graph.FirstChildElement("node"); node; node = node->NextSiblingElement("node")) {
        Shape shape;
        // The order of the two tests matters: words[0] exists only once readShape has succeeded.
        if (!readShape(*node, shape) || shape.words[0] != "techlevel")
            continue;
        // A marker without a number counts as level 0. Two markers at the same height leave the
        // one read later.
        const int32_t level = wordToInt(shape.words.size() > 1 ? shape.words[1] : "");
        markers[shape.y] = level;
        std::string label = shape.words[0];
        for (size_t i = 1; i < shape.words.size(); ++i)
            label += " " + shape.words[i];
        logTechnology(path + " - techlevel node found: " + label + " (y-pos: " + floatToString(shape.y) +
                      ", techlevel: " + std::to_string(level) + ")");
    }
}

int32_t TechTreeLoaderYed::levelAt(const std::map<float, int32_t>& markers, float y)
{
    // upper_bound looks for a strictly greater y. With markers 100:1 and 200:2, height 50 gives 0
    // and height 150 gives 1; height 200 lies on the last marker, finds none below and gives -1.
    const auto below = markers.upper_bound(y);
    if (below == markers.end())
        return -1;
    // Widened before the subtraction, so that the smallest 32-bit marker value does not overflow.
    return clampTo32(static_cast<long long>(below->second) - 1);
}

int32_t TechTreeLoaderYed::researchPointsFor(int32_t level, int32_t factor)
{
    // The square of a 32-bit level always fits in 64 bits; only the product with the factor can
    // overflow. As the square is not negative, the factor's sign decides which end is used. Level
    // 3 with factor 50 gives 450; level 10000 with factor 100 gives 10000000000, which is logged
    // and cut to 2147483647.
    const long long square = static_cast<long long>(level) * level;
    long long points = 0;
    if (__builtin_mul_overflow(square, static_cast<long long>(factor), &points))
        points = factor < 0 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    const int32_t clamped = clampTo32(points);
    if (clamped != points)
        logTechnology(std::string(ERROR_PREFIX) + "research points of level " + std::to_string(level) +
                      " do not fit in 32 bits; set to " + std::to_string(clamped));
    return clamped;
}

// Levels on either side of the range end up just above it: with maxLevel 10, both -1 and 14 become
// 11.
int32_t TechTreeLoaderYed::clampedLevel(int32_t level) const
{
    return isLevelInRange(level) ? level : maxLevel + 1;
}

// ---- nodes --------------------------------------------------------------------------------------

void TechTreeLoaderYed::readNodes(const TiXmlElement& graph)
{
    for (const TiXmlElement* node = graph.FirstChildElement("node"); node; node = node->NextSiblingElement("node")) {
        const std::string nodeId = attribute(*node, "id");
        Shape shape;
        // The result is ignored on purpose of the map below: a node without a shape is still
        // entered, at height 0, and its edges pass the test in readEdges.
        readShape(*node, shape);
        nodeHeights[nodeId] = shape.y;
        readNode(nodeId, shape);
    }
}

void TechTreeLoaderYed::readNode(const std::string& nodeId, const Shape& shape)
{
    // The shape is tested before the label, so whatever is written in a diamond has no effect.
    if (shape.shape == "diamond") {
        junctionNodes.insert(nodeId);
        return;
    }
    if (shape.words.empty())
        return;
    const std::string& kind = shape.words[0];
    const std::string name = shape.words.size() > 1 ? shape.words[1] : std::string();
    if (kind == "technology") {
        readTechnologyNode(nodeId, name, shape.y);
    } else if (kind == "technology_reference") {
        // References are kept apart from this tree's technologies: their level, points and core
        // stay untouched, and they serve only as sources of edges into a junction.
        Technology* referenced = ResourceMananger::getSingleton()->getResource<Technology>("Technologies", name);
        if (referenced)
            referenceNodes[nodeId] = referenced;
        else
            logTechnology(std::string(ERROR_PREFIX) + "Technology-Reference not found: '" + name + "'");
    } else {
        readUnlockNode(nodeId, kind, name);
    }
}

void TechTreeLoaderYed::readTechnologyNode(const std::string& nodeId, const std::string& name, float y)
{
    Technology* technology = ResourceMananger::getSingleton()->getResource<Technology>("Technologies", name);
    if (!technology) {
        logTechnology("Could not found Technology: " + name);
        return;
    }
    technologyNodes[nodeId] = technology;
    // The level as read is kept for the log message; the technology gets the clamped one.
    const int32_t read = levelAt(markers, y);
    if (!isLevelInRange(read))
        logTechnology(std::string(ERROR_PREFIX) + ": Technology '" + technology->id + "' set level to '" +
                      std::to_string(maxLevel + 1) + "' because level '" + std::to_string(read) + "' was read");
    technology->level = clampedLevel(read);
    // Replaces the points from the technology file. A technology out of range is priced at
    // maxLevel + 1, so with maxLevel 10 at 121 times the factor.
    technology->researchPoints = researchPointsFor(technology->level, pointsFactor);
    const std::string& coreType = technology->coreType;
    // These three core types also become currentCore. A "root" technology gets its own core below
    // but does not change currentCore.
    if (coreType == "race" || coreType == "free" || coreType == "firstones") {
        logTechnology("---- found Core: '" + technology->id + "' -----");
        technology->techCore = TechCores::fromName(technology->id);
        currentCore = technology->id;
    } else if (coreType == "root") {
        technology->techCore = TechCores::fromName(technology->id);
    }
}

void TechTreeLoaderYed::readUnlockNode(const std::string& nodeId, const std::string& kind, const std::string& name)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    // Stays empty for a kind not listed here, so such nodes are skipped without a message. The
    // techlevel markers, which readNodes meets again, pass through this way.
    std::string missing;
    if (kind == "planetcomponent") {
        if (auto* component = registry->getResource<PlanetComponentDefinition>("PlanetComponents", name))
            componentNodes[nodeId] = component;
        else
            missing = "PlanetComponent";
    } else if (kind == "shipcomponent") {
        if (auto* component = registry->getResource<ShipComponent>("ShipComponents", name))
            componentNodes[nodeId] = component;
        else
            missing = "ShipComponent";
    } else if (kind == "passivebonus") {
        if (auto* bonus = registry->getResource<PassiveBonus>("PassiveBonuses", name))
            bonusNodes[nodeId] = bonus;
        else
            missing = "PassiveBonus";
    } else if (kind == "shiphull") {
        if (auto* hull = registry->getResource<ShipHull>("ShipHulls", name))
            hullNodes[nodeId] = hull;
        else
            missing = "shiphull";
    }
    if (!missing.empty())
        logTechnology(std::string(ERROR_PREFIX) + missing + " not found: '" + name + "'");
}

// ---- edges --------------------------------------------------------------------------------------

void TechTreeLoaderYed::readEdges(const TiXmlElement& graph)
{
    for (const TiXmlElement* edge = graph.FirstChildElement("edge"); edge; edge = edge->NextSiblingElement("edge")) {
        const std::string source = attribute(*edge, "source");
        const std::string target = attribute(*edge, "target");
        // An edge naming an id that is not a node of the graph is skipped.
        if (nodeHeights.count(source) && nodeHeights.count(target))
            readEdge(source, target);
    }
}

void TechTreeLoaderYed::readEdge(const std::string& source, const std::string& target)
{
    // Junction technologies do not exist yet, so their edges are only stored. An edge between two
    // diamonds goes into both lists.
    if (junctionNodes.count(target))
        incomingJunctionEdges.emplace_back(source, target);
    if (junctionNodes.count(source))
        outgoingJunctionEdges.emplace_back(source, target);
    // From here on only edges that start at a technology of this tree have an effect.
    Technology* technology = found(technologyNodes, source);
    if (!technology)
        return;
    // A technology of no core of its own belongs to the tree it leads somewhere in.
    if (technology->coreType == "none")
        technology->techCore = TechCores::fromName(currentCore);
    unlock(*technology, target);
}

void TechTreeLoaderYed::unlock(Technology& source, const std::string& target)
{
    // readNode files a node under one kind, so the order of these lookups does not decide between
    // competing matches.
    if (Technology* follower = found(technologyNodes, target)) {
        Technology::linkRequirement(follower, &source);
    } else if (ComponentDefinition* component = found(componentNodes, target)) {
        source.addComponent(component);
        component->setTechnology(&source);
    } else if (PassiveBonus* bonus = found(bonusNodes, target)) {
        // Linked in both directions. If several technologies lead to one bonus, each lists it, but
        // the bonus points back to the one whose edge was read last.
        source.addPassiveBonus(bonus);
        bonus->technology = &source;
    } else if (ShipHull* hull = found(hullNodes, target)) {
        source.addHull(hull);
        hull->setTechnology(&source);
    }
}

// ---- junctions ----------------------------------------------------------------------------------

void TechTreeLoaderYed::makeJunctions()
{
    // The order is that of text, so "n10" comes before "n2"; it decides the order in which
    // junctions ask for their numbers.
    for (const std::string& nodeId : junctionNodes)
        makeJunction(nodeId, nodeHeights[nodeId]);
}

void TechTreeLoaderYed::makeJunction(const std::string& nodeId, float y)
{
    const int32_t numberId = nextTechnologyNumberId();
    if (numberId < 0)
        return; // logged by the counter
    auto* junction = new Technology(currentCore + "/DiamondTech_" + std::to_string(numberId), numberId);
    junction->diamond = 1;
    junction->techCore = TechCores::fromName(currentCore);
    // Unlike a technology's level, this one is kept as read, -1 included; being out of range is
    // only logged.
    junction->level = levelAt(markers, y);
    if (!isLevelInRange(junction->level))
        logTechnology(std::string(ERROR_PREFIX) + ": diamond Techlevel out of bounds.");
    ResourceMananger* registry = ResourceMananger::getSingleton();
    // Links are made only after the registry has accepted the junction, so deleting a refused one
    // leaves no technology pointing to it.
    if (!registry->addResource<Technology>("Technologies", junction->id, junction)) {
        delete junction; // the registry logged the taken name
        return;
    }
    registry->addResource<Technology>("TechnologiesNumberId", std::to_string(numberId), junction);
    for (const Edge& edge : incomingJunctionEdges)
        if (edge.second == nodeId)
            Technology::linkRequirement(junction, found(referenceNodes, edge.first));
    // The direction turns around here: the junction is the requirement, and the technology at the
    // edge's end follows it.
    for (const Edge& edge : outgoingJunctionEdges)
        if (edge.first == nodeId)
            Technology::linkRequirement(found(technologyNodes, edge.second), junction);
}
