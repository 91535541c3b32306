/*
 * Loads small GUI description files through GuiLoader and compares the resulting panels, log lines
 * and console output with exact expectations. The fixture prepares a texture, switches layouts off
 * for the time of the load, and keeps the overlays and the id registry the loader fills. Most
 * tests load one index file and look elements up by id; the last one checks the word tables
 * directly. Sizes and positions depend on the scale passed to the load, so expected numbers hold
 * for that scale alone.
 */
#include "GuiTextSupport.h"

#include <algorithm>

#include "core/ResourceTable.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/FlowLayout.h"
#include "gui/GridLayout.h"
#include "gui/TextArea.h"
#include "gui/GuiValueReaders.h"
#include "gui/Tooltip.h"

namespace {

// Gives null both when no template table exists and when the id is not in it, so a test can ask
// whether a template is still waiting without first checking for the table.
Panel* templateRecord(const std::string& id)
{
    ResourceTable<Panel>* table = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    return table ? table->get(id) : nullptr;
}

}  // namespace

// The overlays are owned here and deleted in TearDown. The element registry holds plain pointers
// that are looked up but never deleted through it.
class GuiFilesTest : public GuiTextTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the texture is added to the resource registry right
        // after it.
        GuiTextTest::SetUp();
        auto* padded = new GuiTextureInfo("Padded2", "p.png", 16, 16, 0, 0, 0, 0, nullptr);
        std::fill(padded->padding, padded->padding + 4, 2);
        ResourceMananger::getSingleton()->addResource<GuiTextureInfo>("Gui/Textures", "Padded2", padded);
    }
    void TearDown() override
    {
        // The overlays go before the base fixture is torn down, so their panels are destroyed
        // while its set-up is still in place.
        for (auto& entry : overlays)
            delete entry.second;
        overlays.clear();
        GuiTextTest::TearDown();
    }

    // As the GUI manager loads: every layout off until the file is read.
    bool load(const std::string& index, float scale)
    {
        GuiManager::getSingleton()->setBulkLoading(true);
        // The loader reports some problems on standard output. The text is kept in out even when
        // the load fails, because gtest allows one capture at a time and this one has to be closed
        // either way.
        testing::internal::CaptureStdout();
        const bool loaded = GuiLoader::loadIndex(index, elements, overlays, nullptr, scale);
        out = testing::internal::GetCapturedStdout();
        GuiManager::getSingleton()->setBulkLoading(false);
        return loaded;
    }
    // An unknown id gives null instead of throwing, so tests can also check that an element was
    // not registered.
    Panel* element(const std::string& id) const
    {
        auto found = elements.find(id);
        return found == elements.end() ? nullptr : found->second;
    }

    GuiLoader::ElementRegistry elements;
    GuiLoader::OverlayRegistry overlays;
    std::string out;
};

TEST_F(GuiFilesTest, EachProblemIsReportedOnItsChannelAndTheFileGoesOn)
{
    // The sandbox has to exist before the load, because the lines are written while the files are
    // read.
    GuiLogSandbox logs;
    ASSERT_TRUE(load("gui\\files\\Index.xml", 2.0f));
    const std::string file = " in gui\\files\\Main.xml";
    // The lines stand in the order in which the loader meets the problems. Both the list and its
    // order are compared, so one extra message fails the test too. The last entries come from
    // later overlays, which shows that trouble in one file does not stop the next.
    const std::vector<std::string> expected = {
        "GuiLoader: a 'templateReference' at overlay level" + file,
        "GuiLoader: a 'panel' without 'id'" + file,
        "GuiLoader: a 'panel' without 'name'" + file,
        "### ERROR - GuiLoder ### Could not load textureId: 'NoSuchTexture'",
        "GuiLoader: 'onShow' without 'id' at 'Bad'" + file,
        "GuiLoader: a 'dragBehaviour' without 'dndClass' at 'Bad'" + file,
        "GuiLoader: unknown element tag 'widget'" + file,
        "GuiLoader: template 'Tpl/Missing' unknown or already placed" + file,
        "GuiLoader: overlay 'Main' defined again in gui\\files\\Main.xml",
        "GuiLoader: overlay 'Broken' without 'zindex' in gui\\files\\Broken.xml",
        "GuiLoader: refused GUI file name '/etc/Overlay.xml'",
        "GuiLoader: refused GUI file name 'gui\\..\\..\\Overlay.xml'",
    };
    EXPECT_EQ(logs.lines("logGui.txt"), expected);
    // Refused names appear on both channels, once with the reason in the log and once here as a
    // failed load. A file that is merely absent is reported only here.
    EXPECT_EQ(out, "\nFehler beim Laden des Template-Files gui\\files\\Absent.xml\n"
                   "\nElement nicht gefunden: Self"
                   "\nElement nicht gefunden: NoSuchElement"
                   "\nFehler beim Laden des Overlays /etc/Overlay.xml\n"
                   "\nFehler beim Laden des Overlays gui\\..\\..\\Overlay.xml\n"
                   "\nFehler beim Laden des Overlays gui\\files\\Absent.xml\n");
    const std::vector<std::string> resources = logs.lines("logResources.txt");
    // Two templates share this id; the second is reported once and not stored.
    EXPECT_EQ(std::count(resources.begin(), resources.end(), "resource 'Tpl/Box' already exists"), 1);
    // Neither the second "Main" nor the overlay without a zindex gets an entry.
    EXPECT_EQ(overlays.size(), 1u);
    EXPECT_TRUE(GuiLoader::likeSources.empty());  // released with the documents at the end of the load
}

