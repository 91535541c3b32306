/*
 * Tells whether a point of an element falls on the solid part of a mask image. isSolidAt scales
 * the point from the element's size to the record's size and asks the mask, which findMask takes
 * from the "ogreimages" table or loads and registers there on first use.
 */
#include "gui/Clickshape.h"

#include <set>
#include <utility>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gui/GuiMaskImage.h"
#include "gui/GuiValueReaders.h"
#include "gui/Panel.h"

namespace {

// A mask that could not be read is not retried on every mouse move, and reported once.
std::set<std::string>& unreadableMasks()
{
    static std::set<std::string> names;
    return names;
}

GuiMaskImage* findMask(const std::string& image)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    if (ResourceTable<GuiMaskImage>* table = registry->getTable<GuiMaskImage>("ogreimages")) {
        if (GuiMaskImage* mask = table->get(image))
            return mask;
    }
    // Asked after the table, so a mask registered later under a name that once failed is still
    // found.
    if (unreadableMasks().count(image))
        return nullptr;
    GuiMaskImage* mask = GuiMaskImage::loadFromEngine(image);
    if (!mask) {
        unreadableMasks().insert(image);
        logGui("Clickshape: could not read the mask image '" + image + "'");
        return nullptr;
    }
    registry->addResource<GuiMaskImage>("ogreimages", image, mask);
    return mask;
}

}  // namespace

Clickshape::Clickshape(std::string id, std::string image, int width, int height)
    : GuiTextureInfo(std::move(id), std::move(image), width, height, 0, 0, width, height, nullptr)
{
}

Clickshape::~Clickshape() = default;

bool Clickshape::isSolidAt(const Panel& element, int x, int y) const
{
    const Panel::IntPair extent = element.getOuterSize();
    if (extent.first <= 0 || extent.second <= 0)
        return false;
    const GuiMaskImage* mask = findMask(image);
    if (!mask)
        return false;
    // With a record 100 wide and an element 200 wide, x = 50 becomes 100 / 200 * 50 = 25.
    const int px = truncateToInt(static_cast<float>(size[0]) / static_cast<float>(extent.first) * x);
    const int py = truncateToInt(static_cast<float>(size[1]) / static_cast<float>(extent.second) * y);
    return mask->isRedAt(px, py);
}
