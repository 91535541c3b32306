#pragma once
// A hit mask for elements that are not rectangular: a texture record whose image is the mask. Shared
// records live in "Gui/Clickshapes"; an element may also own one it made itself.
#include "gui/GuiTextureInfo.h"

class Panel;

class Clickshape : public GuiTextureInfo {
public:
    Clickshape(std::string id, std::string image, int width, int height);
    ~Clickshape() override;

    // x, y relative to the element's top left corner. The mask image is read by the GUI loader; until it
    // has one every point is solid.
    virtual bool isSolidAt(const Panel& element, int x, int y) const;
};
