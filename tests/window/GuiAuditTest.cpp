// The GUI audit's rules on texts as GameWindowRig reads them from a screen; no game runs.
#include <gtest/gtest.h>

#include "GuiAudit.h"

namespace {

GameWindowRig::ShownText shown(const std::string& element, const std::string& text, const std::string& cutBy = "",
                               int left = 100, int right = 200)
{
    GameWindowRig::ShownText out;
    out.element = element;
    out.text = text;
    out.left = left;
    out.right = right;
    out.top = 100;
    out.bottom = 120;
    out.cut = !cutBy.empty();
    out.cutBy = cutBy;
    return out;
}

} // namespace

TEST(GuiAudit, RawIdentifiersAndKeysAreFoundAndWordsAndNamesAreNot)
{
    struct Case {
        const char* text;
        bool raw;
    };
    const Case cases[] = {
        {"_Humans_Corvette", true},
        {"[scv]", true},
        {"Costs: [new_spaceship]", true},
        {"SmallEngine_1", true},
        {"Large Reactor_1", true},
        {"BulletLight", true},
        {"loading", true},  // a key of the translations, shown as it stands
        {"HavenPrime", false},  // a name the English texts use
        {"Victory! Your empire has won the match.", false},
        {"Ship designer", false},
        {"2,000", false},
        {"Gamma 0 - 0 - 0 (windowtest)", false},
        {"Loading", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!GuiAudit::rawReason(c.text).empty(), c.raw) << c.text << ": " << GuiAudit::rawReason(c.text);
}

TEST(GuiAudit, AGermanTextInTheEnglishGameIsFound)
{
    EXPECT_TRUE(GuiAudit::otherLanguage("Fraktionen"));
    EXPECT_TRUE(GuiAudit::otherLanguage("Das Spiel wurde gespeichert."));
    EXPECT_FALSE(GuiAudit::otherLanguage("Factions"));
    EXPECT_FALSE(GuiAudit::otherLanguage("The game has been saved."));
    EXPECT_FALSE(GuiAudit::otherLanguage("windowtest"));
    // A word both languages use, alone on a line of a wrapped caption.
    EXPECT_FALSE(GuiAudit::otherLanguage("Module"));
}

TEST(GuiAudit, CutsOfTheOwnBoxOrAFixedClipCountWhileTheWindowsEdgeAndAScrolledRowDoNot)
{
    const std::vector<GameWindowRig::ShownText> texts = {
        shown("Stats/Label", "Battles wo", "clip"),
        shown("Research/Caption", "Energy and engines", "box"),
        shown("StarsystemGroup", "lta 2", "clip", -30, 100),  // a map label running off the window
        shown("List/Row", "beta.xml", "scroll"),
        shown("Fleet/10818/Label", "_Humans_Corvette"),
        shown("Fleet/10819/Label", "_Humans_Corvette"),  // the same row again: one finding
        shown("Stats/Headline", "Fraktionen"),
        shown("Menu/Button", "Single player"),
    };
    std::vector<std::string> found;
    for (const GuiAudit::Finding& finding : GuiAudit::findings(texts, "road", 1280, 720))
        found.push_back(finding.road + "|" + finding.element + "|" + finding.kind + "|" + finding.text);
    EXPECT_EQ(found, (std::vector<std::string>{"road|Stats/Label|cut|Battles wo",
                                               "road|Research/Caption|cut|Energy and engines",
                                               "road|Fleet/#/Label|raw|_Humans_Corvette",
                                               "road|Stats/Headline|language|Fraktionen"}));
}
