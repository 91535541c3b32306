// The editor's layout categories beside the factions of the edited galaxy: the faction categories built from
// the factions' user layouts (names with "_" left out, the first of a name kept, one read from the file left
// alone), and the operations that share layouts between the two sides. A layout is destroyed only when no
// category holds it any more: the sanitizer build runs these cases.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gui/Button.h"
#include "gui/ElementCasts.h"
#include "gui/Panel.h"
#include "shipdesigner/LayoutCategoryEditing.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {

using namespace LayoutCategoryEditing;

class LayoutCategoryEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ship.hulltype = 0;
        station.hulltype = 2;
        for (int32_t id : {1, 2}) {
            auto* faction = new Faction(&data);
            faction->id = id;
            ASSERT_TRUE(data.addFaction(faction));
        }
        one = data.getFaction(1);
        two = data.getFaction(2);
    }
    void TearDown() override { clearEditorCategories(editor, &data); }

    SpaceshipLayout* layout(const std::wstring& name, int32_t id, ShipHull* hull = nullptr)
    {
        return new SpaceshipLayout(name, id, hull ? hull : &ship);
    }
    // "<key>=<name>" of a category, in key order.
    static std::vector<std::string> entries(const ShipLayoutCategory* category)
    {
        std::vector<std::string> out;
        if (!category)
            return {"<none>"};
        for (const auto& entry : category->layouts)
            out.push_back(entry.first + "=" + std::string(entry.second->name.begin(), entry.second->name.end()));
        return out;
    }

    ShipHull ship{"T/Ship"};
    ShipHull station{"T/Station"};
    GameData data;
    Faction* one = nullptr;
    Faction* two = nullptr;
    ShipLayoutCategories editor;
};

TEST_F(LayoutCategoryEditingTest, FactionCategoriesHoldTheUserLayoutsByNameAndAReadOneIsKept)
{
    EXPECT_EQ(factionLayoutCategoryName(12), "_faction_12");
    one->layoutCategories.addLayout(layout(L"Lancer", 3), "_user_spaceships");
    one->layoutCategories.addLayout(layout(L"_Hidden", 4), "_user_spaceships");
    one->layoutCategories.addLayout(layout(L"Lancer", 5, &station), "_user_deepspace");
    one->layoutCategories.addLayout(layout(L"Outpost", 6, &station), "_user_deepspace");
    // Faction 2's category came from the layout file: it stays as it was read.
    editor.addCategory("_faction_2")->putLayout("Kept", layout(L"Kept", 40), false);
    two->layoutCategories.addLayout(layout(L"Fresh", 7), "_user_spaceships");

    buildShipLayoutCategories(editor, &data);
    EXPECT_EQ(entries(editor.findCategory("_faction_1")), (std::vector<std::string>{"Lancer=Lancer", "Outpost=Outpost"}));
    EXPECT_EQ(editor.findCategory("_faction_1")->layouts.at("Lancer"), one->findLayoutById(3)) << "the first wins";
    EXPECT_EQ(entries(editor.findCategory("_faction_2")), std::vector<std::string>{"Kept=Kept"});
    EXPECT_EQ(findFactionOfLayoutCategory(editor.findCategory("_faction_2"), &data), two);
    EXPECT_EQ(findFactionOfLayoutCategory(editor.addCategory("custom"), &data), nullptr);

    // A faction with no user layouts gets an empty category, and both user categories.
    auto* third = new Faction(&data);
    third->id = 3;
    ASSERT_TRUE(data.addFaction(third));
    buildShipLayoutCategories(editor, &data);
    EXPECT_EQ(entries(editor.findCategory("_faction_3")), std::vector<std::string>{});
    EXPECT_NE(third->layoutCategories.findCategory("_user_spaceships"), nullptr);
    EXPECT_NE(third->layoutCategories.findCategory("_user_deepspace"), nullptr);
}

TEST_F(LayoutCategoryEditingTest, ClearingTheEditorsSetLeavesTheFactionsLayouts)
{
    SpaceshipLayout* shared = layout(L"Lancer", 3);
    one->layoutCategories.addLayout(shared, "_user_spaceships");
    buildShipLayoutCategories(editor, &data);
    editor.addCategory("custom")->putLayout("Own", layout(L"Own", 9), false);
    // The editor's own layout also sits in a second category of the editor: destroyed once.
    editor.findCategory("custom")->putLayout("Again", editor.findCategory("custom")->layouts.at("Own"), false);

    clearEditorCategories(editor, &data);
    EXPECT_TRUE(editor.getCategories().empty());
    ASSERT_EQ(one->findLayoutById(3), shared);
    EXPECT_EQ(shared->name, L"Lancer") << "still alive (the sanitizer build would see it freed)";
}

