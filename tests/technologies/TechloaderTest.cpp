// The XML load: the index order, the technology files' fields, number ids by their parsed value, and the
// log lines of broken files.
#include "TechnologyTestSupport.h"

#include "ships/Techloader.h"

namespace {
// Each test writes technology and tree files into the profile folder, lists them in an index and
// hands the index path to Techloader::load. The results are then read from the registry and the
// logs.
class TechloaderTest : public TechnologyTest {
protected:
    // Returns the path of the written index, so the call can be passed straight to the loader.
    std::string writeIndex(const std::string& entries)
    {
        return profile.writeFile("TechIndex.xml", "<?xml version=\"1.0\"?>\n<techIndex>" + entries + "</techIndex>\n");
    }
    // The element name decides how the loader treats the file: techFile for technologies, treeFile
    // for a graph. The entry carries the profile path in front of the file name.
    std::string entry(const char* element, const std::string& file) const
    {
        return std::string("<") + element + ">" + profile.path() + "/" + file + "</" + element + ">";
    }
};
} // namespace

TEST_F(TechloaderTest, EveryTechnologyFileIsReadBeforeAnyTree)
{
    profile.writeFile("techs.xml", technologiesXml({{"Humans", "1", "race"}, {"H1", "2"}, {"H2", "3"}}));
    profile.writeFile("tree.graphml", graphml({{"m", "techlevel 1", 100}, {"m2", "techlevel 2", 200},
                                              {"a", "technology Humans", 40}, {"b", "technology H1", 50},
                                              {"c", "technology H2", 150}},
                                             {{"a", "b"}, {"b", "c"}}));
    // The tree is listed first on purpose. If the index were followed literally, its labels would
    // name technologies not yet registered, and no level, cost or link would be set.
    Techloader::load(writeIndex(entry("treeFile", "tree.graphml") + entry("techFile", "techs.xml")));

    Technology* h2 = technology("H2");
    ASSERT_NE(nullptr, h2);
    EXPECT_EQ(3, h2->numberId);
    EXPECT_EQ(h2, byNumber(3));
    EXPECT_EQ("none", h2->coreType);
    EXPECT_EQ("[H2_name]", h2->name);
    EXPECT_EQ("[H2_desc]", h2->description);
    EXPECT_EQ("Icon/H2", h2->iconTextureId);
    EXPECT_EQ("shipWeapons", h2->techClass);
    // H2 lies at y 150, between the markers at 100 and 200, so its level is 2 - 1 = 1 and its cost
    // 1 x 1 x 40.
    EXPECT_EQ(1, h2->level);
    EXPECT_EQ(40, h2->researchPoints); // the tree's cost replaces the file's 7
    EXPECT_EQ(std::vector<Technology*>{technology("H1")}, h2->requiredTechnologies);
    // H1 names no core of its own; it takes 2 from Humans because an edge leads on from it to H2.
    EXPECT_EQ(2, technology("H1")->techCore);
    EXPECT_EQ(3, currentTechnologyNumberId());

    const auto lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("Loading Technology XML File '" + profile.path() + "/TechIndex.xml'", lines.front());
    // The chain runs from Humans through H1 to H2. Its first link has no requirement and its last
    // no follower, while H1 in the middle has both and is not mentioned.
    EXPECT_EQ(1u, countLines("VALIDATING: 'Humans' has no required technology."));
    EXPECT_EQ(1u, countLines("VALIDATING: 'H2' has no follow technology."));
    EXPECT_EQ(0u, countLines("VALIDATING: 'H1'"));
}

TEST_F(TechloaderTest, NumberIdsAreKeyedByTheirParsedValue)
{
    // " 7" and "07" both parse to 7, so the two compete for one number although their texts
    // differ. The first keeps the number, and the second can still be found by its id.
    profile.writeFile("techs.xml", technologiesXml({{"Padded", " 7"}, {"Zero", "07"}, {"Plain", "12"},
                                                   {"Negative", "-1"}, {"", "20"}, {"", "21"}, {"Plain", "13"}}));
    Techloader::load(writeIndex(entry("techFile", "techs.xml")));

    EXPECT_EQ(technology("Padded"), byNumber(7));
    EXPECT_EQ(7, technology("Zero")->numberId); // registered by id; its number is taken by "Padded"
    EXPECT_EQ(technology("Plain"), byNumber(12));
    EXPECT_EQ(nullptr, byNumber(13)); // a second "Plain" is refused whole
    EXPECT_EQ(nullptr, technology("Negative"));
    EXPECT_EQ(3u, technologyCount());
    // Refused entries do not raise the counter: 13, 20 and 21 are all larger, yet it stays at 12,
    // the highest number of an accepted technology.
    EXPECT_EQ(12, currentTechnologyNumberId());
    EXPECT_EQ(1u, countLines("### ERROR - Techloader ### Technology 'Negative' has the number id '-1'", "log.txt"));
    // The two entries without an id are counted and reported together in one line.
    EXPECT_EQ(1u, countLines("### ERROR - Techloader ### '2' Technologies with empty ID found in '", "log.txt"));
}

TEST_F(TechloaderTest, BrokenFilesAreLoggedAndTheLoadGoesOn)
{
    // The first file never closes its elements and so is no valid XML. The second parses, but its
    // root is not the expected one. The good file comes after both, so finding its technology
    // proves that neither failure ended the load.
    profile.writeFile("broken.xml", "<technologies><technology>");
    profile.writeFile("other.xml", "<?xml version=\"1.0\"?>\n<techs/>\n");
    profile.writeFile("good.xml", technologiesXml({{"Good", "1"}}));
    Techloader::load(writeIndex(entry("techFile", "broken.xml") + entry("techFile", "other.xml") +
                                entry("techFile", "good.xml") + entry("treeFile", "absent.graphml")));
    EXPECT_NE(nullptr, technology("Good"));
    const std::string broken = profile.path() + "/broken.xml";
    EXPECT_EQ(1u, countLines("### ERROR - Techloader ### Could not load XML-File '" + broken + "'", "log.txt"));
    EXPECT_EQ(1u, countLines("### ERROR - Techloader ### Could not load ChildElement 'technologies' in XML-File '" +
                                 profile.path() + "/other.xml'",
                             "log.txt"));
    EXPECT_EQ(1u, countLines("Techtree - Datei " + profile.path() + "/absent.graphml could not be opened!"));

    clearLogs();
    // Without an index there is nothing to go on with, so the log ends after the error and no
    // validation lines follow.
    Techloader::load(profile.path() + "/NoIndex.xml");
    EXPECT_EQ((std::vector<std::string>{"Loading Technology XML File '" + profile.path() + "/NoIndex.xml'",
                                        "## ERROR - TechLoader: ## Could not load XML-File '" + profile.path() +
                                            "/NoIndex.xml'"}),
              logLines());
}
