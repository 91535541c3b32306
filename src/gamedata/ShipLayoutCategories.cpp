/*
 * Keeps named layout categories and controls when the layouts inside them are destroyed. One
 * layout may sit in several categories, so the operations that span categories gather the pointers
 * in a set first and delete afterwards. Deleting a category object frees just its entries;
 * destroying layouts is a separate step.
 */
#include "gamedata/ShipLayoutCategories.h"

#include <set>

#include "gamedata/ShipLayoutCategory.h"
#include "ships/SpaceshipLayout.h"

ShipLayoutCategories::~ShipLayoutCategories() { clear(); }

ShipLayoutCategory* ShipLayoutCategories::addCategory(const std::string& name)
{
    if (categories.count(name))
        return nullptr;
    return categories[name] = new ShipLayoutCategory(name);
}

ShipLayoutCategory* ShipLayoutCategories::getOrCreateCategory(const std::string& name)
{
    ShipLayoutCategory* category = findCategory(name);
    return category ? category : addCategory(name);
}

ShipLayoutCategory* ShipLayoutCategories::findCategory(const std::string& name) const
{
    auto it = categories.find(name);
    return it == categories.end() ? nullptr : it->second;
}

void ShipLayoutCategories::removeCategory(const std::string& name, bool destroyLayouts)
{
    auto it = categories.find(name);
    if (it == categories.end())
        return;
    // This destroys without looking at other categories, so pass true only when none of them
    // shares these layouts.
    it->second->clear(destroyLayouts);
    delete it->second;
    categories.erase(it);
}

void ShipLayoutCategories::clear()
{
    // Merged categories share layouts: each one is destroyed once.
    std::set<SpaceshipLayout*> layouts;
    for (auto& entry : categories) {
        for (auto& layout : entry.second->layouts)
            layouts.insert(layout.second);
        delete entry.second;
    }
    categories.clear();
    for (SpaceshipLayout* layout : layouts)
        delete layout;
}

size_t ShipLayoutCategories::countLayouts() const
{
    size_t count = 0;
    // A layout shared by two categories counts twice.
    for (const auto& entry : categories)
        if (entry.second)
            count += entry.second->layouts.size();
    return count;
}

bool ShipLayoutCategories::addLayout(SpaceshipLayout* layout, const std::string& categoryName)
{
    if (!layout)
        return false;
    // Id 42 goes in under "42"; overwrite is false, so an existing layout with that key stays.
    return getOrCreateCategory(categoryName)->putLayout(std::to_string(layout->id), layout, false);
}

void ShipLayoutCategories::removeLayout(const std::string& key, bool destroy)
{
    std::set<SpaceshipLayout*> removed;
    // Detached with destroy false, because a shared layout comes back once per category that lists
    // it under this key; the set reduces that to one delete.
    for (auto& entry : categories)
        if (SpaceshipLayout* layout = entry.second->removeLayout(key, false))
            removed.insert(layout);
    if (destroy)
        for (SpaceshipLayout* layout : removed)
            delete layout;
}
