// Layout files into a faction's categories (initial and user layouts, first name kept, a missing file
// logged), and the saved custom ancestry that a loaded faction gets back.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "MatchGlobals.h"
#include "core/RaceTypes.h"
#include "core/SkillTypes.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipLayoutCategory.h"
#include "ships/SpaceshipLayout.h"

namespace {
// Looks for the text anywhere in a line, so whatever the logger writes around the message does not
// matter.
bool logHas(const std::string& text)
{
    for (const std::string& line : TempProfile::logLines("log.txt"))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Gives null both for a missing category and for a missing key, so a test can assert on one
// result. The layout still belongs with the categories passed in; callers must not delete it.
const SpaceshipLayout* layoutIn(const ShipLayoutCategories& categories, const std::string& category,
                                const std::string& key)
{
    const ShipLayoutCategory* found = categories.findCategory(category);
    if (!found)
        return nullptr;
    auto it = found->layouts.find(key);
    return it == found->layouts.end() ? nullptr : it->second;
}
} // namespace

// Layouts are filed by name within their category, and a second layout of the same name is dropped
// instead of replacing the first. Keys of initial layouts carry a leading underscore, those of
// user layouts do not.
TEST(SpaceshipLayoutFileTest, FilesLayoutsByNameAndKeepsTheFirst)
{
    TempProfile profile(true);
    ShipLayoutCategories categories;
    // The id counter outlives a single test. Without the reset, layouts made earlier in the same
    // process could shift the id given to the layout that has none in the file.
    resetSpaceshipLayoutIds();
    ASSERT_TRUE(SpaceshipLayout::loadLayoutFile("gamedata\\LayoutFileMixed.xml", categories));

    struct Case {
        const char* category;
        const char* key;
        int32_t id;
    };
    // The fixture's hulls are not registered here: every layout is filed as a ship without hull.
    const Case cases[] = {
        {"_initial_spaceships", "_Scout", 4}, // the repeated name (id 7) was dropped
        {"_initial_spaceships", "_Cruiser", 5},
        {"_user_spaceships", "Raider", 6},
        {"_user_spaceships", "Nameless id", 8}, // numbered after the highest id read
    };
    // The id of the dropped repeat still counts towards the highest id read: 7 is the highest in
    // the file, so the layout without an id becomes 8 and not 7.
    for (const Case& c : cases) {
        const SpaceshipLayout* layout = layoutIn(categories, c.category, c.key);
        ASSERT_NE(nullptr, layout) << c.key;
        EXPECT_EQ(c.id, layout->id) << c.key;
    }
    EXPECT_EQ(2u, categories.findCategory("_initial_spaceships")->layouts.size());
    EXPECT_EQ(2u, categories.getCategories().size());
}

// A failed load returns false and creates no category, not even an empty one.
TEST(SpaceshipLayoutFileTest, MissingFileIsLoggedAndChangesNothing)
{
    TempProfile profile(true);
    ShipLayoutCategories categories;
    EXPECT_FALSE(SpaceshipLayout::loadLayoutFile("gamedata\\NoSuchLayouts.xml", categories));
    EXPECT_TRUE(categories.getCategories().empty());
    // The expected text must match the logged message letter for letter, "could no be" included;
    // changing the message means changing it here and in the faction test below.
    EXPECT_TRUE(logHas("SpaceshipLayout: Layouts from 'gamedata\\NoSuchLayouts.xml' could no be loaded"));
}

// Constructing a faction from a definition already triggers the load of its race's layout file.
// The log line serves as proof of which path was tried, and a missing file does not stop the
// construction.
TEST(SpaceshipLayoutFileTest, FactionFromDefinitionLoadsItsRacesFile)
{
    TempProfile profile(true);
    MatchGlobals globals{profile, ""};
    GameData data;
    FactionDefinition definition;
    definition.race = RACE_XOR;
    Faction faction(definition, &data);
    // The fixtures hold no shipped layouts: the faction starts without any.
    EXPECT_TRUE(faction.layoutCategories.getCategories().empty());
    EXPECT_TRUE(logHas("SpaceshipLayout: Layouts from 'data\\initialLayouts\\xorLayouts.xml' could no be loaded"));
}

namespace {
// The member order matters: the profile has to exist before the globals built on it, and both
// before the game data. Destruction runs in the reverse order.
class FactionAncestryTest : public ::testing::Test {
protected:
    TempProfile profile{true};
    MatchGlobals globals{profile, ""};
    GameData data;
};
} // namespace

// The ancestry travels inside the faction's own element. The values probe the edges of the form: a
// non-ASCII name, the first and the last skill index, negative points, and a list with more than
// one ability.
TEST_F(FactionAncestryTest, CustomAncestrySurvivesTheSavegame)
{
    Faction saved(&data);
    saved.race = RACE_ARTHROX;
    saved.ancestry.name = L"Brood of Kesh \u00e9";
    saved.ancestry.race = RACE_ARTHROX;
    saved.ancestry.iconId = "Icon/Portrait/Kesh";
    saved.ancestry.skills[0] = 3;
    saved.ancestry.skills[SKILL_COUNT - 1] = -2;
    saved.ancestry.specialAbilities = {"regeneration", "hive_mind"};

    TiXmlElement element("faction");
    saved.exchange(&element, true);

    // A fresh faction takes the element, so what it holds afterwards comes from the XML and not
    // from the saved object.
    Faction loaded(&data);
    loaded.exchange(&element, false);
    EXPECT_EQ(saved.ancestry.name, loaded.ancestry.name);
    EXPECT_EQ(RACE_ARTHROX, loaded.ancestry.race);
    EXPECT_EQ("Icon/Portrait/Kesh", loaded.ancestry.iconId);
    EXPECT_EQ(saved.ancestry.skills, loaded.ancestry.skills);
    EXPECT_EQ(saved.ancestry.specialAbilities, loaded.ancestry.specialAbilities);
    // Loading must also leave the faction with its passive bonuses object, not just the plain
    // ancestry fields.
    EXPECT_NE(nullptr, loaded.passiveBonuses);
}

// The home system id shows that the element really was read; the ancestry is compared with a copy
// taken before the load, so the test does not depend on what the defaults are.
TEST_F(FactionAncestryTest, FileWithoutAncestryKeepsTheDefault)
{
    TiXmlDocument document;
    document.Parse("<faction><homeSystemID>4</homeSystemID></faction>");
    Faction loaded(&data);
    const Ancestry before = loaded.ancestry;
    loaded.exchange(document.RootElement(), false);
    EXPECT_EQ(4, loaded.homeSystemID);
    EXPECT_EQ(before.name, loaded.ancestry.name);
    EXPECT_EQ(before.race, loaded.ancestry.race);
    EXPECT_EQ(before.skills, loaded.ancestry.skills);
}

namespace {
// Sets up two user layouts and one initial layout. The ids are added as 10, 9, 11, so neither the
// order of adding nor the category gives the id away. The constructor body may use the faction
// because members are built before it runs, in the order declared.
class FactionLayoutQueriesTest : public ::testing::Test {
protected:
    FactionLayoutQueriesTest()
    {
        faction.layoutCategories.addLayout(new SpaceshipLayout(L"Lancer", 10, nullptr), "_user_spaceships");
        faction.layoutCategories.addLayout(new SpaceshipLayout(L"Warden", 9, nullptr), "_user_spaceships");
        faction.layoutCategories.addLayout(new SpaceshipLayout(L"_Probe", 11, nullptr), "_initial_spaceships");
    }

