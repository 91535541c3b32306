// Passive bonus kinds, the bonus and ability files, and a faction's bonus totals.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "RulesWorld.h"
#include "gamedata/PassiveBonusType.h"

namespace {

// Values for one point of a skill: 3 points of production give 3 * 0.05 = 0.15. The maxLevel of 5
// is the highest technology level at which a bonus still unlocks.
const char* const kGlobals =
    "<ancestryCreation><skillValues><production value=\"0.05\"/><research value=\"0.1\"/>"
    "<mining value=\"0.5\"/></skillValues></ancestryCreation>"
    "<research><technologies><maxLevel value=\"5\"/></technologies></research>";

// Armor2 leaves out the hull bonus that Armor1 has, to show that a better generation does not
// inherit from a lower one. Shield1 raises the same armor kind from a second group, so sums across
// groups can be told from replacement within one. The id Xor/RaceBonus is the one looked up for
// race 1.
const char* const kBonuses = R"(<passivebonuses>
  <passivebonus><id>Armor1</id><name>a</name><groupid>Armor</groupid><generation>1</generation>
    <bonuses><increased_armor_hitpoints>0.1</increased_armor_hitpoints>
      <increased_hull_hitpoints>0.3</increased_hull_hitpoints></bonuses></passivebonus>
  <passivebonus><id>Armor2</id><name>a</name><groupid>Armor</groupid><generation>2</generation>
    <bonuses><increased_armor_hitpoints>0.2</increased_armor_hitpoints>
      <no_such_bonus>9</no_such_bonus></bonuses></passivebonus>
  <passivebonus><id>Shield1</id><name>s</name><groupid>Shield</groupid><generation>1</generation>
    <bonuses><increased_armor_hitpoints>0.05</increased_armor_hitpoints></bonuses></passivebonus>
  <passivebonus><id>Xor/RaceBonus</id><name>x</name><groupid>Race</groupid><generation>1</generation>
    <bonuses><increased_production_points>1</increased_production_points></bonuses></passivebonus>
</passivebonuses>)";

// The three entries have different tags because the loader takes them whatever their element is
// called. The repeated production bonus, the unknown kind, the missing iconId and the missing
// bonus block each serve one expectation of the abilities test.
const char* const kAbilities = R"(<specialabilities>
  <ability><id>builders</id><name>n</name><description>d</description><iconId>i</iconId>
    <bonus><increased_production_points>0.5</increased_production_points>
      <increased_production_points>0.25</increased_production_points>
      <not_a_kind>7</not_a_kind></bonus></ability>
  <other><id>noicon</id><name>n</name><description>d</description></other>
  <third><id>plain</id><name>n</name><description>d</description><iconId>i</iconId></third>
</specialabilities>)";

class BonusesTest : public ::testing::Test {
protected:
    BonusesTest() : world(kGlobals) {}

    // Separate from the constructor so that a test can also run with empty tables. It returns void
    // because the ASSERT macros need that; a failure ends only this helper, not the calling test.
    void loadFiles()
    {
        ASSERT_TRUE(loadPassiveBonuses(world.write("bonuses.xml", kBonuses)));
        ASSERT_TRUE(loadSpecialAbilities(world.write("abilities.xml", kAbilities)));
    }
    PassiveBonus* bonus(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<PassiveBonus>("PassiveBonuses", id);
    }
    // Ties a bonus to a technology, and gives that technology to the owner if there is one. A null
    // owner leaves the bonus tied to a technology nobody has. The bonus is dereferenced, so
    // loadFiles must have run.
    void unlock(const std::string& bonusId, Technology* technology, Faction* owner)
    {
        bonus(bonusId)->technology = technology;
        if (owner)
            owner->addTechnology(technology);
    }

    RulesWorld world;
};

} // namespace

