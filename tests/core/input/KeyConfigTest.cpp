// The key configuration file: reading, the comparison with the default set, the merge and the writer.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "core/KeyConfig.h"
#include "core/KeyNames.h"
#include "core/input/InputTestSupport.h"

namespace {

// Relative, so it resolves inside the temporary folder that ProfileFolder makes the working
// folder.
const char* const DEFAULT_PATH = "data/default/DefaultKeyConfig.xml";

// Default set: version 2, general {next_turn N, toggle_gui G}, camera {move_up CURSOR_UP}, battle {destroy DEL}.
const char* const DEFAULTS =
    "<keyconfigs><version>2</version>"
    "<general><action type=\"keyaction_next_turn\" key=\"N\"/><action type=\"keyaction_toggle_gui\" key=\"G\"/></general>"
    "<camera><action type=\"keyaction_camera_move_up\" key=\"CURSOR_UP\"/></camera>"
    "<battle><action type=\"keyaction_ships_destroy_own_ships\" key=\"DEL\"/></battle></keyconfigs>";

// Gives each test a temporary profile with the small default set and no KeyConfig singleton. The
// member folder is built before SetUp and destroyed after TearDown, so the singleton is gone
// before the working folder is switched back.
class KeyConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A singleton left by an earlier test would carry its bindings and version into this one.
        KeyConfig::destroySingleton();
        folder.write(DEFAULT_PATH, DEFAULTS);
    }
    void TearDown() override { KeyConfig::destroySingleton(); }

    void writeUserFile(const std::string& content) { folder.write(userRelative(), content); }
    static std::string userRelative()
    {
        // Must match ProfileFolder::userFile(), through which the tests read the file back; tester
        // is the USERNAME that ProfileFolder sets.
        return "Documents/My Games/Halcyrex Studios/Vardane Reach/profiles/tester/KeyConfig.xml";
    }
    std::string userFile() const { return TempProfile::readFile(folder.userFile("KeyConfig.xml")); }
    // Looks the singleton up on each call, because tests destroy it midway and a kept reference
    // would dangle.
    KeyConfig& config() { return *KeyConfig::getSingleton(); }

    ProfileFolder folder;
};

using Pairs = KeyBindingList;

TEST_F(KeyConfigTest, NoDocumentIsFalseAndNoRootChangesNothing)
{
    EXPECT_FALSE(readKeyConfig(nullptr, false));
    // Values set beforehand show the difference between a config left alone and one that was
    // cleared.
    config().general = {{10, 13}};
    config().version = "mine";
    TiXmlDocument document;
    document.Parse("<other><version>9</version></other>");
    // True says that there was a document, not that it held bindings: without a keyconfigs root
    // even the version 9 is not taken over.
    EXPECT_TRUE(readKeyConfig(&document, false));
    EXPECT_EQ(config().general, (Pairs{{10, 13}}));
    EXPECT_EQ(config().version, "mine");
}

TEST_F(KeyConfigTest, FileWithoutRootIsLoadedAsNothingAndNotReplaced)
{
    const std::string content = "<?xml version=\"1.0\" ?><keys/>";
    writeUserFile(content);
    loadKeyConfig();
    EXPECT_EQ(userFile(), content);
    EXPECT_TRUE(config().general.empty());
}

TEST_F(KeyConfigTest, UpToDateFileIsUsedAndNotRewritten)
{
    // Same version and counts, other keys: the player's choice stands.
    const std::string content =
        "<keyconfigs><version>2</version>"
        "<general><action type=\"keyaction_next_turn\" key=\"F9\"/><action type=\"keyaction_toggle_gui\" key=\"G\"/></general>"
        "<camera><action type=\"keyaction_camera_move_up\" key=\"W\"/></camera>"
        "<battle><action type=\"keyaction_ships_destroy_own_ships\" key=\"DEL\"/></battle></keyconfigs>";
    writeUserFile(content);
    loadKeyConfig();
    EXPECT_EQ(userFile(), content);
    // Letters count from A = 0 and function keys from F1 = 36, so F9 is 36 + 8 = 44, G is 6 and W
    // below is 22.
    EXPECT_EQ(config().general, (Pairs{{10, 44}, {14, 6}}));
    EXPECT_EQ(config().camera, (Pairs{{6, 22}}));
    EXPECT_EQ(config().version, "2");
}

TEST_F(KeyConfigTest, FileWithoutVersionIsMergedAndRewritten)
{
    writeUserFile("<keyconfigs><general><action type=\"keyaction_next_turn\" key=\"F9\"/></general></keyconfigs>");
    loadKeyConfig();
    EXPECT_EQ(config().version, "2");
    // next_turn keeps the player's F9 (44); toggle_gui is missing from the file and comes in with
    // its default G (6). The absent camera and battle groups are filled the same way.
    EXPECT_EQ(config().general, (Pairs{{10, 44}, {14, 6}}));
    EXPECT_EQ(config().camera, (Pairs{{6, 83}}));
    EXPECT_EQ(config().battle, (Pairs{{18, 79}}));
    EXPECT_NE(userFile().find("<version>2</version>"), std::string::npos);
}

TEST_F(KeyConfigTest, DefaultKeyTakenByAnotherActionIsAddedWithoutKey)
{
    // The player put toggle_gui on N; next_turn's default N is taken.
    writeUserFile("<keyconfigs><version>1</version><general><action type=\"keyaction_toggle_gui\" key=\"N\"/></general>"
                  "</keyconfigs>");
    loadKeyConfig();
    // The player's pair stays first and the missing action goes to the end. It gets -2, the code
    // for an unknown key, because giving it 13 as well would bind N twice.
    EXPECT_EQ(config().general, (Pairs{{14, 13}, {10, -2}}));
    EXPECT_NE(userFile().find("type=\"keyaction_next_turn\" key=\"UNKNOWN\""), std::string::npos);
}

