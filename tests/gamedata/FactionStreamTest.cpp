// The faction's stream forms: technologies and research by number id, and the known planet owners.
#include <gtest/gtest.h>

#include <algorithm>

#include "MatchGlobals.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Technology.h"
#include "transport/BitStream.h"

namespace {
// The three technologies are members of the fixture and the resource manager holds plain pointers
// to them. They are registered under their number id as text, such as "12" for ion, so that a
// reading faction can turn the ids in a stream back into objects.
class FactionStreamTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the addresses registered here already belong to
    // finished objects.
    FactionStreamTest()
    {
        for (Technology* t : {&laser, &ion, &junction})
            ResourceMananger::getSingleton()->addResource("TechnologiesNumberId", std::to_string(t->numberId), t);
    }
    // This body runs before the members are destroyed, so the registry drops the three pointers
    // while they are still valid and the next test can register its own under the same ids.
    ~FactionStreamTest() override { ResourceMananger::getSingleton()->releaseCategory("TechnologiesNumberId", false); }

    // Looks for a part of a line, so whatever else the line holds does not matter.
    static bool logHas(const std::string& file, const std::string& text)
    {
        const auto lines = TempProfile::logLines(file);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    TempProfile profile{true};
    MatchGlobals globals{profile, "<guilds/>"};
    Technology laser{"laser", 11}, ion{"ion", 12}, junction{"junction", 13};
    GameData data;
};
} // namespace

TEST_F(FactionStreamTest, TechAndResearchRoundTripByNumberId)
{
    Faction sender(&data);
    sender.addTechnology(&laser);
    sender.addTechnology(&junction);
    sender.researchProgress[&ion] = 40;
    sender.actualResearch = &ion;
    BitStream stream;
    sender.writeTechAndResearch(stream);

    Faction receiver(&data);
    // The receiver already owns ion, which shows that reading adds to the list: ion stays first
    // and the two technologies from the stream follow in the order they were sent.
    receiver.addTechnology(&ion);
    ASSERT_TRUE(receiver.readTechAndResearch(stream));
    EXPECT_EQ((std::vector<Technology*>{&ion, &laser, &junction}), receiver.technologies);
    EXPECT_EQ(40, receiver.researchProgress.at(&ion));
    EXPECT_EQ(&ion, receiver.actualResearch);
}

TEST_F(FactionStreamTest, UnknownNumberIdIsSkippedAndLogged)
{
    BitStream stream;
    // Read in order: two progress pairs (99 at 5, 12 at 7), one owned technology (98), then the
    // current research (-1). Id 99 is dropped together with its progress, so the 12 after it is
    // still read as an id. Id 98 adds nothing and -1 ends as a null actualResearch.
    for (int32_t value : {2, 99, 5, 12, 7, 1, 98, -1})
        stream.writeInt32(value);
    Faction receiver(&data);
    ASSERT_TRUE(receiver.readTechAndResearch(stream));
    EXPECT_EQ(1u, receiver.researchProgress.size());
    EXPECT_EQ(7, receiver.researchProgress.at(&ion));
    EXPECT_TRUE(receiver.technologies.empty());
    EXPECT_EQ(nullptr, receiver.actualResearch);
    EXPECT_TRUE(logHas("logNetwork.txt", "readTechAndResearch() - Could not found techNumberID '99'"));
}

TEST_F(FactionStreamTest, BrokenTechStreamsChangeNothing)
{
    struct Case {
        const char* what;
        std::vector<int32_t> values;
    };
    // The first case announces a million pairs but carries one. The third stops before the count
    // of owned technologies, the last just before the current research.
    const Case cases[] = {
        {"huge count", {1000000, 11, 1}},
        {"negative count", {-1}},
        {"cut after progress", {1, 12, 40}},
        {"no current research", {1, 12, 40, 1, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BitStream stream;
        for (int32_t value : c.values)
            stream.writeInt32(value);
        Faction receiver(&data);
        EXPECT_FALSE(receiver.readTechAndResearch(stream));
        // Ion at 40 was readable in the last two cases, yet it must not show up here: the faction
        // takes over the values once the whole stream has been read.
        EXPECT_TRUE(receiver.researchProgress.empty());
        EXPECT_TRUE(receiver.technologies.empty());
    }
}

TEST_F(FactionStreamTest, PlanetOwnersRoundTripAndACutStreamKeepsTheOldTable)
{
    Faction sender(&data);
    sender.planetFactionsByStarsystem[4] = {{40, 1}, {41, 2}};
    // A system without planets must survive the trip as an empty entry, not vanish.
    sender.planetFactionsByStarsystem[5] = {};
    BitStream stream;
    sender.writePlanetFactions(stream);
    Faction receiver(&data);
    // System 9 is not in the stream and is gone after the read, because the received table
    // replaces the old one instead of merging with it.
    receiver.planetFactionsByStarsystem[9] = {{90, 3}};
    ASSERT_TRUE(receiver.readPlanetFactions(stream));
    EXPECT_EQ(sender.planetFactionsByStarsystem, receiver.planetFactionsByStarsystem);

    // Breaks off after planet 40, before its owner. System 4 must not be left half filled, so the
    // table from the first read has to stay whole.
    BitStream cut;
    cut.writeBit(true);
    cut.writeInt32(4);
    cut.writeBit(true);
    cut.writeInt32(40);
    EXPECT_FALSE(receiver.readPlanetFactions(cut));
    EXPECT_EQ(sender.planetFactionsByStarsystem, receiver.planetFactionsByStarsystem);
}
