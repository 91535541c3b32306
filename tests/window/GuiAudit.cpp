/*
 * Checks the texts a GUI shows for three faults: cut off, raw identifiers instead of wording, and
 * German where English is expected. auditInProcess() converts the live GUI's texts and passes them
 * to findings(), which applies the checks and hands the result to report(). There each finding is
 * compared with a table of known ones, and a new one fails the running test. The raw and language
 * checks share one set of translations, loaded on first use.
 */
#include "GuiAudit.h"
#include "../support/RepairStatus.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextReport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>

namespace {

// The ampersand entity comes last so that "&amp;lt;" ends as the literal "&lt;" and not as "<".
// Searching on from at + 1 keeps a character just written from being decoded again.
std::string unescapedXml(const std::string& text)
{
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#10;", "\n"}, {"&amp;", "&"}};
    std::string out = text;
    for (const auto& entity : entities) {
        for (size_t at = out.find(entity.first); at != std::string::npos; at = out.find(entity.first, at + 1))
            out.replace(at, std::string(entity.first).size(), entity.second);
    }
    return out;
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        // Brackets and underscores stay inside a word so that identifiers survive whole for
        // rawReason(). Bytes from 0x80 up are the parts of UTF-8 letters, so an umlaut does not
        // split a word. The cast is needed because isalnum() is undefined for negative values.
        const bool part = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '[' || c == ']' ||
                          (static_cast<unsigned char>(c) & 0x80);
        if (part) {
            current += c;
        } else if (!current.empty()) {
            out.push_back(current);
            current.clear();
        }
    }
    // A word that runs to the end of the text has no separator after it to push it out.
    if (!current.empty())
        out.push_back(current);
    return out;
}

// The shipped translations: keys, English and German values (blanks as one space).
struct Translations {
    std::set<std::string> keys, english, german;
    // Every word of the English values: names such as "HavenPrime" that the texts themselves use.
    std::set<std::string> englishWords;

