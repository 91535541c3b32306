/*
 * Plays one animation on one element: each step moves a time value forwards or backwards, ends or
 * folds it at the template's limits and has the template apply it to the element. The limits come
 * from duration(), which asks the template anew. The result of advance() tells the caller when the
 * run is over.
 */
#include "gui/RunningGuiAnimation.h"

#include <algorithm>
#include <cmath>

#include "gui/VardaneContainer.h"

RunningGuiAnimation::RunningGuiAnimation(GuiAnimation* animation, VardaneContainer* element, bool reverse,
                                         bool pingPong)
    : animation(animation), element(element), reverse(reverse), pingPong(pingPong)
{
    // A reversed run starts at the full length and counts down to 0.
    time = reverse ? duration() : 0.0f;
}

float RunningGuiAnimation::duration() const
{
    const float length = animation ? animation->getDuration() : 0.0f;
    return std::isfinite(length) ? std::max(0.0f, length) : 0.0f;
}

bool RunningGuiAnimation::advance(float dt)
{
    const float length = duration();
    bool finished = false;
    time += reverse ? -dt : dt;
    const bool outside = time > length || time < 0.0f;
    if (outside) {
        // A zero-length template cannot swing: it ends even with ping-pong.
        if (pingPong && length > 0.0f) {
            bounce();
        } else {
            time = reverse ? 0.0f : length;
            finished = true;
        }
    }
    if (animation)
        animation->apply(time, element);
    return finished;
}

void RunningGuiAnimation::bounce()
{
    const float length = duration();
    if (length <= 0.0f || !std::isfinite(time)) {
        time = reverse ? 0.0f : length;
        return;
    }
    // One fold per period, not one loop turn per bounce: a long frame cannot spin here.
    const float period = 2.0f * length;
    float unfolded = std::fmod(time, period);
    if (unfolded < 0.0f)
        unfolded += period;
    const bool fallingHalf = unfolded > length;
    time = fallingHalf ? period - unfolded : unfolded;
    // Length 2, forwards, time 2.5: the period is 4 and 2.5 lies in the falling half, so the time
    // becomes 1.5 and the run turns to reverse.
    reverse = fallingHalf != reverse;
}

void RunningGuiAnimation::applyEnd()
{
    time = reverse ? 0.0f : duration();
    if (animation)
        animation->apply(time, element);
}
