#include "GuiTextSupport.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiTextReport.h"
#include "gui/GuiTextReportService.h"
#include "gui/MessageDialog.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"

namespace {

using Cut = GuiTextReport::Cut;

// The test font: every glyph 5 px wide at size 10, spaces too.
class GuiTextReportTest : public GuiTextTest {
protected:
    void TearDown() override
    {
        for (ContentPane* pane : panes)
            delete pane;
        GuiTextTest::TearDown();
    }
    ContentPane* pane(const std::string& name)
    {
        panes.push_back(new ContentPane(name));
        return panes.back();
    }
    // A text area of a fixed box: alignment 0 left, 2 right; multi-line areas wrap at the width.
    static TextArea* label(const std::string& id, const GuiRect& box, const std::wstring& text, int alignment = 0,
                           bool multiLine = false)
    {
        auto* area = new TextArea(id, id.empty() ? "ta" : id, "Default/Text");
        area->mMultiLine = multiLine;
        area->setPosition(box.x, box.y);
        area->setSize(box.w, box.h);
        area->mHorizontalAlignment = alignment;
        area->setText(text);
        return area;
    }
    static Panel* frame(const std::string& id, const GuiRect& box) { return new Panel(id, id, box, nullptr); }

    std::vector<ContentPane*> panes;
};

const GuiTextReport::ShownText* find(const std::vector<GuiTextReport::ShownText>& texts, const std::string& element)
{
    for (const auto& shown : texts) {
        if (shown.element == element)
            return &shown;
    }
    return nullptr;
}

}  // namespace

TEST_F(GuiTextReportTest, ReportsTheWordsAsLaidOutTheirBoxAndWhetherTheyFit)
{
    struct Case {
        const char* what;
        GuiRect box;
        const wchar_t* text;
        int alignment;
        bool multiLine;
        const char* shown;
        Cut cut;
        GuiRect ink;
    };
    const Case cases[] = {
        {"a left label that fits", {10, 20, 100, 10}, L"Battles won", 0, false, "Battles won", Cut::Whole,
         {10, 20, 55, 10}},
        // 55 px of text in 30 px, aligned right: the first five letters lie left of the box.
        {"a right-aligned label wider than its box", {10, 20, 30, 10}, L"Battles won", 2, false, "es won", Cut::Box,
         {10, 20, 30, 10}},
        {"a wrapped text", {10, 20, 25, 0}, L"ab cd ef", 0, true, "ab cd\nef", Cut::Whole, {10, 20, 25, 22}},
        {"a label lower than its font", {10, 20, 100, 4}, L"ab", 0, false, "", Cut::Box, {10, 20, 10, 4}},
        // The line gap of the glyphs' cells may be clipped: one pixel of ten each way.
        {"a label a line gap lower than its font", {10, 20, 100, 9}, L"ab", 0, false, "ab", Cut::Whole,
         {10, 20, 10, 9}},
        {"a label more than a line gap lower than its font", {10, 20, 100, 8}, L"ab", 0, false, "ab", Cut::Box,
         {10, 20, 10, 8}},
        // And a glyph's side bearing: one pixel of the 10 px "W".
        {"a label a bearing narrower than its text", {10, 20, 9, 10}, L"W", 0, false, "W", Cut::Whole,
         {10, 20, 9, 10}},
        {"a label more than a bearing narrower than its text", {10, 20, 8, 10}, L"W", 0, false, "W", Cut::Box,
         {10, 20, 8, 10}},
    };
    for (const Case& c : cases) {
        ContentPane* overlay = pane(c.what);
        overlay->getContentPanel()->add(label("Screen/Label", c.box, c.text, c.alignment, c.multiLine));
        const auto texts = GuiTextReport::collect({overlay});
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(texts[0].element, "Screen/Label") << c.what;
        EXPECT_EQ(texts[0].text, c.shown) << c.what;
        EXPECT_EQ(texts[0].cut, c.cut) << c.what;
        EXPECT_EQ(texts[0].ink, c.ink) << c.what;
        EXPECT_EQ(texts[0].box.x, c.box.x) << c.what;
    }
}

