// The tree loader: levels from the markers, costs, cores, unlock links and junction technologies.
#include "TechnologyTestSupport.h"

#include "ships/TechTreeLoaderYed.h"

namespace {
class TreeLoaderTest : public TechnologyTest {
protected:
    // The numbers are parsed here because the entries hold them as text. Raising the counter along
    // with each registration matters for junctions, which take the next number: after ids up to 41
    // the first junction gets 42. Call this before loadTree, since the tree's labels refer to
    // technologies by id and do not create them.
    void loadTechnologies(const std::vector<TechEntry>& entries)
    {
        for (const TechEntry& entry : entries) {
            addTechnology(entry.id, std::stoi(entry.numberId))->coreType = entry.coreType;
            raiseTechnologyNumberId(std::stoi(entry.numberId));
        }
    }
    void loadTree(const std::vector<TreeNode>& nodes, const std::vector<TreeEdge>& edges,
                  const std::string& name = "tree.graphml")
    {
        TechTreeLoaderYed(profile.writeFile(name, graphml(nodes, edges))).load();
    }
};

// The third value is the y position, which grows downwards. With these two markers, y below 100
// gives level 0, from 100 up to just under 300 gives level 1, and from 300 on there is no marker
// left to take a level from.
const std::vector<TreeNode> MARKERS = {{"m1", "techlevel 1", 100}, {"m2", "techlevel 2", 300}};
} // namespace

TEST_F(TreeLoaderTest, LevelsComeFromTheFirstMarkerBelowAndOutOfRangeIsOneAboveTheMaximum)
{
    loadTechnologies({{"Humans", "1", "race"}, {"A", "2"}, {"B", "3"}, {"C", "4"}});
    std::vector<TreeNode> nodes = MARKERS;
    // A node takes the level of the nearest marker with a larger y, minus one. A at 50 meets
    // marker 1 and gets 0, B at 200 meets marker 2 and gets 1. C at 350 has no marker below it, so
    // the lookup yields -1 and the loader sets 11 instead.
    nodes.insert(nodes.end(), {{"n1", "technology A", 50}, {"n2", "technology B", 200}, {"n3", "technology C", 350}});
    loadTree(nodes, {});
    EXPECT_EQ(0, technology("A")->level);
    EXPECT_EQ(1, technology("B")->level);
    EXPECT_EQ(11, technology("C")->level);
    // Costs follow the level actually set: 0, 1 x 1 x 40, 11 x 11 x 40.
    EXPECT_EQ(0, technology("A")->researchPoints);
    EXPECT_EQ(40, technology("B")->researchPoints);
    EXPECT_EQ(4840, technology("C")->researchPoints);
    EXPECT_EQ(1u, countLines("## ERROR - TechTreeLoaderYed ## : Technology 'C' set level to '11' because level "
                             "'-1' was read"));
    EXPECT_EQ(1u, countLines(" - techlevel node found: techlevel 2 (y-pos: 300, techlevel: 2)"));
}

TEST_F(TreeLoaderTest, ResearchPointsAreLevelSquaredTimesTheFactorAndClampedTo32Bits)
{
    // 3 x 3 x 40 = 360.
    EXPECT_EQ(360, TechTreeLoaderYed::researchPointsFor(3, 40));
    EXPECT_EQ(0, TechTreeLoaderYed::researchPointsFor(0, 40));
    EXPECT_TRUE(logLines().empty());
    // 100000 squared times 40 is 400000000000, far above the 32-bit maximum, so the result stops
    // at that maximum. The next case is about -9.9e27, which does not fit in 64 bits either, so
    // the clamp cannot rely on a plain 64-bit product. Its expected minimum is written as a
    // subtraction because 2147483648 is no int literal.
    EXPECT_EQ(2147483647, TechTreeLoaderYed::researchPointsFor(100000, 40));
    EXPECT_EQ(-2147483647 - 1, TechTreeLoaderYed::researchPointsFor(2147483647, -2147483647));
    EXPECT_EQ(2u, countLines("do not fit in 32 bits"));

    // A marker at exactly the node's height does not count as below it: y 100 skips marker 1 and
    // gets 2 - 1 = 1, and y 300 finds nothing and gets -1. A height far above the first marker
    // still gives 0.
    const std::map<float, int32_t> markers = {{100.0f, 1}, {300.0f, 2}};
    for (const auto& c : std::vector<std::pair<float, int32_t>>{{50, 0}, {100, 1}, {299.5f, 1}, {300, -1}, {-1e9f, 0}})
        EXPECT_EQ(c.second, TechTreeLoaderYed::levelAt(markers, c.first)) << c.first;
}

