/*
 * Carries one character's advance width and texture rectangle, and switches off the layout, render
 * and copy steps of a normal panel. A placed glyph is built from a template and takes the
 * rectangle that placedUv works out at that moment.
 */
#include "gui/GlyphPanel.h"

#include <algorithm>

#include "core/Utilities.h"
#include "gui/GuiTextureInfo.h"

namespace {

std::string glyphName(int codePoint) { return "CodePoint:" + intToString(codePoint); }

}  // namespace

GlyphPanel::GlyphPanel(int codePoint, const float uv[4], float glyphWidth)
    : Panel(std::string(), glyphName(codePoint)), glyphWidth(glyphWidth), codePoint(codePoint)
{
    std::copy(uv, uv + 4, uvRect);
}

GlyphPanel::GlyphPanel(const GlyphPanel* templateGlyph)
    : Panel(std::string(), templateGlyph->getName()),
      glyphWidth(templateGlyph->glyphWidth),
      codePoint(templateGlyph->codePoint)
{
    templateGlyph->placedUv(uvRect);
}

void GlyphPanel::placedUv(float out[4]) const
{
    std::copy(uvRect, uvRect + 4, out);
    const GuiTextureInfo* texture = getTextureInfo();
    // Zero sizes are excluded because they divide below; a rectangle of four zeros keeps the plain
    // UVs. A record of 64, 32, 16, 16 in a 256 x 128 texture gives 0.25, 0.25, 0.3125, 0.375.
    if (texture && texture->size[0] > 0 && texture->size[1] > 0 &&
        (texture->rectangle[2] != 0 || texture->rectangle[3] != 0 || texture->rectangle[0] != 0 ||
         texture->rectangle[1] != 0)) {
        const float sw = static_cast<float>(texture->size[0]);
        const float sh = static_cast<float>(texture->size[1]);
        out[0] = static_cast<float>(texture->rectangle[0]) / sw;
        out[1] = static_cast<float>(texture->rectangle[1]) / sh;
        out[2] = static_cast<float>(texture->rectangle[0] + texture->rectangle[2]) / sw;
        out[3] = static_cast<float>(texture->rectangle[1] + texture->rectangle[3]) / sh;
    }
}

GlyphPanel::~GlyphPanel() = default;

void GlyphPanel::invalidateLayout() {}

void GlyphPanel::createRenderOperation() {}

// Callers get null instead of a copy; placed glyphs come from the template constructor.
VardaneContainer* GlyphPanel::createCopy(const std::string&, const std::string&) { return nullptr; }

Panel* GlyphPanel::instantiate(const std::string&, const std::string&) { return nullptr; }

void GlyphPanel::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    // A target that is no glyph gets only the base panel's part.
    if (auto* glyph = dynamic_cast<GlyphPanel*>(target)) {
        glyph->glyphWidth = glyphWidth;
        glyph->codePoint = codePoint;
    }
}
