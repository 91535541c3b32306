#pragma once
// The loading text of the start-up overlay: a plain engine overlay text area "InitOverlay/InitTextTA",
// created on first use when the engine's overlay system runs. Owned by the loader; without an overlay
// system (tests, a window-less start) it only remembers the text.
#include <string>

namespace Ogre {
class OverlayElement;
class Overlay;
}

class LoadingText {
public:
    static const char* const ELEMENT_NAME;

    LoadingText();
    ~LoadingText();
    LoadingText(const LoadingText&) = delete;
    LoadingText& operator=(const LoadingText&) = delete;

    void setText(const std::wstring& text);
    void hide();

private:
    void create();

    Ogre::Overlay* overlay = nullptr;
    Ogre::OverlayElement* element = nullptr;
    bool created = false;
};
