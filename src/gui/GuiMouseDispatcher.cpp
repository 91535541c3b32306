/*
 * Keeps a record beside the base dispatcher's exclusive list, so that the receivers added through
 * it can be withdrawn together.
 */
#include "gui/GuiMouseDispatcher.h"

#include <algorithm>

void GuiMouseDispatcher::addExclusiveReceiver(MessageReceiver* receiver)
{
    if (!receiver ||
        std::find(exclusiveReceivers.begin(), exclusiveReceivers.end(), receiver) != exclusiveReceivers.end())
        return;
    exclusiveReceivers.push_back(receiver);
    addExclusiveListener(receiver);
}

void GuiMouseDispatcher::clearExclusiveReceivers()
{
    // The record is emptied before the removals, so the loop runs over a local list that a call
    // back into this object cannot change.
    std::vector<MessageReceiver*> taken;
    taken.swap(exclusiveReceivers);
    for (MessageReceiver* receiver : taken)
        removeExclusiveListener(receiver);
}

void GuiMouseDispatcher::forgetReceiver(MessageReceiver* receiver)
{
    // A destroyed receiver left in the record would be handed to removeExclusiveListener by the
    // next clear.
    exclusiveReceivers.erase(std::remove(exclusiveReceivers.begin(), exclusiveReceivers.end(), receiver),
                             exclusiveReceivers.end());
    MouseInputDispatcher::forgetReceiver(receiver);
}
