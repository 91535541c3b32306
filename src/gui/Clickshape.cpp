#include "gui/Clickshape.h"

#include <utility>

Clickshape::Clickshape(std::string id, std::string image, int width, int height)
    : GuiTextureInfo(std::move(id), std::move(image), width, height, 0, 0, width, height, nullptr)
{
}

Clickshape::~Clickshape() = default;

bool Clickshape::isSolidAt(const Panel&, int, int) const { return true; }