TEST_F(LayoutCategoryEditingTest, AnEditorSaveOverAFactionsLayoutReplacesItThere)
{
    SpaceshipLayout* old = layout(L"Lancer", 3);
    one->layoutCategories.addLayout(old, "_user_spaceships");
    buildShipLayoutCategories(editor, &data);
    ShipLayoutCategory* view = editor.findCategory("_faction_1");
    SpaceshipLayout* edited = layout(L"Lancer", 3);
    putLayoutReplacing(view, "Lancer", edited, &data);
    EXPECT_EQ(view->layouts.at("Lancer"), edited);
    EXPECT_EQ(one->findLayoutById(3), edited) << "the faction builds the new one, the old one is gone";

    // In a category of the editor alone the old layout is destroyed.
    ShipLayoutCategory* custom = editor.addCategory("custom");
    custom->putLayout("Raider", layout(L"Raider", 20), false);
    putLayoutReplacing(custom, "Raider", layout(L"Raider", 21), &data);
    EXPECT_EQ(custom->layouts.at("Raider")->id, 21);

    // A layout the faction holds and the editor shares under another category keeps living.
    ShipLayoutCategory* other = editor.addCategory("other");
    other->putLayout("Lancer", edited, false);
    putLayoutReplacing(other, "Lancer", layout(L"Lancer", 22), &data);
    EXPECT_EQ(one->findLayoutById(3), edited);
    EXPECT_EQ(edited->name, L"Lancer");
}

TEST_F(LayoutCategoryEditingTest, MovingALayoutBetweenFactionsTakesItOutOfTheFirstWhateverItsKey)
{
    // Read from a file, the faction keys it by name, not by id.
    SpaceshipLayout* raider = layout(L"Raider", 30);
    one->layoutCategories.getOrCreateCategory("_user_spaceships")->putLayout("Raider", raider, false);
    one->layoutCategories.getOrCreateCategory("spawner_wave")->putLayout("30", raider, false);
    buildShipLayoutCategories(editor, &data);
    ShipLayoutCategory* from = editor.findCategory("_faction_1");
    ShipLayoutCategory* to = editor.findCategory("_faction_2");
    ASSERT_EQ(entries(from), std::vector<std::string>{"Raider=Raider"});

    removeLayoutFromCategory(raider, from, &data);
    addLayoutToCategory(raider, to, &data);
    EXPECT_EQ(one->findLayoutById(30), nullptr) << "no longer the first faction's anywhere";
    EXPECT_EQ(entries(from), std::vector<std::string>{});
    EXPECT_EQ(entries(to), std::vector<std::string>{"Raider=Raider"});
    EXPECT_EQ(entries(two->layoutCategories.findCategory("_user_spaceships")), std::vector<std::string>{"30=Raider"});

    // A station goes to the deep-space category; a name already in the category keeps its entry.
    SpaceshipLayout* outpost = layout(L"Outpost", 31, &station);
    addLayoutToCategory(outpost, to, &data);
    EXPECT_EQ(two->layoutCategories.findCategory("_user_deepspace")->layouts.at("31"), outpost);
    SpaceshipLayout* namesake = layout(L"Raider", 32);
    editor.addCategory("custom");
    addLayoutToCategory(namesake, to, &data);
    EXPECT_EQ(to->layouts.at("Raider"), raider);
    EXPECT_EQ(two->findLayoutById(32), namesake) << "the faction holds it under its id";

    // Not in the category at all: still detached from the faction.
    removeLayoutFromCategory(namesake, to, &data);
    EXPECT_EQ(two->findLayoutById(32), nullptr);
    EXPECT_EQ(to->layouts.at("Raider"), raider) << "another layout of that name stays";
    delete namesake;
}

TEST_F(LayoutCategoryEditingTest, RemovingAFactionsCategoryDestroysOnlyWhatTheEditorAloneHeld)
{
    SpaceshipLayout* shared = layout(L"Lancer", 3);
    one->layoutCategories.addLayout(shared, "_user_spaceships");
    buildShipLayoutCategories(editor, &data);
    editor.findCategory("_faction_1")->putLayout("Own", layout(L"Own", 9), false);
    removeFactionLayoutCategory(editor, *one);
    EXPECT_EQ(editor.findCategory("_faction_1"), nullptr);
    EXPECT_EQ(one->findLayoutById(3), shared);
    removeFactionLayoutCategory(editor, *one);  // no category: nothing happens
}

TEST(ElementCasts, TheElementKindDecides)
{
    Button button("b", "b");
    Panel panel("p", "p");
    EXPECT_EQ(asButton(&button), &button);
    EXPECT_EQ(asButton(&panel), nullptr);
    EXPECT_EQ(asButton(nullptr), nullptr);
    EXPECT_EQ(asGuiElementKind6(&button), nullptr);
    EXPECT_EQ(asGuiElementKind12(&panel), nullptr);
    EXPECT_EQ(asGuiElementKind6(nullptr), nullptr);
}

} // namespace
