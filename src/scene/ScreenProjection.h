#pragma once
// Where a world point lands on screen through a camera: the one formula the scenes, panels and HUD icons
// share. Pixel coordinates of the render window the GUI draws on (0, 0 without one).
#include <utility>

#include <OgreVector.h>

namespace Ogre {
class Camera;
}

std::pair<int, int> projectToScreen(const Ogre::Vector3& point, const Ogre::Camera* camera);
