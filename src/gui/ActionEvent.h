#pragma once
// One action of a clickable element: its command string, a value, a narrow and a wide text and the source
// element. Built on the firing element's stack for one firing; listeners copy what they keep. The source is
// borrowed.
#include <cstdint>
#include <string>

class VardaneContainer;

class ActionEvent {
public:
    ActionEvent(const std::string& command, int32_t value, VardaneContainer* source);
    ActionEvent(const std::string& command, VardaneContainer* source, const std::wstring& wideText);
    ActionEvent(const std::string& command, int32_t value, VardaneContainer* source, const std::string& text,
                const std::wstring& wideText);
    ActionEvent(const std::string& command, VardaneContainer* source, const std::string& text, int32_t value);

    std::string mCommand;
    int32_t mValue;
    std::string mText;
    VardaneContainer* mSource;
    std::wstring mWideText;
};
