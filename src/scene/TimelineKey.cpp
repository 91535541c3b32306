/*
 * Builds a key with its owner's next number, or 0 without an owner; it does not add itself to the
 * timeline.
 */
#include "scene/TimelineKey.h"

#include "scene/Timeline.h"

TimelineKey::TimelineKey(Timeline* owner, float time) : number(owner ? owner->nextKeyNumber() : 0), time(time), owner(owner)
{
}
