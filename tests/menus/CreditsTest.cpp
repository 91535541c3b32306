// The credits on the shipped GUI files: the file's lines, the column's look at two GUI scales, the scroll
// at any frame rate with its stop, the rebuild on every opening and the way back.
#include <fstream>

#include "MenuFixture.h"

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/UserFolder.h"
#include "frontend/CreditsControl.h"
#include "frontend/CreditsList.h"
#include "frontend/MainMenuControl.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "support/TestFiles.h"

namespace {

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned. A file of the same name is overwritten.
std::string writeFile(const std::filesystem::path& folder, const std::string& name, const std::string& text)
{
    const std::filesystem::path path = folder / name;
    std::ofstream(path) << text;
    return path.string();
}

// Covers the special cases of the reader: "freespace" both as an ID line and as a name, a person
// without ID lines, and a kind, 9, outside the usual ones.
const char* const kTwoKinds = R"(<CreditsList>
  <person ID="2"><name>Programming</name><ID>First line</ID><ID>freespace</ID><ID>Last line</ID></person>
  <person ID="4"><name>freespace</name></person>
  <person ID="9"><name>Odd kind</name></person>
</CreditsList>)";

TEST(CreditsListRead, NamesThenTheirIdSiblingsWithFreespaceAsEmptyLines)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string path = writeFile(folder, "vr-credits-read.xml", kTwoKinds);
    // The entry put in beforehand shows that read appends and does not clear the vector. Each ID
    // line takes the kind of its person, so the empty line from "freespace" under person 2 has
    // kind 2, while the one from the name has kind 4.
    std::vector<CreditsEntry> entries{{"kept", 1}};
    CreditsList::read(path, entries);
    const std::vector<std::pair<std::string, int>> expected = {
        {"kept", 1}, {"Programming", 2}, {"First line", 2}, {"", 2}, {"Last line", 2}, {"", 4}, {"Odd kind", 9}};
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].text, expected[i].first) << i;
        EXPECT_EQ(entries[i].kind, expected[i].second) << i;
    }
    std::filesystem::remove(path);
}

TEST(CreditsListRead, AMissingFileSaysSoOnStandardOutputAndAddsNothing)
{
    std::vector<CreditsEntry> entries;
    testing::internal::CaptureStdout();
    CreditsList::read("data\\NoSuchCredits.xml", entries);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(entries.empty());
    // The message runs straight into the path, without a space or a line break at the end, and the
    // comparison is exact.
    EXPECT_EQ(printed, "\n\nCould not load XML-Filedata\\NoSuchCredits.xml");
}

class Credits : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        credits = new CreditsControl(gui, gui->getOverlay("Credits"));
        credits->init();
    }

    // Opens through the menu's command instead of activating the control, so the menu's own change
    // of screen is part of the test.
    void open() { command("mainmenu_credits"); }
    // Lines are numbered from 1 in file order. The result is null when no panel of that name was
    // built, which the tests use to check for a line left out.
    Panel* line(int i) const { return dynamic_cast<Panel*>(credits->getNamePanel()->findByName("IDName" + std::to_string(i))); }
    int columnY() const { return credits->getNamePanel()->getPosition().second; }

    CreditsControl* credits = nullptr;
};

TEST_F(Credits, TheShippedFileShowsEveryKindAndThePicture)
{
    open();
    ASSERT_TRUE(credits->isActive());
    EXPECT_FALSE(shown("MainMenu/BackgroundCenterPanel"));
    EXPECT_NE(credits->getBackButton(), nullptr);
    ASSERT_FALSE(credits->getLastEntryName().empty());
    Panel* picture = line(1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getSize(), std::make_pair(128, 128));
    EXPECT_EQ(dynamic_cast<TextArea*>(line(2))->getSourceText(), L"Vardane Reach");
    EXPECT_EQ(dynamic_cast<TextArea*>(line(3))->getSourceText(), L"");
    // The column starts 100 pixels above the lower edge of the window, here at 620.
    EXPECT_EQ(columnY(), 720 - 100);
}

struct ScaleCase {
    int windowWidth;
    int windowHeight;
    std::pair<int, int> title;    // kind 1
    std::pair<int, int> caption;  // kind 3
    std::pair<int, int> block;    // kind 5
};

