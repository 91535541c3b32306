#pragma once
// One character of a font: a panel named "CodePoint:" + the code point, with the glyph's advance width
// and its rectangle in the font texture as UV rectangle. A font keeps one template per code point; text
// areas place light records made from them (and copies only when their words are looked at as panels), so
// a glyph never has an operation of its own and cannot be cloned like other elements. Owned by the font
// (templates) or the text area (copies).
#include "gui/Panel.h"

class GlyphPanel : public Panel {
public:
    GlyphPanel(int codePoint, const float uv[4], float glyphWidth);
    // The copy of a template glyph that a text area places.
    explicit GlyphPanel(const GlyphPanel* templateGlyph);
    ~GlyphPanel() override;

    void invalidateLayout() override;
    void createRenderOperation() override;
    VardaneContainer* createCopy(const std::string& id, const std::string& name) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;
    void cloneInto(Panel* target) override;
    // The rectangle in the texture a placed copy shows: the template's texture record when it has one with
    // an extent, else the template's UV rectangle.
    void placedUv(float out[4]) const;
    // A placed copy is named after its index in its word; set before it joins the word.
    void appendToName(const std::string& suffix) { name += suffix; }

    float glyphWidth;
    int codePoint;
};
