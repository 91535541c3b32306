#pragma once
// A chat line: the sending client in firstId, a routing mark in secondId (0 typed here, 3 and 5 set by the
// client and server routing), the chat channel (3 a system text), one value and the text itself.
// Built by the lobby and by the session players' chat routing.
#include "core/GameMessage.h"

#include <cstdint>
#include <memory>
#include <string>

class TextMessage : public GameMessage {
public:
    TextMessage(int32_t secondId, int32_t channel, int32_t firstId, int32_t value, const std::wstring& text);

    std::unique_ptr<GameMessage> clone() const override;

    int32_t value;
    std::wstring text;
};
