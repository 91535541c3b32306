// The editor's command table after the menu: rows by exact name in order, the one prefix row, the rows
// that do nothing, the fleet spawner's faction choice, the text-box number rule and the waypoint-list
// helpers, on the shipped editor screen.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "EditorWorld.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameData.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "gui/Button.h"

namespace {

// Adds nothing to the shared editor fixture; it gives these tests a suite name of their own.
class EditorCommandsTest : public EditorTest {};

TEST_F(EditorCommandsTest, RowsMatchByExactNameInOrderAndOnePrefixRow)
{
    // Row 0 means no match. The prefix row 28 takes whatever follows the underscore, even nothing
    // or a further "/Remove", but not the name without the underscore. Case counts, and a trailing
    // space is not trimmed.
    const std::vector<std::pair<std::string, int>> cases = {
        {"starsystems", 2},
        {"starsystemgroups", 4},
        {"cmd_fleetSpawnFactionID", 8},
        {"LayoutManagement/LayoutList_Raider", 28},
        {"LayoutManagement/LayoutList_Raider/Remove", 28},
        {"LayoutManagement/LayoutList_", 28},
        {"LayoutManagement/LayoutListX", 0},
        {"LayoutManagement/LayoutList", 0},
        {"layoutmanagement/layoutlist_a", 0},
        {"Editor/SpawnSpaceUnit/Selection/CategoryList", 30},
        {"Editor/SpawnSpaceUnit/Selection/CategoryList/Remove", 23},
        {"RemoveWaypoint", 57},
        {"cmd_create_fleetspawner", 79},
        {"cmd_StarlaneType", 99},
        {"starsystems ", 0},
        {"", 0},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(Editor::commandRow(entry.first), entry.second) << entry.first;
}

TEST_F(EditorCommandsTest, TheRowsThatDoNothingAreConsumedAndUnknownCommandsAreNot)
{
    openSmallGalaxy();
    for (const char* command : {"FleetManagementShowSpaceship", "RemoveWaypoint", "cmd_planetcontext_temperatur",
                                "cmd_planetcontext_water", "cmd_planetcontext_vegetation"}) {
        // A true result means that the command was recognised, not that something happened; the
        // caller can tell these rows from unknown names just by this.
        ActionEvent event(command, 7, nullptr, std::string(), std::wstring());
        EXPECT_TRUE(editor->dispatchCommand(event)) << command;
    }
    ActionEvent unknown("no such command", -1, nullptr, std::string(), std::wstring());
    EXPECT_FALSE(editor->dispatchCommand(unknown));
    // Without a current scene controller the view commands change nothing and are still taken.
    ActionEvent lanes("starlanes", -1, nullptr, std::string(), std::wstring());
    EXPECT_TRUE(editor->dispatchCommand(lanes));
    // The fake scenes record the views asked for. An empty list shows that the command was taken
    // without reaching them.
    EXPECT_EQ(host.scenes.views, std::vector<int>{});
}

// A player type other than 0 counts as a computer faction, and the lowest id among them wins. With
// players alone the highest id is taken: 0 and 3 give 3. In the last case neither 99 nor 120 is a
// candidate, so the result is -1, although 99 is no player.
TEST_F(EditorCommandsTest, TheSpawnerFactionIsTheLowestComputerFactionElseTheLastPlayerFaction)
{
    struct Case {
        std::vector<std::pair<int32_t, int>> factions;  // id, player type (0 "player")
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 2}, {2, 1}}, 1},
        {{{0, 1}, {1, 0}, {2, 0}}, 0},
        {{{0, 0}, {3, 0}}, 3},
        {{{4, 0}, {5, 3}}, 5},
        {{}, -1},
        {{{99, 2}, {120, 0}}, -1},
    };
    for (const Case& c : cases) {
        // Fresh game data for each case, so that factions of an earlier case cannot be chosen.
        GameData data;
        for (const auto& f : c.factions) {
            FactionDefinition definition;
            definition.id = f.first;
            definition.playerType = f.second;
            data.createFaction(definition, true);
        }
        EXPECT_EQ(Editor::chooseSpawnerFaction(&data), c.expected) << c.factions.size();
    }
    EXPECT_EQ(Editor::chooseSpawnerFaction(nullptr), -1);
}

TEST_F(EditorCommandsTest, ATextBoxNumberIsItsLeadingDecimalIntegerWithin32Bits)
{
    // The campaign name's box is just borrowed as a text box that exists on the shipped screen.
    TextBox* box = gui->getTextBox("Editor/SaveGamePanel/CampaignName/TB");
    ASSERT_NE(box, nullptr);
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit: "  17 ships" gives 17. Without a digit there is no number. A value one past the
    // 32-bit range gives none either, instead of wrapping or being held at the limit.
    const std::vector<std::pair<std::wstring, std::optional<int32_t>>> cases = {
        {L"42", 42},
        {L"  17 ships", 17},
        {L"-8x", -8},
        {L"+3", 3},
        {L"2147483647", 2147483647},
        {L"-2147483648", std::numeric_limits<int32_t>::min()},
        {L"2147483648", std::nullopt},
        {L"99999999999999999999999", std::nullopt},
        {L"ships", std::nullopt},
        {L"-", std::nullopt},
        {L"", std::nullopt},
    };
    for (const auto& entry : cases) {
        box->setTextWide(entry.first);
        EXPECT_EQ(Editor::textBoxNumber(box), entry.second) << wideToUtf8(entry.first);
    }
    // Another element type gives nothing.
    EXPECT_EQ(Editor::textBoxNumber(gui->getElement("Editor/SaveGamePanel")), std::nullopt);
    EXPECT_EQ(Editor::textBoxNumber(nullptr), std::nullopt);
    EXPECT_EQ(Editor::asTextBox(gui->getElement("Editor/SaveGamePanel")), nullptr);
}

TEST_F(EditorCommandsTest, WaypointListsAreMadeOnceAndRemovedByName)
{
    WaypointLists lists;
    Editor::createWaypointList(lists, "patrol");
    WaypointList* made = lists.findList("patrol");
    ASSERT_NE(made, nullptr);
    // The flag serves as a mark: if the second call made a new list or reset the old one, it would
    // be lost.
    made->ordered = true;
    Editor::createWaypointList(lists, "patrol");
    EXPECT_EQ(lists.findList("patrol"), made);
    EXPECT_TRUE(made->ordered);
    EXPECT_EQ(lists.getLists().size(), 1u);
    // Removing an unknown name is allowed and leaves the other lists alone.
    Editor::removeWaypointList(lists, "other");
    EXPECT_EQ(lists.getLists().size(), 1u);
    // This ends the life of the list in the collection, so the pointer made is not used after it.
    Editor::removeWaypointList(lists, "patrol");
    EXPECT_TRUE(lists.getLists().empty());
}

} // namespace
