/*
 * Builds input text for the technology tests and gives each test registries of its own. Tests
 * describe a tree with TreeNode and TreeEdge, or a list with TechEntry, and get XML text back; the
 * fixture's add helpers put records straight into the registry. Globals and ResourceMananger are
 * process-wide singletons, so the fixture's constructor and destructor have to bracket each test
 * or state would carry over. technologySnapshot flattens the registered technologies to text, so
 * two registry states can be compared as two maps.
 */
#pragma once
// Shared set-up of the technology tests: a temporary profile with logging, the research globals, empty
// technology and unlock registries (emptied again, records deleted, after each test), a fresh number id
// counter, and a writer of small GraphML trees in the shape the graph editor saves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/PassiveBonus.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/Technology.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"

struct TreeNode {
    std::string id;
    std::string label;
    float y;
    std::string shape = "rectangle";
};
using TreeEdge = std::pair<std::string, std::string>;

// Every node carries a description "data" child before the one with the drawing, as the editor writes it.
inline std::string graphml(const std::vector<TreeNode>& nodes, const std::vector<TreeEdge>& edges)
{
    // The y prefix must be declared on the root, because the nodes and edges below use it. The key
    // d6 is the one marked as node graphics, and the drawing of each node refers to it.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
                       "xmlns:y=\"http://www.yworks.com/xml/graphml\">\n"
                       "  <key for=\"node\" id=\"d6\" yfiles.type=\"nodegraphics\"/>\n"
                       "  <graph edgedefault=\"directed\" id=\"G\">\n";
    // Ids, labels and shapes go in unescaped, so a label with & or < would make the XML
    // ill-formed. The height goes through std::to_string: 40 becomes "40.000000".
    for (const TreeNode& node : nodes)
        text += "    <node id=\"" + node.id + "\"><data key=\"d5\"/><data key=\"d6\"><y:ShapeNode>"
                "<y:Geometry height=\"30.0\" width=\"120.0\" x=\"0.0\" y=\"" + std::to_string(node.y) + "\"/>"
                "<y:NodeLabel>" + node.label + "</y:NodeLabel><y:Shape type=\"" + node.shape + "\"/>"
                "</y:ShapeNode></data></node>\n";
    // Edges are numbered e0, e1 and so on in list order. Their ends are not checked against the
    // nodes, so an edge can name a node that does not exist.
    int index = 0;
    for (const TreeEdge& edge : edges)
        text += "    <edge id=\"e" + std::to_string(index++) + "\" source=\"" + edge.first + "\" target=\"" +
                edge.second + "\"><data key=\"d10\"><y:PolyLineEdge/></data></edge>\n";
    return text + "  </graph>\n</graphml>\n";
}

// One technology element. The number id is text and is written as it stands, so an entry can also
// hold something that is not a number.
struct TechEntry {
    std::string id;
    std::string numberId;
    std::string coreType = "none";
};

// Only id, number id and core type vary. The rest is fixed or derived from the id: "laser" gets
// the name [laser_name], the icon Icon/laser, 7 research points and the class shipWeapons.
inline std::string technologiesXml(const std::vector<TechEntry>& entries)
{
    std::string text = "<?xml version=\"1.0\"?>\n<technologies>\n";
    for (const TechEntry& entry : entries)
        text += "  <technology><id>" + entry.id + "</id><numberId>" + entry.numberId + "</numberId><coreType>" +
                entry.coreType + "</coreType><name>[" + entry.id + "_name]</name><description>[" + entry.id +
                "_desc]</description><iconTextureId>Icon/" + entry.id + "</iconTextureId><researchPoints>7" +
                "</researchPoints><techClass>shipWeapons</techClass></technology>\n";
    return text + "</technologies>\n";
}

class TechnologyTest : public ::testing::Test {
protected:
    TechnologyTest()
    {
        // The profile member already exists here, since members are built before the constructor
        // body runs, so the globals file has a place to go.
        setResearchGlobals("10", "40");
        resetTechnologyNumberId();
    }
    ~TechnologyTest() override
    {
        // Technologies go first, while the components, hulls and bonuses they point to still
        // exist.
        releaseTechnologies();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        for (const char* category : {"ShipComponents", "PlanetComponents", "ShipHulls", "PassiveBonuses"})
            registry->releaseCategory(category, true);
        // The singletons go last: the registry pointer above is used until the categories are
        // empty and must not be used after this.
        ResourceMananger::destroySingleton();
        Globals::destroySingleton();
        resetTechnologyNumberId();
    }

    // Can be called again inside a test to replace the defaults 10 and 40. The old Globals object
    // is destroyed first, so the values are loaded into a new one.
    void setResearchGlobals(const std::string& maxLevel, const std::string& factor)
    {
        Globals::destroySingleton();
        Globals::getSingleton()->load(profile.writeFile(
            "globals.xml", "<?xml version=\"1.0\"?>\n<research><technologies><maxLevel value=\"" + maxLevel +
                               "\"/><researchPointsLvlFactor value=\"" + factor +
                               "\"/></technologies></research>\n"));
    }

    static void releaseTechnologies()
    {
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // Both categories hold the same pointers. Deletion is asked for in one of them only;
        // asking for it in both would delete each technology twice.
        registry->releaseCategory("TechnologiesNumberId", false);
        registry->releaseCategory("Technologies", true);
    }

