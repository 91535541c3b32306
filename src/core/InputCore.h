#pragma once
// The headless heart of the input manager: turns key and mouse events of the input library (fed in by
// the adapter, or by tests) into key and mouse messages on its two dispatchers, keeps the keyboard and
// mouse state, repeats a held key, detects drags and double clicks. Time comes from an injected
// millisecond clock. The input manager (app) derives from it; it owns its dispatchers and states.
#include <cstdint>
#include <functional>

#include "core/KeyInputDispatcher.h"
#include "core/KeyboardState.h"
#include "core/ManagerBase.h"
#include "core/MessageReceiver.h"
#include "core/MouseInputDispatcher.h"
#include "core/MouseState.h"

class InputCore : public ManagerBase {
public:
    using Clock = std::function<double()>;  // milliseconds

    // Without a clock the platform's millisecond tick count is used.
    explicit InputCore(Clock clock = Clock());
    ~InputCore() override;
    InputCore(const InputCore&) = delete;
    InputCore& operator=(const InputCore&) = delete;

    // Once per frame: capture (the adapter's part), then at most one key repetition.
    virtual void update();
    // Stores the window size and puts the cursor in the middle.
    void setWindowSize(int32_t width, int32_t height);

    // Events as the input library numbers them (keys by scan code, mouse buttons from 0).
    void keyPressed(int32_t oisKeyCode);
    void keyReleased(int32_t oisKeyCode);
    void mouseMoved(int32_t relX, int32_t relY, int32_t relZ);
    void mousePressed(int32_t oisButton);
    void mouseReleased(int32_t oisButton);
    void repeatHeldKey();

    bool dispatchKeyEvent(GameMessage& message);
    bool dispatchMouseEvent(GameMessage& message);
    bool isKeyPressed(int32_t keyCode) const;

    // Priority key listeners are asked before the key dispatcher's receivers; removal is queued.
    void addKeyListener(MessageReceiver* listener);
    void removeKeyListener(MessageReceiver* listener);
    // priority: asked before the mouse dispatcher's receivers, else after them; removal is queued.
    void addMouseListener(MessageReceiver* listener, bool priority);
    void removeMouseListener(MessageReceiver* listener);
    void addExclusiveMouseListener(MessageReceiver* listener);
    void removeExclusiveMouseListener(MessageReceiver* listener);

    // Key and mouse messages handed to it are dispatched as if they came from the devices.
    MessageReceiver* getReceiver();

    KeyInputDispatcher keyDispatcher;
    MouseInputDispatcher mouseDispatcher;
    MouseState mouseState;
    KeyboardState keyboardState;

    double keyPressTime = 0.0;
    double lastRepeatTime = 0.0;
    double repeatDelay = 300.0;
    double repeatInterval = 80.0;

    int16_t doubleClickTime;
    double pressMark;        // the first press of a possible double click
    double lastReleaseTime;  // both start far in the past, so the first click is never a double click
    int32_t lastReleasePosition[2] = {0, 0};
    float doubleClickDistance = 10.0f;

    int32_t dragDistance = 0;
    int32_t dragThreshold = 3;
    bool dragging = false;

protected:
    // Reads the devices; the adapter's events arrive through the handlers above.
    virtual void capture() {}
    double now() const;

private:
    class FeedReceiver : public MessageReceiver {
    public:
        explicit FeedReceiver(InputCore& owner) : owner(owner) {}
        bool handleMessage(GameMessage& message) override;

    private:
        InputCore& owner;
    };

    void sendKey(int32_t keyCode, int32_t channel);
    void sendMouse(int32_t button, int32_t channel);
    void clearReleasedModifiers(int32_t keyCode);
    bool isDoubleClick(double time) const;

    Clock clock;
    FeedReceiver feed;
};
