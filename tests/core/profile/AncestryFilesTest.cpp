/*
 * Checks how ancestries are loaded from the default file and the player's own file, kept in the
 * shared resource table, and saved again. File tests run in a sandboxed profile with the fixture
 * folder as working folder, call loadAncestries and then look up records by name. Custom entries
 * win over defaults of the same name, and entries out of bounds are skipped with a log line. The
 * remaining tests cover the record itself and the tables that turn race and skill numbers into
 * names and back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ProfileSandbox.h"
#include "core/Ancestry.h"
#include "core/AncestryFiles.h"
#include "core/RaceTypes.h"
#include "core/SkillTypes.h"

namespace {

// VR_FIXTURES_DIR must be defined by the build as a string literal; the default ancestry file is
// found relative to this folder.
const std::string kFixture = std::string(VR_FIXTURES_DIR) + "/core/profile";

// Gives null both when the table does not exist and when the name is not in it, so tests can ask
// for missing entries without a crash.
Ancestry* registered(const std::string& name)
{
    ResourceTable<Ancestry>* table = ResourceMananger::getSingleton()->getTable<Ancestry>("Ancestries");
    return table ? table->get(name) : nullptr;
}

class AncestryFiles : public testing::Test {
protected:
    // Declared before the working directory, so it is destroyed after it: the old working folder
    // is back before the sandbox goes.
    ProfileSandbox sandbox;
    ScopedWorkingDirectory inFixture{kFixture};
};

TEST_F(AncestryFiles, DefaultsAreReadWithRaceIconSkillsAndAbilities)
{
    loadAncestries();
    Ancestry* settlers = registered("Settlers");
    ASSERT_NE(settlers, nullptr);
    EXPECT_EQ(settlers->race, RACE_HUMANS);
    EXPECT_EQ(settlers->iconId, "Icon/Portraits/Settlers");
    EXPECT_EQ(settlers->isCustom, 0);
    EXPECT_EQ(settlers->skills.at(SKILL_MINING), 2);
    EXPECT_EQ(settlers->skills.at(SKILL_TRADE), 3);
    // A skill at zero is still present in the map; at would throw if the key were missing.
    EXPECT_EQ(settlers->skills.at(SKILL_CULTURE), 0);
    EXPECT_EQ(settlers->specialAbilities, std::vector<std::string>{"fast_colonies"});
    ASSERT_NE(registered("Hive"), nullptr);
    EXPECT_EQ(registered("Hive")->iconId, "Icon/Portraits/RaceSelection/Xor"); // no iconId: the race's portrait
}

TEST_F(AncestryFiles, CustomAncestryHidesTheDefaultOfTheSameName)
{
    // The fixture's defaults have an entry with this name too. The custom one is registered first,
    // so it is the default that gets refused and causes the log line below.
    sandbox.writeProfileFile("Ancestries.xml", "<ancestries><xor><ancestry><name>Shared</name><trade>7</trade>"
                                               "</ancestry></xor></ancestries>");
    loadAncestries();
    Ancestry* shared = registered("Shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->isCustom, 1);
    EXPECT_EQ(shared->race, RACE_XOR);
    EXPECT_EQ(shared->skills.at(SKILL_TRADE), 7);
    EXPECT_EQ(ProfileSandbox::logLines("logResources.txt"),
              std::vector<std::string>{"resource 'Shared' already exists"});
}

// Builds count elements with the names ability_0, ability_1 and so on. Two calls give the same
// names again, which the Repeats entry relies on.
std::string specials(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<special>ability_" + std::to_string(i) + "</special>";
    return text;
}

// The player's file is outside input: an entry with negative points or more special abilities than the bound
// is skipped with a log line; the entries around it are read.
TEST_F(AncestryFiles, EntriesPastTheBoundsAreSkippedWithALogLine)
{
    // Greedy has 17 different abilities, one over the bound. Repeats lists 32 but only 16
    // different ones, so the bound applies after duplicates are dropped. Fine stands between two
    // bad entries to show that reading goes on.
    sandbox.writeProfileFile("Ancestries.xml",
                             "<ancestries><humans>"
                             "<ancestry><name>Debtors</name><trade>-1</trade></ancestry>"
                             "<ancestry><name>Fine</name><trade>2</trade><skills><special>a</special></skills></ancestry>"
                             "<ancestry><name>Greedy</name><skills>" + specials(17) + "</skills></ancestry>"
                             "<ancestry><name>Repeats</name><skills>" + specials(16) + specials(16) +
                             "</skills></ancestry></humans></ancestries>");
    loadAncestries();
    EXPECT_EQ(registered("Debtors"), nullptr);
    EXPECT_EQ(registered("Greedy"), nullptr);
    ASSERT_NE(registered("Fine"), nullptr);
    EXPECT_EQ(registered("Fine")->skills.at(SKILL_TRADE), 2);
    ASSERT_NE(registered("Repeats"), nullptr);  // a repeated ability counts once
    EXPECT_EQ(registered("Repeats")->specialAbilities.size(), 16u);
    const std::vector<std::string> lines = ProfileSandbox::logLines("log.txt");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        // A result of 0 means the line begins with this text. The path and the upper limit are
        // left out of the comparison, so the test does not depend on them.
        return l.find("Ancestry 'Debtors' in ") == 0 && l.find(" skipped: trade -1 outside 0-") != std::string::npos;
    })) << ::testing::PrintToString(lines);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Ancestry 'Greedy' in ") == 0 && l.find(" skipped: more than 16 special abilities") != std::string::npos;
    })) << ::testing::PrintToString(lines);
}

TEST_F(AncestryFiles, MissingDefaultFileIsLogged)
{
    // Replaces the fixture folder with the sandbox, where the relative path of the default file
    // leads nowhere.
    ScopedWorkingDirectory elsewhere(sandbox.path());
    loadAncestries();
    EXPECT_EQ(ProfileSandbox::logLines("log.txt"),
              std::vector<std::string>{"Could not load default ancestries from data\\default\\DefaultAncestries.xml"});
}

TEST_F(AncestryFiles, SaveWritesOnlyCustomAncestriesOfThePlayableRacesInSkillOrder)
{
    loadAncestries();
    ResourceMananger* registry = ResourceMananger::getSingleton();
    // The name is a wide string, while the table key below is the same name in UTF-8, where the
    // second letter takes two bytes.
    Ancestry* mine = new Ancestry(L"B\u00e4ren");
    mine->setRaceType(RACE_ARTHROX);
    mine->skills[SKILL_CULTURE] = 1;
    mine->skills[SKILL_MINING] = 4;
    mine->specialAbilities = {"thick_skin"};
    ASSERT_TRUE(registry->addResource<Ancestry>("Ancestries", "B\xc3\xa4ren", mine));
    Ancestry* tellur = new Ancestry(L"Ancients");
    // Custom like the other one, but of a race that is not playable, so its absence from the file
    // can come only from the race.
    tellur->setRaceType(RACE_TELLUR);
    ASSERT_TRUE(registry->addResource<Ancestry>("Ancestries", "Ancients", tellur));

    saveAncestries();
    const std::string written = ProfileSandbox::readFile(sandbox.profileFile("Ancestries.xml"));
    EXPECT_EQ(written.find("Ancients"), std::string::npos);
    // Settlers is a default, and saving it would make it a custom entry on the next load.
    EXPECT_EQ(written.find("Settlers"), std::string::npos);
    // The race elements appear in the order of their numbers, and humans and xor are written even
    // though no custom ancestry belongs to them.
    EXPECT_LT(written.find("<humans"), written.find("<xor"));
    EXPECT_LT(written.find("<xor"), written.find("<arthrox"));
    // Skills are compared by position, in the order of their numbers. Production was never set and
    // is still written, as 0.
    EXPECT_LT(written.find("<mining>4</mining>"), written.find("<production>0</production>"));
    EXPECT_LT(written.find("<engineering>"), written.find("<maintenance>"));
    EXPECT_LT(written.find("<diplomacy>"), written.find("<culture>1</culture>"));

    // A new run reads the custom one back.
    registry->releaseCategory("Ancestries", true);
    // The table was emptied just before, so the record found below was read from the file and is
    // not the object made above.
    loadAncestries();
    Ancestry* back = registered("B\xc3\xa4ren");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->isCustom, 1);
    EXPECT_EQ(back->race, RACE_ARTHROX);
    EXPECT_EQ(back->skills.at(SKILL_MINING), 4);
    EXPECT_EQ(back->specialAbilities, std::vector<std::string>{"thick_skin"});
    // It was registered before the save but never written, so it is gone after the reload.
    EXPECT_EQ(registered("Ancients"), nullptr);
}

TEST(AncestryRecord, NumbersCopiesAndPortraits)
{
    Ancestry first;
    Ancestry second(L"Named");
    // Ids are decimal text from a running counter, so the test compares neighbours and not fixed
    // numbers, which would depend on what ran before.
    EXPECT_EQ(std::stoi(second.id), std::stoi(first.id) + 1);
    // 99 is the number for an unknown race, the same one that raceTypeFromString gives for a name
    // it does not know.
    EXPECT_EQ(first.race, 99);
    EXPECT_EQ(first.isCustom, 1);
    EXPECT_EQ(first.skills.size(), 9u);

    second.setRaceType(RACE_HUMANS);
    second.skills[SKILL_TRADE] = 5;
    second.specialAbilities = {"a"};
    // Marked as a default so that the check on the copy means something: a copy is custom even
    // when its source is not.
    second.isCustom = 0;
    // The copy gets the next id but keeps name, portrait, skills and abilities. The caller owns it
    // and deletes it at the end.
    Ancestry* copy = Ancestry::createCopy(second);
    EXPECT_EQ(std::stoi(copy->id), std::stoi(second.id) + 1);
    EXPECT_EQ(copy->isCustom, 1);
    EXPECT_EQ(copy->name, L"Named");
    EXPECT_EQ(copy->iconId, "Icon/Portraits/RaceSelection/Humans");
    EXPECT_EQ(copy->skills.at(SKILL_TRADE), 5);
    EXPECT_EQ(copy->specialAbilities, second.specialAbilities);
    // This race has no portrait of its own here, so the number changes to 9 while the icon of the
    // humans stays.
    copy->setRaceType(RACE_TELLUR);
    EXPECT_EQ(copy->race, 9);
    EXPECT_EQ(copy->iconId, "Icon/Portraits/RaceSelection/Humans");
    delete copy;
}

TEST(RaceTables, NamesBothWays)
{
    struct Case {
        const char* name;
        int race;
        const char* written;
    } cases[] = {
        {"humans", 0, "humans"},  {"human", 0, "humans"},       {"xor", 1, "xor"},
        {"robots", 1, "xor"},     {"arthrox", 2, "arthrox"},    {"bios", 2, "arthrox"},
        {"guild_mekmeran", 4, "guild_mekmeran"}, {"guild_llell", 5, "guild_llell"},
        {"guild_krogul", 6, "guild_krogul"},     {"guild_xelshok", 7, "guild_xelshok"},
        {"tellur", 9, "tellur"},  {"gosus", 9, "tellur"},       {"Humans", 99, "unknown"},
    };
    // Several names can lead to one race, but writing gives a single name: robots reads as 1 and
    // is written as xor. Case counts, so Humans with a capital is unknown.
    for (const Case& c : cases) {
        EXPECT_EQ(raceTypeFromString(c.name), c.race) << c.name;
        EXPECT_EQ(raceTypeToString(raceTypeFromString(c.name)), c.written) << c.name;
    }
    // The numbers 3 and 8 are gaps between the named races, and -1 lies below them.
    for (int unnamed : {3, 8, -1})
        EXPECT_EQ(raceTypeToString(unnamed), "unknown");
}

TEST(SkillTables, NamesBothWays)
{
    const char* names[] = {"mining",      "production",  "research",  "trade",  "popgrowth",
                           "engineering", "maintenance", "diplomacy", "culture"};
    // The position in the list is the skill's number, so the order of the names is part of the
    // check.
    for (int skill = 0; skill < 9; ++skill) {
        EXPECT_EQ(skillToString(skill), names[skill]);
        EXPECT_EQ(skillFromString(names[skill]), skill);
    }
    // Skill names are case sensitive too; 9, one past the last skill, is the answer for an unknown
    // name.
    EXPECT_EQ(skillFromString("Mining"), 9);
    EXPECT_EQ(skillToString(9), "unknown");
    EXPECT_EQ(skillToString(-1), "unknown");
}

} // namespace
