#pragma once
// One batch of an element's quads: one texture, one clip rectangle (the union of its quads' clips).
// Owned by its element, then by the render root once the element is gone. For now it keeps only what the
// batch would draw, not the vertex data.
#include <string>

#include "gui/GuiRect.h"

class GuiRenderOperation {
public:
    explicit GuiRenderOperation(std::string textureName);
    virtual ~GuiRenderOperation();

    void clearQuads();
    void addQuad(const GuiRect& quadClip);
    void setClipRect(const GuiRect& rect) { clip = rect; }

    const std::string& getTextureName() const { return textureName; }
    const GuiRect& getClipRect() const { return clip; }
    int getQuadCount() const { return quadCount; }

private:
    std::string textureName;
    GuiRect clip;
    int quadCount = 0;
};
