// Ancestry numbering, pricing, its stream form against hostile input, and the lobby's rule check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "RulesWorld.h"
#include "core/Ancestry.h"
#include "gamedata/AncestryRules.h"
#include "transport/BitStream.h"

namespace {

// The budget of 20 and the three ability costs drive the prices below. A cost belongs to the count
// of abilities, not to a certain one: one ability costs 3, two cost 3 + 4 = 7, three cost 3 + 4 +
// 5 = 12.
const char* const kGlobals =
    "<ancestryCreation><ancestryPoints><maximumPoints value=\"20\"/></ancestryPoints>"
    "<specialSkillCosts><skillOne value=\"3\"/><skillTwo value=\"4\"/><skillThree value=\"5\"/></specialSkillCosts>"
    "</ancestryCreation>";

// Writes by hand what comes before the skill list, in the order readFromBitStream takes it, so
// that a test can send ability counts of its choice. The ids a0, a1 and so on are not registered
// by the fixture; reading accepts them all the same, as the last stream of
// HostileStreamsAreRefused shows.
void writeHeader(BitStream& stream, int32_t abilities)
{
    stream.writeCompressedString("7");
    stream.writeCompressedString("icon");
    stream.writeCompressedWideString(L"Name");
    stream.writeBit(true);
    stream.writeInt32(1);
    stream.writeInt32(abilities);
    for (int32_t i = 0; i < abilities; ++i)
        stream.writeCompressedString("a" + std::to_string(i));
}

// Writes the skill list that must follow writeHeader. A count of zero or more is sent in place of
// the real size, so the stream can announce more pairs than it carries.
void writeSkills(BitStream& stream, const std::vector<std::pair<int32_t, int32_t>>& skills, int32_t count = -1)
{
    stream.writeInt32(count < 0 ? static_cast<int32_t>(skills.size()) : count);
    for (const auto& skill : skills) {
        stream.writeInt32(skill.first);
        stream.writeInt32(skill.second);
    }
}

// Registers four abilities because the lobby check refuses ids that the registry does not hold.
// The globals must be loaded with the world, since prices and limits come from them.
class AncestryTest : public ::testing::Test {
protected:
    AncestryTest() : world(kGlobals)
    {
        for (const char* id : {"one", "two", "three", "four"})
            ResourceMananger::getSingleton()->addResource<SpecialAbility>("SpecialAbilities", id,
                                                                          new SpecialAbility(id, "n", "d", "i"));
    }
    RulesWorld world;
};

} // namespace

// Numbering is process-wide: the check runs in a process of its own, started by the test below.
TEST(AncestryFreshProcess, FirstIdsAreOneTwoThree)
{
    // In a normal run of the whole program other tests may already have taken numbers, so the
    // expectations hold only when the variable marks the separate process.
    if (!std::getenv("VR_FRESH_ANCESTRY_PROCESS"))
        GTEST_SKIP() << "runs only in its own process";
    Ancestry first;
    Ancestry second;
    // A copy takes the next number instead of sharing the id of its source, hence 3 and not 2.
    std::unique_ptr<Ancestry> copy(Ancestry::createCopy(second));
    EXPECT_EQ("1", first.id);
    EXPECT_EQ("2", second.id);
    EXPECT_EQ("3", copy->id);
}

TEST(AncestryNumbering, FreshProcessStartsAtOne)
{
    // The process id is spelled out because the command runs in a shell, where /proc/self would
    // name the shell's own process. The variable and the filter must stay equal to the names used
    // by the test above. This path form needs Linux.
    const std::string command =
        "VR_FRESH_ANCESTRY_PROCESS=1 /proc/" + std::to_string(getpid()) +
        "/exe --gtest_filter=AncestryFreshProcess.* > /dev/null 2>&1";
    // The child's output is thrown away, so its exit status is the only result: a failed
    // expectation there makes it non-zero.
    EXPECT_EQ(0, std::system(command.c_str()));
}

