/*
 * Fills the slot boards of already registered hulls from a graph drawing and ties weapon mounts to
 * board cells. Each top-level group node describes one hull, and the first word of a node's label
 * decides how it is read. While the groups are read, slot and bone nodes are remembered by node
 * id; the edges are then resolved against those maps. The hull data must have been loaded before,
 * since hulls are looked up here and not created.
 */
#include "ships/ShipHullLoaderYed.h"

#include <functional>
#include <iostream>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/XmlDocumentLoader.h"
#include "core/XmlExchange.h"
#include "ships/HullTables.h"
#include "ships/ShipHull.h"
#include "ships/SlotBoard.h"

namespace {

std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // Runs of blanks and line breaks count as one separator, so a label never yields an empty
    // word.
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Digits only, at most nine of them: a cell or mount number, never negative.
bool parseNumber(const std::string& text, int32_t& out)
{
    // Nine digits reach at most 999999999, which fits in 32 bits; a tenth could overflow the sum
    // below. On failure out keeps its old value.
    if (text.empty() || text.size() > 9)
        return false;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

const TiXmlElement* findDepthFirst(const TiXmlElement& below, const std::string& name,
                                   const std::function<bool(const TiXmlElement&)>& accept)
{
    // The starting element itself is not tested. A child is tested before its own descendants, and
    // those before its next sibling; a child that accept rejects is still searched below.
    for (const TiXmlElement* child = below.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == name && accept(*child))
            return child;
        if (const TiXmlElement* deeper = findDepthFirst(*child, name, accept))
            return deeper;
    }
    return nullptr;
}

std::vector<std::string> labelWords(const TiXmlElement& realizer)
{
    return splitWords(getElementText(realizer.FirstChildElement("y:NodeLabel")));
}

int32_t slotValue(const std::string& color)
{
    // The comparison is exact, so another spelling of the same colour, such as lower-case digits,
    // falls through to 0.
    if (color == "#C0C0C0")
        return 1;
    if (color == "#FF0000")
        return 2;
    return 0;
}

int32_t turretType(const std::string& name)
{
    if (name == "turret_light")
        return 2;
    if (name == "turret_medium")
        return 3;
    if (name == "turret_heavy")
        return 4;
    return -1;
}

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

} // namespace

ShipHullLoaderYed::ShipHullLoaderYed(const std::string& graphPath) : path(graphPath)
{
    TiXmlDocument document;
    if (!XmlDocumentLoader::loadFile(document, path)) {
        std::cout << "! ! ! ShipHull-XML-File '" << path << "' not found'" << std::endl;
        return;
    }
    // Set once the document has loaded, so a file without a graph still counts as loaded.
    loaded = true;
    const TiXmlElement* graphml = document.FirstChildElement("graphml");
    const TiXmlElement* topGraph = graphml ? graphml->FirstChildElement("graph") : nullptr;
    if (!topGraph)
        return;
    for (const TiXmlElement* node = topGraph->FirstChildElement("node"); node;
         node = node->NextSiblingElement("node")) {
        const char* folder = node->Attribute("yfiles.foldertype");
        if (folder && std::string(folder) == "group")
            readHullGroup(*node);
    }
    // Runs after every group has been read, because an edge can only be resolved when both of its
    // end nodes are in the maps.
    bindEdges(*topGraph);
}

void ShipHullLoaderYed::readHullGroup(const TiXmlElement& groupNode)
{
    // A group can hold several realizers, so the search goes on until it finds one whose label
    // starts with "hull". A group without one is passed over silently.
    const TiXmlElement* label = findDepthFirst(groupNode, "y:GroupNode", [](const TiXmlElement& realizer) {
        const std::vector<std::string> words = labelWords(realizer);
        return !words.empty() && words[0] == "hull";
    });
    if (!label)
        return;
    const std::vector<std::string> words = labelWords(*label);
    if (words.size() < 2) {
        writeLog("ShipHullLoaderYed - hull label without an id skipped in '" + path + "'", "log.txt");
        return;
    }
    ShipHull* hull = ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", words[1]);
    if (!hull) {
        writeLog("ShipHullLoaderYed - the following hull could not be loaded: " + words[1], "log.txt");
        return;
    }
    // Must precede the slot nodes, as readSlot checks each cell against the board's size.
    hull->layoutBoard.resize(SlotBoard::layoutBoardCols(), SlotBoard::layoutBoardRows());
    std::vector<ShipHull::DeclaredModule> modules;
    if (const TiXmlElement* slotGraph = groupNode.FirstChildElement("graph")) {
        for (const TiXmlElement* node = slotGraph->FirstChildElement("node"); node;
             node = node->NextSiblingElement("node"))
            readSlotNode(*node, hull, modules);
    }
    // Runs after the slot nodes, so that the list of declared modules is complete, and before
    // bindEdges, which needs the weapon mounts built from the bones. Without a model this step
    // builds none.
    if (hull->model)
        hull->scanModelBones(modules);
}

