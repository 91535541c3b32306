#pragma once
// A click-shape mask as the hit test reads it: the image's size and, per pixel, whether its red component
// is not zero. Held by the "ogreimages" registry for the rest of the run; made from an engine image or,
// in tests, from an array.
#include <cstdint>
#include <string>
#include <vector>

namespace Ogre {
class Image;
}

class GuiMaskImage {
public:
    // red: width x height values, row by row from the top left.
    GuiMaskImage(int width, int height, std::vector<uint8_t> red);
    virtual ~GuiMaskImage();

    // Loads the image through the engine from the resource group that holds it; null (logged once per name
    // by the caller) when there is no engine or the image cannot be read.
    static GuiMaskImage* loadFromEngine(const std::string& imageName);
    // The red components of an engine image.
    static GuiMaskImage* fromImage(const Ogre::Image& image);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // False outside the image.
    bool isRedAt(int x, int y) const;

private:
    int width;
    int height;
    std::vector<uint8_t> red;
};
