#pragma once
// The subtitle display under videos: shows a set's localisation keys one after another in a panel on the
// glass pane, timed by its own stopwatch from the video's start; visible only when the player profile's
// subtitle option was on when the set was given. Owned by the application.
#include <functional>
#include <string>

#include "core/HighResTimer.h"

class Panel;
class SubtitleSet;
class TextArea;

class SubTitles {
public:
    static const char* const kTemplate;
    static const char* const kPanelId;

    SubTitles();
    virtual ~SubTitles() = default;
    // Clones the template panel onto the glass pane, hidden; without the template there is no panel.
    virtual void createPanel();
    virtual void destroyPanel();
    bool hasPanel() const { return panel != nullptr; }
    virtual void setSubtitles(SubtitleSet* set);
    virtual void start();
    virtual void stop();
    virtual void update();
    // Where the profile's show-subtitles option is read when a set is given.
    void setShowOption(std::function<bool()> option) { showOption = std::move(option); }

    int getIndex() const { return index; }
    bool isRunning() const { return running; }
    Panel* getPanel() const { return panel; }
    TextArea* getTextArea() const { return textArea; }
    // Uses a panel made elsewhere (tests build one without template files).
    void usePanel(Panel* shown, TextArea* area);

private:
    void showText(const std::string& key);
    void setPanelVisible(bool visible);

    SubtitleSet* set = nullptr;
    int index = 0;
    bool running = false;
    bool started = false;
    bool show = false;
    HighResTimer stopwatch;
    Panel* panel = nullptr;
    TextArea* textArea = nullptr;
    std::function<bool()> showOption;
};