    Translations()
    {
        std::ifstream in(std::string(VR_CONTENT_DIR) + "/loc/translations.xml", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        static const std::regex data("<Data[^>]*>([^<]*)</Data>");
        size_t row = text.find("<Row");
        while (row != std::string::npos) {
            const size_t next = text.find("<Row", row + 4);
            // The last row has no following "<Row", so its part runs to the end of the text.
            const std::string part = text.substr(row, next == std::string::npos ? std::string::npos : next - row);
            std::vector<std::string> cells;
            for (std::sregex_iterator it(part.begin(), part.end(), data), end; it != end; ++it)
                cells.push_back(GameWindowRig::oneSpaced(unescapedXml((*it)[1].str())));
            // Only rows marked "#" in their first cell count; the next three cells are key,
            // English and German. Headings and shorter rows are passed over.
            if (cells.size() >= 4 && cells[0] == "#") {
                keys.insert(cells[1]);
                english.insert(cells[2]);
                german.insert(cells[3]);
            }
            row = next;
        }
        for (const std::string& value : english)
            for (const std::string& word : words(value))
                englishWords.insert(word);
    }
};

const Translations& translations()
{
    static const Translations loaded;
    return loaded;
}

bool known(const GuiAudit::Finding& finding, const GuiAudit::KnownFinding& row)
{
    // Road, element and kind must be equal, while "*" in a row accepts whatever text the element
    // shows. Element names arrive here with long numbers already replaced by "#", so a row has to
    // be written that way too.
    return finding.road == row.road && finding.element == row.element && finding.kind == row.kind &&
           (std::string(row.text) == "*" || finding.text == row.text);
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
        out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

} // namespace

// Gives the first reason that applies, or an empty string when the text reads as proper wording.
// Callers use the empty result as "nothing found".
std::string GuiAudit::rawReason(const std::string& text)
{
    static const std::regex key("\\[[A-Za-z0-9_]+\\]");
    static const std::regex underscored("[A-Za-z0-9]+(_[A-Za-z0-9]+)+");
    // Needs a capitalised part followed by at least one more of two or more characters:
    // "ShipList2" matches, "Ships" and "DockA" do not.
    static const std::regex glued("[A-Z][a-z]+([A-Z][a-z0-9]*[a-z0-9])+[0-9]*");
    const Translations& loc = translations();
    if (std::regex_search(text, key))
        return "a translation key in brackets";
    for (const std::string& word : words(text)) {
        if (word.size() > 1 && word[0] == '_')
            return "a leading underscore";
        if (std::regex_match(word, underscored))
            return "an identifier with an underscore";
        if (std::regex_match(word, glued) && !loc.englishWords.count(word))
            return "words glued into one identifier";
    }
    const std::string whole = GameWindowRig::oneSpaced(text);
    // A key that is also an English value, such as "Fleet" standing for "Fleet", is correct
    // wording and passes.
    if (loc.keys.count(whole) && !loc.english.count(whole))
        return "a translation key as it stands";
    return std::string();
}

bool GuiAudit::otherLanguage(const std::string& text)
{
    const std::string whole = GameWindowRig::oneSpaced(text);
    const Translations& loc = translations();
    // One word the English texts use as a word ("Module", "Dock") is no sign of the other language: the two
    // share such words, and a wrapped caption shows one on a line of its own.
    if (whole.find(' ') == std::string::npos && loc.englishWords.count(whole))
        return false;
    // Only a complete German value counts, not a German word within a longer text. A value both
    // languages share is accepted.
    return !whole.empty() && loc.german.count(whole) && !loc.english.count(whole);
}

std::vector<GuiAudit::Finding> GuiAudit::findings(const std::vector<GameWindowRig::ShownText>& texts,
                                                  const std::string& road, int windowWidth, int windowHeight)
{
    std::vector<Finding> out;
    std::set<std::string> seen;
    // Elements made per object carry its id ("FleetManager/Ships/List/10818/Label"), which differs from run
    // to run: a run of four digits or more reads "#".
    static const std::regex objectId("[0-9]{4,}");
    // The element is normalised before the duplicate test, so rows 10818 and 10819 with the same
    // text give one finding.
    const auto add = [&](const GameWindowRig::ShownText& shown, const char* kind) {
        Finding finding{road, std::regex_replace(shown.element, objectId, "#"), kind,
                        GameWindowRig::oneSpaced(shown.text)};
        // One line per element, kind and text: the rows of a list repeat them.
        if (seen.insert(finding.element + "\n" + finding.kind + "\n" + finding.text).second)
            out.push_back(finding);
    };
    for (const GameWindowRig::ShownText& shown : texts) {
        // Touching the edge is still inside: in a window 1280 wide, a right edge of 1280 passes
        // and 1281 is off. A clip cut is excused only for such off-window texts; a box cut is
        // always reported.
        const bool offWindow = shown.left < 0 || shown.top < 0 || shown.right > windowWidth ||
                               shown.bottom > windowHeight;
        // A row half scrolled into a list's view shows the rest when scrolled.
        if (shown.cut && shown.cutBy != "scroll" && !(shown.cutBy == "clip" && offWindow))
            add(shown, "cut");
        if (!rawReason(shown.text).empty())
            add(shown, "raw");
        bool foreign = otherLanguage(shown.text);
        size_t start = 0;
        // The whole text was tried first; now each line is tried alone, as one caption may join
        // several translations. For "A\nB" (size 3) start goes 0, 2, 4, and the 4 ends the loop.
        while (!foreign && start <= shown.text.size()) {
            const size_t end = shown.text.find('\n', start);
            foreign = otherLanguage(shown.text.substr(start, end == std::string::npos ? end : end - start));
            start = end == std::string::npos ? shown.text.size() + 1 : end + 1;
        }
        if (foreign)
            add(shown, "language");
    }
    return out;
}

// Goes through all findings without stopping at the first failure, so one run lists everything.
// Returns true when nothing failed, which includes an empty list.
bool GuiAudit::report(const std::vector<Finding>& found)
{
    bool clean = true;
    for (const Finding& finding : found) {
        const KnownFinding* row = nullptr;
        for (const KnownFinding& candidate : guiAuditKnownFindings()) {
            if (known(finding, candidate)) {
                row = &candidate;
                break;
            }
        }
        // Written as a table initialiser, with quotes and backslashes escaped, so it can be pasted
        // as a new known row.
        const std::string line = "{" + quoted(finding.road) + ", " + quoted(finding.element) + ", " +
                                 quoted(finding.kind) + ", " + quoted(finding.text) + "},";
        if (!row) {
            clean = false;
            ADD_FAILURE() << "GUI audit of the road \"" << finding.road << "\": a new " << finding.kind
                          << " finding" << (finding.kind == "raw" ? " (" + rawReason(finding.text) + ")" : "")
                          << "; mend it, or list it in tests/window/GuiAuditKnownFindings.cpp for 105:\n    "
                          << line;
            continue;
        }
        // A known finding is merely printed until the repair is marked as landed; from then on the
        // same row fails the test, so it cannot linger unnoticed.
        if (repair_status::landed(105)) {
            clean = false;
            ADD_FAILURE() << "GUI audit: still seen although repair 105 has landed: " << line;
        } else {
            std::cout << "KNOWN (105): " << line << std::endl;
        }
    }
    return clean;
}

bool GuiAudit::auditInProcess(const std::string& road, int windowWidth, int windowHeight)
{
    GuiManager* gui = GuiManager::getSingletonPtr();
    std::vector<GameWindowRig::ShownText> texts;
    for (const GuiTextReport::ShownText& read : gui ? GuiTextReport::collect(*gui) : std::vector<GuiTextReport::ShownText>()) {
        GameWindowRig::ShownText shown;
        shown.element = read.element;
        shown.text = read.text;
        shown.left = read.box.x;
        shown.top = read.box.y;
        // Boxes come as position and size, but findings() compares edges: x 10 with width 50 gives
        // a right edge of 60.
        shown.right = read.box.x + read.box.w;
        shown.bottom = read.box.y + read.box.h;
        // Indexed by the numeric value of GuiTextReport::Cut, so order and length must follow that
        // enum. findings() compares against these exact words.
        static const char* const cuts[] = {"", "box", "clip", "scroll"};
        shown.cutBy = cuts[static_cast<int>(read.cut)];
        shown.cut = read.cut != GuiTextReport::Cut::Whole;
        shown.clippedBy = read.clippedBy;
        shown.inkLeft = read.ink.x;
        shown.inkTop = read.ink.y;
        shown.inkRight = read.ink.x + read.ink.w;
        shown.inkBottom = read.ink.y + read.ink.h;
        texts.push_back(shown);
    }
    // Without a GuiManager the list is empty as well. Failing here keeps a GUI that showed nothing
    // from passing as one without findings.
    if (texts.empty()) {
        ADD_FAILURE() << "GUI audit of the road \"" << road << "\": the GUI showed no text";
        return false;
    }
    return report(findings(texts, road, windowWidth, windowHeight));
}
