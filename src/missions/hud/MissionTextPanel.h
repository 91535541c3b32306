#pragma once
// The mission text panel on the GUI: one text area per running step inside "Mission/Background" of the
// overlay "Mission", stacked in the order the steps started, the panel packed to them and kept at the right
// edge. The background element owns the text areas; this class only finds them by name.
#include <string>

class GuiManager;
class Panel;
class TextArea;

class MissionTextPanel {
public:
    static const char* const OVERLAY;
    static const char* const BACKGROUND;
    static const char* const TEXT_MODEL;

    explicit MissionTextPanel(GuiManager* gui) : gui(gui) {}

    // Adds the step's text as the last one and shows the overlay.
    void showText(const std::string& stepId, const std::string& text);
    // Removes the step's text; hides the overlay when no text is left.
    void hideText(const std::string& stepId);

    // The step's text area, or null.
    TextArea* findText(const std::string& stepId) const;

    static std::string textId(const std::string& stepId) { return "Mission/Text/" + stepId; }

private:
    Panel* background() const;
    void place(Panel& panel) const;

    GuiManager* gui;
};
