/*
 * Fills a texture record from pixel values and can later recompute its rectangle from texture
 * coordinates, using the image size stored at construction.
 */
#include "gui/GuiTextureInfo.h"

#include <utility>

#include "gui/GuiValueReaders.h"

GuiTextureInfo::GuiTextureInfo(std::string id, std::string image, int width, int height, int rectX, int rectY,
                               int rectW, int rectH, const int borderValues[4])
    : id(std::move(id)), image(std::move(image))
{
    size[0] = width;
    size[1] = height;
    // Four zeros stand for the whole image; a rectangle with any nonzero value is taken as given.
    if (rectX == 0 && rectY == 0 && rectW == 0 && rectH == 0) {
        rectW = width;
        rectH = height;
    }
    rectangle[0] = rectX;
    rectangle[1] = rectY;
    rectangle[2] = rectW;
    rectangle[3] = rectH;
    for (int i = 0; i < 4; ++i) {
        border[i] = borderValues ? borderValues[i] : 0;
        padding[i] = border[i];
    }
}

GuiTextureInfo::~GuiTextureInfo() = default;

void GuiTextureInfo::setUVRect(float left, float top, float right, float bottom)
{
    rectangle[0] = truncateToInt(left * static_cast<float>(size[0]));
    rectangle[1] = truncateToInt(top * static_cast<float>(size[1]));
    // The width comes from the difference, not from two truncated edges: 0.25 to 0.5 of 10 pixels
    // gives x 2 and width 2.
    rectangle[2] = truncateToInt(static_cast<float>(size[0]) * (right - left));
    rectangle[3] = truncateToInt(static_cast<float>(size[1]) * (bottom - top));
}