TEST_F(GuiFilesTest, OverlaysAreBuiltHiddenWithTheirElementsRegistered)
{
    ASSERT_TRUE(load("gui\\files\\Index.xml", 2.0f));
    ContentPane* main = overlays.at("Main");
    EXPECT_EQ(main->zIndex, 7);
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(main->getContentPanel()->getLayout()->getKind(), 1);
    // "Bad" is in the list although several of its keys were reported: a faulty key costs that
    // key, not the element.
    for (const char* id : {"A", "B", "C", "Self", "Ghost", "Padded", "Grid", "G5", "Label", "Bad", "Tpl/Box/Label", "Later"})
        EXPECT_NE(element(id), nullptr) << id;
    for (const char* id : {"NoName", "W"})
        EXPECT_EQ(element(id), nullptr) << id;
    EXPECT_TRUE(element("A")->isVisible());
    EXPECT_EQ(element("Bad")->getTextureInfo(), nullptr);  // "NotFound" is not registered here
    EXPECT_EQ(element("Bad")->onHideAnimations, (std::vector<std::string>{"fade"}));
}

TEST_F(GuiFilesTest, LikeChainsApplyEachLevelInTurn)
{
    ASSERT_TRUE(load("gui\\files\\Index.xml", 2.0f));
    Panel* a = element("A");
    Panel* b = element("B");
    Panel* c = element("C");
    EXPECT_EQ(a->getSize(), (Panel::IntPair{20, 22}));
    EXPECT_EQ(a->musicImpact, 6);
    // Key -1 is what parseSoundEvent gives for a word it does not know, so such a sound is still
    // stored, under that number.
    EXPECT_EQ(a->getSounds(), (std::unordered_map<int, std::string>{{0, "click"}, {1, "hover"}, {-1, "odd"}}));
    // B: A's keys, then its own: "sizeRel" after "size" wins; "none" keeps, "NONE" removes.
    EXPECT_EQ(b->sizeType, 1);
    EXPECT_FLOAT_EQ(b->relativeSize[0], 0.5f);
    // Compared with A, event 0 is gone while 1 and -1 are inherited unchanged.
    EXPECT_EQ(b->getSounds(), (std::unordered_map<int, std::string>{{1, "hover"}, {-1, "odd"}}));
    // The name is the element's own; it does not come along with the keys taken from A.
    EXPECT_EQ(b->getName(), "B");
    EXPECT_EQ(b->getColour(), Ogre::ColourValue(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(b->musicImpact, 6);
    // C: B's keys under its own; element alignment words and the drag keys.
    EXPECT_EQ(c->sizeType, 1);
    EXPECT_EQ(c->positionType, 2);
    // These are the element codes, 2 for center and 1 for bottom, not the text alignment codes.
    EXPECT_EQ(c->alignment[0], 2);
    EXPECT_EQ(c->alignment[1], 1);
    EXPECT_EQ(c->layoutConstraint, 4);
    ASSERT_NE(c->getTooltip(), nullptr);
    EXPECT_EQ(c->getTooltip()->mDescriptionText, L"Desc");
    EXPECT_EQ(c->getTooltip()->mNameText, L"Name");
    EXPECT_EQ(c->dragClass, 32);
    EXPECT_TRUE(c->dragCopy);
    EXPECT_FALSE(c->draggable);
}

TEST_F(GuiFilesTest, SelfLikeAndCyclesAreCutAndBuiltWithout)
{
    GuiLogSandbox logs;
    ASSERT_TRUE(load("gui\\files\\CycleIndex.xml", 1.0f));
    const std::vector<std::string> expected = {
        "GuiLoader: 'like' chain too deep or circular at 'X'", "GuiLoader: 'like' chain too deep or circular at 'S'",
        "GuiLoader: a second element named 'S' in 'contentPane', the earlier one is dropped in gui\\files\\Cycle.xml"};
    EXPECT_EQ(logs.lines("logGui.txt"), expected);
    // Z still gets its size and its own name, so cutting a chain drops the link and not the
    // element.
    EXPECT_EQ(element("Z")->getSize(), (Panel::IntPair{6, 6}));
    EXPECT_EQ(element("Z")->getName(), "Z");
    EXPECT_EQ(element("S")->getName(), "S");
}

// Two siblings of one name: the later one is what the look-ups by name and by id find, and the earlier one
// is deleted (no holder would be left for it).
TEST_F(GuiFilesTest, TheEarlierOfTwoSiblingsOfOneNameIsDropped)
{
    GuiLogSandbox logs;
    ASSERT_TRUE(load("gui\\files\\CycleIndex.xml", 1.0f));
    Panel* kept = element("S");
    ASSERT_NE(kept, nullptr);
    VardaneContainer* parent = kept->getParent();
    ASSERT_NE(parent, nullptr);
    size_t named = 0;
    // The comparison gives 0 or 1, so the sum is the number of children with this name.
    for (const VardaneContainer* child : parent->getChildren())
        named += child->getName() == "S";
    EXPECT_EQ(named, 1u);
    // The distance from the start is the child's index, and the last index is the number of
    // children minus one.
    EXPECT_EQ(std::find(parent->getChildren().begin(), parent->getChildren().end(), kept) - parent->getChildren().begin(),
              static_cast<std::ptrdiff_t>(parent->getChildren().size()) - 1)
        << "the later one stays, in its place at the end";
}

TEST_F(GuiFilesTest, TemplatesArePlacedOnceByReference)
{
    ASSERT_TRUE(load("gui\\files\\Index.xml", 1.0f));
    // Placing a template takes it out of the table, which is why a second reference to it finds
    // nothing. A template nobody refers to stays there.
    EXPECT_EQ(templateRecord("Tpl/Box"), nullptr);
    EXPECT_NE(templateRecord("Tpl/Unused"), nullptr);
    Panel* box = element("Tpl/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "Box");  // the first template of that id stayed
    EXPECT_EQ(box->getParent(), element("Holder"));
    EXPECT_EQ(box->getPosition(), (Panel::IntPair{3, 4}));
}

TEST_F(GuiFilesTest, PaddingLayoutsAndAPackedGridFromAFile)
{
    ASSERT_TRUE(load("gui\\files\\Index.xml", 2.0f));
    Panel* padded = element("Padded");
    EXPECT_EQ(padded->getLayout()->getKind(), 1);  // the flow layout came last
    EXPECT_EQ(std::vector<int>(padded->insets, padded->insets + 4), (std::vector<int>{8, 4, 4, 4}));

    Panel* grid = element("Grid");
    auto* layout = dynamic_cast<GridLayout*>(grid->getLayout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->mHAlign, 2);
    EXPECT_EQ(layout->mVAlign, 1);
    // 3 rows of 24 and 2 gaps of 6, though no layout ran while the file was read.
    EXPECT_EQ(grid->getSize(), (Panel::IntPair{46, 84}));
    // The packed size was known right after the load, but the children get their places only in
    // this pass.
    grid->validateTree();
    // The third row starts at 2 * (24 + 6) = 60. The columns are 20 wide with a gap of 6, which
    // makes 46 in all and puts the second one at 26. Both children sit 6 inside their cells, hence
    // x 6 and 32.
    EXPECT_EQ(element("G5")->getPosition(), (Panel::IntPair{6, 60}));
    EXPECT_EQ(element("G2")->getPosition(), (Panel::IntPair{32, 0}));
}

TEST_F(GuiFilesTest, TextAreaKeysAndTheTextAlignmentVocabulary)
{
    ASSERT_TRUE(load("gui\\files\\Index.xml", 1.0f));
    auto* label = dynamic_cast<TextArea*>(element("Label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getModel()->id, "Big");
    // For text 2 means right; as an element code the same number would mean center.
    EXPECT_EQ(label->mHorizontalAlignment, 2);
    EXPECT_EQ(label->mVerticalAlignment, 0);
    EXPECT_EQ(label->getDisplayText(), L"hi");
    EXPECT_EQ(label->getSize(), (Panel::IntPair{20, 20}));
    EXPECT_TRUE(label->keepsColour());
}

TEST(GuiWordTablesTest, WordsMapExactly)
{
    EXPECT_EQ(GuiLoader::parseSoundEvent("select"), 15);
    // Words are matched with their case, and an unknown sound event gives -1, as an unknown
    // structure kind does.
    EXPECT_EQ(GuiLoader::parseSoundEvent("Clicked"), -1);
    EXPECT_EQ(GuiLoader::parseSoundClass("full"), 10);
    EXPECT_EQ(GuiLoader::parseSoundClass("loud"), 11);
    EXPECT_EQ(GuiLoader::parseStructureKind("planet_structure"), 1);
    EXPECT_EQ(GuiLoader::parseStructureKind("crew_specialist"), 16);
    EXPECT_EQ(GuiLoader::parseStructureKind("other"), -1);
    // Element placement and text alignment use different codes for the same words.
    EXPECT_EQ(GuiLoader::parseElementHAlign("right"), 1);
    EXPECT_EQ(GuiLoader::parseElementHAlign("center"), 2);
    EXPECT_EQ(GuiLoader::parseElementVAlign("bottom"), 1);
    EXPECT_EQ(parseTextHAlign("center"), 1);
    EXPECT_EQ(parseTextHAlign("right"), 2);
    EXPECT_EQ(parseTextHAlign("block"), 3);
    EXPECT_EQ(parseTextVAlign("bottom"), 2);
    EXPECT_EQ(GuiLoader::parseBorderPosition("west"), 3);
    EXPECT_EQ(GuiLoader::parseBorderPosition("North"), 4);
}
