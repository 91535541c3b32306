#pragma once
// The framing of the loader's binary caches: a little-endian 32-bit record count, then the records of one
// registry category in its iteration order, nothing else. The records themselves belong to their types;
// the caller passes their writer and reader. Used by the loader only.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "platform/Paths.h"
#include "ships/CacheIO.h"

class LoaderCache {
public:
    // Every record starts with at least a 32-bit field: a count that the rest of the file cannot hold
    // is refused before anything is allocated.
    static constexpr uint64_t MIN_RECORD_BYTES = 4;

    template <class T>
    using Writer = std::function<bool(std::FILE*, const T&)>;
    template <class T>
    using Reader = std::function<T*(std::FILE*)>;
    template <class T>
    using Name = std::function<std::string(const T&)>;

    // False when the file cannot be opened or a write fails.
    template <class T>
    static bool write(const std::string& gamePath, const std::string& category, const Writer<T>& writer);

    // Reads every record into a list first and hands them out only when all were read, so a broken file
    // registers nothing. A file that cannot be opened gives false as well.
    template <class T>
    static bool read(const std::string& gamePath, std::vector<std::unique_ptr<T>>& records, const Reader<T>& reader);
};

template <class T>
bool LoaderCache::write(const std::string& gamePath, const std::string& category, const Writer<T>& writer)
{
    std::FILE* file = std::fopen(toPosixPath(gamePath).c_str(), "wb");
    if (!file)
        return false;
    ResourceTable<T>* table = ResourceMananger::getSingleton()->getTable<T>(category);
    const uint32_t count = table ? table->size() : 0;
    bool ok = writeInt32LE(file, static_cast<int32_t>(count));
    if (table) {
        for (T* record = table->first(); record && ok; record = table->next())
            ok = writer(file, *record);
    }
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

template <class T>
bool LoaderCache::read(const std::string& gamePath, std::vector<std::unique_ptr<T>>& records, const Reader<T>& reader)
{
    records.clear();
    std::FILE* file = std::fopen(toPosixPath(gamePath).c_str(), "rb");
    if (!file)
        return false;
    int32_t stored = 0;
    bool ok = readInt32LE(file, stored);
    const uint32_t count = static_cast<uint32_t>(stored);
    if (ok && count > bytesLeftInFile(file) / MIN_RECORD_BYTES)
        ok = false;
    for (uint32_t i = 0; ok && i < count; ++i) {
        std::unique_ptr<T> record(reader(file));
        ok = record != nullptr;
        if (ok)
            records.push_back(std::move(record));
    }
    std::fclose(file);
    if (!ok)
        records.clear();
    return ok;
}
