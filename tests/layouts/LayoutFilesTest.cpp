// Layout files: categories read and written, the default category, duplicates, the four standard sortings.
#include "LayoutWorld.h"

#include "core/XmlExchange.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"

namespace {
// A missing category and a missing key both give null, so a caller can assert on the result
// instead of crashing on a bad lookup. The layout still belongs to the categories object and must
// not be deleted.
const SpaceshipLayout* in(const ShipLayoutCategories& categories, const std::string& category, const std::string& key)
{
    const ShipLayoutCategory* found = categories.findCategory(category);
    if (!found)
        return nullptr;
    const auto entry = found->layouts.find(key);
    return entry == found->layouts.end() ? nullptr : entry->second;
}

std::string layoutXml(const std::string& name, const std::string& hull, int id = -1)
{
    // A negative id leaves the id element out altogether, which is how a file asks the reader to
    // number the layout itself.
    return "<layout>" + (id >= 0 ? "<id>" + std::to_string(id) + "</id>" : std::string()) + "<name>" + name +
           "</name><hull>" + hull + "</hull></layout>";
}
} // namespace

using LayoutFiles = LayoutWorld;

TEST_F(LayoutFiles, CategoriesDefaultsDuplicatesAndLooseLayouts)
{
    // One input covers three placements. Layouts in a named block go to that category, those in a
    // block without the attribute go to _editor, and loose ones are sorted by a leading underscore
    // and by hull. "_Base" on a station hull lands in _initial_deepspace, "Hub" on the same hull
    // in _user_deepspace.
    const std::string path = profile.writeFile(
        "layouts.xml", "<?xml version=\"1.0\"?>\n<layouts category=\"fleet\">" + layoutXml("A", "T/Hull/Frigate", 5) +
                           layoutXml("A", "T/Hull/Frigate", 6) + "</layouts><layouts>" +
                           layoutXml("B", "T/Hull/Frigate") + "</layouts>" + layoutXml("_Ship", "T/Hull/Frigate") +
                           layoutXml("_Base", "T/Structure/Station") + layoutXml("Mine", "T/Hull/Frigate") +
                           layoutXml("Hub", "T/Structure/Station") + layoutXml("", "T/Hull/Frigate") +
                           layoutXml("Mine", "T/Hull/Frigate", 30));
    ShipLayoutCategories categories;
    ASSERT_TRUE(SpaceshipLayout::loadLayoutFile(path, categories));
    struct Row {
        const char* category;
        const char* key;
    };
    // The last row looks up an empty name: it is an ordinary key, so a nameless layout is kept and
    // not dropped.
    for (const Row& row : {Row{"fleet", "A"}, Row{"_editor", "B"}, Row{"_initial_spaceships", "_Ship"},
                           Row{"_initial_deepspace", "_Base"}, Row{"_user_spaceships", "Mine"},
                           Row{"_user_deepspace", "Hub"}, Row{"_user_spaceships", ""}})
        EXPECT_NE(nullptr, in(categories, row.category, row.key)) << row.category << "/" << row.key;
    EXPECT_EQ(5, in(categories, "fleet", "A")->id) << "the first of a name stays";
    EXPECT_EQ(1u, categories.findCategory("fleet")->layouts.size());
    EXPECT_NE(30, in(categories, "_user_spaceships", "Mine")->id);
    // The highest id in the file is 30, on the second "Mine", which loses to the first. The
    // counter still moves past it, so the next number is 31.
    EXPECT_EQ(31, nextSpaceshipLayoutId()) << "ids read raise the counter, the discarded one too";
    EXPECT_EQ(0u, logLineCount());
}

TEST_F(LayoutFiles, WriteThenReadGivesTheSameCategoriesNamesAndIds)
{
    ShipLayoutCategories written;
    // The keys x and y differ from the layout names on purpose. The lookups after reading use
    // "Zed" and "Alpha", so the name decides the key once a layout has been through a file.
    written.getOrCreateCategory("b")->putLayout("x", new SpaceshipLayout(L"Zed", 4, frigate), false);
    written.getOrCreateCategory("b")->putLayout("y", new SpaceshipLayout(L"Alpha", 9, station), false);
    written.getOrCreateCategory("a")->putLayout("Ω", new SpaceshipLayout(L"Ω", 2, frigate), false);
    const std::string path = profile.path() + "/saved.xml";
    ASSERT_TRUE(SpaceshipLayout::saveLayoutFile(path, written));

    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(path));
    const TiXmlElement* first = document.FirstChildElement("layouts");
    ASSERT_NE(nullptr, first);
    // Category b was created first, yet a is written first: the order in the file is by name, not
    // by creation.
    EXPECT_STREQ("a", first->Attribute("category"));
    const TiXmlElement* second = first->NextSiblingElement("layouts");
    // Key order would put x, which is Zed, ahead of y, which is Alpha.
    EXPECT_EQ("Alpha", getElementText(second->FirstChildElement("layout")->FirstChildElement("name")))
        << "layouts in name order";

    ShipLayoutCategories read;
    ASSERT_TRUE(SpaceshipLayout::loadLayoutFile(path, read));
    ASSERT_EQ(2u, read.getCategories().size());
    EXPECT_EQ(4, in(read, "b", "Zed")->id);
    EXPECT_EQ(9, in(read, "b", "Alpha")->id);
    // Comparing pointers shows that the hull is resolved to the registered object and not built
    // anew.
    EXPECT_EQ(station, in(read, "b", "Alpha")->hull);
    EXPECT_EQ(2, in(read, "a", "Ω")->id);
    EXPECT_FALSE(SpaceshipLayout::saveLayoutFile(profile.path() + "/no/such/folder/x.xml", written));
}

TEST_F(LayoutFiles, AnUnreadableFileChangesNothing)
{
    ShipLayoutCategories categories;
    categories.getOrCreateCategory("kept");
    // The elements are left open, so parsing fails after the category name has already appeared in
    // the text. Category x must not show up all the same.
    const std::string broken = profile.writeFile("broken.xml", "<layouts category=\"x\"><layout>");
    EXPECT_FALSE(SpaceshipLayout::loadLayoutFile(broken, categories));
    EXPECT_FALSE(SpaceshipLayout::loadLayoutFile(profile.path() + "/missing.xml", categories));
    // Still just "kept": neither failed load adds a category of its own or removes the existing
    // one.
    EXPECT_EQ(1u, categories.getCategories().size());
    EXPECT_TRUE(logged("SpaceshipLayout: Layouts from '" + broken + "' could no be loaded"));
}

TEST_F(LayoutFiles, CategoriesInsideAnyElement)
{
    TiXmlElement holder("shipLayouts");
    ShipLayoutCategories written;
    written.getOrCreateCategory("_user_spaceships")->putLayout("3", new SpaceshipLayout(L"Lancer", 3, frigate), false);
    // The last argument gives the direction: true writes into the element, false reads from it.
    SpaceshipLayout::exchangeLayoutCategories(&holder, written, true);
    ShipLayoutCategories read;
    SpaceshipLayout::exchangeLayoutCategories(&holder, read, false);
    ASSERT_NE(nullptr, in(read, "_user_spaceships", "Lancer"));
    EXPECT_EQ(3, in(read, "_user_spaceships", "Lancer")->id);
}