TEST_F(AncestryTest, ReadingConsumesANumberAndOverwritesOnlySkillsSent)
{
    Ancestry source;
    // Only skills 0 and 1 are set here, which leaves 2 and 3 out of the stream and lets the target
    // show what happens to entries that were not sent.
    source.skills = {{0, 1}, {1, 2}};
    source.specialAbilities = {"one"};
    BitStream stream;
    source.writeToBitStream(stream);

    Ancestry target;
    target.skills = {{0, 5}, {1, 5}, {2, 5}, {3, 5}};
    target.specialAbilities = {"two", "three"};
    // Must be taken before the read, which replaces the id with that of the source.
    const int before = std::stoi(target.id);
    ASSERT_TRUE(target.readFromBitStream(stream));
    EXPECT_EQ(source.id, target.id);
    // The ability list is replaced as a whole, unlike the skills, which are merged entry by entry.
    EXPECT_EQ(std::vector<std::string>{"one"}, target.specialAbilities);
    EXPECT_EQ(1, target.skills[0]);
    EXPECT_EQ(2, target.skills[1]);
    EXPECT_EQ(5, target.skills[2]);
    EXPECT_EQ(5, target.skills[3]);
    Ancestry after;
    // The read overwrote the id, but the number taken at construction stays used.
    EXPECT_EQ(before + 1, std::stoi(after.id));
}

TEST_F(AncestryTest, SetRaceTypeKeepsThePortraitOfOtherRaces)
{
    Ancestry ancestry;
    ancestry.setRaceType(1);
    EXPECT_EQ("Icon/Portraits/RaceSelection/Xor", ancestry.iconId);
    // Race 9 has no portrait of its own: the race is stored, but the icon set for race 1 stays.
    ancestry.setRaceType(9);
    EXPECT_EQ(9, ancestry.race);
    EXPECT_EQ("Icon/Portraits/RaceSelection/Xor", ancestry.iconId);
}

TEST_F(AncestryTest, HostileStreamsAreRefused)
{
    // Each row breaks one rule. The ten pairs of {0, 1} are each valid alone, so that refusal
    // concerns the list as a whole. A count of -1 sends the true size; the last two rows announce
    // more pairs than follow.
    const struct {
        const char* name;
        int32_t abilities;
        std::vector<std::pair<int32_t, int32_t>> skills;
        int32_t count;
    } cases[] = {
        {"four abilities", 4, {}, -1},
        {"ten skill entries", 0, std::vector<std::pair<int32_t, int32_t>>(10, {0, 1}), -1},
        {"skill 9", 0, {{9, 1}}, -1},
        {"negative skill", 0, {{-1, 1}}, -1},
        {"negative points", 0, {{2, -3}}, -1},
        {"points above the budget", 0, {{2, 21}}, -1},
        {"count beyond the stream", 0, {{2, 1}}, 5},
        {"huge count", 0, {}, 0x7fffffff},
    };
    for (const auto& c : cases) {
        BitStream stream;
        writeHeader(stream, c.abilities);
        writeSkills(stream, c.skills, c.count);
        Ancestry target;
        // A marker for partial reads. The row that announces 5 pairs does carry a valid {2, 1},
        // which would turn the 4 into 1 if skills were stored before the whole list had been read.
        target.skills[2] = 4;
        EXPECT_FALSE(target.readFromBitStream(stream)) << c.name;
        EXPECT_EQ(4, target.skills[2]) << c.name;
    }
    // Both limits are met exactly, with three abilities and 20 points in one skill. Together they
    // would cost 20 + 12 = 32, so reading bounds the single values and leaves the total price to
    // ancestryWithinRules.
    BitStream fine;
    writeHeader(fine, 3);
    writeSkills(fine, {{2, 20}});
    Ancestry target;
    EXPECT_TRUE(target.readFromBitStream(fine));
    EXPECT_EQ(20, target.skills[2]);
}

