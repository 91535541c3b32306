#pragma once
// One slider notification: the slider and its value (a fraction of the track, or the step number of a
// stepped slider). Built on the slider's stack for one call; the source is borrowed.
class Slider;

class SliderEvent {
public:
    SliderEvent(Slider* source, float value) : source(source), value(value) {}
    float getValue() const { return value; }

    Slider* source;
    float value;
};
