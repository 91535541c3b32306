#include "gui/GuiRenderOperation.h"

#include <utility>

GuiRenderOperation::GuiRenderOperation(std::string textureName) : textureName(std::move(textureName)) {}

GuiRenderOperation::~GuiRenderOperation() = default;

void GuiRenderOperation::clearQuads()
{
    quadCount = 0;
    clip = GuiRect();
}

void GuiRenderOperation::addQuad(const GuiRect& quadClip)
{
    clip = unionRects(clip, quadClip);
    ++quadCount;
}
