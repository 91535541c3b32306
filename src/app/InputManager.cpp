#include "app/InputManager.h"

#include <string>

#include <OIS/OISInputManager.h>

// The key table of the core is written in scan-code numbers; these are the numbers OIS uses.
static_assert(OIS::KC_ESCAPE == 0x01 && OIS::KC_Y == 0x15 && OIS::KC_Z == 0x2C && OIS::KC_SPACE == 0x39,
              "OIS key codes are keyboard scan codes");
static_assert(OIS::KC_F12 == 0x58 && OIS::KC_RMENU == 0xB8 && OIS::KC_DELETE == 0xD3 && OIS::KC_APPS == 0xDD,
              "OIS key codes are keyboard scan codes");

InputManager::InputManager() = default;

InputManager::~InputManager()
{
    detach();
}

void InputManager::attachToWindow(std::size_t windowHandle, int32_t width, int32_t height)
{
    detach();
    OIS::ParamList parameters;
    parameters.insert({"WINDOW", std::to_string(windowHandle)});
    // A windowed game must leave the desktop usable: no pointer grab. The keyboard is grabbed
    // because OIS 1.3 on X11 reads no key at all without its grab; Alt-Tab releases it (OIS's own rule).
    parameters.insert({"x11_keyboard_grab", "true"});
    parameters.insert({"x11_mouse_grab", "false"});
    parameters.insert({"x11_mouse_hide", "true"});  // the GUI draws its own cursor
    inputSystem = OIS::InputManager::createInputSystem(parameters);
    try {
        keyboard = static_cast<OIS::Keyboard*>(inputSystem->createInputObject(OIS::OISKeyboard, true));
        mouse = static_cast<OIS::Mouse*>(inputSystem->createInputObject(OIS::OISMouse, true));
    } catch (...) {
        detach();
        throw;
    }
    setWindowSize(width, height);
    const OIS::MouseState& clip = mouse->getMouseState();
    clip.width = width;
    clip.height = height;
    keyboard->setEventCallback(this);
    mouse->setEventCallback(this);
}

void InputManager::detach()
{
    if (!inputSystem)
        return;
    if (keyboard)
        inputSystem->destroyInputObject(keyboard);
    if (mouse)
        inputSystem->destroyInputObject(mouse);
    OIS::InputManager::destroyInputSystem(inputSystem);
    keyboard = nullptr;
    mouse = nullptr;
    inputSystem = nullptr;
}

void InputManager::capture()
{
    if (keyboard)
        keyboard->capture();
    if (mouse) {
        forwardedX = forwardedY = forwardedZ = 0;
        mouse->capture();
    }
}

// OIS sums a capture's motion and reports it once, after the buttons of the same capture: a click that
// followed a move within one slow frame would land where the cursor was before the move. So a button
// first passes on the motion summed so far, and the closing move only what is left.
void InputManager::forwardMotion(const OIS::MouseState& state)
{
    const int32_t x = state.X.rel - forwardedX;
    const int32_t y = state.Y.rel - forwardedY;
    const int32_t z = state.Z.rel - forwardedZ;
    if (x == 0 && y == 0 && z == 0)
        return;
    forwardedX = state.X.rel;
    forwardedY = state.Y.rel;
    forwardedZ = state.Z.rel;
    InputCore::mouseMoved(x, y, z);
}

bool InputManager::keyPressed(const OIS::KeyEvent& event)
{
    InputCore::keyPressed(static_cast<int32_t>(event.key));
    return true;
}

bool InputManager::keyReleased(const OIS::KeyEvent& event)
{
    InputCore::keyReleased(static_cast<int32_t>(event.key));
    return true;
}

bool InputManager::mouseMoved(const OIS::MouseEvent& event)
{
    forwardMotion(event.state);
    return true;
}

bool InputManager::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    forwardMotion(event.state);
    InputCore::mousePressed(static_cast<int32_t>(id));
    return true;
}

bool InputManager::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    forwardMotion(event.state);
    InputCore::mouseReleased(static_cast<int32_t>(id));
    return true;
}
