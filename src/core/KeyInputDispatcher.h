#pragma once
// The input manager's key dispatcher: its registered receivers plus an ordered list of priority key
// listeners that are asked first, and a queue of removals carried out at the next dispatch. Owned by the
// input manager; it owns no receiver.
#include "core/ListenerList.h"
#include "core/MessageDispatcher.h"

class KeyInputDispatcher : public MessageDispatcher {
public:
    KeyInputDispatcher();
    ~KeyInputDispatcher() override;

    // Appends to the priority listeners, once; a removal of it queued before is cancelled.
    void addPriorityListener(MessageReceiver* listener);
    // Queued: the listener leaves the priority list at the next dispatch.
    void queueRemoval(MessageReceiver* listener);
    // Delivers the message as built (the channel is not written): every priority listener, then, unless
    // one of them took it, the registered receivers that are not priority listeners.
    bool dispatch(GameMessage& message);

    bool isPriorityListener(const MessageReceiver* listener) const;

protected:
    bool referencesReceiver(const MessageReceiver* receiver) const override;
    void forgetReceiver(MessageReceiver* receiver) override;

private:
    void applyPendingRemovals();

    ListenerList priorityKeyListeners;
    ListenerList pendingKeyRemovals;
};
