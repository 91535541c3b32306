#include "scene/ScreenProjection.h"

#include <OgreCamera.h>

#include "gui/RenderWindowSize.h"

std::pair<int, int> projectToScreen(const Ogre::Vector3& point, const Ogre::Camera* camera)
{
    if (!camera)
        return {0, 0};
    const Ogre::Vector3 device = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
    const std::pair<int, int> window = getRenderWindowSize();
    return {static_cast<int>(window.first * (device.x + 1.0f) * 0.5f),
            static_cast<int>(window.second * (device.y - 1.0f) * -0.5f)};
}
