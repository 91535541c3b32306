#pragma once
// One category of the named-object registry: records of one type by name, with one first/next walk.
// Owned by ResourceMananger; the table owns its records until they are removed or the table is cleared
// with deletion (destroying the table alone deletes nothing, as another category may own the records).
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/ResourceTableBase.h"

template <class T>
class ResourceTable : public ResourceTableBase {
public:
    // False when the name is taken (logged; the stored record stays) or the record is already in the table
    // under another name (silent). The caller keeps a record that was refused.
    bool add(T* record, const std::string& name);
    // With deleteExisting, the record stored under name is deleted first, then the new one is added.
    bool replace(T* record, const std::string& name, bool deleteExisting);
    // Takes the record out without deleting it; the caller owns it. Null when missing.
    T* remove(const std::string& name);
    T* get(const std::string& name) const;
    uint32_t size() const override { return static_cast<uint32_t>(entries.size()); }
    void clear(bool deleteRecords) override;
    // The walk visits each record once; an add, replace or clear during it ends it, a remove does not.
    T* first();
    T* next();

private:
    using EntryMap = std::unordered_map<std::string, T*>;

    void erase(typename EntryMap::iterator entry);

    EntryMap entries;
    std::unordered_set<const T*> records; // the same record under a second name is found in O(1)
    typename EntryMap::iterator cursor;
    bool walking = false;
    bool cursorAhead = false; // a remove already moved the cursor onto the record next() returns
};

template <class T>
bool ResourceTable<T>::add(T* record, const std::string& name)
{
    if (entries.count(name)) {
        reportNameTaken(name);
        return false;
    }
    if (!record || records.count(record))
        return false;
    walking = false; // inserting may rehash and move every entry
    entries.emplace(name, record);
    records.insert(record);
    return true;
}

template <class T>
bool ResourceTable<T>::replace(T* record, const std::string& name, bool deleteExisting)
{
    const auto existing = entries.find(name);
    if (existing != entries.end() && deleteExisting) {
        T* old = existing->second;
        if (old == record)
            return true; // deleting it would leave the name holding a dead record
        erase(existing);
        delete old;
    }
    return add(record, name);
}

template <class T>
T* ResourceTable<T>::remove(const std::string& name)
{
    const auto entry = entries.find(name);
    if (entry == entries.end())
        return nullptr;
    T* record = entry->second;
    erase(entry);
    return record;
}

template <class T>
T* ResourceTable<T>::get(const std::string& name) const
{
    const auto entry = entries.find(name);
    return entry == entries.end() ? nullptr : entry->second;
}

template <class T>
void ResourceTable<T>::clear(bool deleteRecords)
{
    walking = false;
    if (deleteRecords) {
        for (auto& entry : entries)
            delete entry.second;
    }
    // Back to a small empty table, as a new one starts.
    EntryMap fresh(8);
    entries.swap(fresh);
    records.clear();
}

template <class T>
T* ResourceTable<T>::first()
{
    cursor = entries.begin();
    cursorAhead = false;
    walking = cursor != entries.end();
    return walking ? cursor->second : nullptr;
}

template <class T>
T* ResourceTable<T>::next()
{
    if (!walking)
        return nullptr;
    if (cursorAhead)
        cursorAhead = false;
    else
        ++cursor;
    if (cursor == entries.end()) {
        walking = false;
        return nullptr;
    }
    return cursor->second;
}

template <class T>
void ResourceTable<T>::erase(typename EntryMap::iterator entry)
{
    records.erase(entry->second);
    if (walking && entry == cursor) {
        cursor = entries.erase(entry);
        cursorAhead = true;
    } else {
        entries.erase(entry);
    }
}
