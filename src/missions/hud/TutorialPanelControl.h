#pragma once
// The tutorial's page: header, instructions and the button to the next page, on the overlay "Tutorial".
// A tutorial page goal shows itself here; the next button or a released Escape completes that goal and
// closes the page, and the mission's next page finds the panel free. Created by the screen factory.
#include <string>

#include "gui/GuiControl.h"

class Goal;

class TutorialPanelControl : public GuiControl {
public:
    static constexpr const char* NEXT_COMMAND = "tutorial_button_next";
    static constexpr int ESCAPE_KEY = 49;

    TutorialPanelControl(GuiManager* manager, ContentPane* overlay);

    // The goal whose page is shown; false (nothing shown) while another page stands.
    bool open(Goal* goal, const std::string& header, const std::string& body);
    // Header and body (UTF-8, bracketed keys localised) into the page's two text areas.
    void showPage(const std::string& header, const std::string& body);
    void handleAction(ActionEvent& event) override;
    // Escape with a page shown goes to the next page and is not seen by anything after; otherwise it passes.
    bool keyUp(GameMessage& message) override;
    // Completes the page's goal once and closes the page; nothing without a page.
    void next();
    // A goal that goes away while its page stands: the page closes without completing it.
    void forget(Goal* goal);

    Goal* getPage() const { return page; }

private:
    void close();
    Goal* page = nullptr;
};
