// The faction's savegame element: a round trip keeps research, junctions, explored systems, planet owners
// and guild standing, borders included; the older border spelling still reads.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "MatchGlobals.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/GuildTypes.h"
#include "gamedata/Technology.h"

namespace {
// Here the technologies are registered by their text id, the form in which the savegame names
// them. They are fixture members, so the registry has to let go of them before they are destroyed.
class FactionXmlTest : public ::testing::Test {
protected:
    FactionXmlTest()
    {
        // Ties junction to laser. The savegame leaves junction out, and loading can bring it back
        // because laser is owned.
        Technology::linkRequirement(&junction, &laser);
        junction.diamond = 1;
        for (Technology* t : {&laser, &ion, &junction})
            ResourceMananger::getSingleton()->addResource("Technologies", t->id, t);
    }
    ~FactionXmlTest() override { ResourceMananger::getSingleton()->releaseCategory("Technologies", false); }

    TempProfile profile{false};
    MatchGlobals globals{profile, "<guilds><xp><guildsBaseXp value=\"100\"/><guildsXpFactor value=\"2\"/></xp></guilds>"};
    Technology laser{"laser", 11}, ion{"ion", 12}, junction{"junction", 13};
    GameData data;
};
} // namespace

TEST_F(FactionXmlTest, RoundTripKeepsThePlayedState)
{
    Faction saved(&data);
    saved.id = 3;
    saved.name = L"Vardane";
    saved.resources = new Economy(&saved, nullptr);
    saved.resources->globalTaxRate = 0.4f;
    saved.resources_on_round_start = new Economy(*saved.resources);
    saved.setHomeSystemId(7);
    saved.exploredStarsystems.insert(9);
    saved.addTechnology(&laser);
    saved.addTechnology(&junction);
    saved.researchProgress[&ion] = 55;
    saved.actualResearch = &ion;
    // The owner -1 is included to show that a negative id is kept as it is.
    saved.planetFactionsByStarsystem[7] = {{70, 3}, {71, -1}};
    saved.guildsReputation[GUILD_LLELL] = 250;
    saved.guildsAccessCounter[GUILD_KROGUL] = 4;
    // The globals give border 2 the value 400, so 999 cannot come from the defaults after loading.
    saved.guildXPBorders[2] = 999;

    TiXmlElement element("faction");
    saved.exchange(&element, true);
    // This element name belongs to the older spelling, which is still read but must no longer be
    // written.
    EXPECT_EQ(nullptr, element.FirstChildElement("guildsXPBorders"));
    TiXmlElement* owned = element.FirstChildElement("technologies");
    ASSERT_NE(nullptr, owned);
    EXPECT_EQ(nullptr, owned->FirstChildElement("id")->NextSiblingElement("id")); // the junction is not written

    Faction loaded(&data);
    // A value that matches neither the globals nor the savegame, so the check for 999 proves that
    // the loaded border replaces the one already there.
    loaded.guildXPBorders[2] = 1;
    loaded.exchange(&element, false);
    EXPECT_EQ(3, loaded.id);
    EXPECT_EQ(7, loaded.homeSystemID);
    EXPECT_EQ(saved.exploredStarsystems, loaded.exploredStarsystems);
    // Junction is back although the element lists laser alone, so loading derives it from the
    // owned technologies.
    EXPECT_EQ((std::vector<Technology*>{&laser, &junction}), loaded.technologies);
    EXPECT_EQ(55, loaded.researchProgress.at(&ion));
    EXPECT_EQ(&ion, loaded.actualResearch);
    EXPECT_EQ(saved.planetFactionsByStarsystem, loaded.planetFactionsByStarsystem);
    EXPECT_EQ(250, loaded.guildsReputation[GUILD_LLELL]);
    EXPECT_EQ(4, loaded.guildsAccessCounter[GUILD_KROGUL]);
    EXPECT_EQ(999, loaded.guildXPBorders[2]);
    ASSERT_NE(nullptr, loaded.resources);
    EXPECT_FLOAT_EQ(0.4f, loaded.resources->globalTaxRate);
    EXPECT_NE(nullptr, loaded.passiveBonuses);
}

TEST_F(FactionXmlTest, OlderBorderSpellingAndBadEntriesRead)
{
    TiXmlDocument document;
    // Border 1 is valid and takes 321. Border 77 is outside the five borders and guild "nobody" is
    // unknown, so neither may add an entry to its map. The technology id "missing" is not
    // registered and is skipped in both lists, which avoids storing null pointers.
    document.Parse("<faction><guildsXPBorders border=\"1\" xp=\"321\"/><guildsXPBorders border=\"77\" xp=\"5\"/>"
                   "<guildsReputation guild=\"nobody\" xp=\"5\"/>"
                   "<researchProgress><tech id=\"missing\" progress=\"3\"/></researchProgress>"
                   "<technologies><id>missing</id></technologies></faction>");
    Faction loaded(&data);
    loaded.exchange(document.RootElement(), false);
    EXPECT_EQ(321, loaded.guildXPBorders[1]);
    EXPECT_EQ(5u, loaded.guildXPBorders.size());
    EXPECT_EQ(4u, loaded.guildsReputation.size());
    EXPECT_TRUE(loaded.researchProgress.empty());
    EXPECT_TRUE(loaded.technologies.empty());
    // The element names no current research, so there is none after loading.
    EXPECT_EQ(nullptr, loaded.actualResearch);
}
