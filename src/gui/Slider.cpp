/*
 * Turns the position of a pusher on a track into a value and back. layoutPusher() sizes the pusher
 * from its texture, and computeTrack() derives from that size the range of coordinates the pusher
 * may take. A drag goes from cursor to coordinate to value and reports valueChanged; setValue()
 * goes from value to coordinate and reports valueSet. Without steps the value is a fraction of the
 * track; with steps it is the index of a step, counted from 0.
 */
#include "gui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"

namespace {

// A fraction from files or the network: not finite counts as 0, and the pusher never leaves the track.
float placeable(float fraction)
{
    if (!std::isfinite(fraction))
        return 0.0f;
    return std::max(0.0f, std::min(1.0f, fraction));
}

int truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Limited before the cast, because converting a number outside the range of int is undefined.
    // A double holds both limits exactly.
    return static_cast<int>(std::max(-2147483647.0, std::min(2147483647.0, value)));
}

}  // namespace

Slider::Slider() : Slider(std::string(), std::string()) {}

Slider::Slider(const std::string& id, const std::string& name) : Panel(id, name), capturePart(*this) {}

Slider::Slider(const std::string& id, const std::string& name, const GuiRect& rect, bool isVertical,
               GuiTextureInfo* texture, GuiTextureInfo* givenPusherTexture, IntPair givenPusherSize,
               float initial)
    : Panel(id, name), capturePart(*this)
{
    vertical = isVertical;
    pusherTexture = givenPusherTexture;
    pusherSize = givenPusherSize;
    setInitialValue(initial);
    setPosition(rect.x, rect.y);
    Panel::setSize(std::max(0, rect.w), std::max(0, rect.h));
    setTextureInfo(texture);
    // Has to come last: it reads the direction, the pusher texture, the initial value, the size
    // and the track texture set above.
    layoutPusher();
}

// The capture part leaves every list of the GUI manager's dispatcher when it is destroyed with the slider.
Slider::~Slider() = default;

void Slider::setInitialValue(float initial)
{
    // A value that is not finite becomes the middle here, while setValue() turns it into 0.
    initialValue = std::isfinite(initial) ? initial : 0.5f;
    value = initialValue;
}

void Slider::setSteps(int n)
{
    steps = n;
    // A count of 0 or less makes the slider continuous.
    stepped = n > 0;
}

void Slider::addSliderListener(SliderListener* listener)
{
    // There is no check for duplicates: a listener added twice is called twice, and removing it
    // takes out both entries.
    if (listener)
        listeners.push_back(listener);
}

