// Actions: the events' constructors and the source's listener list while it fires.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/ActionEvent.h"
#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/VardaneContainer.h"

namespace {

// Writes "name:command" into a log that the listeners of a test share by reference, so the log
// shows the order of calls across all of them. It then runs the optional callback, which lets a
// test change the source's list in the middle of a firing.
struct Listener : ActionListener {
    Listener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void handleAction(ActionEvent& event) override
    {
        log.push_back(name + ":" + event.mCommand);
        // Calling an empty std::function throws, and most listeners here have no callback.
        if (then)
            then();
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> then;
};

}  // namespace

TEST(ActionEvent, EachConstructorFillsWhatItIsGivenAndDefaultsTheRest)
{
    VardaneContainer source("s", "s");
    // Each row pairs an event with the fields expected in it. Where a constructor takes no value
    // the field must be -1, and texts that are not given stay empty.
    struct Case {
        ActionEvent event;
        int32_t value;
        std::string text;
        std::wstring wide;
    } cases[] = {
        {ActionEvent("a", 7, &source), 7, "", L""},
        {ActionEvent("b", &source, L"typed"), -1, "", L"typed"},
        {ActionEvent("c", 3, &source, "yes", L"wide"), 3, "yes", L"wide"},
        {ActionEvent("d", &source, "no", 2), 2, "no", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.event.mSource, &source) << c.event.mCommand;
        EXPECT_EQ(c.event.mValue, c.value) << c.event.mCommand;
        EXPECT_EQ(c.event.mText, c.text) << c.event.mCommand;
        EXPECT_EQ(c.event.mWideText, c.wide) << c.event.mCommand;
    }
}

TEST(ActionSource, ListenersAreKeptOnceInOrderAndAnEmptySourceFiresWithoutEffect)
{
    std::vector<std::string> log;
    Listener a("a", log), b("b", log), c("c", log);
    ActionSource source;
    EXPECT_EQ(source.mActionCommand, "unknown");
    EXPECT_EQ(source.mActionValue, -1);
    ActionEvent event("go", -1, nullptr);
    source.fireAction(event);
    EXPECT_TRUE(log.empty());

    // Adding a listener again keeps its first place, and null is not stored: after a, a, null and
    // then {b, a, c} the list is a, b, c.
    source.addActionListener(&a);
    source.addActionListener(&a);
    source.addActionListener(nullptr);
    source.addActionListeners({&b, &a, &c});
    EXPECT_EQ(source.getActionListeners(), (std::vector<ActionListener*>{&a, &b, &c}));
    source.removeActionListener(&b);
    // Removing a listener that is already gone has no effect.
    source.removeActionListener(&b);
    source.fireAction(event);
    EXPECT_EQ(log, (std::vector<std::string>{"a:go", "c:go"}));
}

TEST(ActionSource, ListenersAddedWhileFiringAreCalledInThatFiringAndASelfRemovalSkipsTheNext)
{
    std::vector<std::string> log;
    Listener first("first", log), second("second", log), late("late", log);
    ActionSource source;
    source.addActionListener(&first);
    source.addActionListener(&second);
    // The list holds two entries when the firing starts and grows to three during the first call.
    // The walk therefore has to look at the current length, not at the one from the start.
    first.then = [&] { source.addActionListener(&late); };
    ActionEvent event("go", -1, nullptr);
    source.fireAction(event);
    EXPECT_EQ(log, (std::vector<std::string>{"first:go", "second:go", "late:go"}));

    // The walk goes by index: a listener that removes itself passes its place to the next, which is skipped.
    log.clear();
    // The list is now first, second, late. Once first removes itself at index 0, second moves to 0
    // and the walk goes on at 1, which is late.
    first.then = [&] { source.removeActionListener(&first); };
    source.fireAction(event);
    EXPECT_EQ(log, (std::vector<std::string>{"first:go", "late:go"}));
}
