/*
 * Runs GuiLoader over small fixture indexes and over the shipped ones, then checks the records it
 * leaves in the resource registry and the lines it writes. Data flows from an index file through
 * load() into ResourceMananger, where record() looks it up by category and id; complaints go to
 * the GUI log, the resource log or stdout, and tests read them back through GuiLogSandbox and the
 * captured text. Later tests cover click masks and the declaration of banked images with a fake
 * engine. The registry is shared state, so LoaderTest empties it after each test.
 */
#include "GuiTestSupport.h"

#include <algorithm>

#include <OgreImage.h>

#include "core/ResourceMananger.h"
#include "gui/Clickshape.h"
#include "gui/ContentPane.h"
#include "gui/CursorInfo.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiMaskImage.h"
#include "gui/ScrollbarModel.h"
#include "gui/TextAreaModel.h"
#include "gui/TextureBank.h"
#include "gui/ResourceGroupLoader.h"
#include "FakeResourceGroups.h"
#include <fstream>

namespace {

// Looks a record up by category and id and gives null when the category has no table. Tests also
// use a null result as proof that an entry was skipped, so they assert on the pointer before
// reading fields where the record is expected.
template <class T>
T* record(const std::string& category, const std::string& id)
{
    ResourceTable<T>* table = ResourceMananger::getSingleton()->getTable<T>(category);
    return table ? table->get(id) : nullptr;
}

GuiTextureInfo* textureRecord(const std::string& id) { return record<GuiTextureInfo>("Gui/Textures", id); }

// Copies the rectangle into a vector, ordered x, y, width, height, so that a failed comparison
// prints all four numbers.
std::vector<int> rect(const GuiTextureInfo* info)
{
    return {info->rectangle[0], info->rectangle[1], info->rectangle[2], info->rectangle[3]};
}

// Counts exact, whole-line matches. Tests use it where a line must appear once and not twice,
// which anyLineContains() cannot tell.
size_t countLines(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

bool anyLineContains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace

// Fixture that owns the element and overlay registries that the loader fills and the text it
// prints. Both registries last for a whole test, so a test that loads several indexes collects all
// their overlays in one place.
class LoaderTest : public GuiTest {
protected:
    void TearDown() override
    {
        // Overlays go first, while the records their panels may point at still exist.
        for (auto& entry : overlays)
            delete entry.second;  // the shipped index files now build overlays
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // The list also names "ogreimages" and "fonts", which tests fill by hand with masks and
        // fonts. A test that uses a new category has to add it here, before the singleton is
        // destroyed.
        for (const char* category : {"Gui/Templates", "Gui/Textures", "Gui/TextureBank", "Gui/CursorInfos", "Gui/Clickshapes",
                                     "Gui/ScrollbarModels", "Gui/TextareaModels", "ToggleButtonGroups", "ogreimages",
                                     "fonts"})
            registry->releaseCategory(category, true);
        ResourceMananger::destroySingleton();
        GuiTest::TearDown();
    }

    // Loads an index and keeps what it printed in out. Each call replaces out, so after several
    // loads it holds the text of the last one only. Capturing cannot be nested: a test must not
    // have its own stdout capture open when it calls this.
    bool load(const std::string& index, float scale)
    {
        testing::internal::CaptureStdout();
        const bool loaded = GuiLoader::loadIndex(index, elements, overlays, nullptr, scale);
        out = testing::internal::GetCapturedStdout();
        return loaded;
    }

    GuiLoader::ElementRegistry elements;
    GuiLoader::OverlayRegistry overlays;
    std::string out;
};

// A file that is absent and one without a usable root are treated alike: false is returned and one
// line names the index.
TEST_F(LoaderTest, UnreadableIndexIsLoggedAndRefused)
{
    GuiLogSandbox logs;
    EXPECT_FALSE(load("gui\\loader\\Absent.xml", 1.0f));
    EXPECT_FALSE(load("gui\\loader\\NoRoot.xml", 1.0f));
    const std::vector<std::string> expected = {"GuiLoader: 'gui\\loader\\Absent.xml' konnte nicht geladen werden",
                                               "GuiLoader: 'gui\\loader\\NoRoot.xml' konnte nicht geladen werden"};
    EXPECT_EQ(logs.lines("logGui.txt"), expected);
}

// An index that itself reads well still counts as loaded when the files it lists do not. Each
// failure is reported in its section's own wording, and the sections differ in where they report:
// cursor infos and scrollbar models go to stdout, the others to the GUI log.
TEST_F(LoaderTest, EachUnreadableFileGetsItsOwnLineOnItsChannel)
{
    GuiLogSandbox logs;
    ASSERT_TRUE(load("gui\\loader\\Broken.xml", 1.0f));
    const std::vector<std::string> expected = {
        "## ERROR  - Guiloader ## Could not load 'gui\\loader\\Missing.xml'",
        "## ERROR  - Guiloader ## Could not load 'gui\\loader\\NoRoot.xml'",
        "## ERROR - Fehler beim Laden der Clickshapes aus 'gui\\loader\\Missing.xml'",
        "Fehler beim Laden der TextareaModels aus 'gui\\loader\\Missing.xml'",
    };
    // The whole log is compared, so both the order of the lines and the absence of further ones
    // are checked.
    EXPECT_EQ(logs.lines("logGui.txt"), expected);
    EXPECT_EQ(out, "\nFehler beim Laden der CursorInfos aus gui\\loader\\Missing.xml\n"
                   "\nFehler beim Laden der Scrollbar-Models aus gui\\loader\\NoRoot.xml\n");
}

// All pixel values here are already multiplied by 1.5. For example, Tile reads {4, 2, 8, 6} at
// scale 1 and {6, 3, 12, 9} here.
TEST_F(LoaderTest, TexturesAtScaleOneAndAHalf)
{
    ASSERT_TRUE(load("gui\\loader\\Index.xml", 1.5f));
    struct Case {
        const char* id;
        // The rectangle is x, y, width and height within the scaled image; size is that of the
        // whole scaled image, which is why Tile has a 12 x 9 part of a 96 x 48 image. Border and
        // padding hold one value per side.
        std::vector<int> rectangle, size, border, padding;
        bool tiling;
    };
    // In HalfUV the x values follow from the fractions: 0.25 * 300 = 75 is the left edge and 0.75
    // * 300 = 225 the right one, which leaves a width of 150.
    const Case cases[] = {
        // "all" first, then the named side; padding defaults to the border.
        {"Plain", {0, 0, 150, 75}, {150, 75}, {9, 6, 6, 6}, {9, 6, 6, 6}, false},
        {"Padded", {0, 0, 15, 15}, {15, 15}, {3, 3, 3, 3}, {0, 4, 0, 0}, false},
        // Only left and right given: top and bottom read 1.0, so the height is 0 at y = the scaled height.
        {"HalfUV", {75, 150, 150, 0}, {300, 150}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        {"Tiled", {0, 0, 96, 96}, {96, 96}, {0, 0, 0, 0}, {0, 0, 0, 0}, true},
        // atoi: "010" is 10, "0x1A" is 0.
        {"Numbers", {0, 0, 15, 0}, {15, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        // Only the exact text "true" sets a flag.
        {"Tile", {6, 3, 12, 9}, {96, 48}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
        // The offset group (10, 4) moves by (15, 6).
        {"Moved", {15, 6, 12, 12}, {96, 48}, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const GuiTextureInfo* info = textureRecord(c.id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(rect(info), c.rectangle);
        EXPECT_EQ((std::vector<int>{info->size[0], info->size[1]}), c.size);
        EXPECT_EQ((std::vector<int>(info->border, info->border + 4)), c.border);
        EXPECT_EQ((std::vector<int>(info->padding, info->padding + 4)), c.padding);
        EXPECT_EQ(info->tiling, c.tiling);
    }
    TextureBank* bank = record<TextureBank>("Gui/TextureBank", "Bank1");
    ASSERT_NE(bank, nullptr);
    // One texture for each case above; the entry without an id in the same file adds nothing to
    // the bank.
    EXPECT_EQ(bank->textures.size(), 7u);
    // The link goes both ways: the bank lists its textures and each record points back to its
    // bank.
    EXPECT_EQ(textureRecord("Moved")->bank, bank);
}

TEST_F(LoaderTest, ReadingATextureAgainUpdatesTheSameRecordFromTheWholeImage)
{
    ASSERT_TRUE(load("gui\\loader\\Index.xml", 1.0f));
    // The pointer is kept to prove that the second reading fills the existing object. Replacing
    // the object would leave other holders with a stale pointer.
    GuiTextureInfo* before = textureRecord("Tile");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(rect(before), (std::vector<int>{4, 2, 8, 6}));
    // Called directly and without a scale. The new entry gives no part of the image, so the old
    // {4, 2, 8, 6} must not survive: the rectangle becomes the full 20 x 10 image.
    GuiLoader::loadTextureFile("gui\\loader\\TexturesAgain.xml");
    EXPECT_EQ(textureRecord("Tile"), before);
    EXPECT_EQ(before->image, "atlas2.png");
    EXPECT_EQ(rect(before), (std::vector<int>{0, 0, 20, 10}));
    // The record moves to the bank that named it last.
    EXPECT_EQ(before->bank, record<TextureBank>("Gui/TextureBank", "Bank2"));
    // Elements and cursors that point at the record see the new values.
    EXPECT_EQ(record<CursorInfo>("Gui/CursorInfos", "Default")->texture, before);
}

// Files of one section are read in the order listed, and a later entry with the same id wins.
TEST_F(LoaderTest, CursorFilesAreReadInOrderAndOffsetsAreNotScaled)
{
    ASSERT_TRUE(load("gui\\loader\\Index.xml", 1.5f));
    const CursorInfo* cursor = record<CursorInfo>("Gui/CursorInfos", "Default");
    ASSERT_NE(cursor, nullptr);
    // The second file overwrote the first file's record.
    EXPECT_EQ(cursor->texture, textureRecord("Tile"));
    // The overwriting entry names no moving texture, so this field ends up null.
    EXPECT_EQ(cursor->movingTexture, nullptr);
    // Loaded at 1.5, yet 7 and 9 stay as they are; scaling would have changed them.
    EXPECT_EQ(cursor->offset[0], 7);
    EXPECT_EQ(cursor->offset[1], 9);
    ASSERT_NE(record<CursorInfo>("Gui/CursorInfos", "Busy"), nullptr);
    // An entry without a texture is dropped whole instead of being stored with a null pointer.
    EXPECT_EQ(record<CursorInfo>("Gui/CursorInfos", "NoLook"), nullptr);
    // A second "cursorInfos" section is ignored: its missing file is never opened.
    EXPECT_EQ(out.find("Missing"), std::string::npos);
}

TEST_F(LoaderTest, ScrollbarPusherSizesScaleTheThicknessDoesNot)
{
    ASSERT_TRUE(load("gui\\loader\\Index.xml", 1.5f));
    const ScrollbarModel* bar = record<ScrollbarModel>("Gui/ScrollbarModels", "Bar");
    ASSERT_NE(bar, nullptr);
    // Scaling would have made this 24. The pusher sizes below do scale: 10 x 20 becomes 15 x 30,
    // and the horizontal pusher has the two swapped.
    EXPECT_EQ(bar->thickness, 16);
    EXPECT_EQ((std::vector<int>{bar->vPusherSize[0], bar->vPusherSize[1]}), (std::vector<int>{15, 30}));
    EXPECT_EQ((std::vector<int>{bar->hPusherSize[0], bar->hPusherSize[1]}), (std::vector<int>{30, 15}));
    // The model holds pointers to the texture records themselves, so the textures have to be in
    // the registry when the scrollbar section is read.
    EXPECT_EQ(bar->vScrollbarTexture, textureRecord("Plain"));
    EXPECT_EQ(bar->hPusherTexture, textureRecord("Tile"));
    EXPECT_EQ(record<ScrollbarModel>("Gui/ScrollbarModels", "NoPusher"), nullptr);
    const Clickshape* round = record<Clickshape>("Gui/Clickshapes", "Round");
    ASSERT_NE(round, nullptr);
    // Click shapes scale as well: 64 * 1.5 = 96.
    EXPECT_EQ(round->size[0], 96);
}

TEST_F(LoaderTest, FontSizesScaleAndRoundHalvesUp)
{
    struct Case {
        float scale;
        const char* id;
        int size;
    };
    // Empty has no usable size of its own; its 13 fits a base of 10, since 10 * 1.25 = 12.5 rounds
    // up.
    const Case cases[] = {
        {1.25f, "Bigger", 15}, {1.5f, "Eleven", 17}, {0.5f, "Eleven", 6}, {0.5f, "Smaller", 4},
        {1.0f, "Plain", 10},   {0.5f, "Plain", 5},   {1.25f, "Empty", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.scale));
        // Every case loads the same index into the same registry. Releasing the models first makes
        // sure that the one found below was created at this case's scale.
        ResourceMananger::getSingleton()->releaseCategory("Gui/TextareaModels", true);
        ASSERT_TRUE(load("gui\\loader\\Index.xml", c.scale));
        const TextAreaModel* model = record<TextAreaModel>("Gui/TextareaModels", c.id);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->fontSize, c.size);
    }
}

TEST_F(LoaderTest, ModelKeysAndTheMissingFont)
{
    GuiLogSandbox logs;
    ASSERT_TRUE(load("gui\\loader\\Index.xml", 1.0f));
    const TextAreaModel* model = record<TextAreaModel>("Gui/TextareaModels", "Eleven");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->horizontalAlignment, 2);
    EXPECT_EQ(model->verticalAlignment, 0);
    EXPECT_EQ(model->lineSpacing, 3);
    EXPECT_EQ(model->characterSpacing, 1);
    EXPECT_EQ(model->fontColour, Ogre::ColourValue(0.5f, 1.0f, 1.0f, 1.0f));
    // The font name is kept although no such font is registered. Only the pointer stays null, and
    // the resource log names the miss.
    EXPECT_EQ(model->fontName, "Humans/Font1");
    EXPECT_EQ(model->font, nullptr);
    // Plain names no font in its file, so this is the default name filled in by the loader.
    EXPECT_EQ(record<TextAreaModel>("Gui/TextareaModels", "Plain")->fontName, "Humans/Font1");
    EXPECT_TRUE(anyLineContains(logs.lines("logResources.txt"), "fonts ---- resource not found: Humans/Font1"));
}

// A model without a "font" key draws with the default font, which the GUI log names once per model; a
// model that names its font is not mentioned.
TEST_F(LoaderTest, AModelWithoutAFontTakesTheDefaultFont)
{
    GuiLogSandbox logs;
    auto* font = new GuiFont("Humans/Font1");
    // The font must be registered before the load, because the models resolve their font pointer
    // while they are read. The fixture's TearDown releases it with the "fonts" category.
    ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", "Humans/Font1", font);
    ASSERT_TRUE(load("gui\\loader\\Index.xml", 1.0f));
    for (const char* id : {"Bigger", "Smaller", "Plain", "Empty", "Eleven"}) {
        SCOPED_TRACE(id);
        // Comparing pointers shows that all five models share the one registered font.
        EXPECT_EQ(record<TextAreaModel>("Gui/TextareaModels", id)->font, font);
    }
    const std::vector<std::string> gui = logs.lines("logGui.txt");
    EXPECT_EQ(countLines(gui, "GuiLoader: text-area model 'Plain' names no font; 'Humans/Font1' is used"), 1u);
    EXPECT_FALSE(anyLineContains(gui, "model 'Eleven' names no font"));
}

// Every file name of every section goes through the same refusal: no ".." segment, no absolute path or
// drive, even when the file behind it exists. A click shape whose image leaves its folder is skipped.
TEST_F(LoaderTest, FileNamesThatLeaveTheFolderAreRefusedInEverySection)
{
    GuiLogSandbox logs;
    // The index itself loads. Only the names it lists are refused, so load() returns true.
    ASSERT_TRUE(load("gui\\outside\\Index.xml", 1.0f));
    // These are ids that the ordinary fixture index does produce, so null means the refused file
    // was not read through the detour. For instance, gui\outside\..\loader\Textures.xml would lead
    // to the file that defines Plain.
    EXPECT_EQ(record<GuiTextureInfo>("Gui/Textures", "Plain"), nullptr);
    EXPECT_EQ(record<CursorInfo>("Gui/CursorInfos", "Default"), nullptr);
    EXPECT_EQ(record<Clickshape>("Gui/Clickshapes", "Round"), nullptr);
    EXPECT_EQ(record<ScrollbarModel>("Gui/ScrollbarModels", "Bar"), nullptr);
    EXPECT_EQ(record<TextAreaModel>("Gui/TextareaModels", "Plain"), nullptr);
    EXPECT_EQ(record<Clickshape>("Gui/Clickshapes", "Escaping"), nullptr);
    // A well-placed click shape still arrives, so a refusal skips the one entry or file and does
    // not stop the loading.
    EXPECT_NE(record<Clickshape>("Gui/Clickshapes", "Inside"), nullptr);
    const std::vector<std::string> gui = logs.lines("logGui.txt");
    // The names mix both slash styles, a parent segment at the start and in the middle, a rooted
    // path and a drive letter, so each form is checked. The log must quote each name exactly as
    // written.
    for (const char* name : {"gui\\outside\\..\\loader\\Textures.xml", "gui/outside/../loader/CursorsA.xml",
                             "gui\\outside\\..\\loader\\Clickshapes.xml", "..\\fixtures\\gui\\loader\\Scrollbars.xml",
                             "/tmp/Models.xml", "C:gui\\loader\\Models.xml"})
        EXPECT_EQ(countLines(gui, std::string("GuiLoader: refused GUI file name '") + name + "'"), 1u) << name;
    EXPECT_EQ(countLines(gui, "GuiLoader: refused GUI file name '..\\..\\mask.png' of click shape 'Escaping'"), 1u);
}

// Covers what the loader says about incomplete entries, and that it asks the registry just once
// for an id it has not met before.
TEST_F(LoaderTest, EntriesWithoutRequiredKeysAreSkippedAndEachNewIdIsLookedUpOnce)
{
    GuiLogSandbox logs;
    ASSERT_TRUE(load("gui\\loader\\Index.xml", 1.0f));
    const std::vector<std::string> gui = logs.lines("logGui.txt");
    EXPECT_TRUE(anyLineContains(gui, "a texture without 'id' in 'gui\\loader\\Textures.xml' skipped"));
    EXPECT_TRUE(anyLineContains(gui, "cursor info 'NoLook' without 'texture'"));
    EXPECT_TRUE(anyLineContains(gui, "a cursor info without 'id' in 'gui\\loader\\CursorsB.xml'"));
    EXPECT_TRUE(anyLineContains(gui, "scrollbar model 'NoPusher' without pusher"));
    // Unlike the entries above, this one is reported but still stored; the font size test finds
    // the model Empty.
    EXPECT_TRUE(anyLineContains(gui, "text-area model 'Empty' has no usable size"));
    // The bank is announced once although several textures belong to it.
    EXPECT_EQ(countLines(gui, "guiloader: init texture bank: 'Bank1'"), 1u);
    const std::vector<std::string> resources = logs.lines("logResources.txt");
    // A miss is normal for a new id: the loader looks for an existing record before it creates
    // one. Two equal lines would mean a second lookup. The test makes no lookups of its own before
    // counting, which would blur the result.
    for (const char* line : {"Gui/Textures ---- resource not found: Plain", "Gui/Textures ---- resource not found: Moved",
                             "Gui/CursorInfos ---- resource not found: Default",
                             "Gui/Clickshapes ---- resource not found: Round",
                             "Gui/ScrollbarModels ---- resource not found: Bar",
                             "Gui/TextareaModels ---- resource not found: Bigger",
                             "Gui/TextureBank ---- resource not found: Bank1"})
        EXPECT_EQ(countLines(resources, line), 1u) << line;
}

// Masks

class MaskTest : public LoaderTest {
protected:
    // A 4 x 2 mask: solid only in the left half of the top row.
    void SetUp() override
    {
        // The base SetUp runs first. The mask is then stored under the image name that the click
        // shapes below ask for, so no image file is needed. The values run row by row, and
        // LoaderTest's TearDown releases the mask with "ogreimages".
        LoaderTest::SetUp();
        ResourceMananger::getSingleton()->addResource<GuiMaskImage>(
            "ogreimages", "mask.png", new GuiMaskImage(4, 2, {1, 1, 0, 0, 0, 0, 0, 0}));
    }
};

// A click position is given in element pixels and has to be scaled down to mask pixels before the
// mask is read.
TEST_F(MaskTest, PositionsMapOntoTheShapeSizeAndOnlyRedCounts)
{
    Clickshape shape("s", "mask.png", 4, 2);
    Panel element("e", "e");
    element.setSize(80, 40);
    struct Case {
        int x, y;
        bool solid;
    };
    // px = trunc(4 / 80 * x), py = trunc(2 / 40 * y).
    const Case cases[] = {{0, 0, true}, {39, 19, true}, {40, 0, false}, {0, 20, false}, {79, 39, false},
                          {80, 0, false}, {0, 400, false}};
    for (const Case& c : cases)
        EXPECT_EQ(shape.isSolidAt(element, c.x, c.y), c.solid) << c.x << "," << c.y;

    // From an engine image only the red component counts.
    Ogre::uint8 pixels[8] = {0, 255, 255, 255, 1, 0, 0, 0};
    // The first pixel has red 0 with everything else at 255, the second red 1 with everything else
    // at 0, alpha included. So neither brightness nor alpha decides, and the smallest red value is
    // enough.
    Ogre::Image image;
    image.loadDynamicImage(pixels, 2, 1, Ogre::PF_BYTE_RGBA);
    // The caller owns the mask that fromImage() returns, hence the unique_ptr.
    std::unique_ptr<GuiMaskImage> mask(GuiMaskImage::fromImage(image));
    EXPECT_FALSE(mask->isRedAt(0, 0));
    EXPECT_TRUE(mask->isRedAt(1, 0));
}

// The mapping divides by the element's width and height, so a zero in either must give a plain
// "not solid". Both are tried separately.
TEST_F(MaskTest, ZeroSizedElementsAndMissingMasksAreNeverSolid)
{
    GuiLogSandbox logs;
    Panel element("e", "e");
    Clickshape shape("s", "mask.png", 4, 2);
    element.setSize(0, 40);
    EXPECT_FALSE(shape.isSolidAt(element, 0, 0));
    element.setSize(80, 0);
    EXPECT_FALSE(shape.isSolidAt(element, 0, 0));
    element.setSize(80, 40);
    Clickshape missing("m", "no-such-mask.png", 4, 2);
    // Two queries on purpose-free coordinates give false, yet the log holds one line: a failed
    // read is remembered and not tried again for every click.
    EXPECT_FALSE(missing.isSolidAt(element, 0, 0));
    EXPECT_FALSE(missing.isSolidAt(element, 1, 1));
    EXPECT_EQ(countLines(logs.lines("logGui.txt"), "Clickshape: could not read the mask image 'no-such-mask.png'"), 1u);
}

// Loads the real content at scale 1 and compares the whole GUI log. Whoever adds a texture bank or
// an overlay shared between indexes has to extend the expected list at the place where it is
// loaded.
TEST_F(LoaderTest, TheShippedIndexFilesLoadWithoutComplaint)
{
    GuiLogSandbox logs;
    const std::filesystem::path fixtures = std::filesystem::current_path();
    // The names inside the index files are relative to the content folder, so the working
    // directory has to change for the loads.
    std::filesystem::current_path(VR_CONTENT_DIR);
    bool all = load("gui\\Gui_InitOverlay.xml", 1.0f);
    for (const char* index : {"gui\\Gui_General.xml", "gui\\Gui_Humans.xml", "gui\\Gui_Xor.xml",
                              "gui\\Gui_Arthrox.xml", "gui\\Gui_Editor.xml"})
        all = load(index, 1.0f) && all;
    // Restored before the checks, because a failing ASSERT returns from the test at once and would
    // leave later tests in the wrong folder.
    std::filesystem::current_path(fixtures);
    EXPECT_TRUE(all);
    EXPECT_EQ(out, "");
    // The expected lines follow the order of the loads: overlay index first, then general, the
    // races and finally the editor. A bank appears again when a second index lists it, since each
    // reading announces it.
    EXPECT_EQ(logs.lines("logGui.txt"),
              (std::vector<std::string>{"guiloader: init texture bank: 'InitialGui'",
                                        "guiloader: init texture bank: 'General/Controls'",
                                        "guiloader: init texture bank: 'General/FrontEnd'",
                                        "guiloader: init texture bank: 'General/MainBar'",
                                        "guiloader: init texture bank: 'General/Fleets'",
                                        "guiloader: init texture bank: 'General/SpaceshipSchemes'",
                                        "guiloader: init texture bank: 'General/PlanetManagement'",
                                        "guiloader: init texture bank: 'General/PlanetComponents'",
                                        "guiloader: init texture bank: 'General/Diplomacy'",
                                        "guiloader: init texture bank: 'General/Battle'",
                                        "guiloader: init texture bank: 'General/Research'",
                                        "guiloader: init texture bank: 'General/MatchStatistics'",
                                        "guiloader: init texture bank: 'General/Empire'",
                                        "guiloader: init texture bank: 'General/GalaxyMap'",
                                        "guiloader: init texture bank: 'General/ShipDesigner'",
                                        "guiloader: init texture bank: 'General/StarsystemHud'",
                                        "guiloader: init texture bank: 'General/RaceSelection'",
                                        "guiloader: init texture bank: 'General/StarsystemLabels'",
                                        "guiloader: init texture bank: 'General/Transmissions'",
                                        "guiloader: init texture bank: 'General/CutSceneEditor'",
                                        "guiloader: init texture bank: 'Humans/Panels'",
                                        "guiloader: init texture bank: 'SharedHumans/Emblems'",
                                        "guiloader: init texture bank: 'Xor/Panels'",
                                        "guiloader: init texture bank: 'SharedXor/Emblems'",
                                        "guiloader: init texture bank: 'Arthrox/Panels'",
                                        "guiloader: init texture bank: 'SharedArthrox/Emblems'",
                                        // The editor's index lists the general banks it draws with again.
                                        "guiloader: init texture bank: 'General/Controls'",
                                        "guiloader: init texture bank: 'General/FrontEnd'",
                                        "guiloader: init texture bank: 'General/GalaxyMap'",
                                        "guiloader: init texture bank: 'General/GalaxyMapEditor'",
                                        // and those of its ship rows, fleet manager and ship designer.
                                        "guiloader: init texture bank: 'General/Fleets'",
                                        "guiloader: init texture bank: 'General/ShipDesigner'",
                                        "guiloader: init texture bank: 'General/EditorShips'",
                                        // and those of the planet management screen.
                                        "guiloader: init texture bank: 'General/MainBar'",
                                        "guiloader: init texture bank: 'General/PlanetManagement'",
                                        "guiloader: init texture bank: 'General/PlanetComponents'",
                                        // and those of the console and the cut-scene editor.
                                        "guiloader: init texture bank: 'General/Battle'",
                                        "guiloader: init texture bank: 'General/CutSceneEditor'",
                                        // Both indexes list these overlays; the game reads one index or the
                                        // other, this test reads both into one manager.
                                        "GuiLoader: overlay 'ShipDesigner' defined again in gui\\overlays\\ShipDesigner.xml",
                                        "GuiLoader: overlay 'FleetManager' defined again in gui\\overlays\\FleetManager.xml",
                                        "GuiLoader: overlay 'PlanetManagement' defined again in gui\\overlays\\PlanetManagement.xml",
                                        "GuiLoader: overlay 'Console' defined again in gui\\overlays\\Console.xml",
                                        "GuiLoader: overlay 'CutSceneEditor' defined again in gui\\overlays\\CutSceneEditor.xml"}));
    const CursorInfo* cursor = record<CursorInfo>("Gui/CursorInfos", "Default");
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(cursor->movingTexture, nullptr);
    // At scale 1 this is the second 32 x 32 square in the top row of its image.
    EXPECT_EQ(rect(cursor->movingTexture), (std::vector<int>{32, 0, 32, 32}));
    EXPECT_TRUE(textureRecord("InnerPanel02")->tiling);
    EXPECT_EQ(textureRecord("InnerPanel02")->border[0], 8);
    for (const char* id : {"NotFound", "Scrollbar01/Track", "Scrollbar01/Pusher"})
        EXPECT_NE(textureRecord(id), nullptr) << id;
    EXPECT_NE(record<Clickshape>("Gui/Clickshapes", "Round64"), nullptr);
    EXPECT_NE(record<ScrollbarModel>("Gui/ScrollbarModels", "Scrollbar01"), nullptr);
    EXPECT_EQ(record<TextAreaModel>("Gui/TextareaModels", "Default/Button")->fontSize, 12);
    EXPECT_EQ(record<TextAreaModel>("Gui/TextareaModels", "Default/Text")->fontName, "Humans/Font1");
}

// Editor mode reads only the first index and the editor's: the planet management screen its planet menu opens
// must find there everything it draws with, or it shows "NotFound" squares and plain text.
TEST_F(LoaderTest, TheEditorsIndexAloneCarriesThePlanetManagementScreen)
{
    GuiLogSandbox logs;
    const std::filesystem::path fixtures = std::filesystem::current_path();
    std::filesystem::current_path(VR_CONTENT_DIR);
    // The && chain means the editor's index is only read if the first one loaded. Both have to
    // succeed for the checks below to say anything.
    const bool all = load("gui\\Gui_InitOverlay.xml", 1.0f) && load("gui\\Gui_Editor.xml", 1.0f);
    std::filesystem::current_path(fixtures);
    EXPECT_TRUE(all);
    EXPECT_EQ(out, "");
    // No texture an overlay or template names is missing: only the banks are announced.
    for (const std::string& line : logs.lines("logGui.txt"))
        EXPECT_EQ(line.rfind("guiloader: init texture bank: ", 0), 0u) << line;
    for (const char* bank : {"General/MainBar", "General/PlanetManagement", "General/PlanetComponents"})
        EXPECT_EQ(countLines(logs.lines("logGui.txt"), std::string("guiloader: init texture bank: '") + bank + "'"), 1u)
            << bank;
    // The checks from here on take a sample of each kind of record the screen uses: overlay,
    // cursor, click shape, text model, templates and textures.
    EXPECT_EQ(overlays.count("PlanetManagement"), 1u);
    EXPECT_NE(record<CursorInfo>("Gui/CursorInfos", "PlanetManagement/TearDown"), nullptr);
    EXPECT_NE(record<Clickshape>("Gui/Clickshapes", "Humans/Clickshape/Planetslot"), nullptr);
    EXPECT_NE(record<TextAreaModel>("Gui/TextareaModels", "Default/Caption3/Left"), nullptr);
    for (const char* id : {"PlanetSlot/ContextPanel", "Tooltip/PlanetComponent"})
        EXPECT_NE(record<Panel>("Gui/Templates", id), nullptr) << id;
    for (const char* id : {"MainBar/Button", "PlanetManagement/Background", "Cursor/PlanetManagement/TearDown",
                           "Icon/ShipComponentInfo/Stage2", "Tooltip/PlanetComponent/Frame"})
        EXPECT_NE(textureRecord(id), nullptr) << id;
}

namespace {

// The engine's groups as resources.cfg lays them out, each with the files of its (non-recursive) locations.
void addGroupsOfResourcesCfg(FakeResourceGroups& engine)
{
    const std::filesystem::path content(VR_CONTENT_DIR);
    std::ifstream config(content / "resources.cfg");
    std::string line;
    std::string group;
    while (std::getline(config, line)) {
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            // The bare index expression creates the group, so it exists even if no location
            // follows.
            engine.groups[group];
        } else if (line.rfind("FileSystem=", 0) == 0 && !group.empty()) {
            const std::filesystem::path folder = content / line.substr(line.find('=') + 1);
            // With an error code the iterator does not throw on a folder that cannot be opened; it
            // is simply empty, and the group gains no files.
            std::error_code missing;
            // Only the bare file name is stored, because the banks name their images without a
            // folder.
            for (const auto& file : std::filesystem::directory_iterator(folder, missing))
                engine.groups[group].files.insert(file.path().filename().string());
        }
    }
}

}  // namespace

// Loads the shipped banks, has their images declared to the fake engine, and checks that every
// image was found in the group that belongs to its bank. It also checks that each record left
// exactly one log line.
TEST_F(LoaderTest, EveryShippedBankedImageLiesInItsGroupsLocations)
{
    GuiLogSandbox logs;
    FakeResourceGroups engine;
    addGroupsOfResourcesCfg(engine);
    const std::filesystem::path fixtures = std::filesystem::current_path();
    std::filesystem::current_path(VR_CONTENT_DIR);
    for (const char* index : {"gui\\Gui_InitOverlay.xml", "gui\\Gui_General.xml", "gui\\Gui_Humans.xml",
                              "gui\\Gui_Xor.xml", "gui\\Gui_Arthrox.xml"})
        load(index, 1.0f);
    std::filesystem::current_path(fixtures);
    // Remembers how long the log is after loading, so that the declaration lines can be told apart
    // from the loader's own.
    const size_t loadLines = logs.lines("logGui.txt").size();

    // Has to follow the loads, as it works on the banks they put into the registry.
    declareGuiTextureBank();
    // The singleton is dropped while the local engine still exists.
    ResourceGroupLoader::destroyInstance();

    size_t banked = 0;
    ResourceTable<TextureBank>* banks = ResourceMananger::getSingleton()->getTable<TextureBank>("Gui/TextureBank");
    ASSERT_NE(banks, nullptr);
    // next() takes no argument, so the table keeps the position itself. Starting another walk over
    // it inside this loop would disturb this one.
    for (TextureBank* bank = banks->first(); bank; bank = banks->next())
        for (const auto& texture : bank->textures) {
            ++banked;
            // An image declared in the wrong group, or in none, gives a count of 0 here, and the
            // message names the bank and the image.
            EXPECT_EQ(engine.groups[guiTextureGroupOf(bank->id)].declarations.count(texture.second->image), 1u)
                << bank->id << " " << texture.second->image;
        }
    // Each race GUI brings a race bank and a shared bank of one image each.
    for (const char* race : {"Humans", "Xor", "Arthrox"})
        for (const std::string& bank : {std::string(race) + "/Panels", "Shared" + std::string(race) + "/Emblems"}) {
            ASSERT_NE(banks->get(bank), nullptr) << bank;
            EXPECT_EQ(banks->get(bank)->textures.size(), 1u) << bank;
        }
    for (const char* id : {"Default/TextBox", "Default/TextBox/Hover", "Default/ComponentButton"})
        EXPECT_EQ(textureRecord(id)->bank, banks->get("General/Controls")) << id;
    const std::vector<std::string> lines = logs.lines("logGui.txt");
    // One line per banked record: declared, or skipped where two records share an image; never refused.
    EXPECT_EQ(lines.size() - loadLines, banked);
    // Starts at the saved length and accepts two prefixes. Any other line, such as a refusal,
    // fails and is printed.
    for (size_t i = loadLines; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].rfind("declared (", 0) == 0 || lines[i].rfind("___skipped declaration (", 0) == 0)
            << lines[i];
}