// Text sizes follow the ratio of the window to the reference screen and are rounded: at 853 by 480
// a block of 400 by 200 becomes 267 by 133. Pictures stay at 128 by 128 in both windows.
TEST_F(Credits, TextLinesScaleWithTheGuiPicturesKeepTheirTextureSize)
{
    const std::string path = writeFile(scratch, "Employees.xml", R"(<CreditsList>
      <person ID="1"><name>Title</name></person><person ID="3"><name>Caption</name></person>
      <person ID="5"><name>Block</name></person><person ID="6"><name>Credits/Emblem</name></person>
      <person ID="6"><name>No/Such/Texture</name></person><person ID="7"><name>End</name></person>
    </CreditsList>)");
    Globals* globals = Globals::getSingleton();
    globals->setNumberForTest("gui", "resolution", "referenceScreenWidth", 1280.0f);
    globals->setNumberForTest("gui", "resolution", "referenceScreenHeight", 720.0f);
    const ScaleCase cases[] = {
        {1280, 720, {600, 150}, {600, 30}, {400, 200}},
        {853, 480, {400, 100}, {400, 20}, {267, 133}},
    };
    for (const ScaleCase& c : cases) {
        setGuiRenderWindowSize(c.windowWidth, c.windowHeight);
        // The new window size and the reference size have to be known before setActive builds the
        // column, since the line sizes are fixed there.
        gui->readReferenceScreenSize();
        credits->setCreditsFile(path);
        credits->setActive(true);
        EXPECT_EQ(line(1)->getSize(), c.title) << c.windowWidth;
        EXPECT_EQ(line(2)->getSize(), c.caption) << c.windowWidth;
        EXPECT_EQ(line(3)->getSize(), c.block) << c.windowWidth;
        EXPECT_EQ(line(4)->getSize(), std::make_pair(128, 128)) << c.windowWidth;
        EXPECT_EQ(line(5), nullptr) << "a picture without texture is left out";
        EXPECT_EQ(credits->getLastEntryName(), "IDName6");
        EXPECT_EQ(columnY(), c.windowHeight - 100);
        credits->setActive(false);
        EXPECT_TRUE(credits->getNamePanel()->getChildren().empty()) << "the column is thrown away on hide";
    }
    int missing = 0;
    for (const std::string& entry : logFileLines("logGui.txt"))
        missing += entry.find("No/Such/Texture") != std::string::npos ? 1 : 0;
    EXPECT_EQ(missing, 2) << "one line for each building of the column";
}

// One second moves the column 35 pixels, whether in 10 steps of 0.1 or in 100 of 0.01. A small
// step is only 0.35 pixels, so the control has to keep the fraction between frames; rounding each
// step to whole pixels would lose the movement.
TEST_F(Credits, TheScrollDependsOnTimeNotOnFrames)
{
    open();
    for (int frame = 0; frame < 10; ++frame)
        credits->update(0.1f);
    const int afterTenFrames = columnY();
    EXPECT_EQ(afterTenFrames, 620 - 35);
    ActionEvent quit("credits_quit", -1, nullptr, "CreditsBackButton", std::wstring());
    credits->handleAction(quit);
    EXPECT_FALSE(credits->isActive());
    open();
    EXPECT_EQ(columnY(), 620) << "reopening starts at the bottom again";
    for (int frame = 0; frame < 100; ++frame)
        credits->update(0.01f);
    EXPECT_EQ(columnY(), afterTenFrames);
}

TEST_F(Credits, ScrollingStopsWhenTheLastLineReachesTheMiddle)
{
    credits->setCreditsFile(writeFile(scratch, "Short.xml",
                                      R"(<CreditsList><person ID="7"><name>Only</name></person></CreditsList>)"));
    open();
    int frames = 0;
    // The frame limit ends the loop if the scroll never stops, so the test fails instead of
    // hanging.
    while (credits->isScrolling() && frames < 10000) {
        credits->update(0.1f);
        ++frames;
    }
    EXPECT_FALSE(credits->isScrolling());
    EXPECT_LE(line(1)->getScreenPixelPosition().second, 360);
    // A step of 0.1 seconds is 3.5 pixels, so the line may pass the middle of the 720 pixel window
    // by a little, but not by 10.
    EXPECT_GT(line(1)->getScreenPixelPosition().second, 360 - 10);
    const int stopped = columnY();
    credits->update(1.0f);
    EXPECT_EQ(columnY(), stopped);
}

TEST_F(Credits, AMissingFileStillOpensAndGoesBack)
{
    credits->setCreditsFile("data\\NoSuchCredits.xml");
    // Reading the missing file prints a message, which is captured and dropped here because
    // another test checks its wording. The empty column must also survive an update.
    testing::internal::CaptureStdout();
    open();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(credits->isActive());
    EXPECT_TRUE(credits->getNamePanel()->getChildren().empty());
    credits->update(0.1f);
    ActionEvent quit("credits_quit", -1, nullptr, "CreditsBackButton", std::wstring());
    credits->handleAction(quit);
    EXPECT_FALSE(credits->isActive());
    EXPECT_TRUE(shown("MainMenu/BackgroundCenterPanel"));
    EXPECT_TRUE(menu->isActive());
}

} // namespace