void Slider::removeSliderListener(SliderListener* listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void Slider::notify(void (SliderListener::*slot)(SliderEvent&))
{
    SliderEvent event(this, value);
    // Goes by index and reads the size each turn, because a listener may add others during its
    // call; those are then called as well.
    for (size_t i = 0; i < listeners.size(); ++i)
        (listeners[i]->*slot)(event);
}

// Track and pusher

void Slider::computeTrack()
{
    const GuiTextureInfo* texture = getTextureInfo();
    // Without a texture there are no borders to measure from, so the earlier track stays as it is.
    if (!texture)
        return;
    const IntPair pusherOuter = pusher ? pusher->getOuterSize() : IntPair{0, 0};
    if (vertical) {
        trackStart = texture->border[1];
        // The track counts positions of the pusher's near edge, so its own length comes off the
        // end. Height 200, borders of 10 and a pusher of 20 give 10 to 170, a length of 160.
        trackEnd = getSize().second - texture->border[3] - pusherOuter.second;
    } else {
        trackStart = texture->border[0];
        trackEnd = getSize().first - texture->border[2] - pusherOuter.first;
    }
    // A pusher too large for the track gives length 0, not a negative number turned into a huge
    // unsigned one.
    trackLength = trackEnd > trackStart ? static_cast<unsigned int>(trackEnd - trackStart) : 0u;
}

void Slider::layoutPusher()
{
    setInsets(0, 0, 0, 0);
    const IntPair outer = getOuterSize();
    int pw = 0;
    int ph = 0;
    int tw = 0;
    int th = 0;
    if (pusherTexture) {
        // The texture's rectangle counts only when both its sides are positive; otherwise the full
        // texture size is used.
        const bool explicitSize = pusherTexture->rectangle[2] > 0 && pusherTexture->rectangle[3] > 0;
        tw = explicitSize ? pusherTexture->rectangle[2] : pusherTexture->size[0];
        th = explicitSize ? pusherTexture->rectangle[3] : pusherTexture->size[1];
    }
    const int thickness = std::max(0, vertical ? outer.first : outer.second);
    // Also keeps the divisions below from dividing by zero.
    if (tw <= 0 || th <= 0) {
        logGui("Slider '" + getId() + "': no usable pusher texture; the pusher is a square of the slider's thickness");
        pw = ph = thickness;
    } else if (vertical) {
        pw = thickness;
        // Keeps the texture's proportions: thickness 20 with a texture of 40 by 60 gives a pusher
        // 30 high.
        ph = truncated(static_cast<double>(pw) * th / tw);
    } else {
        ph = thickness;
        pw = truncated(static_cast<double>(ph) * tw / th);
    }
    // Created once; later calls only resize and place the same panel.
    if (!pusher) {
        pusher = new Panel(std::string(), "pusher", GuiRect{}, pusherTexture);
        add(pusher, -1, true);
    }
    pusher->setSize(pw, ph, this);
    // The track depends on the pusher's size, so it is computed after setSize() and before a
    // coordinate is asked for.
    computeTrack();
    const int along = axisCoordinate(stepped ? 0.0f : initialValue);
    if (vertical)
        pusher->setBounds(outer.first / 2 - pw / 2, along, pw, ph);
    else
        pusher->setBounds(along, outer.second / 2 - ph / 2, pw, ph);
    snapPusher();
}

int Slider::axisCoordinate(float fraction) const
{
    // With a track from 10 and length 160, fraction 0.5 gives 80 + 10 = 90. A negative track start
    // counts as 0.
    return truncated(static_cast<double>(trackLength) * placeable(fraction)) + std::max(trackStart, 0);
}

void Slider::placeAlongAxis(int coordinate)
{
    if (!pusher)
        return;
    const IntPair at = pusher->getPosition();
    if (vertical)
        pusher->setPosition(at.first, coordinate);
    else
        pusher->setPosition(coordinate, at.second);
}

void Slider::snapPusher()
{
    if (!stepped || !pusher)
        return;
    // One step (or none) has no second position: the pusher stays at the start.
    const float last = static_cast<float>(steps - 1);
    // Five steps have indices 0 to 4: value 2 gives 2 / 4 = 0.5, the middle of the track.
    const float fraction = last > 0.0f ? placeable(value / last) : 0.0f;
    placeAlongAxis(truncated(static_cast<double>(fraction) * trackLength + std::max(trackStart, 0)));
}

void Slider::setValue(float v)
{
    // Only the pusher's place is limited to the track; a finite value outside 0 to 1 is stored as
    // given.
    value = std::isfinite(v) ? v : 0.0f;
    placeAlongAxis(axisCoordinate(value));
    // With steps this replaces the place just set, which took the step index for a fraction.
    snapPusher();
    notify(&SliderListener::valueSet);
}

// Geometry

void Slider::setSize(int w, int h, VardaneContainer* caller)
{
    Panel::setSize(w, h, caller);
    // The track end follows from the slider's size, so it must be renewed after each change.
    computeTrack();
}

// Does nothing, so a layout request leaves the pusher where the value put it.
void Slider::invalidateLayout() {}

GuiRect Slider::getClipRect() const
{
    if (clipWithParent && getParent())
        return getParent()->getClipRect();
    return Panel::getClipRect();
}

// Mouse

bool Slider::mousePressed(GameMessage& event)
{
    if (locked)
        return false;
    // A press counts as the first step of a drag: pressing beside the pusher moves it there at
    // once.
    return mouseDragged(event);
}

bool Slider::mouseDragged(GameMessage& event)
{
    if (locked)
        return false;
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (!mouse || !mouse->mouseState)
        return false;
    const int cx = mouse->mouseState->x;
    const int cy = mouse->mouseState->y;
    // Done once per grab: the capture part is registered and the offset stays fixed until the
    // release.
    if (!grabbed) {
        GuiManager::getSingleton()->getMouseDispatcher().addListener(&capturePart, true);
        const IntPair pusherOuter = pusher ? pusher->getOuterSize() : IntPair{0, 0};
        if (pusher && pusher->containsPoint(event)) {
            const IntPair at = pusher->getScreenPixelPosition();
            // The point of the pusher under the cursor stays under it, so grabbing does not make
            // it jump. A press elsewhere uses half the pusher's size, which centres it on the
            // cursor.
            grabOffset[0] = cx - at.first;
            grabOffset[1] = cy - at.second;
        } else {
            grabOffset[0] = truncated(pusherOuter.first * 0.5);
            grabOffset[1] = truncated(pusherOuter.second * 0.5);
        }
        grabbed = true;
    }
    const IntPair origin = getScreenPixelPosition();
    int p = vertical ? cy - origin.second - grabOffset[1] : cx - origin.first - grabOffset[0];
    const int start = std::max(trackStart, 0);
    // Slider at y 100, cursor at y 200, offset 10 and a track from 10 to 170 give p = 90, which
    // the continuous case turns into 80 / 160 = 0.5.
    p = std::max(start, std::min(std::max(trackEnd, start), p));
    if (!stepped) {
        placeAlongAxis(p);
        const IntPair at = pusher ? pusher->getOffsetPosition() : IntPair{start, start};
        const int along = vertical ? at.second : at.first;
        value = trackLength > 0 ? static_cast<float>(along - start) * (1.0f / static_cast<float>(trackLength)) : 0.0f;
    } else {
        const float t =
            trackLength > 0 ? (1.0f / static_cast<float>(trackLength)) * static_cast<float>(p - start) : 0.0f;
        // Rounds to the nearest step. Five steps, length 160 and p 50 past the start: 0.3125 * 4 =
        // 1.25, so step 1, and snapPusher() moves the pusher to a quarter of the track.
        value = std::floor(t * static_cast<float>(std::max(steps - 1, 0)) + 0.5f);
        snapPusher();
    }
    notify(&SliderListener::valueChanged);
    clearGeometryDirty();
    setDirty(true);
    return true;
}

bool Slider::mouseReleased(GameMessage&)
{
    if (locked)
        return false;
    grabbed = false;
    // The capture part's removal is queued with the dispatcher, not carried out by this call.
    GuiManager::getSingleton()->getMouseDispatcher().queueRemoval(&capturePart);
    notify(&SliderListener::sliderReleased);
    // The action follows after the slider listeners have been told, with this slider as its
    // source.
    ActionEvent event(mActionCommand, this, std::string(), -1);
    fireAction(event);
    return true;
}

// Copies

Panel* Slider::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new Slider(copyId, copyName);
    cloneInto(copy);
    return copy;
}

void Slider::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<Slider*>(target);
    if (!copy)
        return;
    copy->vertical = vertical;
    copy->stepped = stepped;
    copy->steps = steps;
    copy->initialValue = initialValue;
    copy->trackStart = trackStart;
    copy->trackEnd = trackEnd;
    copy->trackLength = trackLength;
    copy->grabbed = false;  // the copy holds no mouse capture
    copy->grabOffset[0] = grabOffset[0];
    copy->grabOffset[1] = grabOffset[1];
    copy->clipWithParent = clipWithParent;
    copy->value = value;
    copy->locked = locked;
    copy->pusherTexture = pusherTexture;
    copy->pusherSize = pusherSize;
    // The pointers are shared: the copy reports to the same listeners as this slider until its
    // user exchanges them, as a copied scroll pane does.
    copy->listeners = listeners;
    VardaneContainer* copiedPusher = pusher ? copy->findChild(pusher->getName(), false) : nullptr;
    // The copy must move its own child, not this slider's pusher. When none is found,
    // layoutPusher() makes a new one.
    copy->pusher = copiedPusher ? copiedPusher->asPanel() : nullptr;
    // Comes last, since it works from the fields copied above.
    copy->layoutPusher();
}
