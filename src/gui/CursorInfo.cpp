/*
 * Stores a cursor's two texture pointers and its offset, and frees neither texture.
 */
#include "gui/CursorInfo.h"

CursorInfo::CursorInfo(GuiTextureInfo* texture, GuiTextureInfo* movingTexture, int offsetX, int offsetY)
    : texture(texture), movingTexture(movingTexture)
{
    offset[0] = offsetX;
    offset[1] = offsetY;
}

CursorInfo::~CursorInfo() = default;
