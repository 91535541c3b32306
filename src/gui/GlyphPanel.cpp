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
    std::copy(templateGlyph->uvRect, templateGlyph->uvRect + 4, uvRect);
    // The template's texture record, when it has one with an extent, gives the rectangle in the texture.
    const GuiTextureInfo* texture = templateGlyph->getTextureInfo();
    if (texture && texture->size[0] > 0 && texture->size[1] > 0 &&
        (texture->rectangle[2] != 0 || texture->rectangle[3] != 0 || texture->rectangle[0] != 0 ||
         texture->rectangle[1] != 0)) {
        const float sw = static_cast<float>(texture->size[0]);
        const float sh = static_cast<float>(texture->size[1]);
        uvRect[0] = static_cast<float>(texture->rectangle[0]) / sw;
        uvRect[1] = static_cast<float>(texture->rectangle[1]) / sh;
        uvRect[2] = static_cast<float>(texture->rectangle[0] + texture->rectangle[2]) / sw;
        uvRect[3] = static_cast<float>(texture->rectangle[1] + texture->rectangle[3]) / sh;
    }
}

GlyphPanel::~GlyphPanel() = default;

void GlyphPanel::invalidateLayout() {}

void GlyphPanel::createRenderOperation() {}

VardaneContainer* GlyphPanel::createCopy(const std::string&, const std::string&) { return nullptr; }

Panel* GlyphPanel::instantiate(const std::string&, const std::string&) { return nullptr; }

void GlyphPanel::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    if (auto* glyph = dynamic_cast<GlyphPanel*>(target)) {
        glyph->glyphWidth = glyphWidth;
        glyph->codePoint = codePoint;
    }
}
