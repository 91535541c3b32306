// Keys typed with xdotool on a real X11 window reach a listener through the input manager's OIS adapter:
// OIS's Y becomes the program's "Z" (24), and Shift+A carries modifier bit 1. Needs a display (Xvfb).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/KeyMessage.h"
#include "core/KeyEventListener.h"
#include "app/InputManager.h"

namespace {

struct KeyRecord {
    int32_t channel;
    int32_t code;
    int32_t modifiers;
};

class RecordingKeys : public KeyEventListener {
public:
    // The cast is unchecked, so this listener may only be registered where KeyMessages arrive. The
    // modifier bits are copied on arrival, because the keyboard state behind the pointer can
    // change before the test looks at them.
    bool handleMessage(GameMessage& message) override
    {
        auto& key = static_cast<KeyMessage&>(message);
        seen.push_back({message.channel, key.keyCode, key.keyboardState->modifiers});
        return false;
    }
    bool has(int32_t channel, int32_t code) const
    {
        for (const KeyRecord& record : seen)
            if (record.channel == channel && record.code == code)
                return true;
        return false;
    }
    std::vector<KeyRecord> seen;
};

class TestWindow {
public:
    // Returns only after the server reports the window as mapped, since X refuses the input focus
    // to a window that is not viewable. StructureNotifyMask has to be selected before XMapWindow,
    // or the MapNotify could be missed and the loop would block. Without a display the pointer
    // stays null, which the test and the destructor check.
    TestWindow()
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
        XSelectInput(display, window, StructureNotifyMask);
        XMapWindow(display, window);
        for (XEvent event; XNextEvent(display, &event) == 0;)
            if (event.type == MapNotify)
                break;
        XFlush(display);
    }
    ~TestWindow()
    {
        if (!display)
            return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    Display* display = nullptr;
    Window window = 0;
};

bool run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Lets the input manager read the X server's queue until the listener has what it waits for; bounded.
template <class Done>
bool captureUntil(InputManager& input, Done done)
{
    // At most 300 rounds with a 10 ms sleep each, so about 3 s plus the time spent in update(). A
    // condition that already holds returns without another update.
    for (int attempt = 0; attempt < 300 && !done(); ++attempt) {
        input.update();
        usleep(10 * 1000);
    }
    // Asked once more, because the last round's update may have delivered the message.
    return done();
}

TEST(InputWindow, TypedKeysReachAListenerThroughOis)
{
    // Declared before the input manager, so it is destroyed after it and the window outlives its
    // user.
    TestWindow window;
    if (!window.display)
        GTEST_SKIP() << "no display";
    InputManager input;
    input.attachToWindow(window.window, 400, 300);
    RecordingKeys listener;
    input.keyDispatcher.addReceiver(&listener, false);
    const std::string id = std::to_string(window.window);
    ASSERT_TRUE(run("xdotool windowfocus --sync " + id));

    ASSERT_TRUE(run("xdotool key y"));
    ASSERT_TRUE(captureUntil(input, [&] { return listener.has(3, 24); }));
    EXPECT_TRUE(listener.has(1, 24));
    EXPECT_TRUE(listener.has(2, 24));

    // Drops the records of the first key, so that only messages of the second command can satisfy
    // the checks below.
    listener.seen.clear();
    ASSERT_TRUE(run("xdotool key shift+a"));
    ASSERT_TRUE(captureUntil(input, [&] { return listener.has(2, 52) || listener.has(2, 53); }));
    bool shiftedA = false;
    // Looks at the bits stored with the A message, as the live state has lost bit 1 by the end.
    for (const KeyRecord& record : listener.seen)
        shiftedA = shiftedA || (record.channel == 1 && record.code == 0 && (record.modifiers & 1) != 0);
    EXPECT_TRUE(shiftedA);
    EXPECT_EQ(input.keyboardState.modifiers & 1, 0);
}

}  // namespace
