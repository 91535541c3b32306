#pragma once
// The game's message boxes. There is no dialog here: a box is one line "caption: text" on standard error
// and, through a hook the application installs, in the log (this layer does not know the log).
// Used from the main thread only.
#include <functional>
#include <string>

void showMessageBox(const std::string& text, const std::string& caption);

// Receives the same one-line text that goes to standard error; an empty function removes the hook.
void setMessageBoxLogHook(std::function<void(const std::string&)> hook);

// Tests: while set, boxes go to the sink only (nothing to standard error or the log); empty removes it.
void setMessageBoxSinkForTest(std::function<void(const std::string& text, const std::string& caption)> sink);
