#pragma once
// A hit mask for elements that are not rectangular: a texture record whose image is the mask and whose
// size is the area the element is mapped onto. Shared records live in "Gui/Clickshapes"; an element may
// also own one it made itself. The masks themselves stay in "ogreimages" once read.
#include "gui/GuiTextureInfo.h"

class Panel;

class Clickshape : public GuiTextureInfo {
public:
    Clickshape(std::string id, std::string image, int width, int height);
    ~Clickshape() override;

    // x, y relative to the element's top left corner: solid where the mask pixel's red is not 0. Not solid
    // without a mask, for an element of zero width or height, or where the mapped pixel lies outside.
    virtual bool isSolidAt(const Panel& element, int x, int y) const;
};