TEST(PassiveBonusKinds, NamesAndSigns)
{
    EXPECT_EQ(0, passiveBonusTypeFromString("unknown"));
    EXPECT_EQ(0, passiveBonusTypeFromString("Increased_hull_hitpoints"));
    EXPECT_EQ(146, passiveBonusTypeFromString("increased_ion_bullet_range"));
    EXPECT_EQ("increased_trade_values", passiveBonusTypeToString(129));
    // One past kind 146 there is no name any more, and the lookup falls back to the same text that
    // maps to 0.
    EXPECT_EQ("unknown", passiveBonusTypeToString(147));
    // Three kinds carry a minus; the others tried get a plus, including kind 0 and the number 500,
    // which lies outside the table.
    const struct {
        int kind;
        const char* sign;
    } cases[] = {{3, "-"}, {109, "-"}, {125, "-"}, {1, "+"}, {49, "+"}, {0, "+"}, {500, "+"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.sign, passiveBonusSign(c.kind)) << c.kind;
}

TEST_F(BonusesTest, FileFillsRecordsAndGroupsAndLogsUnknownNames)
{
    loadFiles();
    ASSERT_NE(nullptr, bonus("Armor2"));
    EXPECT_EQ("Armor", bonus("Armor2")->groupid);
    EXPECT_EQ(2, bonus("Armor2")->generation);
    // The unknown no_such_bonus is logged and not stored, so only the armor entry remains.
    EXPECT_EQ(1u, bonus("Armor2")->bonuses.size());
    EXPECT_TRUE(RulesWorld::logHas("logResources.txt", "ERROR: unknown PassiveBonus:no_such_bonus"));
    auto* group = ResourceMananger::getSingleton()->getResource<PassiveBonusGroup>("PassiveBonusGroups", "Armor");
    ASSERT_NE(nullptr, group);
    // The group was made while loading, from the groupid, and refers to the same objects as the
    // registry, with the generation as its key.
    EXPECT_EQ(bonus("Armor1"), group->getItem(1));
    EXPECT_EQ(bonus("Armor2"), group->getItem(2));
}

TEST_F(BonusesTest, SameGenerationReplacesInTheGroupButBothStayRegistered)
{
    loadFiles();
    // The record has neither name nor bonuses and still loads. It shares group and generation with
    // Armor1, so the later one takes the place in the group, while the registry keeps both because
    // their ids differ.
    ASSERT_TRUE(loadPassiveBonuses(world.write("more.xml", "<passivebonuses><passivebonus><id>Armor1b</id>"
                                                            "<groupid>Armor</groupid><generation>1</generation>"
                                                            "</passivebonus></passivebonuses>")));
    auto* group = ResourceMananger::getSingleton()->getResource<PassiveBonusGroup>("PassiveBonusGroups", "Armor");
    EXPECT_EQ(bonus("Armor1b"), group->getItem(1));
    EXPECT_NE(nullptr, bonus("Armor1"));
}

TEST_F(BonusesTest, MissingBonusFileIsReportedOnStandardOutput)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadPassiveBonuses(world.profile.path() + "/none.xml"));
    // The whole output is compared, with two line breaks in front and none at the end.
    EXPECT_EQ("\n\nCould not load XML-File " + world.profile.path() + "/none.xml",
              testing::internal::GetCapturedStdout());
    // A failed load must not even create the table. This also relies on no table being left over
    // from an earlier test.
    EXPECT_EQ(nullptr, ResourceMananger::getSingleton()->getTable<PassiveBonus>("PassiveBonuses"));
}

TEST_F(BonusesTest, AbilitiesNeedAllFourTextsAndKeepTheLastValueOfAKind)
{
    loadFiles();
    auto* table = ResourceMananger::getSingleton()->getTable<SpecialAbility>("SpecialAbilities");
    ASSERT_NE(nullptr, table);
    // Only builders and plain remain; the entry without an iconId is dropped.
    EXPECT_EQ(2u, table->size());
    EXPECT_EQ(nullptr, table->get("noicon"));
    const SpecialAbility* builders = table->get("builders");
    ASSERT_NE(nullptr, builders);
    // A repeated kind is overwritten, not added up: 0.25 and not 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(0.25f, builders->bonuses.at(41));
    // Unlike the passive bonus loader, this one keeps an unknown name under kind 0 and, as the
    // last expectation shows, writes nothing about it to the log.
    EXPECT_FLOAT_EQ(7.0f, builders->bonuses.at(0));
    EXPECT_TRUE(table->get("plain")->bonuses.empty());
    EXPECT_FALSE(RulesWorld::logHas("logResources.txt", "not_a_kind"));
}

TEST_F(BonusesTest, OnlyTheBestUnlockedGenerationOfAGroupCounts)
{
    loadFiles();
    Faction* faction = world.addFaction(1);
    // All three technologies are owned and within level 5, so every bonus is unlocked and only the
    // group rule decides what counts.
    unlock("Armor1", world.addTechnology("T1", 1), faction);
    unlock("Armor2", world.addTechnology("T2", 2), faction);
    unlock("Shield1", world.addTechnology("T3", 1), faction);
    // Generation 2 (0.2) replaces generation 1 (0.1); the other group adds its 0.05.
    EXPECT_FLOAT_EQ(0.25f, faction->passiveBonuses->getBonus(13));
    // The best generation lacks the kind: 0, although generation 1 has it.
    EXPECT_FLOAT_EQ(0.0f, faction->passiveBonuses->getBonus(1));
}

TEST_F(BonusesTest, UnownedOrTooHighTechnologiesUnlockNothing)
{
    loadFiles();
    Faction* faction = world.addFaction(1);
    unlock("Armor1", world.addTechnology("T1", 1), faction);
    unlock("Armor2", world.addTechnology("T2", 6), faction);  // above maxLevel 5
    unlock("Shield1", world.addTechnology("T3", 1), nullptr); // not owned
    // With Armor2 locked, Armor1 is again the best unlocked generation of its group: its 0.1
    // counts, and so does its hull bonus in the next line. Shield1 would have raised the sum to
    // 0.15.
    EXPECT_FLOAT_EQ(0.1f, faction->passiveBonuses->getBonus(13));
    EXPECT_FLOAT_EQ(0.3f, faction->passiveBonuses->getBonus(1));
}

