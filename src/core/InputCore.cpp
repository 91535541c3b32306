/*
 * Turns device events into key and mouse messages for the listeners. A handler translates its
 * event, updates the keyboard or mouse state and sends a message that is given pointers to that
 * live state, so the order of updating and sending decides what listeners see. Press times,
 * release positions and the drag distance carry over from one handler to the next, which is how
 * repetitions, drags and double clicks are recognised.
 */
#include "core/InputCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/KeyMessage.h"
#include "core/KeyNames.h"
#include "core/KeyTranslation.h"
#include "core/MouseMessage.h"
#include "platform/Clock.h"
#include "platform/DoubleClick.h"

namespace {

const int32_t CHANNEL_KEY_DOWN = 1;
const int32_t CHANNEL_KEY_UP = 2;
const int32_t CHANNEL_KEY_STROKE = 3;
const int32_t CHANNEL_MOUSE_MOVE = 1;
const int32_t CHANNEL_MOUSE_DOWN = 2;
const int32_t CHANNEL_MOUSE_UP = 3;
const int32_t CHANNEL_MOUSE_DRAG = 4;
const int32_t CHANNEL_DOUBLE_CLICK = 5;
// The cursor stays this far short of the right and bottom edges.
const int32_t CURSOR_EDGE = 5;

int32_t buttonBit(int32_t oisButton)
{
    // Button 0 gives 1 and button 2 gives 4. A number outside 0 to 5 gives 0, which leaves the
    // held buttons unchanged although the message is still sent.
    return (oisButton >= 0 && oisButton <= 5) ? (1 << oisButton) : 0;
}

bool holds(const std::vector<int32_t>& keys, int32_t first, int32_t second)
{
    return std::find(keys.begin(), keys.end(), first) != keys.end() ||
           std::find(keys.begin(), keys.end(), second) != keys.end();
}

int32_t clampToWindow(int32_t value, int32_t size)
{
    // A size of 800 allows 0 to 795. For a size under 5 the inner max holds the upper bound at 0,
    // because std::clamp needs bounds in ascending order.
    return std::clamp(value, 0, std::max(0, size - CURSOR_EDGE));
}

}  // namespace

// Passes a fed message straight to its dispatcher without updating the pressed keys, buttons or
// cursor. The answer is false even when a listener consumed the message.
bool InputCore::FeedReceiver::handleMessage(GameMessage& message)
{
    if (message.typeId == MSG_KEY)
        owner.dispatchKeyEvent(message);
    else if (message.typeId == MSG_MOUSE)
        owner.dispatchMouseEvent(message);
    return false;
}

// Half the lowest double keeps the difference to the current time finite but huge, so the first
// press sets a new mark.
InputCore::InputCore(Clock clock)
    : doubleClickTime(static_cast<int16_t>(getDoubleClickTime())),
      pressMark(std::numeric_limits<double>::lowest() / 2),
      lastReleaseTime(std::numeric_limits<double>::lowest() / 2),
      clock(std::move(clock)),
      feed(*this)
{
}

InputCore::~InputCore() = default;

double InputCore::now() const
{
    return clock ? clock() : static_cast<double>(getTickCount());
}

void InputCore::update()
{
    // Capture goes first, so a key whose release arrives in this frame is not repeated once more.
    capture();
    repeatHeldKey();
}

void InputCore::setWindowSize(int32_t width, int32_t height)
{
    mouseState.width = width;
    mouseState.height = height;
    mouseState.x = width / 2;
    mouseState.y = height / 2;
}

void InputCore::keyPressed(int32_t oisKeyCode)
{
    const int32_t code = translateKeyCode(oisKeyCode);
    keyboardState.pressedKeys.push_back(code);
    if (code == KEY_SHIFT_LEFT || code == KEY_SHIFT_RIGHT)
        keyboardState.modifiers |= KeyboardState::MODIFIER_SHIFT;
    else if (code == KEY_CONTROL_LEFT || code == KEY_CONTROL_RIGHT)
        keyboardState.modifiers |= KeyboardState::MODIFIER_CONTROL;
    else if (code == KEY_ALT || code == KEY_ALT_GR)
        keyboardState.modifiers |= KeyboardState::MODIFIER_ALT;
    // The newest key takes over the repetition and its delay starts anew.
    keyboardState.repeatKey = code;
    keyPressTime = lastRepeatTime = now();
    sendKey(code, CHANNEL_KEY_DOWN);
}

void InputCore::keyReleased(int32_t oisKeyCode)
{
    const int32_t code = translateKeyCode(oisKeyCode);
    // Sent while the key is still in pressedKeys and its modifier still set, so listeners see the
    // state from before the release.
    sendKey(code, CHANNEL_KEY_UP);
    // Only releasing the last pressed key completes a stroke.
    if (code == keyboardState.repeatKey)
        sendKey(code, CHANNEL_KEY_STROKE);
    auto& keys = keyboardState.pressedKeys;
    auto held = std::find(keys.begin(), keys.end(), code);
    if (held != keys.end())
        keys.erase(held);
    // Must follow the erase, since it looks for keys still held: with both shift keys down,
    // releasing one keeps the shift modifier.
    clearReleasedModifiers(code);
    // Any release ends the repetition, even while another key stays down.
    keyboardState.repeatKey = -1;
}

