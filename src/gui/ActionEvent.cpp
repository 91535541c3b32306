/*
 * Four ways to fill one event, differing in which arguments the caller has. The strings are copied
 * into the event, while the source is kept as a plain pointer. A text not passed stays empty, and
 * a missing value becomes -1.
 */
#include "gui/ActionEvent.h"

ActionEvent::ActionEvent(const std::string& command, int32_t value, VardaneContainer* source)
    : mCommand(command), mValue(value), mSource(source)
{
}

ActionEvent::ActionEvent(const std::string& command, VardaneContainer* source, const std::wstring& wideText)
    : mCommand(command), mValue(-1), mSource(source), mWideText(wideText)
{
}

ActionEvent::ActionEvent(const std::string& command, int32_t value, VardaneContainer* source,
                         const std::string& text, const std::wstring& wideText)
    : mCommand(command), mValue(value), mText(text), mSource(source), mWideText(wideText)
{
}

ActionEvent::ActionEvent(const std::string& command, VardaneContainer* source, const std::string& text,
                         int32_t value)
    : mCommand(command), mValue(value), mText(text), mSource(source)
{
}
