/*
 * Builds a batch around its vertex store and releases a store that is still locked when the batch
 * dies.
 */
#include "gui/GuiRenderOperation.h"

#include <utility>

GuiRenderOperation::GuiRenderOperation(std::string textureName, std::unique_ptr<GuiVertexStore> vertexBuffer)
    : textureName(std::move(textureName)), vertexBuffer(std::move(vertexBuffer))
{
}

GuiRenderOperation::~GuiRenderOperation()
{
    if (vertexBuffer && vertexBuffer->isLocked())
        vertexBuffer->unlock();
}
