#pragma once
// What a bullet or beam record needs of the scene object that draws it on the client: end it, and show
// the impact. The star-system view implements it; the server's records have none. Owned by the view.
#include <OgreVector.h>

class ProjectileVisual {
public:
    virtual ~ProjectileVisual() = default;
    // Called with true when the record dies; the visual fades out and its owner removes it.
    virtual void kill(bool value) = 0;
    virtual void createImpactEffect(const Ogre::Vector3& point) = 0;
};
