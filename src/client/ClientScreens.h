#pragma once
// The client's way to the screens and message boxes: a screen found by name as a MatchScreen, shown or
// hidden through the screen manager, and a message box through the client's host. Every step does nothing
// when the screen manager, the screen or the host is missing. Stateless.
#include <string>

class MatchScreen;

class ClientScreens {
public:
    // The screen of that name when it is loaded and offers the match operations, else null.
    static MatchScreen* find(const std::string& name);
    static void show(const std::string& name);
    static void hide(const std::string& name);
    // A message box with the translated text of the key (through ClientHost::showMessage).
    static void showMessage(const std::string& textKey);
};
