// The console panel on the shipped GUI files: lines named after the process-wide counter, in order from top to
// bottom, the pane following the last; a new console screen keeps counting; it is the "Console" sink from
// init to release; a typed line is split into its command and words and offered to the listeners.
#include "ScreensFixture.h"

#include "gamedata/ConsoleCommandListener.h"
#include "gui/ActionEvent.h"
#include "gui/GuiRect.h"
#include "gamedata/ConsoleSink.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "screens/ConsolePanel.h"

namespace {

struct RecordingListener : ConsoleCommandListener {
    bool consoleCommand(const std::string& word, const std::vector<std::string>& arguments) override
    {
        heard.emplace_back(word, arguments);
        return word == wanted;
    }
    std::string wanted;
    std::vector<std::pair<std::string, std::vector<std::string>>> heard;
};

class ConsolePanelTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        if (HasFailure())
            return;
        console = new ConsolePanel(gui, gui->getOverlay("Console"));
        console->init();
    }

    Panel* inner() const { return element(ConsolePanel::INNER); }

    ConsolePanel* console = nullptr;
};

TEST_F(ConsolePanelTest, LinesAreNamedByTheProcessCounterInOrderAndThePaneShowsTheLast)
{
    ASSERT_EQ(getConsole(), console);
    const int first = ConsolePanel::getLineCounter();
    for (const wchar_t* text : {L"+++ command ok", L"--- tech not found", L"third"})
        getConsole()->addLine(text);
    const auto& lines = inner()->getChildren();
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]->getName(), "ConsoleLine/" + std::to_string(first + i));
        EXPECT_EQ(lines[i]->getId(), "ConsoleLine");
    }
    EXPECT_EQ(dynamic_cast<TextArea*>(lines[2])->getSourceText(), L"third");
    EXPECT_LT(lines[0]->asPanel()->getPosition().second, lines[2]->asPanel()->getPosition().second);
    EXPECT_EQ(ConsolePanel::getLineCounter(), first + 3);

    // Enough lines to scroll: the last one stays inside the pane.
    for (int i = 0; i < 40; ++i)
        getConsole()->addLine(L"line " + std::to_wstring(i));
    console->update(0.05f);
    Panel* pane = element(ConsolePanel::SCROLL_PANE);
    const GuiRect paneRect = pane->getScreenRect();
    const GuiRect lastRect = inner()->getChildren().back()->asPanel()->getScreenRect();
    EXPECT_LE(lastRect.y + lastRect.h, paneRect.y + paneRect.h + 1);
    EXPECT_GE(lastRect.y, paneRect.y);

    // A long line is not wrapped: it is as wide as its text.
    getConsole()->addLine(std::wstring(300, L'x'));
    auto* wide = dynamic_cast<TextArea*>(inner()->getChildren().back());
    EXPECT_EQ(wide->getLines().size(), 1u);
}

TEST_F(ConsolePanelTest, ANewConsoleKeepsCountingAndReleaseLeavesTheSinkName)
{
    getConsole()->addLine(L"before");
    const int counted = ConsolePanel::getLineCounter();
    console->release();
    EXPECT_EQ(getConsole(), nullptr);
    auto* again = new ConsolePanel(gui, gui->getOverlay("Console"));
    again->init();
    EXPECT_EQ(getConsole(), again);
    getConsole()->addLine(L"after");
    EXPECT_EQ(inner()->getChildren().back()->getName(), "ConsoleLine/" + std::to_string(counted));
}

TEST_F(ConsolePanelTest, ATypedLineIsSplitAtWhiteSpaceAndOfferedInRegistrationOrder)
{
    RecordingListener first;
    RecordingListener second;
    second.wanted = "give";
    ConsoleCommandListener::registerListener(&first);
    ConsoleCommandListener::registerListener(&second);
    EXPECT_TRUE(ConsolePanel::runCommandLine(L"  give\ttech   all "));
    ASSERT_EQ(first.heard.size(), 1u);
    EXPECT_EQ(first.heard[0].first, "give");
    EXPECT_EQ(first.heard[0].second, (std::vector<std::string>{"tech", "all"}));
    EXPECT_EQ(second.heard.size(), 1u);
    EXPECT_FALSE(ConsolePanel::runCommandLine(L"   "));
    EXPECT_EQ(first.heard.size(), 1u) << "an empty line reaches nobody";
    first.wanted = "give";
    EXPECT_TRUE(ConsolePanel::runCommandLine(L"give x"));
    EXPECT_EQ(second.heard.size(), 1u) << "the first to take it ends the offer";

    // Return in the input line runs it and empties the box.
    TextBox* input = gui->getTextBox(ConsolePanel::INPUT);
    ASSERT_NE(input, nullptr);
    input->setTextWide(L"give tech Laser");
    ActionEvent event("console_input", -1, input, std::string(), input->getText());
    console->handleAction(event);
    EXPECT_EQ(first.heard.back().second, (std::vector<std::string>{"tech", "Laser"}));
    EXPECT_TRUE(input->getText().empty());
}

} // namespace
