#pragma once
// One key of a timeline: its number in its owner (from 1), the time it stands at and a second value.
// Owned by the timeline that holds it.
class Timeline;

class TimelineKey {
public:
    TimelineKey(Timeline* owner, float time);
    virtual ~TimelineKey() = default;

    int number;
    float time;
    float value = 0.0f;
    Timeline* owner;
};
