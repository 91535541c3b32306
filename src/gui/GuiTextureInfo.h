#pragma once
// One GUI texture record: the part of an image an element draws, its border and padding. Shared records
// held by the "Gui/Textures" registry; elements only point at them.
#include <string>

class TextureBank;

class GuiTextureInfo {
public:
    GuiTextureInfo(std::string id, std::string image, int width, int height, int rectX, int rectY, int rectW,
                   int rectH, const int border[4]);
    virtual ~GuiTextureInfo();

    // The drawn rectangle from texture coordinates of the image.
    void setUVRect(float left, float top, float right, float bottom);

    std::string id;
    int rectangle[4] = {0, 0, 0, 0};  // x, y, width, height
    std::string image;
    int size[2] = {0, 0};
    int border[4] = {0, 0, 0, 0};   // left, top, right, bottom
    int padding[4] = {0, 0, 0, 0};  // left, top, right, bottom
    bool tiling = false;
    TextureBank* bank = nullptr;
};
