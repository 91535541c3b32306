#pragma once
// The named-object registry: loaded definitions found by category and name. One instance, created on first
// use (getSingleton) and destroyed by the application's data release (destroySingleton). It owns the category
// tables; each table owns its records. A category's first addResource fixes its record type: an add or get
// with another type is logged and fails. A category of a class hierarchy names its base: addResource<Base>(...).
#include <memory>
#include <string>
#include <unordered_map>

#include "core/ManagerBase.h"
#include "core/ResourceTable.h"

class ResourceMananger : public ManagerBase {
public:
    static ResourceMananger* getSingleton();
    // Frees every table still registered without deleting their records; the next getSingleton starts empty.
    static void destroySingleton();

    ResourceMananger() = default;
    ResourceMananger(const ResourceMananger&) = delete;
    ResourceMananger& operator=(const ResourceMananger&) = delete;
    ~ResourceMananger() override;

    template <class T>
    bool addResource(const std::string& category, const std::string& name, T* record);
    // Null silently for a missing category; a missing name in an existing category is logged.
    template <class T>
    T* getResource(const std::string& category, const std::string& name);
    // Null without a log line for a missing category.
    template <class T>
    ResourceTable<T>* getTable(const std::string& category);
    // The caller owns the record returned.
    template <class T>
    T* removeResource(const std::string& category, const std::string& name);
    void releaseCategory(const std::string& category, bool deleteRecords);

private:
    ResourceTableBase* findCategory(const std::string& category) const;
    void addCategory(const std::string& category, std::unique_ptr<ResourceTableBase> table);
    template <class T>
    ResourceTable<T>* typedTable(const std::string& category, ResourceTableBase* table);
    static void reportWrongType(const std::string& category);
    static void reportNotFound(const std::string& category, const std::string& name);

    std::unordered_map<std::string, std::unique_ptr<ResourceTableBase>> categories;
};

template <class T>
ResourceTable<T>* ResourceMananger::typedTable(const std::string& category, ResourceTableBase* table)
{
    if (!table)
        return nullptr;
    auto* typed = dynamic_cast<ResourceTable<T>*>(table);
    if (!typed)
        reportWrongType(category);
    return typed;
}

template <class T>
bool ResourceMananger::addResource(const std::string& category, const std::string& name, T* record)
{
    ResourceTableBase* table = findCategory(category);
    if (!table) {
        auto fresh = std::make_unique<ResourceTable<T>>();
        table = fresh.get();
        addCategory(category, std::move(fresh));
    }
    ResourceTable<T>* typed = typedTable<T>(category, table);
    return typed && typed->add(record, name);
}

template <class T>
T* ResourceMananger::getResource(const std::string& category, const std::string& name)
{
    ResourceTableBase* table = findCategory(category);
    if (!table)
        return nullptr;
    ResourceTable<T>* typed = typedTable<T>(category, table);
    if (!typed)
        return nullptr;
    T* record = typed->get(name);
    if (!record)
        reportNotFound(category, name);
    return record;
}

template <class T>
ResourceTable<T>* ResourceMananger::getTable(const std::string& category)
{
    return typedTable<T>(category, findCategory(category));
}

template <class T>
T* ResourceMananger::removeResource(const std::string& category, const std::string& name)
{
    ResourceTable<T>* typed = getTable<T>(category);
    return typed ? typed->remove(name) : nullptr;
}
