#pragma once
// The GUI manager's mouse dispatcher: the input dispatcher's lists (exclusive, priority, late, pending
// removal) plus a record of the exclusive receivers the GUI put there, so it can empty that list again.
// A receiver that is destroyed leaves the record with it. Owned by the GUI manager; owns no receiver.
#include <vector>

#include "core/MouseInputDispatcher.h"

class GuiMouseDispatcher : public MouseInputDispatcher {
public:
    // A null receiver is ignored; one already exclusive stays once.
    void addExclusiveReceiver(MessageReceiver* receiver);
    void clearExclusiveReceivers();
    const std::vector<MessageReceiver*>& getExclusiveReceivers() const { return exclusiveReceivers; }

protected:
    void forgetReceiver(MessageReceiver* receiver) override;

private:
    std::vector<MessageReceiver*> exclusiveReceivers;
};
