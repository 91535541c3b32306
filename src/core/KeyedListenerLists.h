#pragma once
// The storage shared by the targeted event sources of the participants and the server: plain lists and
// lists by key (a client id), each listener held once per key, dispatch targets collected on a copy so a
// listener may unsubscribe while it is called. Owned by its source; the listeners are only referred to.
#include <algorithm>
#include <unordered_map>
#include <vector>

template <class Listener>
class KeyedListenerLists {
public:
    using List = std::vector<Listener*>;

    // Dispatch targets: the first plain list, the second plain list, every keyed list.
    static constexpr int TARGET_FIRST_LIST = 0;
    static constexpr int TARGET_SECOND_LIST = 3;
    static constexpr int TARGET_KEYED_LISTS = 5;

    KeyedListenerLists() : keyLists(8) { keyLists.max_load_factor(1.0f); }

    // Appends to the key's list, creating it; a second copy under one key would outlive a removal and dangle.
    void addToKey(Listener* listener, int key)
    {
        List& list = keyLists[key];
        if (std::find(list.begin(), list.end(), listener) == list.end())
            list.push_back(listener);
    }

    // Takes the first occurrence out of the list; false when the list does not hold it.
    static bool removeFirst(List& list, Listener* listener)
    {
        auto it = std::find(list.begin(), list.end(), listener);
        if (it == list.end())
            return false;
        list.erase(it);
        return true;
    }

    // Takes one occurrence out of the first key list holding it.
    bool removeFromKeyLists(Listener* listener)
    {
        for (auto& entry : keyLists)
            if (removeFirst(entry.second, listener))
                return true;
        return false;
    }

    // A copy of the target's listeners; other targets reach nobody.
    List collectTarget(int target) const
    {
        if (target == TARGET_FIRST_LIST)
            return firstList;
        if (target == TARGET_SECOND_LIST)
            return secondList;
        List all;
        if (target == TARGET_KEYED_LISTS)
            for (const auto& entry : keyLists)
                all.insert(all.end(), entry.second.begin(), entry.second.end());
        return all;
    }

    const List* getKeyList(int key) const
    {
        auto it = keyLists.find(key);
        return it == keyLists.end() ? nullptr : &it->second;
    }

    List firstList;
    List secondList;
    std::unordered_map<int, List> keyLists;
};