    TempProfile profile{true};
    MatchGlobals globals{profile, ""};
    GameData data;
    Faction faction{&data};
};
} // namespace

// Both lookups search across the categories and must return the very same object. For the unknown
// id 12 and name both give null, so the comparison holds there too.
TEST_F(FactionLayoutQueriesTest, FindsByIdAndName)
{
    struct Case {
        int32_t id;
        const wchar_t* name;
        bool found;
    };
    const Case cases[] = {{10, L"Lancer", true}, {11, L"_Probe", true}, {12, L"Nobody", false}};
    for (const Case& c : cases) {
        const SpaceshipLayout* byId = faction.findLayoutById(c.id);
        EXPECT_EQ(c.found, byId != nullptr) << c.id;
        EXPECT_EQ(byId, faction.findLayoutByName(c.name)) << c.id;
    }
}

// Publishing is tracked by id. From {9, 10, 11}, withdrawing 11 leaves {9, 10}, and removing
// layout 10 also takes its id out, leaving {9}. Otherwise a published id could point to a layout
// that no longer exists.
TEST_F(FactionLayoutQueriesTest, PublishedLayoutsForgetDeletedOnes)
{
    faction.setLayoutPublished(10, true);
    faction.setLayoutPublished(9, true);
    faction.setLayoutPublished(11, true);
    faction.setLayoutPublished(11, false);
    faction.removeLayout(10);
    EXPECT_EQ(nullptr, faction.findLayoutById(10));
    EXPECT_EQ((std::set<int32_t>{9}), faction.getPublishedLayouts());
}

// A reload first drops the initial category and then reads the race's file again. With no file,
// layout 11 is gone and the category is absent, not empty, while the player's own layout 9 is
// untouched.
TEST_F(FactionLayoutQueriesTest, ReloadDropsOnlyTheInitialLayouts)
{
    faction.reloadInitialLayouts(); // race 99 has no file: the initial category stays away
    EXPECT_EQ(nullptr, faction.findLayoutById(11));
    EXPECT_NE(nullptr, faction.findLayoutById(9));
    EXPECT_EQ(nullptr, faction.layoutCategories.findCategory("_initial_spaceships"));
}
