#include "gui/GuiRenderer.h"

#include "gui/GuiRenderOperation.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"

GuiRenderer::~GuiRenderer() = default;

GuiRenderOperation* GuiRenderer::createRenderOperation(const Panel& element)
{
    const GuiTextureInfo* texture = element.getTextureInfo();
    return new GuiRenderOperation(texture ? texture->image : std::string());
}

void GuiRenderer::fillRenderOperation(const Panel& element, GuiRenderOperation& operation)
{
    operation.clearQuads();
    operation.addQuad(element.getClipRect());
}
