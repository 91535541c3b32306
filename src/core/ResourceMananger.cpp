/*
 * Keeps the one registry instance and the untyped half of its work: finding, adding and dropping
 * category tables and logging failed lookups. The templates in the header build on these and add
 * the record type.
 */
#include "core/ResourceMananger.h"

#include "core/Logging.h"

namespace {

// Returns the pointer by reference so that creation and destruction change the same variable.
ResourceMananger*& singletonSlot()
{
    static ResourceMananger* instance = nullptr;
    return instance;
}

} // namespace

ResourceMananger* ResourceMananger::getSingleton()
{
    ResourceMananger*& slot = singletonSlot();
    if (!slot)
        slot = new ResourceMananger();
    return slot;
}

void ResourceMananger::destroySingleton()
{
    ResourceMananger*& slot = singletonSlot();
    delete slot;
    // Cleared so that the next getSingleton builds a new registry instead of returning the deleted
    // one.
    slot = nullptr;
}

ResourceMananger::~ResourceMananger()
{
    // The records of tables still registered are not ours to delete here: the data release deleted them
    // category by category, and a record may sit in two categories.
    for (auto& category : categories)
        category.second->clear(false);
}

void ResourceMananger::releaseCategory(const std::string& category, bool deleteRecords)
{
    const auto found = categories.find(category);
    if (found == categories.end())
        return;
    // Must come before the erase: destroying a table deletes no records, so deleteRecords takes
    // effect only here.
    found->second->clear(deleteRecords);
    categories.erase(found);
}

// The registry keeps ownership; the pointer is good until the category is released or replaced.
ResourceTableBase* ResourceMananger::findCategory(const std::string& category) const
{
    const auto found = categories.find(category);
    return found == categories.end() ? nullptr : found->second.get();
}

void ResourceMananger::addCategory(const std::string& category, std::unique_ptr<ResourceTableBase> table)
{
    // Would destroy a table already stored under this name, so addResource calls it only after
    // findCategory found none.
    categories[category] = std::move(table);
}

void ResourceMananger::reportWrongType(const std::string& category)
{
    logResources(category + " holds another record type");
}

void ResourceMananger::reportNotFound(const std::string& category, const std::string& name)
{
    writeRefusal(category + " ---- resource not found: " + name, "logResources.txt");
}
