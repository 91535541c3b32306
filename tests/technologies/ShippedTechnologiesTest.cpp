// The shipped research trees: they load without an error line against the shipped component and hull ids,
// every technology ends up in a tree a grant reaches, each race tree's junction opens on the Laser tree, and
// the cache gives back the same registries and unlock links.
#include "TechnologyTestSupport.h"

#include <unistd.h>

#include <tinyxml.h>

#include "ships/Techloader.h"
#include "ships/TechnologyCache.h"

namespace {
// The game runs from its content folder; the shipped index names its files relative to it.
class InContentFolder {
public:
    InContentFolder()
    {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer))
            previous = buffer;
        EXPECT_EQ(0, chdir(VR_CONTENT_DIR));
    }
    ~InContentFolder()
    {
        if (!previous.empty() && chdir(previous.c_str()) != 0)
            ADD_FAILURE() << "could not return to " << previous;
    }
    InContentFolder(const InContentFolder&) = delete;
    InContentFolder& operator=(const InContentFolder&) = delete;

private:
    std::string previous;
};

// The ids of the records a shipped data file holds: the "id" of each child of its root element (with a
// special, only of those whose "special" says it).
std::vector<std::string> shippedIds(const std::string& file, const std::string& special = "")
{
    std::vector<std::string> ids;
    TiXmlDocument document;
    if (!document.LoadFile(std::string(VR_CONTENT_DIR) + "/data/" + file) || !document.RootElement())
        return ids;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        if (const TiXmlElement* id = e->FirstChildElement("id"))
            if (id->GetText()) {
                const TiXmlElement* kind = e->FirstChildElement("special");
                if (special.empty() || (kind && kind->GetText() && special == kind->GetText()))
                    ids.push_back(id->GetText());
            }
    return ids;
}

class ShippedTechnologiesTest : public TechnologyTest {
protected:
    ShippedTechnologiesTest()
    {
        Globals::destroySingleton();
        Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml");
        // Bare records under the shipped ids stand in for the ship data, which has loaders of its own.
        for (const std::string& id : shippedIds("shipcomponents.xml"))
            shipComponents.push_back(addShipComponent(id));
        for (const std::string& id : shippedIds("shiphulldata.xml"))
            hulls.push_back(addHull(id));
        for (const std::string& id : shippedIds("shiphulldata.xml", "internal"))
            for (ShipHull* h : hulls)
                if (h->id == id)
                    h->internal = true;
        for (const std::string& id : shippedIds("PlanetComponents.xml"))
            planetComponents.push_back(addPlanetComponent(id));
        for (const std::string& id : shippedIds("PassiveBonuses.xml"))
            addBonus(id);
    }
    // What the trees link, as "technology <- record" lines.
    std::vector<std::string> unlockLinks() const
    {
        std::vector<std::string> links;
        for (const ShipComponent* c : shipComponents)
            links.push_back((c->getTechnology() ? c->getTechnology()->id : "-") + " <- " + c->id);
        // An internal hull (a wreck's look) is never built, so no technology unlocks it.
        for (const ShipHull* h : hulls)
            if (!h->internal)
                links.push_back((h->getTechnology() ? h->getTechnology()->id : "-") + " <- " + h->id);
        for (const PlanetComponentDefinition* p : planetComponents)
            links.push_back((p->getTechnology() ? p->getTechnology()->id : "-") + " <- " + p->id);
        return links;
    }
    size_t errorLines() const
    {
        size_t errors = 0;
        for (const char* file : {"logTechnology.txt", "log.txt", "logResources.txt"})
            errors += countLines("ERROR", file) + countLines("not found", file);
        return errors;
    }
    InContentFolder folder;
    std::vector<ShipComponent*> shipComponents;
    std::vector<ShipHull*> hulls;
    std::vector<PlanetComponentDefinition*> planetComponents;
};
} // namespace

TEST_F(ShippedTechnologiesTest, TheTreesLoadCleanlyAndEveryTechnologyBelongsToATree)
{
    Techloader::load();
    EXPECT_EQ(0u, errorLines());
    EXPECT_EQ(34u, technologyCount()); // 31 technologies and the three race junctions
    ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    for (Technology* t = table->first(); t; t = table->next()) {
        EXPECT_NE(-1, t->techCore) << t->id;
        EXPECT_GE(t->level, 0) << t->id;
        EXPECT_LE(t->level, 3) << t->id;
        EXPECT_EQ(t, byNumber(t->numberId)) << t->id;
    }
    for (const auto& race : std::vector<std::pair<std::string, int32_t>>{{"Humans", 2}, {"Xor", 0}, {"Arthrox", 1}}) {
        int junctions = 0;
        for (Technology* t = table->first(); t; t = table->next()) {
            if (!t->diamond || t->techCore != race.second)
                continue;
            ++junctions;
            EXPECT_EQ(0u, t->id.find(race.first + "/DiamondTech_")) << t->id;
            ASSERT_EQ(1u, t->requiredTechnologies.size()) << t->id;
            EXPECT_EQ(4, t->requiredTechnologies[0]->techCore) << t->id;
            EXPECT_EQ(1u, t->followTechnologies.size()) << t->id;
        }
        EXPECT_EQ(1, junctions) << race.first;
    }
    EXPECT_EQ(360, technology("HumBattlecruisers")->researchPoints);
    // Every shipped ship record but the mission's own, the internal hulls, the ship designer's placeholder
    // modules and the colour chooser's preview ships, and every buildable planet component, is unlocked by
    // some technology; xeno ruins are found on planets, never researched.
    ASSERT_FALSE(shipComponents.empty());
    ASSERT_FALSE(hulls.empty());
    ASSERT_FALSE(planetComponents.empty());
    for (const std::string& link : unlockLinks()) {
        if (link.find("KILL_TORVEX") == std::string::npos && link.find("XenoRuin") == std::string::npos &&
            link.find("/ShipDesigner") == std::string::npos && link.find("Humans/ShipHull/Cruiser1") == std::string::npos &&
            link.find("Xor/Module/Heavy_Civil_A1") == std::string::npos &&
            link.find("Arthrox/ShipHull/Giant_Head1") == std::string::npos) {
            EXPECT_NE(0u, link.find("- <- ")) << link;
        }
    }
    EXPECT_EQ(technology("Humans"), hulls[0]->getTechnology());
}

TEST_F(ShippedTechnologiesTest, TheCacheGivesBackTheRegistriesTheXmlBuilt)
{
    Techloader::load();
    const auto fromXml = technologySnapshot(true);
    const auto linksFromXml = unlockLinks();
    const std::string cache = profile.path() + "/Techs.bin";
    ASSERT_TRUE(writeTechnologyCache(cache));
    releaseTechnologies();
    for (ShipComponent* c : shipComponents)
        c->setTechnology(nullptr);
    for (ShipHull* h : hulls)
        h->setTechnology(nullptr);
    for (PlanetComponentDefinition* p : planetComponents)
        p->setTechnology(nullptr);
    ASSERT_TRUE(readTechnologyCache(cache));
    EXPECT_EQ(linksFromXml, unlockLinks());
    // Reading rebuilds the followers in link-record order, so those lists are compared as sets.
    EXPECT_EQ(fromXml, technologySnapshot(true));
    EXPECT_EQ(0u, errorLines());
}
