#include "gamedata/ChannelSubscriptions.h"

#include <algorithm>

namespace {
bool removeFirst(ChannelSubscriptions::ReceiverList& list, MessageReceiver* receiver)
{
    auto it = std::find(list.begin(), list.end(), receiver);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}
} // namespace

void ChannelSubscriptions::add(MessageReceiver* receiver, int key) { keyLists[key].push_back(receiver); }

void ChannelSubscriptions::removeEverywhere(MessageReceiver* receiver)
{
    if (removeFirst(firstList, receiver) || removeFirst(secondList, receiver))
        return;
    for (auto& entry : keyLists)
        if (removeFirst(entry.second, receiver))
            return;
}

const ChannelSubscriptions::ReceiverList* ChannelSubscriptions::getKeyList(int key) const
{
    auto it = keyLists.find(key);
    return it == keyLists.end() ? nullptr : &it->second;
}
