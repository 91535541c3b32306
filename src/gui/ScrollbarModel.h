#pragma once
// The look of a scroll pane's scroll bars: track and pusher textures for both directions, the bar
// thickness (not scaled) and the pusher sizes (scaled). Held by "Gui/ScrollbarModels"; the textures belong
// to "Gui/Textures" and may be none.
#include <string>

class GuiTextureInfo;

class ScrollbarModel {
public:
    explicit ScrollbarModel(std::string id);
    virtual ~ScrollbarModel();

    std::string id;
    GuiTextureInfo* vScrollbarTexture = nullptr;
    GuiTextureInfo* vPusherTexture = nullptr;
    GuiTextureInfo* hScrollbarTexture = nullptr;
    GuiTextureInfo* hPusherTexture = nullptr;
    int thickness = 0;
    int vPusherSize[2] = {0, 0};
    int hPusherSize[2] = {0, 0};
};