TEST_F(GuiTextReportTest, HiddenElementsAndOverlaysAreNotListedAndACaptionIsNamedAfterItsElement)
{
    ContentPane* overlay = pane("Shown");
    Panel* button = frame("Menu/Start", {0, 0, 200, 40});
    button->add(label("", {5, 5, 100, 10}, L"Start game"));
    overlay->getContentPanel()->add(button);
    TextArea* hiddenLabel = label("Menu/Hidden", {0, 50, 100, 10}, L"hidden");
    hiddenLabel->setVisible(false, false);
    overlay->getContentPanel()->add(hiddenLabel);
    Panel* hiddenFrame = frame("Menu/Closed", {0, 60, 200, 40});
    hiddenFrame->add(label("Menu/Closed/Label", {0, 0, 100, 10}, L"inside"));
    hiddenFrame->setVisible(false, false);
    overlay->getContentPanel()->add(hiddenFrame);
    ContentPane* closed = pane("Closed");
    closed->getContentPanel()->add(label("Other/Label", {0, 0, 100, 10}, L"other"));
    closed->setVisible(false, false);

    const auto texts = GuiTextReport::collect({overlay, closed});
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].element, "Menu/Start");
    EXPECT_EQ(texts[0].text, "Start game");
    EXPECT_EQ(texts[0].cut, Cut::Whole);
    // The GUI manager reports nothing while the GUI is hidden.
    EXPECT_TRUE(GuiTextReport::collect(*GuiManager::getSingleton()).empty());
}

TEST_F(GuiTextReportTest, AChildClippedByItsParentOrAScrollPaneIsCutAndOneClippedAwayIsNotListed)
{
    ContentPane* overlay = pane("Clip");
    Panel* narrow = frame("Panel", {100, 100, 20, 10});
    narrow->add(label("Panel/Text", {0, 0, 30, 10}, L"abcdef"));  // fits its own box, not its parent
    narrow->add(label("Panel/Beyond", {40, 0, 30, 10}, L"gone"));
    overlay->getContentPanel()->add(narrow);
    Panel* loose = frame("Loose", {100, 200, 20, 10});
    TextArea* unclipped = label("Loose/Text", {0, 0, 30, 10}, L"abcdef");
    unclipped->clipToParent = false;
    loose->add(unclipped);
    overlay->getContentPanel()->add(loose);

    // A row half scrolled into a list's view is cut by the scroll pane.
    auto* list = new ScrollPane("List", "List");
    overlay->getContentPanel()->add(list);
    list->setBounds(300, 100, 50, 15);
    Panel* rows = frame("List/Rows", {0, 0, 50, 40});
    rows->add(label("List/Row", {0, 10, 30, 10}, L"row"));
    list->setInnerPanel(rows);
    rows->setBounds(0, 0, 50, 40);

    // The same for a row of a framed column scrolled partly out of view: the column's frame narrows the view.
    auto* framedList = new ScrollPane("Framed", "Framed");
    overlay->getContentPanel()->add(framedList);
    framedList->setBounds(500, 100, 50, 15);
    Panel* column = frame("Framed/Column", {0, 0, 50, 40});
    for (int& inset : column->insets)
        inset = 4;
    column->add(label("Framed/Row", {0, 0, 30, 10}, L"row"));
    framedList->setInnerPanel(column);
    column->setBounds(0, 0, 50, 40);

    const auto texts = GuiTextReport::collect({overlay});
    ASSERT_EQ(texts.size(), 4u);
    const auto* framedRow = find(texts, "Framed/Row");
    ASSERT_NE(framedRow, nullptr);
    EXPECT_EQ(framedRow->cut, Cut::Scroll);
    const auto* row = find(texts, "List/Row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->cut, Cut::Scroll);
    EXPECT_EQ(row->clippedBy, "List");
    const auto* clipped = find(texts, "Panel/Text");
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(clipped->text, "abcd");
    EXPECT_EQ(clipped->cut, Cut::Clip);
    EXPECT_EQ(clipped->clippedBy, "Panel");
    EXPECT_EQ(clipped->ink, (GuiRect{100, 100, 20, 10}));
    const auto* whole = find(texts, "Loose/Text");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->text, "abcdef");
    EXPECT_EQ(whole->cut, Cut::Whole);
}

