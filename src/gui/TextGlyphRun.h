#pragma once
// The laid-out glyphs of one text area as light records, drawn by the renderer in one batch: per word its
// place in the area and its extent, per glyph its place in its word, its size and its rectangle in the
// font texture, and the one colour all of them share. A plain value owned by its text area.
#include <cstdint>
#include <utility>
#include <vector>

#include <OgreColourValue.h>

#include "gui/GuiRect.h"

struct TextGlyphRun {
    struct Word {
        int x = 0, y = 0, w = 0, h = 0;  // in the area
        uint32_t first = 0, count = 0;   // its glyphs
    };
    struct Glyph {
        int codePoint = 0;
        int x = 0, y = 0, w = 0, h = 0;  // in its word
        float uv[4] = {0, 0, 0, 0};
    };
    // Where the run is drawn: the screen position of the area's inside, the clip of its inside (the
    // area's clip less its insets) and the size of the render target.
    struct Frame {
        std::pair<int, int> origin{0, 0};
        GuiRect clip;
        std::pair<int, int> targetSize{0, 0};
    };

    void clear()
    {
        words.clear();
        glyphs.clear();
        unused = 0;
        oneLine = false;
    }
    // The glyphs of the words (an edited run may hold slots no word uses).
    size_t glyphCount() const { return glyphs.size() - unused; }

    std::vector<Word> words;
    std::vector<Glyph> glyphs;
    size_t unused = 0;
    // The words are on one line from left to right, so a clip finds the visible ones without a walk.
    bool oneLine = false;
    Ogre::ColourValue colour = Ogre::ColourValue::White;
};
