#pragma once
// The receivers subscribed to a participant's shared event sources: two plain lists and lists by key.
// Kept by the participant; the receivers are only referred to.
#include <unordered_map>
#include <vector>

class MessageReceiver;

class ChannelSubscriptions {
public:
    using ReceiverList = std::vector<MessageReceiver*>;

    // Appends to the key's list, creating it.
    void add(MessageReceiver* receiver, int key);
    // Removes one occurrence: from the first list, else the second, else the first key list holding it.
    void removeEverywhere(MessageReceiver* receiver);

    const ReceiverList* getKeyList(int key) const;

    ReceiverList firstList;
    ReceiverList secondList;
    std::unordered_map<int, ReceiverList> keyLists;
};
