#include "screens/ConsolePanel.h"

#include <algorithm>
#include <cwctype>

#include "core/Utilities.h"
#include "gamedata/ConsoleCommandListener.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"

const char* const ConsolePanel::SCREEN = "Console";
const char* const ConsolePanel::SCROLL_PANE = "Console/ScrollPane";
const char* const ConsolePanel::INNER = "Console/ScrollPane/Inner";
const char* const ConsolePanel::INPUT = "Console/Input";

int ConsolePanel::sConsoleLineCounter = 0;

namespace {

const char* const kLineId = "ConsoleLine";
const char* const kLineModel = "Default/Caption2/Left";
const char* const kInputCommand = "console_input";
// What the toggle key types into a focused input line.
const wchar_t kToggleCharacter = L'`';

} // namespace

ConsolePanel::ConsolePanel(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

ConsolePanel::~ConsolePanel() { ConsoleSink::unregisterSink(this); }

void ConsolePanel::init()
{
    GuiControl::init();
    ConsoleSink::registerSink(SCREEN, this);
    if (TextBox* input = mGuiManager ? mGuiManager->getTextBox(INPUT) : nullptr)
        input->addTextListener(this);
}

void ConsolePanel::release()
{
    if (TextBox* input = mGuiManager ? mGuiManager->getTextBox(INPUT) : nullptr) {
        input->removeTextListener(this);
        input->setFocus(false);
    }
    ConsoleSink::unregisterSink(this);
    GuiControl::release();
}

void ConsolePanel::setActive(bool active)
{
    GuiControl::setActive(active);
    // Typing goes to the input line while the console is open.
    if (TextBox* input = mGuiManager ? mGuiManager->getTextBox(INPUT) : nullptr)
        input->setFocus(active);
}

void ConsolePanel::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    if (event.mCommand != kInputCommand)
        return;
    TextBox* input = mGuiManager ? mGuiManager->getTextBox(INPUT) : nullptr;
    if (!input)
        return;
    const std::wstring line = input->getText();
    input->clear();
    runCommandLine(line);
}

void ConsolePanel::textChanged(TextBoxEvent& event)
{
    // The toggle key reaches a focused input line as its character: the line lets go of the keys, so the
    // key's release reaches the main bar, which closes the console.
    TextBox* input = event.textBox;
    if (!input || input->getText().find(kToggleCharacter) == std::wstring::npos)
        return;
    std::wstring text = input->getText();
    text.erase(std::remove(text.begin(), text.end(), kToggleCharacter), text.end());
    input->setTextWide(text);
    input->setFocus(false);
}

void ConsolePanel::addLine(const std::wstring& text)
{
    auto* line = new TextArea(kLineId, kLineId, kLineModel);
    line->mAutoSize = true;
    line->setText(text);
    appendLine(line);
}

void ConsolePanel::appendLine(TextArea* line)
{
    if (!line)
        return;
    line->setName(std::string(kLineId) + "/" + intToString(sConsoleLineCounter));
    Panel* inner = mGuiManager ? mGuiManager->getElement(INNER) : nullptr;
    if (!inner) {
        delete line;
        return;
    }
    inner->add(line, -1, true);
    // Laying the pane out and scrolling moves every line: done once per frame, however many lines came.
    mScrollPending = true;
    ++sConsoleLineCounter;
}

bool ConsolePanel::update(float dt)
{
    GuiControl::update(dt);
    if (mScrollPending)
        scrollToLastLine();
    return true;
}

void ConsolePanel::scrollToLastLine()
{
    mScrollPending = false;
    Panel* inner = mGuiManager ? mGuiManager->getElement(INNER) : nullptr;
    auto* pane = mGuiManager ? dynamic_cast<ScrollPane*>(mGuiManager->getElement(SCROLL_PANE)) : nullptr;
    if (!inner || !pane)
        return;
    // The inner panel grows with its lines, so the pane has a range to scroll.
    inner->pack(true, false);
    pane->layout();
    pane->scrollTo(1.0f);
}

bool ConsolePanel::runCommandLine(const std::wstring& line)
{
    std::vector<std::string> words;
    std::wstring word;
    for (wchar_t c : line + L" ") {
        if (std::iswspace(static_cast<wint_t>(c))) {
            if (!word.empty())
                words.push_back(wideToUtf8(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (words.empty())
        return false;
    const std::string command = words.front();
    words.erase(words.begin());
    return ConsoleCommandListener::offerCommand(command, words);
}