TEST_F(TreeLoaderTest, NoneTechnologiesTakeTheFilesCoreOnlyAsTheSourceOfAnEdge)
{
    loadTechnologies({{"Arthrox", "1", "race"}, {"Root", "2", "root"}, {"A", "3"}, {"B", "4"}, {"Lone", "5"}});
    std::vector<TreeNode> nodes = MARKERS;
    nodes.insert(nodes.end(), {{"n1", "technology A", 50}, {"n2", "technology B", 150}, {"n3", "technology Lone", 50},
                               {"n0", "technology Arthrox", 40}, {"n4", "technology Root", 40}});
    // The source of an edge becomes a requirement of its target. As a source, A takes the file's
    // core from Arthrox. B is a source too, but its target does not exist, so that edge gives it
    // nothing.
    loadTree(nodes, {{"n0", "n1"}, {"n1", "n2"}, {"n2", "nowhere"}});
    // A race technology looks up its own id as a core name, and Arthrox is number 1 in the table.
    // The same number then serves as the file's core.
    EXPECT_EQ(1, technology("Arthrox")->techCore);
    EXPECT_EQ(1, technology("A")->techCore);
    EXPECT_EQ(-1, technology("B")->techCore);    // only an edge to a node the file lacks: ignored
    EXPECT_EQ(-1, technology("Lone")->techCore); // no edge at all
    EXPECT_EQ(std::vector<Technology*>{technology("A")}, technology("B")->requiredTechnologies);
    // "Root" is no core name: its own core fails, and it does not become the file's core.
    EXPECT_EQ(-1, technology("Root")->techCore);
    EXPECT_EQ(1u, countLines("## ERROR - TechCores ## techcore 'Root' not found."));
    // A single such line shows that Root, which stands in the same file, did not replace or repeat
    // the core found through Arthrox.
    EXPECT_EQ(1u, countLines("---- found Core: 'Arthrox' -----"));
}

TEST_F(TreeLoaderTest, JunctionsRequireTheirReferencesAndAreRequiredByTheirTargets)
{
    // The largest number here is 41, which fixes the junction numbers 42 and 43 expected below.
    // Laser itself is not in the tree; Laser2 enters it as a reference.
    loadTechnologies({{"Laser", "40", "free"}, {"Laser2", "41"}, {"Humans", "3", "race"}, {"H1", "4"}, {"H2", "5"}});
    std::vector<TreeNode> nodes = MARKERS;
    nodes.insert(nodes.end(), {{"n0", "technology Humans", 40},
                               {"n1", "technology H1", 50},
                               {"n2", "technology H2", 150},
                               {"r1", "technology_reference Laser2", 50},
                               {"n9", "", 150, "diamond"},
                               {"n10", "", 350, "diamond"}});
    // The junction n9 is fed by the reference r1 and by the technology n1, and leads to n2. The
    // edge from r1 straight to n2 bypasses the junction, and n10 has an incoming edge but no
    // target.
    loadTree(nodes, {{"n0", "n1"}, {"r1", "n9"}, {"n1", "n9"}, {"n9", "n2"}, {"r1", "n2"}, {"r1", "n10"}});
    // Made in ascending id text: "n10" before "n9", numbered after the largest id read.
    Technology* first = technology("Humans/DiamondTech_42");
    // Ids compare as text, so "n10" sorts before "n9" because '1' is less than '9'. The number in
    // a junction's id is its number id, and the prefix is the technology that supplied the file's
    // core.
    Technology* second = technology("Humans/DiamondTech_43");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(first, byNumber(42));
    EXPECT_EQ(second, byNumber(43));
    EXPECT_EQ(1, second->diamond);
    // The junction takes the file's core, which is 2 for Humans.
    EXPECT_EQ(2, second->techCore);
    EXPECT_EQ(1, second->level);
    // A junction has no cost by level: at level 1 an ordinary technology would cost 40, but this
    // one stays at -1.
    EXPECT_EQ(-1, second->researchPoints);
    // Only the reference feeds it; the technology H1 pointing at it is no requirement.
    EXPECT_EQ(std::vector<Technology*>{technology("Laser2")}, second->requiredTechnologies);
    // The direct edge from the reference r1 to H2 adds no requirement. H2 depends on Laser2 solely
    // by way of the junction, and Laser2 does not list H2 as a follower either.
    EXPECT_EQ(std::vector<Technology*>{second}, technology("H2")->requiredTechnologies);
    EXPECT_EQ((std::vector<Technology*>{first, second}), technology("Laser2")->followTechnologies);
    // H1 is the source of an edge to a junction, and that is enough for it to take the file's
    // core, although the edge gives the junction no requirement.
    EXPECT_EQ(2, technology("H1")->techCore);
    // This comes from n10, whose y of 350 lies below the last marker at 300.
    EXPECT_EQ(1u, countLines("## ERROR - TechTreeLoaderYed ## : diamond Techlevel out of bounds."));
}