TEST_F(AncestryTest, UsedPointsAddTheSpecialCostsByCount)
{
    Ancestry ancestry;
    ancestry.skills[0] = 5;
    ancestry.skills[1] = 5;
    ancestry.skills[2] = 4;
    // The skills give 5 + 5 + 4 = 14, to which 0, 3, 7 or 12 is added. The sums 21 and 26 exceed
    // the budget of 20: usedPoints only counts and does not cap.
    const struct {
        std::vector<std::string> abilities;
        int expected;
    } cases[] = {{{}, 14}, {{"one"}, 17}, {{"one", "two"}, 21}, {{"one", "two", "three"}, 26}};
    for (const auto& c : cases) {
        ancestry.specialAbilities = c.abilities;
        EXPECT_EQ(c.expected, ancestry.usedPoints()) << c.abilities.size();
    }
}

TEST_F(AncestryTest, LobbyRulesCheckPriceAndAbilities)
{
    Ancestry ancestry;
    ancestry.skills[0] = 5;
    ancestry.skills[1] = 5;
    std::string reason;
    // The last two rows would cost 10 + 7 = 17 and fit the budget, so they are refused for the
    // abilities themselves: one id is not registered, the other is repeated.
    const struct {
        std::vector<std::string> abilities;
        bool allowed;
    } cases[] = {{{"one", "two"}, true},          // 10 + 7
                 {{"one", "two", "three"}, false}, // 10 + 12, over 20
                 {{"one", "nothing"}, false},
                 {{"one", "one"}, false}};
    for (const auto& c : cases) {
        ancestry.specialAbilities = c.abilities;
        EXPECT_EQ(c.allowed, ancestryWithinRules(ancestry, reason)) << reason;
    }
}

// The custom bit travels with the ancestry: clearing it skips nothing. A built-in passes as the game
// registered it, whatever its price; anything else under the bit pays like a custom one.
TEST_F(AncestryTest, ABuiltInAncestryMustBeTheRegisteredOne)
{
    auto* builtIn = new Ancestry(L"Old Guard");
    builtIn->isCustom = 0;
    builtIn->setRaceType(1);
    builtIn->skills[0] = 15;
    builtIn->specialAbilities = {"one", "two", "three"};  // 15 + 12: over the budget, the game's own choice
    // The key repeats the ancestry's name. The rows that change the name depend on this, as they
    // make the sent ancestry point to no entry or to a different one.
    ASSERT_TRUE(ResourceMananger::getSingleton()->addResource<Ancestry>("Ancestries", "Old Guard", builtIn));
    auto* custom = new Ancestry(L"Home Made");
    custom->setRaceType(1);
    ASSERT_TRUE(ResourceMananger::getSingleton()->addResource<Ancestry>("Ancestries", "Home Made", custom));
    const struct {
        const char* what;
        // Alters a copy of the built-in, so each row differs from the registered one only in what
        // its function touches.
        std::function<void(Ancestry&)> change;
        bool allowed;
    } cases[] = {
        {"the built-in as registered", [](Ancestry&) {}, true},
        {"another race", [](Ancestry& a) { a.race = 2; }, false},
        {"a point more", [](Ancestry& a) { a.skills[1] = 1; }, false},
        {"another ability", [](Ancestry& a) { a.specialAbilities = {"one", "two", "four"}; }, false},
        {"an unknown name", [](Ancestry& a) { a.name = L"Nobody"; }, false},
        {"a custom one's name", [](Ancestry& a) { a.name = L"Home Made"; }, false},
        {"an unknown name within the budget", [](Ancestry& a) {
             // Not a registered built-in, so it has to pay: 5 + 3 = 8, which fits into 20.
             a.name = L"Nobody";
             a.skills[0] = 5;
             a.specialAbilities = {"one"};
         }, true},
        {"an unknown name with a repeated ability", [](Ancestry& a) {
             // The price would be only 0 + 7 = 7, so the refusal comes from the repeated ability,
             // not from the budget.
             a.name = L"Nobody";
             a.skills[0] = 0;
             a.specialAbilities = {"one", "one"};
         }, false},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row keeps the registered object unchanged, which the comparison in
        // the later rows needs.
        Ancestry sent(*builtIn);
        c.change(sent);
        std::string reason;
        EXPECT_EQ(c.allowed, ancestryWithinRules(sent, reason)) << c.what << ": " << reason;
    }
}