    static Technology* technology(const std::string& id)
    {
        // A category without a table gives null here, and a count of 0 in technologyCount, so
        // tests can ask before anything has been registered.
        ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
        return table ? table->get(id) : nullptr;
    }
    static Technology* byNumber(int32_t numberId)
    {
        // The table is keyed by the decimal text of the number, so 12 is looked up as "12".
        ResourceTable<Technology>* table =
            ResourceMananger::getSingleton()->getTable<Technology>("TechnologiesNumberId");
        return table ? table->get(std::to_string(numberId)) : nullptr;
    }
    static size_t technologyCount()
    {
        ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
        return table ? table->size() : 0;
    }

    // Registered under its id and its number id, as a load registers it.
    static Technology* addTechnology(const std::string& id, int32_t numberId)
    {
        // The registry takes over the record, and releaseTechnologies deletes it; the returned
        // pointer must not be used after that.
        auto* t = new Technology(id, numberId);
        ResourceMananger::getSingleton()->addResource<Technology>("Technologies", id, t);
        ResourceMananger::getSingleton()->addResource<Technology>("TechnologiesNumberId", std::to_string(numberId), t);
        return t;
    }

    // The record belongs to the registry afterwards. The destructor names the categories it
    // deletes, so a new category used here has to be added to that list too.
    template <class T>
    static T* addRecord(const std::string& category, T* record, const std::string& id)
    {
        ResourceMananger::getSingleton()->addResource<T>(category, id, record);
        return record;
    }
    static ShipComponent* addShipComponent(const std::string& id)
    {
        return addRecord<ShipComponent>("ShipComponents", new ShipComponent(id, 1), id);
    }
    static PlanetComponentDefinition* addPlanetComponent(const std::string& id)
    {
        return addRecord<PlanetComponentDefinition>("PlanetComponents", new PlanetComponentDefinition(id), id);
    }
    static ShipHull* addHull(const std::string& id) { return addRecord<ShipHull>("ShipHulls", new ShipHull(id), id); }
    static PassiveBonus* addBonus(const std::string& id)
    {
        return addRecord<PassiveBonus>("PassiveBonuses", new PassiveBonus(id), id);
    }

    std::vector<std::string> logLines(const std::string& file = "logTechnology.txt") const
    {
        return TempProfile::logLines(file);
    }
    size_t countLines(const std::string& part, const std::string& file = "logTechnology.txt") const
    {
        const auto lines = logLines(file);
        // Counts lines, not occurrences: a line that holds the part twice counts once, and an
        // empty part matches every line.
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    void clearLogs() const { clearLogFiles(); }

    // Destroyed after the destructor body has run, so the profile is still there during the whole
    // teardown.
    TempProfile profile{true};
};

// Every field and list of every registered technology, by id, as text; lists keep their order (followers
// sorted by id on request). Also notes whether each technology is found under its number id.
inline std::map<std::string, std::string> technologySnapshot(bool sortFollowers = false)
{
    std::map<std::string, std::string> snapshot;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    ResourceTable<Technology>* table = registry->getTable<Technology>("Technologies");
    ResourceTable<Technology>* numbers = registry->getTable<Technology>("TechnologiesNumberId");
    if (!table)
        return snapshot;
    // The position of the walk is kept in the table, so the loop body must not start another walk
    // over the same table. The lookup below goes to the number table instead.
    for (Technology* t = table->first(); t; t = table->next()) {
        // The last part is 1 if the number id leads back to this very object, and 0 if the table
        // is absent or holds another one.
        std::string text = std::to_string(t->numberId) + "|" + std::to_string(t->diamond) + "|" +
                           std::to_string(t->researchPoints) + "|" + std::to_string(t->techCore) + "|" + t->coreType +
                           "|" + std::to_string(t->level) + "|" + t->name + "|" + t->iconTextureId + "|" +
                           t->description + "|" + t->techClass + "|numbered:" +
                           std::to_string(numbers && numbers->get(std::to_string(t->numberId)) == t) + "|requires:";
        for (const Technology* r : t->requiredTechnologies)
            text += r->id + ",";
        text += "|follows:";
        // The ids are copied out, so sorting changes the text but not the technology's own list.
        std::vector<std::string> followers;
        for (const Technology* f : t->followTechnologies)
            followers.push_back(f->id);
        if (sortFollowers)
            std::sort(followers.begin(), followers.end());
        for (const std::string& f : followers)
            text += f + ",";
        text += "|components:";
        // Kind, id and a sign for the link back: a component of kind 2 with id "laser" gives
        // "2laser+," if it points to this technology and "2laser-," if not. Hulls and bonuses
        // carry the same sign without a kind.
        for (const ComponentDefinition* c : t->components)
            text += std::to_string(c->getKind()) + c->id + (c->getTechnology() == t ? "+" : "-") + ",";
        text += "|hulls:";
        for (const ShipHull* h : t->hulls)
            text += h->id + (h->getTechnology() == t ? "+" : "-") + ",";
        text += "|bonuses:";
        for (const PassiveBonus* b : t->passiveBonuses)
            text += b->id + (b->technology == t ? "+" : "-") + ",";
        snapshot[t->id] = text;
    }
    return snapshot;
}
