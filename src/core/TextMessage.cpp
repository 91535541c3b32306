#include "core/TextMessage.h"

// This constructor takes secondId first, but the base takes firstId first; keep the arguments
// crossed over.
TextMessage::TextMessage(int32_t secondId, int32_t channel, int32_t firstId, int32_t value, const std::wstring& text)
    : GameMessage(MSG_TEXT, firstId, secondId, channel), value(value), text(text) {}

std::unique_ptr<GameMessage> TextMessage::clone() const {
    return std::make_unique<TextMessage>(*this);
}
