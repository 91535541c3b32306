#pragma once
// Reads one technology tree drawn as a GraphML graph: "techlevel N" marker nodes give the levels by height,
// labelled nodes name technologies, references to other trees' technologies, and the components, hulls and
// passive bonuses they unlock; edges link them; diamond nodes become junction technologies. One instance per
// file, used once by the technology loader; the registries own the technologies it creates.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ComponentDefinition;
class PassiveBonus;
class ShipHull;
class Technology;
class TiXmlElement;

class TechTreeLoaderYed {
public:
    explicit TechTreeLoaderYed(const std::string& path);

    void load();

    // The level at a height: the first marker below it (greater y) minus 1; -1 without one.
    static int32_t levelAt(const std::map<float, int32_t>& markers, float y);
    // level x level x factor, clamped to 32 bits (logged).
    static int32_t researchPointsFor(int32_t level, int32_t factor);

private:
    // What the drawing shows of a node: the label's words, the shape and the height.
    struct Shape {
        std::vector<std::string> words;
        std::string shape;
        float y = 0.0f;
    };
    using Edge = std::pair<std::string, std::string>; // source, target

    static bool readShape(const TiXmlElement& node, Shape& out);
    void readMarkers(const TiXmlElement& graph);
    void readNodes(const TiXmlElement& graph);
    void readNode(const std::string& nodeId, const Shape& shape);
    void readTechnologyNode(const std::string& nodeId, const std::string& name, float y);
    void readUnlockNode(const std::string& nodeId, const std::string& kind, const std::string& name);
    void readEdges(const TiXmlElement& graph);
    void readEdge(const std::string& source, const std::string& target);
    void unlock(Technology& source, const std::string& target);
    void makeJunctions();
    void makeJunction(const std::string& nodeId, float y);
    int32_t clampedLevel(int32_t level) const;
    bool isLevelInRange(int32_t level) const { return level >= 0 && level <= maxLevel; }

    std::string path;
    int32_t maxLevel = 0;
    int32_t pointsFactor = 0;
    std::string currentCore;
    std::map<float, int32_t> markers;
    std::map<std::string, float> nodeHeights; // every node of the graph
    std::map<std::string, Technology*> technologyNodes;
    std::map<std::string, Technology*> referenceNodes;
    std::map<std::string, ComponentDefinition*> componentNodes;
    std::map<std::string, PassiveBonus*> bonusNodes;
    std::map<std::string, ShipHull*> hullNodes;
    std::set<std::string> junctionNodes; // ascending id text: the order junctions are made in
    std::vector<Edge> incomingJunctionEdges;
    std::vector<Edge> outgoingJunctionEdges;
};
