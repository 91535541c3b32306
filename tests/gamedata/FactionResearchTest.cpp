// Faction research: rounds left from the research income, and which technologies may be researched next.
#include <gtest/gtest.h>

#include <memory>

#include "MatchGlobals.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/Technology.h"

namespace {
// Stands in for the star systems' research until they report it.
class FixedResearchEconomy : public Economy {
public:
    // The base gets no owner objects, so a test can fix the income without building star systems.
    // In the initialiser the outer perRound is the member and the inner one the parameter.
    explicit FixedResearchEconomy(int32_t perRound) : Economy(nullptr, nullptr), perRound(perRound) {}
    int32_t getResearchPointsPerRound() const override { return perRound; }
    int32_t perRound;
};

class FactionResearchTest : public ::testing::Test {
protected:
    TempProfile profile{false};
    MatchGlobals globals{profile, "<guilds/>"};
    GameData data;
    Faction faction{&data};
};
} // namespace

// Rounds left are the missing points divided by the income, rounded up. With a cost of 300 and an
// income of 100, progress 50 leaves 250 points and gives 3, while progress 100 leaves 200 and
// gives exactly 2. No income gives -1 instead of a division by zero, and a finished technology
// gives 0.
TEST_F(FactionResearchTest, RoundsLeftRoundUpOnlyOnAFraction)
{
    Technology technology("laser2", 2);
    technology.researchPoints = 300;
    struct Case {
        int32_t perRound, progress, rounds;
    };
    for (const Case& c : {Case{100, 50, 3}, Case{100, 100, 2}, Case{0, 0, -1}, Case{100, 300, 0}}) {
        // The faction holds its economy through a raw pointer, so the old one is deleted before it
        // is replaced. The last replacement stays with the faction.
        delete faction.resources;
        faction.resources = new FixedResearchEconomy(c.perRound);
        faction.researchProgress[&technology] = c.progress;
        EXPECT_EQ(c.rounds, faction.getResearchRoundsLeft(&technology)) << c.perRound << "/" << c.progress;
    }
    faction.researchProgress.clear();
    // The economy of the last case, 100 per round, is still in place. A technology without a
    // progress entry counts as not begun: 300 / 100 gives 3.
    EXPECT_EQ(3, faction.getResearchRoundsLeft(&technology));
}

TEST_F(FactionResearchTest, ResearchableFollowersRespectJunctionsAndTheFactionsOwnLevel)
{
    Technology root("root", 1), left("left", 2), right("right", 3), junction("junction", 4), joint("joint", 5),
        deep("deep", 6);
    for (Technology* t : {&root, &left, &right, &junction, &joint, &deep})
        t->level = 1;
    // Deep's requirement, left, gets researched below, so its level of 9 against the faction's
    // limit of 5 is the one thing that holds it back.
    deep.level = 9;
    junction.diamond = 1;
    // The first argument requires the second, and the link also enters the first into the second's
    // followers.
    Technology::linkRequirement(&left, &root);
    Technology::linkRequirement(&right, &root);
    Technology::linkRequirement(&junction, &left);
    Technology::linkRequirement(&junction, &right);
    Technology::linkRequirement(&joint, &left);
    Technology::linkRequirement(&joint, &right);
    Technology::linkRequirement(&deep, &left);
    Technology::linkRequirement(&left, &root); // a repeated link is kept once
    EXPECT_EQ(2u, root.followTechnologies.size());
    // Left is followed by junction, joint and deep, but only junction has the diamond mark.
    EXPECT_EQ((std::set<Technology*>{&junction}), left.diamondFollowers());

    faction.maxTechlevel = 5;
    faction.addTechnology(&root);
    faction.addTechnology(&left);
    faction.addTechnology(&left);
    EXPECT_EQ(2u, faction.technologies.size());
    std::vector<Technology*> out;
    // With root and left researched, right is open through root, and junction through left alone.
    // Joint still lacks right. Root and left are not offered again.
    EXPECT_TRUE(faction.getResearchableTechnologies(out));
    // The junction needs one of its two requirements, the joint needs both, deep is above the level.
    EXPECT_EQ((std::vector<Technology*>{&right, &junction}), out);
    // A junction needs at least one researched requirement, so one without requirements can't
    // open. An ordinary technology needs all of its requirements, and with none it is open at
    // once.
    Technology emptyJunction("empty", 9);
    emptyJunction.diamond = 1;
    EXPECT_FALSE(emptyJunction.isAvailable(faction));
    EXPECT_TRUE(Technology("free", 10).isAvailable(faction));
}

// A component serves a category through its output, so Mixed, with outputs 7 and 9, appears under
// both research and culture. Shrine has no output and is found through its own category. LockedLab
// yields the most research but stays out, because its technology is not researched.
TEST_F(FactionResearchTest, ComponentsServingACategoryComeFromResearchedTechnologiesOnly)
{
    PlanetComponentDefinition lab("Lab"), mine("Mine"), mixed("Mixed"), shrine("Shrine"), locked("LockedLab");
    lab.output.set(7, 2.0f);
    mine.output.set(6, 3.0f);
    mixed.output.set(7, 1.0f);
    mixed.output.set(9, 1.0f);
    shrine.category = COMPONENT_CLASS_SPECIAL;
    locked.output.set(7, 5.0f);
    Technology first("first", 1), second("second", 2), unresearched("unresearched", 3);
    first.addComponent(&lab);
    first.addComponent(&mine);
    second.addComponent(&mixed);
    second.addComponent(&shrine);
    second.addComponent(&lab); // unlocked twice, listed once
    unresearched.addComponent(&locked);
    faction.addTechnology(&first);
    faction.addTechnology(&second);

    // Joins the ids in the order found, each followed by a space, so one string comparison checks
    // content, order and repeats. The expected texts therefore end in a space.
    auto names = [this](int32_t category) {
        std::vector<PlanetComponentDefinition*> found;
        faction.collectComponentsYielding(category, found);
        std::string text;
        for (const PlanetComponentDefinition* definition : found)
            text += definition->id + " ";
        return text;
    };
    EXPECT_EQ("Lab Mixed ", names(COMPONENT_CLASS_RESEARCH));
    EXPECT_EQ("Mine ", names(COMPONENT_CLASS_INDUSTRIAL));
    EXPECT_EQ("Mixed ", names(COMPONENT_CLASS_CULTURE));
    EXPECT_EQ("", names(COMPONENT_CLASS_DEFENSE));
    EXPECT_EQ("Shrine ", names(COMPONENT_CLASS_SPECIAL));
    EXPECT_EQ("", names(COMPONENT_CLASS_ORBITAL));
}
