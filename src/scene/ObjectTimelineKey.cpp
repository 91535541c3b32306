/*
 * Records the object's position at construction; a null object gives the zero vector.
 */
#include "scene/ObjectTimelineKey.h"

#include "scene/SpaceUnitVisual.h"

ObjectTimelineKey::ObjectTimelineKey(Timeline* owner, float time, SpaceUnitVisual* object)
    : TimelineKey(owner, time), object(object), position(object ? object->getPosition() : Ogre::Vector3::ZERO)
{
}
