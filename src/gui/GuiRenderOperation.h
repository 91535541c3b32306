#pragma once
// One batch of textured, coloured quads: one texture (empty: the renderer's default texture), one clip
// rectangle (the union of the clips of everything filled in), an optional material of its own, and its
// vertex store with the range in use. Owned by its element (or text area), then by the render root once
// the element is gone.
#include <cstddef>
#include <memory>
#include <string>

#include "gui/GuiRect.h"
#include "gui/GuiVertexStore.h"

class GuiRenderOperation {
public:
    GuiRenderOperation(std::string textureName, std::unique_ptr<GuiVertexStore> vertexBuffer);
    virtual ~GuiRenderOperation();
    GuiRenderOperation(const GuiRenderOperation&) = delete;
    GuiRenderOperation& operator=(const GuiRenderOperation&) = delete;

    void setClipRect(const GuiRect& rect) { clip = rect; }
    const GuiRect& getClipRect() const { return clip; }
    const std::string& getTextureName() const { return textureName; }
    GuiVertexStore* getVertexBuffer() const { return vertexBuffer.get(); }
    // Empty: drawn with the GUI material.
    void setMaterialName(const std::string& name) { materialName = name; }
    const std::string& getMaterialName() const { return materialName; }
    size_t getQuadCount() const { return vertexCount / 6; }

    size_t vertexStart = 0;
    size_t vertexCount = 0;

private:
    std::string textureName;
    std::unique_ptr<GuiVertexStore> vertexBuffer;
    GuiRect clip;
    std::string materialName;
};
