#pragma once
// Test helper: a receiver that notes each message it handles in a shared call log, answers a fixed
// result and can run an action from inside its handler.
#include "core/MessageReceiver.h"

#include <functional>
#include <string>
#include <vector>

struct HandledCall {
    std::string receiver;
    int32_t typeId;
    int32_t channel;
    const GameMessage* address;
};

class RecordingReceiver : public MessageReceiver {
public:
    RecordingReceiver(std::string name, std::vector<HandledCall>& calls, bool consumes = false)
        : name(std::move(name)), calls(calls), consumes(consumes) {}

    bool handleMessage(GameMessage& message) override {
        calls.push_back({name, message.typeId, message.channel, &message});
        if (onHandle) {
            onHandle(message);
        }
        return consumes;
    }

    std::string name;
    std::vector<HandledCall>& calls;
    bool consumes;
    std::function<void(GameMessage&)> onHandle;
};

inline std::vector<std::string> receiverNames(const std::vector<HandledCall>& calls) {
    std::vector<std::string> names;
    for (const HandledCall& call : calls) {
        names.push_back(call.receiver);
    }
    return names;
}
