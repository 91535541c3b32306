#pragma once
// The part of a registry category's table that does not depend on its record type, so the registry can count,
// clear and destroy any table. Owned by ResourceMananger; the typed operations are in ResourceTable<T>.
#include <cstdint>
#include <string>

class ResourceTableBase {
public:
    virtual ~ResourceTableBase() = default;

    virtual uint32_t size() const = 0;
    // Deletes every record (as its own type) when deleteRecords is set; then empties the table.
    virtual void clear(bool deleteRecords) = 0;

protected:
    static void reportNameTaken(const std::string& name);
};