void InputCore::clearReleasedModifiers(int32_t keyCode)
{
    const auto& keys = keyboardState.pressedKeys;
    if (!holds(keys, KEY_CONTROL_LEFT, KEY_CONTROL_RIGHT))
        keyboardState.modifiers &= ~KeyboardState::MODIFIER_CONTROL;
    if (!holds(keys, KEY_SHIFT_LEFT, KEY_SHIFT_RIGHT))
        keyboardState.modifiers &= ~KeyboardState::MODIFIER_SHIFT;
    // Alt clears on either alt key's release, even while the other one is held.
    if (keyCode == KEY_ALT || keyCode == KEY_ALT_GR)
        keyboardState.modifiers &= ~KeyboardState::MODIFIER_ALT;
}

void InputCore::repeatHeldKey()
{
    if (keyboardState.repeatKey == -1)
        return;
    const double time = now();
    // With the default 300 and 80, a key pressed at 1000 first repeats in a frame after 1300, then
    // in frames more than 80 later. A long frame yields one stroke, as missed ones are not made
    // up.
    if (time - keyPressTime > repeatDelay && time - lastRepeatTime > repeatInterval) {
        lastRepeatTime = time;
        sendKey(keyboardState.repeatKey, CHANNEL_KEY_STROKE);
    }
}

void InputCore::mouseMoved(int32_t relX, int32_t relY, int32_t relZ)
{
    mouseState.relX = relX;
    mouseState.relY = relY;
    mouseState.relZ = relZ;
    mouseState.x = clampToWindow(mouseState.x + relX, mouseState.width);
    mouseState.y = clampToWindow(mouseState.y + relY, mouseState.height);
    // Adds up the path since the last press, not the distance from it. With a threshold of 3, a
    // move of (2, 1) is no drag yet, and one more pixel makes it one.
    dragDistance += std::abs(relX) + std::abs(relY);
    if (dragDistance > dragThreshold)
        dragging = true;
    const bool drag = mouseState.buttons != 0 && dragging;
    sendMouse(0, drag ? CHANNEL_MOUSE_DRAG : CHANNEL_MOUSE_MOVE);
}

void InputCore::mousePressed(int32_t oisButton)
{
    dragDistance = 0;
    dragging = false;
    const double time = now();
    // A press soon after the mark keeps it, so the mark stays on the first click of a pair.
    if (time - pressMark > doubleClickTime)
        pressMark = time;
    const int32_t bit = buttonBit(oisButton);
    mouseState.buttons |= bit;
    sendMouse(bit, CHANNEL_MOUSE_DOWN);
}

void InputCore::mouseReleased(int32_t oisButton)
{
    const int32_t bit = buttonBit(oisButton);
    // Cleared before sending, so unlike a key release, the button message already shows the button
    // as up.
    mouseState.buttons &= ~bit;
    sendMouse(bit, CHANNEL_MOUSE_UP);
    const double time = now();
    if (isDoubleClick(time))
        sendMouse(bit, CHANNEL_DOUBLE_CLICK);
    // Stored after the check, which needs the time and place of the previous release.
    lastReleaseTime = time;
    lastReleasePosition[0] = mouseState.x;
    lastReleasePosition[1] = mouseState.y;
}

// A release must lie between the mark and now. With a limit of 500, a press at 1000, release at
// 1080, press at 1200 and release at 1280 make a double click: 1000 <= 1080 and 280 < 500, if the
// cursor moved less than doubleClickDistance.
bool InputCore::isDoubleClick(double time) const
{
    const double dx = mouseState.x - lastReleasePosition[0];
    const double dy = mouseState.y - lastReleasePosition[1];
    return pressMark <= lastReleaseTime && time - pressMark < doubleClickTime &&
           std::sqrt(dx * dx + dy * dy) < doubleClickDistance;
}

void InputCore::sendKey(int32_t keyCode, int32_t channel)
{
    KeyMessage message(&keyboardState, keyCode, channel);
    dispatchKeyEvent(message);
}

void InputCore::sendMouse(int32_t button, int32_t channel)
{
    MouseMessage message(&mouseState, button, &keyboardState, channel);
    dispatchMouseEvent(message);
}

bool InputCore::dispatchKeyEvent(GameMessage& message)
{
    return keyDispatcher.dispatch(message);
}

bool InputCore::dispatchMouseEvent(GameMessage& message)
{
    return mouseDispatcher.dispatch(message);
}

bool InputCore::isKeyPressed(int32_t keyCode) const
{
    const auto& keys = keyboardState.pressedKeys;
    return std::find(keys.begin(), keys.end(), keyCode) != keys.end();
}

// Adding also cancels a removal still queued for the listener; a queued removal takes effect at
// the start of the next key dispatch.
void InputCore::addKeyListener(MessageReceiver* listener) { keyDispatcher.addPriorityListener(listener); }
void InputCore::removeKeyListener(MessageReceiver* listener) { keyDispatcher.queueRemoval(listener); }
void InputCore::addMouseListener(MessageReceiver* listener, bool priority)
{
    mouseDispatcher.addListener(listener, priority);
}
void InputCore::removeMouseListener(MessageReceiver* listener) { mouseDispatcher.queueRemoval(listener); }
void InputCore::addExclusiveMouseListener(MessageReceiver* listener) { mouseDispatcher.addExclusiveListener(listener); }
void InputCore::removeExclusiveMouseListener(MessageReceiver* listener)
{
    mouseDispatcher.removeExclusiveListener(listener);
}

MessageReceiver* InputCore::getReceiver()
{
    return &feed;
}
