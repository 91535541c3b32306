/*
 * Stores glyph templates and advances in hash maps and mirrors the code points below DENSE_LIMIT
 * in plain vectors. createGlyph writes both; getGlyph and getAdvance answer low code points by
 * index and the rest from the maps. The vectors borrow the glyphs that the map owns.
 */
#include "gui/GuiFont.h"

#include "gui/GlyphPanel.h"
#include "gui/GuiTextureInfo.h"

GuiFont::GuiFont(const std::string& name)
    : name(name), denseGlyphs(DENSE_LIMIT, nullptr), denseAdvances(DENSE_LIMIT, 0.0f)
{
    glyphs.max_load_factor(1.0f);
    glyphs.rehash(8);
    advances.max_load_factor(1.0f);
    advances.rehash(8);
}

// Glyph templates before the texture they point at.
GuiFont::~GuiFont()
{
    glyphs.clear();
    texture.reset();
}

void GuiFont::createGlyph(unsigned int codePoint, const float uv[4], float advance)
{
    // Templates carry no texture: the text area gives each placed copy the font texture.
    auto& glyph = glyphs[codePoint];
    glyph = std::make_unique<GlyphPanel>(static_cast<int>(codePoint), uv, advance);
    advances[codePoint] = advance;
    // The mirror has to follow the map: the assignment above frees a previous template, and an old
    // pointer left here would dangle.
    if (codePoint < DENSE_LIMIT) {
        denseGlyphs[codePoint] = glyph.get();
        denseAdvances[codePoint] = advance;
    }
}

const GlyphPanel* GuiFont::getGlyph(unsigned int codePoint) const
{
    if (codePoint < DENSE_LIMIT)
        return denseGlyphs[codePoint];
    auto found = glyphs.find(codePoint);
    return found == glyphs.end() ? nullptr : found->second.get();
}

float GuiFont::getAdvance(unsigned int codePoint) const
{
    if (codePoint < DENSE_LIMIT)
        return denseAdvances[codePoint];
    auto found = advances.find(codePoint);
    return found == advances.end() ? 0.0f : found->second;
}

void GuiFont::setTexture(GuiTextureInfo* value)
{
    texture.reset(value);
}
