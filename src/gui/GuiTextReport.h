#pragma once
// What the GUI shows as text, read from the laid-out glyphs the renderer draws: for every visible text area
// of the drawn overlays its element, the words as they stand on screen (wrapped lines, clipped glyphs left
// out), its box and whether a glyph falls outside its box or its clip. Window tests read it through the
// report file (GuiTextReportService); a plain walker that owns nothing.
#include <string>
#include <vector>

#include "gui/GuiRect.h"

class ContentPane;
class GuiManager;
class TextArea;

class GuiTextReport {
public:
    enum class Cut { Whole, Box, Clip, Scroll };
    struct ShownText {
        // The id of the text area, else of its nearest ancestor with one (a button's caption: the button).
        std::string element;
        // UTF-8; lines joined by "\n", words of a line by one space.
        std::string text;
        // The text area in window pixels.
        GuiRect box;
        // Where its drawn glyphs lie, clipped as drawn.
        GuiRect ink;
        // Box: a glyph reaches past the area's own inside; Clip: past an ancestor's clip only; Scroll: that
        // ancestor is a scroll pane (a row half scrolled into view). The outer eighth of a glyph's cell on
        // each side (line gap and bearings, no ink) may lie outside.
        Cut cut = Cut::Whole;
        // The element whose clip cuts it (its id, as for the text's own name); empty unless Clip or Scroll.
        std::string clippedBy;
    };

    // The overlays the manager draws now, in drawing order; nothing while the GUI is hidden.
    static std::vector<ShownText> collect(GuiManager& gui);
    // The visible overlays of the list, in its order.
    static std::vector<ShownText> collect(const std::vector<ContentPane*>& overlays);
    // One text area's entry; false when it shows nothing (no glyph left after clipping, or faded out).
    static bool describe(TextArea& area, ShownText& out);

    // The report file's text: "guitextreport <request>", one tab-separated line per text (element, left,
    // top, right, bottom, cut as "-", "box", "clip" or "scroll", the ink's left, top, right, bottom, the
    // clipping element, the text; "\\", "\t" and "\n" escaped), then "end".
    static std::string format(const std::vector<ShownText>& texts, long request);
};
