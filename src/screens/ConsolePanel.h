#pragma once
// The in-game console, screen of the overlay "Console": one text line per printed message in a scroll pane
// that follows the last line, and an input line whose typed commands go to the console command listeners.
// Registered as the game data's console sink "Console" from init to release. Built by the screen factory,
// owned by the screen manager.
#include <string>
#include <vector>

#include "gamedata/ConsoleSink.h"
#include "gui/GuiControl.h"
#include "gui/TextBoxListener.h"

class TextArea;

class ConsolePanel : public GuiControl, public ConsoleSink, public TextBoxListener {
public:
    static const char* const SCREEN;        // "Console"
    static const char* const SCROLL_PANE;   // "Console/ScrollPane"
    static const char* const INNER;         // "Console/ScrollPane/Inner"
    static const char* const INPUT;         // "Console/Input"
    static const int TOGGLE_KEY = 65;       // GRAVE

    ConsolePanel(GuiManager* manager, ContentPane* overlay);
    ~ConsolePanel() override;

    void init() override;
    void release() override;
    void setActive(bool active) override;
    // Scrolls to the last line when lines came since the last frame.
    bool update(float dt) override;
    void handleAction(ActionEvent& event) override;
    void textChanged(TextBoxEvent& event) override;

    // A new line with the text (keys in brackets are localised), appended at the bottom.
    void addLine(const std::wstring& text) override;
    // Names the line after the process-wide counter and adds it below the others; the pane scrolls to it
    // in this frame's update.
    void appendLine(TextArea* line);
    void scrollToLastLine();
    // The typed line split at white space: the first word is the command, the rest its arguments; offered
    // to the console command listeners in registration order. False when the line is empty or no listener
    // took it.
    static bool runCommandLine(const std::wstring& line);

    // The number of lines added so far in this process.
    static int getLineCounter() { return sConsoleLineCounter; }

private:
    static int sConsoleLineCounter;
    bool mScrollPending = false;
};
