#pragma once
// A timeline key of one scene object, with where that object stood when the key was made.
#include <OgreVector.h>

#include "scene/TimelineKey.h"

class SpaceUnitVisual;

class ObjectTimelineKey : public TimelineKey {
public:
    ObjectTimelineKey(Timeline* owner, float time, SpaceUnitVisual* object);

    SpaceUnitVisual* object;
    Ogre::Vector3 position;
};
