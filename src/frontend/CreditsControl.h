#pragma once
// The credits, screen of the overlay "Credits": a column of text lines and pictures from
// "data\Employees.xml", built on every show below the window's middle and scrolled up at a fixed speed
// until its last line reaches the middle; thrown away on hide. Built by the screen factory, owned by the
// screen manager; the column's elements belong to the name panel.
#include <string>

#include "core/MessageDispatcher.h"
#include "gui/GuiControl.h"

class Button;
class Panel;

class CreditsControl : public GuiControl {
public:
    static constexpr float SCROLL_SPEED = 35.0f;  // pixels per second of frame time
    static const int START_ABOVE_BOTTOM = 100;     // pixels

    CreditsControl(GuiManager* manager, ContentPane* overlay);
    ~CreditsControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void setActive(bool active) override;
    bool update(float dt) override;

    // Where the column is read from; the game's own file unless a test gives another.
    void setCreditsFile(const std::string& path) { creditsFile = path; }

    Panel* getNamePanel() const { return namePanel; }
    Button* getBackButton() const { return backButton; }
    const std::string& getLastEntryName() const { return lastEntryName; }
    bool isScrolling() const { return scrolling; }
    float getScrollOffset() const { return scrollOffset; }
    float getStartY() const { return startY; }

private:
    void buildColumn();
    void resetScrollPosition();
    int windowHeight() const;

    Panel* mainPanel = nullptr;
    Panel* bottomPanel = nullptr;
    Panel* namePanel = nullptr;
    Button* backButton = nullptr;
    std::string lastEntryName;
    std::string creditsFile = "data\\Employees.xml";
    float startY = 0.0f;
    float scrollOffset = 0.0f;
    bool scrolling = true;
    MessageDispatcher soundDispatcher;
};
