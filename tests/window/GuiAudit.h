#pragma once
// The GUI audit of the window tests' roads: every text the game shows on a screen is checked by three rules
// (not cut by its box or clip; not a raw identifier or untranslated key; not in another language than the
// English a test game runs in). A finding in the known-findings table (GuiAuditKnownFindings.cpp, emptied
// by repair 105) is printed as known; any other fails the test. The rules are plain functions of the texts.
#include <string>
#include <vector>

#include "GameWindowRig.h"

class GuiAudit {
public:
    struct Finding {
        std::string road;
        std::string element;  // runs of four digits or more (object ids) as "#"
        std::string kind;     // "cut", "raw" or "language"
        std::string text;  // as shown, blanks and line breaks read as one space
    };
    struct KnownFinding {
        const char* road;
        const char* element;
        const char* kind;
        const char* text;  // "*": any text of that element and kind
    };

    // What the rules find in the texts of one screen of the road, in a window of that size. A text that the
    // window's edge cuts (a label of a 3-D view, moved with the camera) or a scroll pane's view (a row half
    // scrolled in) is not a cut.
    static std::vector<Finding> findings(const std::vector<GameWindowRig::ShownText>& texts, const std::string& road,
                                         int windowWidth, int windowHeight);
    // A finding in the table is printed ("KNOWN (105): ..."), and fails once repair 105 has landed; any other
    // fails the test with the table line that would hold it. True when nothing failed.
    static bool report(const std::vector<Finding>& found);

    // The audit of a game that runs in the test's own process (the match harness's window tests): reads the
    // GUI through GuiTextReport directly, at the window's size. True when nothing failed.
    static bool auditInProcess(const std::string& road, int windowWidth, int windowHeight);

    // The single rules, for their own tests: the raw-identifier rule's reason ("" when none).
    static std::string rawReason(const std::string& text);
    // The text is a German value of the translations and no English one (nor one word the English use).
    static bool otherLanguage(const std::string& text);
};

// The known findings, one row per finding that 105 has to mend.
const std::vector<GuiAudit::KnownFinding>& guiAuditKnownFindings();
