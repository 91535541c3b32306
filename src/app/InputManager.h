#pragma once
// The one input manager: the headless input core fed by OIS's buffered keyboard and mouse on the game
// window. Created on first use (getSingleton) by the application's input step, which also destroys it;
// it owns the OIS input system and its two devices.
#include <cstddef>
#include <cstdint>

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

#include "core/InputCore.h"
#include "core/LazySingleton.h"

namespace OIS {
class InputManager;
}

class InputManager : public InputCore,
                     public LazySingleton<InputManager>,
                     public OIS::KeyListener,
                     public OIS::MouseListener {
public:
    InputManager();
    ~InputManager() override;

    // Creates the OIS system on the native window (an X11 window id), the buffered keyboard and mouse,
    // clips the mouse to the window and registers the callbacks. Throws OIS::Exception on failure.
    void attachToWindow(std::size_t windowHandle, int32_t width, int32_t height);
    bool isAttached() const { return inputSystem != nullptr; }

    using InputCore::keyPressed;
    using InputCore::keyReleased;
    using InputCore::mouseMoved;
    using InputCore::mousePressed;
    using InputCore::mouseReleased;

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;

protected:
    void capture() override;

private:
    void detach();
    void forwardMotion(const OIS::MouseState& state);

    OIS::InputManager* inputSystem = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    OIS::Mouse* mouse = nullptr;
    // The motion of the running capture already passed on (OIS's relative values are per capture).
    int32_t forwardedX = 0;
    int32_t forwardedY = 0;
    int32_t forwardedZ = 0;
};
