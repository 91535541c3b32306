#pragma once
// One kind of mouse cursor: its look, the look while the mouse moves (may be none) and the hot spot, the
// texture point that marks the mouse position (pixels, never scaled). Held by "Gui/CursorInfos"; the
// textures belong to "Gui/Textures".
class GuiTextureInfo;

class CursorInfo {
public:
    CursorInfo(GuiTextureInfo* texture, GuiTextureInfo* movingTexture, int offsetX, int offsetY);
    virtual ~CursorInfo();

    GuiTextureInfo* texture = nullptr;
    GuiTextureInfo* movingTexture = nullptr;
    int offset[2] = {0, 0};
};