TEST_F(KeyConfigTest, KeylessPairIsFilledInPlaceSoTheNextStartChangesNothing)
{
    // An older set without G bound: the merge fills the -2 pair in place instead of adding a second pair.
    writeUserFile("<keyconfigs><version>1</version>"
                  "<general><action type=\"keyaction_next_turn\" key=\"N\"/><action type=\"keyaction_toggle_gui\" key=\"UNKNOWN\"/></general>"
                  "<camera><action type=\"keyaction_camera_move_up\" key=\"CURSOR_UP\"/></camera>"
                  "<battle><action type=\"keyaction_ships_destroy_own_ships\" key=\"DEL\"/></battle></keyconfigs>");
    loadKeyConfig();
    // toggle_gui keeps its second place and gets G (6), which no other action holds.
    EXPECT_EQ(config().general, (Pairs{{10, 13}, {14, 6}}));
    const std::string afterMerge = userFile();

    // Stands for the next program start: the bindings in memory are dropped, so the load has to
    // read the merged file again.
    KeyConfig::destroySingleton();
    loadKeyConfig();
    EXPECT_EQ(userFile(), afterMerge);
    // A second pair for action 14 would make this 3.
    EXPECT_EQ(config().general.size(), 2u);
}

TEST_F(KeyConfigTest, MissingProfileFileGetsTheDefaultsAndKeepsThem)
{
    // No profile file was written here, so the bindings have to come from the default set and the
    // load has to create the file.
    loadKeyConfig();
    EXPECT_EQ(config().general, (Pairs{{10, 13}, {14, 6}}));
    const std::string written = userFile();
    // Stops here if nothing was written, since comparing two empty strings at the end would prove
    // nothing.
    ASSERT_FALSE(written.empty());
    KeyConfig::destroySingleton();
    loadKeyConfig();
    EXPECT_EQ(userFile(), written);
}

TEST_F(KeyConfigTest, MissingDefaultFileLeavesBindingsAndStillWrites)
{
    std::filesystem::remove(DEFAULT_PATH);
    // Set by hand, so that the pair can be followed through loadDefaults(), which finds no default
    // file, into the written profile file.
    config().battle = {{18, 79}};
    config().loadDefaults();
    EXPECT_EQ(config().battle, (Pairs{{18, 79}}));
    EXPECT_NE(userFile().find("keyaction_ships_destroy_own_ships"), std::string::npos);
}

TEST_F(KeyConfigTest, UnknownNamesStayAsPairsAndAreWrittenUnknown)
{
    config().version = "2";
    TiXmlDocument document;
    document.Parse("<keyconfigs><version>2</version><general><action type=\"unknown\" key=\"Q\"/>"
                   "<action type=\"keyaction_next_turn\" key=\"q\"/></general></keyconfigs>");
    ASSERT_TRUE(readKeyConfig(&document, true));
    // Neither pair is dropped: the action name unknown reads as -1 and keeps Q (16), while
    // lower-case q is not a key name, so next_turn gets -2.
    EXPECT_EQ(config().general, (Pairs{{-1, 16}, {10, -2}}));
    ASSERT_TRUE(saveKeyConfig());
    EXPECT_NE(userFile().find("type=\"unknown\" key=\"Q\""), std::string::npos);
    // This line comes from the save, which looks up a name for action -1; reading the name unknown
    // logs nothing.
    EXPECT_EQ(TempProfile::logLines("log.txt"),
              std::vector<std::string>{"## ERROR - KeyActions ## KeyAction '-1' not found."});
}

TEST_F(KeyConfigTest, FindActionPrefersGeneralThenCameraThenBattle)
{
    // Key 6 is bound in all three groups, to 11, 6 and 14, so the answer shows which list wins; 79
    // is in battle alone and 13 is nowhere, hence -1.
    config().battle = {{18, 79}, {11, 6}};
    config().camera = {{6, 6}};
    config().general = {{14, 6}};
    const struct {
        int32_t key;
        int32_t action;
    } cases[] = {{6, 14}, {79, 18}, {13, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(config().findAction(c.key), c.action) << c.key;
    config().general.clear();
    EXPECT_EQ(config().findAction(6), 6);
}

TEST_F(KeyConfigTest, ShippedDefaultSetBindsEveryActionOnce)
{
    std::filesystem::remove(DEFAULT_PATH);
    folder.write(DEFAULT_PATH, TempProfile::readFile(std::string(VR_CONTENT_DIR) + "/data/default/DefaultKeyConfig.xml"));
    config().loadDefaults();
    std::vector<int32_t> actions, keys;
    for (const KeyBindingList* list : {&config().general, &config().camera, &config().battle}) {
        for (const KeyBinding& pair : *list) {
            actions.push_back(pair.action);
            keys.push_back(pair.key);
        }
    }
    // Sorting lets the checks go by position: 19 actions that equal 0 to 18 in turn leave no room
    // for a gap or a duplicate, whichever group holds them.
    std::sort(actions.begin(), actions.end());
    std::sort(keys.begin(), keys.end());
    ASSERT_EQ(actions.size(), 19u);
    for (int32_t i = 0; i < 19; ++i)
        EXPECT_EQ(actions[i], i);
    // Equal keys are neighbours after the sort, so reaching the end means that no key is bound
    // twice, even across groups, where findAction() would return just one of the actions.
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    // A single -2 would pass the duplicate check, so keyless actions are counted separately.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), -2), 0);
    EXPECT_FALSE(config().version.empty());
}

}  // namespace
