#pragma once
// A named, ordered map from a 32-bit number to an item: the members of one hull or component group by
// generation (items not owned), or a hull's exhaust points by id (items owned). The registry or the hull
// that made the group owns it; whether the group owns its items is fixed when it is built.
#include <cstdint>
#include <map>
#include <string>

template <class T>
class DefinitionGroup {
public:
    using ItemMap = std::map<int32_t, T*>;

    explicit DefinitionGroup(const std::string& name, bool ownsItems = false) : name(name), ownsItems(ownsItems) {}
    ~DefinitionGroup() { clear(); }

    DefinitionGroup(const DefinitionGroup&) = delete;
    DefinitionGroup& operator=(const DefinitionGroup&) = delete;

    const std::string& getName() const { return name; }
    bool isOwningItems() const { return ownsItems; }

    // Puts the item under the number; an owning group deletes the item it replaces.
    void setItem(int32_t number, T* item) {
        T*& slot = items[number];
        if (ownsItems && slot != item) {
            delete slot;
        }
        slot = item;
    }

    // Null when no item has that number.
    T* getItem(int32_t number) const {
        const auto found = items.find(number);
        return found == items.end() ? nullptr : found->second;
    }

    // Takes the item out without deleting it (the caller owns it then); null when absent.
    T* removeItem(int32_t number) {
        const auto found = items.find(number);
        if (found == items.end()) {
            return nullptr;
        }
        T* item = found->second;
        items.erase(found);
        return item;
    }

    // Empties the group, deleting the items when it owns them.
    void clear() {
        if (ownsItems) {
            for (auto& entry : items) {
                delete entry.second;
            }
        }
        items.clear();
    }

    // In ascending number.
    const ItemMap& getItems() const { return items; }
    size_t size() const { return items.size(); }

private:
    std::string name;
    bool ownsItems;
    ItemMap items;
};
