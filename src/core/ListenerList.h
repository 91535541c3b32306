#pragma once
// An ordered list of receivers that the input dispatchers keep beside their registered ones (priority,
// exclusive, post and pending-removal lists). Offering a message to every entry stays valid while entries
// are removed meanwhile. Owned by its dispatcher; it never owns the receivers.
#include <cstddef>
#include <vector>

class GameMessage;
class MessageReceiver;

class ListenerList {
public:
    bool contains(const MessageReceiver* receiver) const;
    bool empty() const;
    // Appends unless already held; false when it was there.
    bool appendOnce(MessageReceiver* receiver);
    // Appends even when already held (the removal queues keep one entry per request).
    void append(MessageReceiver* receiver);
    void removeFirst(const MessageReceiver* receiver);
    void removeAll(const MessageReceiver* receiver);
    void clear();
    // The entries in order, without the slots blanked by a removal during an offer.
    std::vector<MessageReceiver*> entries() const;

    // Calls every entry directly, in order, passing over those removed meanwhile; entries appended
    // meanwhile wait for the next offer. True when any returned true.
    bool offerToAll(GameMessage& message);

private:
    void blankOrErase(std::vector<MessageReceiver*>::iterator position);
    void compact();

    std::vector<MessageReceiver*> receivers;
    int offerDepth = 0;
    bool hasBlanks = false;
};
