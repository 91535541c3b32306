#pragma once
// The firing part of a clickable element: the command string, value and text it puts into its events and
// the listeners it tells, in registration order, each once. Embedded in each widget that fires actions;
// it never owns its listeners.
#include <cstdint>
#include <string>
#include <vector>

class ActionEvent;
class ActionListener;

class ActionSource {
public:
    // A null listener or one already registered is ignored.
    void addActionListener(ActionListener* listener);
    void addActionListeners(const std::vector<ActionListener*>& listeners);
    // The first occurrence; nothing when absent.
    void removeActionListener(ActionListener* listener);
    // Every listener by index from the first, the count read again after each call: a listener added while
    // firing is called in the same firing; one that removes itself makes the walk pass over the next.
    void fireAction(ActionEvent& event);

    const std::vector<ActionListener*>& getActionListeners() const { return mListeners; }

    std::string mActionCommand = "unknown";
    int32_t mActionValue = -1;
    std::string mActionText;

private:
    std::vector<ActionListener*> mListeners;
};
