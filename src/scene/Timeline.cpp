/*
 * Collects a timeline's keys; the destructor is defined here because deleting them needs the
 * complete TimelineKey type.
 */
#include "scene/Timeline.h"

#include "scene/TimelineKey.h"

Timeline::Timeline(std::string name) : name(std::move(name)) {}

Timeline::~Timeline() = default;

void Timeline::addKey(TimelineKey* key)
{
    if (key)
        keys.emplace_back(key);
}
