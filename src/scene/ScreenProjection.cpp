#include "scene/ScreenProjection.h"

#include <algorithm>
#include <cmath>

#include <OgreCamera.h>

#include "gui/RenderWindowSize.h"

namespace {

// A point in the camera's own place divides by zero, and one near its eye plane lands past the int range: both
// are far off the screen, on the side the projection gives (a division by zero has none: the left and top).
int toPixel(float value)
{
    constexpr float farOff = 1.0e9f;
    if (std::isnan(value))
        return -static_cast<int>(farOff);
    return static_cast<int>(std::clamp(value, -farOff, farOff));
}

} // namespace

std::pair<int, int> projectToScreen(const Ogre::Vector3& point, const Ogre::Camera* camera)
{
    if (!camera)
        return {0, 0};
    const Ogre::Vector3 device = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
    const std::pair<int, int> window = getRenderWindowSize();
    return {toPixel(window.first * (device.x + 1.0f) * 0.5f), toPixel(window.second * (device.y - 1.0f) * -0.5f)};
}