TEST_F(TreeLoaderTest, EdgesToUnlockNodesLinkBothWaysAndTheLastEdgeWinsTheHull)
{
    loadTechnologies({{"Xor", "1", "race"}, {"A", "2"}, {"B", "3"}});
    ShipComponent* gun = addShipComponent("Gun");
    PlanetComponentDefinition* mine = addPlanetComponent("Mine");
    ShipHull* hull = addHull("Frigate");
    PassiveBonus* bonus = addBonus("Armor");
    std::vector<TreeNode> nodes = MARKERS;
    nodes.insert(nodes.end(), {{"n0", "technology Xor", 40},   {"n1", "technology A", 50},
                               {"n2", "technology B", 150},    {"u1", "shipcomponent Gun", 60},
                               {"u2", "planetcomponent Mine", 60}, {"u3", "shiphull Frigate", 60},
                               {"u4", "passivebonus Armor", 60},   {"u5", "shipcomponent Gone", 60},
                               {"u6", "note anything", 60}});
    // The order of the edges matters for the hull: A reaches u3 first and B later. Both
    // technologies list the hull, but it holds one technology pointer, which the later edge
    // overwrites.
    loadTree(nodes, {{"n0", "n1"}, {"n1", "u1"}, {"n1", "u2"}, {"n1", "u3"}, {"n1", "u4"}, {"n1", "u5"},
                     {"n2", "u3"}, {"n2", "u6"}});
    Technology* a = technology("A");
    // Ship and planet components share one list in edge order, and planetComponents() picks the
    // planet ones out of it.
    EXPECT_EQ((std::vector<ComponentDefinition*>{gun, mine}), a->components);
    EXPECT_EQ(std::vector<PlanetComponentDefinition*>{mine}, a->planetComponents());
    EXPECT_EQ(a, gun->getTechnology());
    EXPECT_EQ(a, mine->getTechnology());
    EXPECT_EQ(a, bonus->technology);
    EXPECT_EQ(std::vector<PassiveBonus*>{bonus}, a->passiveBonuses);
    EXPECT_EQ(std::vector<ShipHull*>{hull}, a->hulls);
    EXPECT_EQ(std::vector<ShipHull*>{hull}, technology("B")->hulls);
    EXPECT_EQ(technology("B"), hull->getTechnology());
    EXPECT_EQ(0, technology("B")->techCore); // a core through an edge to an ignored node too
    // The edge to u5 leads to an unlock node whose component is not registered. It is logged and
    // skipped, and the components linked before it stay.
    EXPECT_EQ(1u, countLines("## ERROR - TechTreeLoaderYed ## ShipComponent not found: 'Gone'"));
}

TEST_F(TreeLoaderTest, MissesAreLoggedAndTwoTreesMayReferenceOneTechnology)
{
    loadTechnologies({{"Laser", "1", "free"}, {"L1", "2"}, {"Humans", "3", "race"}, {"Xor", "4", "race"}});
    // Beside the working junction this tree holds a label without an id, a reference to an unknown
    // technology and an unknown hull. Each costs one log line, and none keeps the junction from
    // being made.
    loadTree({{"m", "techlevel 1", 100}, {"n0", "technology Humans", 40}, {"r", "technology_reference L1", 50},
              {"d", "", 50, "diamond"}, {"x", "technology", 50}, {"y", "technology_reference Nope", 50},
              {"z", "shiphull Nope", 50}},
             {{"r", "d"}}, "humans.graphml");
    loadTree({{"m", "techlevel 1", 100}, {"n0", "technology Xor", 40}, {"r", "technology_reference L1", 50},
              {"d", "", 50, "diamond"}},
             {{"r", "d"}}, "xor.graphml");
    // The technologies read end at number 4, so the first tree's junction gets 5 and the second's
    // 6. The counter runs on between the loads and each file uses its own core as prefix, so the
    // ids cannot collide. L1 keeps both followers in load order. The size is asserted first
    // because the lines below index the list.
    ASSERT_EQ(2u, technology("L1")->followTechnologies.size());
    EXPECT_EQ(technology("Humans/DiamondTech_5"), technology("L1")->followTechnologies[0]);
    EXPECT_EQ(technology("Xor/DiamondTech_6"), technology("L1")->followTechnologies[1]);
    EXPECT_EQ(1u, countLines("Could not found Technology: "));
    EXPECT_EQ(1u, countLines("## ERROR - TechTreeLoaderYed ## Technology-Reference not found: 'Nope'"));
    EXPECT_EQ(1u, countLines("## ERROR - TechTreeLoaderYed ## shiphull not found: 'Nope'"));

    // Without the earlier lines, the comparison shows that a tree file which cannot be opened logs
    // this line and nothing else.
    clearLogs();
    TechTreeLoaderYed(profile.path() + "/missing.graphml").load();
    EXPECT_EQ(std::vector<std::string>{"Techtree - Datei " + profile.path() + "/missing.graphml could not be opened!"},
              logLines());
}

TEST_F(TreeLoaderTest, AJunctionNeedsAFreeNumberId)
{
    // This is the largest 32-bit number, so counting on for the junction would overflow. The
    // junction is left out, the counter keeps its value, and the technology already registered is
    // untouched.
    loadTechnologies({{"Humans", "2147483647", "race"}});
    loadTree({{"m", "techlevel 1", 100}, {"n0", "technology Humans", 40}, {"d", "", 50, "diamond"}}, {});
    EXPECT_EQ(1u, technologyCount());
    EXPECT_EQ(2147483647, currentTechnologyNumberId());
    EXPECT_EQ(1u, countLines("no technology number id left"));
}
