#pragma once
// The reader of one hull graph file (yEd GraphML): fills each described hull's layout board from its slot
// nodes, runs the bone scan of its model with the module mounts the graph declares, and binds weapon mounts
// to board cells along the top graph's slot -> bone edges. Constructing it reads the file; the working
// tables live only as long as the object.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ShipHull;
class TiXmlElement;

class ShipHullLoaderYed {
public:
    // A file that cannot be loaded prints one line on the standard output and changes nothing.
    explicit ShipHullLoaderYed(const std::string& path);

    bool wasLoaded() const { return loaded; }

private:
    using Cell = std::pair<int32_t, int32_t>;
    using Mount = std::pair<int32_t, int32_t>;

    void readHullGroup(const TiXmlElement& groupNode);
    void readSlotNode(const TiXmlElement& node, ShipHull* hull, std::vector<std::pair<int32_t, int32_t>>& modules);
    void readSlot(const std::string& nodeId, const std::vector<std::string>& words, const std::string& color,
                  ShipHull* hull);
    void readBone(const std::string& nodeId, const std::vector<std::string>& words, ShipHull* hull);
    void readModule(const std::vector<std::string>& words, ShipHull* hull,
                    std::vector<std::pair<int32_t, int32_t>>& modules);
    void bindEdges(const TiXmlElement& topGraph);
    void skipNode(const ShipHull* hull, const std::vector<std::string>& words, const std::string& why) const;

    std::string path;
    bool loaded = false;
    std::map<std::string, Cell> slotCell;
    std::map<std::string, ShipHull*> slotHull;
    std::map<std::string, Mount> boneMount;
};