void ShipHullLoaderYed::readSlotNode(const TiXmlElement& node, ShipHull* hull,
                                     std::vector<std::pair<int32_t, int32_t>>& modules)
{
    const TiXmlElement* shape = findDepthFirst(node, "y:ShapeNode", [](const TiXmlElement&) { return true; });
    if (!shape)
        return;
    const std::vector<std::string> words = labelWords(*shape);
    if (words.empty())
        return;
    const char* nodeId = node.Attribute("id");
    const std::string id = nodeId ? nodeId : "";
    if (words[0] == "slot") {
        const TiXmlElement* fill = shape->FirstChildElement("y:Fill");
        const char* color = fill ? fill->Attribute("color") : nullptr;
        readSlot(id, words, color ? color : "", hull);
    } else if (words[0] == "bone") {
        readBone(id, words, hull);
    } else if (words[0] == "module") {
        readModule(words, hull, modules);
    }
}

void ShipHullLoaderYed::readSlot(const std::string& nodeId, const std::vector<std::string>& words,
                                 const std::string& color, ShipHull* hull)
{
    // For the label "slot 3/2" the slash is at position 1 of the second word, giving column 3 and
    // row 2.
    const size_t slash = words.size() < 2 ? std::string::npos : words[1].find('/');
    int32_t col = 0, row = 0;
    if (slash == std::string::npos || !parseNumber(words[1].substr(0, slash), col) ||
        !parseNumber(words[1].substr(slash + 1), row)) {
        skipNode(hull, words, "no column/row");
        return;
    }
    // Only the upper bounds need a check, since parseNumber accepts no minus sign. Both numbers
    // count from zero.
    if (col >= hull->layoutBoard.getCols() || row >= hull->layoutBoard.getRows()) {
        skipNode(hull, words, "outside the board");
        return;
    }
    hull->layoutBoard.setCell(col, row, slotValue(color));
    // Both maps are filled together and only for an accepted slot; bindEdges relies on this when
    // it finds a cell and then takes the hull.
    slotCell[nodeId] = Cell(col, row);
    slotHull[nodeId] = hull;
}

void ShipHullLoaderYed::readBone(const std::string& nodeId, const std::vector<std::string>& words, ShipHull* hull)
{
    if (words.size() < 3) {
        skipNode(hull, words, "too few words");
        return;
    }
    const int32_t type = turretType(words[1]);
    // Bones with other names are ignored without a log line, unlike malformed labels.
    if (type < 0)
        return;
    int32_t mountId = 0;
    if (!parseNumber(words[2], mountId)) {
        skipNode(hull, words, "no mount number");
        return;
    }
    // A node labelled "bone turret_light 4" is stored as type 2, mount 4. Whether the hull has
    // such a mount is checked only when an edge is bound.
    boneMount[nodeId] = Mount(type, mountId);
}

void ShipHullLoaderYed::readModule(const std::vector<std::string>& words, ShipHull* hull,
                                   std::vector<std::pair<int32_t, int32_t>>& modules)
{
    int32_t mountId = 0;
    // The word count is tested first, so words[2] is never read from a shorter label.
    if (words.size() < 3 || !parseNumber(words[2], mountId)) {
        skipNode(hull, words, words.size() < 3 ? "too few words" : "no mount number");
        return;
    }
    modules.emplace_back(hullSizeFromName(words[1]), mountId);
}

void ShipHullLoaderYed::bindEdges(const TiXmlElement& topGraph)
{
    for (const TiXmlElement* edge = topGraph.FirstChildElement("edge"); edge;
         edge = edge->NextSiblingElement("edge")) {
        const char* source = edge->Attribute("source");
        const char* target = edge->Attribute("target");
        if (!source || !target)
            continue;
        const auto cell = slotCell.find(source);
        const auto mount = boneMount.find(target);
        // Only edges from a slot to a bone count; one drawn the other way, or touching a skipped
        // node, is dropped silently.
        if (cell == slotCell.end() || mount == boneMount.end())
            continue;
        // The mount is looked up on the slot's hull, as the bone entry holds only type and number.
        // An edge from slot 3/2 to "bone turret_light 4" calls bindMountToCell(2, 4, 3, 2).
        slotHull[source]->bindMountToCell(mount->second.first, mount->second.second, cell->second.first,
                                          cell->second.second);
    }
}

void ShipHullLoaderYed::skipNode(const ShipHull* hull, const std::vector<std::string>& words,
                                 const std::string& why) const
{
    writeLog("ShipHullLoaderYed - node '" + joined(words) + "' of hull '" + hull->id + "' in '" + path +
                 "' skipped: " + why,
             "log.txt");
}
