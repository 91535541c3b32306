#pragma once
// The input manager's mouse dispatcher: its registered receivers plus exclusive listeners (they alone get
// every event while a control holds the mouse), priority listeners asked first, post listeners asked
// last, and a queue of removals from the priority and post lists. Owned by the input manager; it owns no
// receiver.
#include "core/ListenerList.h"
#include "core/MessageDispatcher.h"

class MouseInputDispatcher : public MessageDispatcher {
public:
    MouseInputDispatcher();
    ~MouseInputDispatcher() override;

    // Appends to the priority list when priority is set, else to the post list; once each.
    void addListener(MessageReceiver* listener, bool priority);
    // Queued: the listener leaves the priority and post lists at the next dispatch.
    void queueRemoval(MessageReceiver* listener);
    void addExclusiveListener(MessageReceiver* listener);
    // At once.
    void removeExclusiveListener(MessageReceiver* listener);
    // Delivers the message as built (the channel is not written); see the steps in the source.
    bool dispatch(GameMessage& message);

protected:
    bool referencesReceiver(const MessageReceiver* receiver) const override;
    void forgetReceiver(MessageReceiver* receiver) override;

private:
    void applyPendingRemovals();
    void attachIfNew(MessageReceiver* listener, bool added);

    ListenerList exclusiveMouseListeners;
    ListenerList priorityMouseListeners;
    ListenerList postMouseListeners;
    ListenerList pendingMouseRemovals;
};