TEST_F(BonusesTest, FixedTotalsFromSkillsAbilitiesAndRace)
{
    loadFiles();
    Faction plain(&world.gameData);
    // Skill 1 is production, which feeds kind 41: 3 * 0.05 = 0.15.
    plain.ancestry.skills[1] = 3;
    plain.ancestry.skills[0] = 4; // mining adds nothing to the fixed totals
    PassiveBonusHolder skillsOnly(&plain);
    EXPECT_FLOAT_EQ(0.15f, skillsOnly.getBonus(41));
    EXPECT_EQ(2u, skillsOnly.totals.bonuses.size());

    Faction xor_(&world.gameData);
    xor_.race = 1;
    xor_.ancestry.skills[1] = 2;
    xor_.ancestry.skills[2] = 1;
    // An id without a registered ability is skipped and does not disturb the sum. All fields are
    // filled before the holder is made, because its totals are not taken again later.
    xor_.ancestry.specialAbilities = {"builders", "missing"};
    PassiveBonusHolder holder(&xor_);
    // Two points of production, the builders ability with its last value, and the race bonus: 0.1
    // + 0.25 + 1.0 = 1.35.
    EXPECT_FLOAT_EQ(0.1f + 0.25f + 1.0f, holder.getBonus(41));
    EXPECT_FLOAT_EQ(0.1f, holder.getBonus(44));
    // The totals are taken once: later abilities change nothing.
    xor_.ancestry.specialAbilities.push_back("builders");
    // A second sum over the changed list would give 1.6.
    EXPECT_FLOAT_EQ(1.35f, holder.getBonus(41));
}

TEST_F(BonusesTest, WithoutTheFilesOnlyAncestryPartsCount)
{
    // loadFiles is left out on purpose, so neither ability nor race tables exist. The holder must
    // cope with that and use only the skills: 2 * 0.1 = 0.2 for research.
    Faction faction(&world.gameData);
    faction.race = 0;
    faction.ancestry.skills[2] = 2;
    PassiveBonusHolder holder(&faction);
    EXPECT_FLOAT_EQ(0.2f, holder.getBonus(44));
    EXPECT_FLOAT_EQ(0.0f, holder.getBonus(41));
}

TEST_F(BonusesTest, AFactionReadFromASavegameKeepsItsAncestryTotals)
{
    loadFiles();
    Faction saved(&world.gameData);
    saved.id = 3;
    saved.race = 1;
    saved.ancestry.skills[1] = 4;
    saved.ancestry.specialAbilities = {"builders"};
    saved.resources = new Economy(&saved, nullptr);
    saved.resources_on_round_start = new Economy(&saved, nullptr);
    TiXmlElement element("faction");
    // With true the faction is written into the element, with false it is filled from it. No file
    // is involved.
    saved.exchange(&element, true);

    Faction loaded(&world.gameData);
    loaded.exchange(&element, false);
    ASSERT_NE(nullptr, loaded.passiveBonuses);
    // 4 * 0.05 + 0.25 + 1.0 = 1.45. As the totals are taken once, the sum is complete only if
    // skills, abilities and race were all read before the holder was made.
    EXPECT_FLOAT_EQ(0.2f + 0.25f + 1.0f, loaded.passiveBonuses->getBonus(41));
}

TEST(ShippedBonusData, LoadsWithoutUnknownNames)
{
    RulesWorld world;
    ASSERT_TRUE(loadSpecialAbilities(std::string(VR_CONTENT_DIR) + "/data/races/SpecialAbilities.xml"));
    ASSERT_TRUE(loadPassiveBonuses(std::string(VR_CONTENT_DIR) + "/data/PassiveBonuses.xml"));
    // Covers both loads, but ability files do not log unknown kinds, so this speaks for the
    // passive bonuses alone.
    EXPECT_FALSE(RulesWorld::logHas("logResources.txt", "ERROR: unknown PassiveBonus:"));
    ResourceMananger* registry = ResourceMananger::getSingleton();
    EXPECT_EQ(4u, registry->getTable<SpecialAbility>("SpecialAbilities")->size());
    for (const char* id : {"Humans/RaceBonus", "Xor/RaceBonus", "Arthrox/RaceBonus"})
        EXPECT_NE(nullptr, registry->getResource<PassiveBonus>("PassiveBonuses", id)) << id;
    // The group has no entry of its own in the file; it arises from the groupid of its members.
    auto* laser = registry->getResource<PassiveBonusGroup>("PassiveBonusGroups", "LaserDamage");
    ASSERT_NE(nullptr, laser);
    EXPECT_EQ(4u, laser->size());  // LaserDamage1 to LaserDamage4
}
