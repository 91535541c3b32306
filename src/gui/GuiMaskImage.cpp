/*
 * Reduces an image to one flag per pixel and answers hit tests from that table. An image found and
 * decoded through the engine passes through the same reduction as one handed in directly, and the
 * constructor checks the table's size before a look-up can index it. Failures end in null or in an
 * empty mask that answers false everywhere.
 */
#include "gui/GuiMaskImage.h"

#include <utility>

#include <OgreException.h>
#include <OgreColourValue.h>
#include <OgreImage.h>
#include <OgreResourceGroupManager.h>

GuiMaskImage::GuiMaskImage(int width, int height, std::vector<uint8_t> values)
    : width(width), height(height), red(std::move(values))
{
    // The sign test is needed besides the size test: -1 times -1 is 1 as size_t and would match a
    // one-value vector.
    if (width < 0 || height < 0 || red.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        this->width = 0;
        this->height = 0;
        red.clear();
    }
}

GuiMaskImage::~GuiMaskImage() = default;

GuiMaskImage* GuiMaskImage::loadFromEngine(const std::string& imageName)
{
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    if (!groups || imageName.empty())
        return nullptr;
    // The group search throws for a file that is in no group, so it sits inside the try together
    // with the load.
    try {
        // The default group searches no other: ask which group holds the file.
        const Ogre::String& group = groups->findGroupContainingResource(imageName);
        Ogre::Image image;
        image.load(imageName, group);
        return fromImage(image);
    } catch (const Ogre::Exception&) {
        return nullptr;
    }
}

GuiMaskImage* GuiMaskImage::fromImage(const Ogre::Image& image)
{
    const int w = static_cast<int>(image.getWidth());
    const int h = static_cast<int>(image.getHeight());
    std::vector<uint8_t> values(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            values[static_cast<size_t>(y) * w + x] = image.getColourAt(x, y, 0).r != 0.0f ? 1 : 0;
    }
    return new GuiMaskImage(w, h, std::move(values));
}

bool GuiMaskImage::isRedAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // In a mask 10 pixels wide, (3, 2) is value 2 * 10 + 3 = 23.
    return red[static_cast<size_t>(y) * width + x] != 0;
}
