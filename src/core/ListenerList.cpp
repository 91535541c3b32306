/*
 * Keeps receivers in order and lets them be removed while offerToAll is calling them. During an
 * offer a removal only blanks its slot, so the indexes of the running loop stay valid, and the
 * outermost offer closes the gaps when it ends. Outside an offer a removal erases at once. Code
 * that reads the vector must therefore expect null slots.
 */
#include "core/ListenerList.h"

#include <algorithm>
#include <iterator>

#include "core/MessageReceiver.h"

bool ListenerList::contains(const MessageReceiver* receiver) const
{
    return receiver && std::find(receivers.begin(), receivers.end(), receiver) != receivers.end();
}

bool ListenerList::empty() const
{
    // A list holding only blanked slots counts as empty, although the vector still has a size.
    return std::all_of(receivers.begin(), receivers.end(), [](const MessageReceiver* r) { return !r; });
}

bool ListenerList::appendOnce(MessageReceiver* receiver)
{
    if (!receiver || contains(receiver))
        return false;
    receivers.push_back(receiver);
    return true;
}

void ListenerList::append(MessageReceiver* receiver)
{
    if (receiver)
        receivers.push_back(receiver);
}

void ListenerList::removeFirst(const MessageReceiver* receiver)
{
    if (!receiver)
        return;
    auto it = std::find(receivers.begin(), receivers.end(), receiver);
    if (it != receivers.end())
        blankOrErase(it);
}

void ListenerList::removeAll(const MessageReceiver* receiver)
{
    if (!receiver)
        return;
    // Searches again from the front after each hit, because erasing invalidates the iterator;
    // every pass takes out one match, so the loop ends.
    for (auto it = std::find(receivers.begin(), receivers.end(), receiver); it != receivers.end();
         it = std::find(receivers.begin(), receivers.end(), receiver))
        blankOrErase(it);
}

void ListenerList::clear()
{
    // Shrinking the vector now would leave the running loop indexing past its end.
    if (offerDepth > 0) {
        std::fill(receivers.begin(), receivers.end(), nullptr);
        hasBlanks = true;
    } else {
        receivers.clear();
    }
}

std::vector<MessageReceiver*> ListenerList::entries() const
{
    std::vector<MessageReceiver*> result;
    std::copy_if(receivers.begin(), receivers.end(), std::back_inserter(result),
                 [](const MessageReceiver* r) { return r != nullptr; });
    return result;
}

bool ListenerList::offerToAll(GameMessage& message)
{
    // A depth rather than a flag, since a receiver may start another offer on this list from
    // inside its handler.
    ++offerDepth;
    bool handled = false;
    // Fixed up front, so receivers appended by a handler are not called in this round. With A, B,
    // C held and A removing B, the slots become A, null, C; C is still called at index 2, and
    // compact then leaves A, C.
    const size_t count = receivers.size();
    for (size_t i = 0; i < count; ++i) {
        // The slot is read afresh by index, as an append may have moved the storage. The call
        // stands left of the ||, so an earlier true does not skip it.
        if (MessageReceiver* receiver = receivers[i])
            handled = receiver->handleMessage(message) || handled;
    }
    // An inner offer must not compact, because the outer loop is still using the old positions.
    if (--offerDepth == 0)
        compact();
    return handled;
}

void ListenerList::blankOrErase(std::vector<MessageReceiver*>::iterator position)
{
    // During an offer the running loop indexes the vector: blank the slot and close the gap afterwards.
    if (offerDepth > 0) {
        *position = nullptr;
        hasBlanks = true;
    } else {
        receivers.erase(position);
    }
}

void ListenerList::compact()
{
    if (!hasBlanks)
        return;
    // Moves the remaining receivers forward without changing their order.
    receivers.erase(std::remove(receivers.begin(), receivers.end(), nullptr), receivers.end());
    hasBlanks = false;
}
