#pragma once
// What a slider tells the objects that follow it: the user moved the pusher, code set the value, or a
// mouse release ended on the slider. Implemented by scroll panes and screens; all slots empty by default.
#include "gui/SliderEvent.h"

class SliderListener {
public:
    virtual ~SliderListener() = default;
    virtual void valueChanged(SliderEvent& event) { (void)event; }
    virtual void valueSet(SliderEvent& event) { (void)event; }
    virtual void sliderReleased(SliderEvent& event) { (void)event; }
};
