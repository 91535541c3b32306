/*
 * Implements the keyed layout map of one category, where layouts are raw pointers that other
 * categories may also hold, so a deletion here leaves their copies dangling.
 */
#include "gamedata/ShipLayoutCategory.h"

#include "ships/SpaceshipLayout.h"

bool ShipLayoutCategory::putLayout(const std::string& key, SpaceshipLayout* layout, bool overwrite)
{
    auto it = layouts.find(key);
    if (it == layouts.end()) {
        layouts[key] = layout;
        return true;
    }
    if (!overwrite)
        return false;
    // Putting the same pointer again must not delete it, or the map would hold a freed layout.
    if (it->second != layout)
        delete it->second;
    it->second = layout;
    return true;
}

void ShipLayoutCategory::mergeFrom(const ShipLayoutCategory* source)
{
    if (!source)
        return;
    // insert leaves existing keys alone, so the local entry wins.
    for (const auto& entry : source->layouts)
        layouts.insert(entry);
}

SpaceshipLayout* ShipLayoutCategory::removeLayout(const std::string& key, bool destroy)
{
    auto it = layouts.find(key);
    if (it == layouts.end())
        return nullptr;
    SpaceshipLayout* layout = it->second;
    layouts.erase(it);
    if (!destroy)
        return layout;
    delete layout;
    return nullptr;
}

void ShipLayoutCategory::clear(bool destroyLayouts)
{
    if (destroyLayouts)
        for (auto& entry : layouts)
            delete entry.second;
    layouts.clear();
}