TEST_F(GuiTextReportTest, TheReportFileAnswersItsRequestAndRefusesAnythingElse)
{
    GuiTextReport::ShownText shown;
    shown.element = "A\tB";
    shown.text = "one\ntwo \\";
    shown.box = {1, 2, 3, 4};
    shown.ink = {1, 2, 3, 4};
    shown.cut = Cut::Clip;
    shown.clippedBy = "Panel";
    EXPECT_EQ(GuiTextReport::format({shown}, 7),
              "guitextreport 7\nA\\tB\t1\t2\t4\t6\tclip\t1\t2\t4\t6\tPanel\tone\\ntwo \\\\\nend\n");

    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "vr-guitextreport";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    GuiTextReportService service(folder.string());
    const auto write = [&](const std::string& text) { std::ofstream(folder / "guitextrequest.txt") << text; };
    const auto report = [&] {
        std::ifstream in(folder / "guitextreport.txt");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_FALSE(service.answerRequest());  // no request
    write("12\n");
    service.frameUpdate(0.05f, nullptr);  // not yet time to look
    EXPECT_TRUE(std::filesystem::exists(folder / "guitextrequest.txt"));
    service.frameUpdate(0.05f, nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "guitextrequest.txt"));
    EXPECT_EQ(report(), "guitextreport 12\nend\n");
    for (const char* bad : {"", "x12", "12 13", "-3", "1234567890123456789"}) {
        write(bad);
        EXPECT_FALSE(service.answerRequest()) << bad;
        EXPECT_FALSE(std::filesystem::exists(folder / "guitextrequest.txt")) << bad;
        EXPECT_EQ(report(), "guitextreport 12\nend\n") << bad;
    }
    std::filesystem::remove_all(folder);
}

// A dialog whose caption is its whole question (the options' "key already in use") is as wide as that caption
// where the caption is wider than the dialog's usual width, so no word is cut; a short caption keeps the usual
// width.
TEST_F(GuiTextReportTest, ADialogGrowsToACaptionWiderThanItsUsualWidth)
{
    addModel("Default/Caption2", 20, 2, Ogre::ColourValue::White);
    struct Case {
        const wchar_t* caption;
        int width;  // the dialog's width after it is built
    };
    // Each letter of the caption model is 10 px wide: 31 letters need 310 px, 6 letters keep 300.
    const Case cases[] = {{L"Diese Taste ist bereits belegt.", 310}, {L"In use", MessageDialog::WIDTH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption, c.caption + wcslen(c.caption)));
        ContentPane* overlay = pane("GlassPane");
        overlay->getContentPanel()->setSize(1280, 720);
        auto* dialog =
            new MessageDialog("KeyAlreadyInUse", "KeyAlreadyInUse", nullptr, c.caption, MessageDialog::OK, L"", 400,
                              150, -1);
        overlay->getContentPanel()->add(dialog, dialog->layoutConstraint, true);
        dialog->setVisible(true, false);
        overlay->getContentPanel()->validateTree();
        EXPECT_GE(dialog->getSize().first, c.width);
        const auto texts = GuiTextReport::collect({overlay});
        const GuiTextReport::ShownText* caption = find(texts, "KeyAlreadyInUse/Caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->cut, Cut::Whole) << caption->text;
        EXPECT_EQ(caption->text, std::string(c.caption, c.caption + wcslen(c.caption)));
        // Inside the screen whatever its width.
        const GuiRect box = dialog->getScreenRect();
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.w, 1280);
    }
}
