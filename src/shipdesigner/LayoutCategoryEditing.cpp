/*
 * Keeps the editor's layout categories and the factions' own categories in step while both point
 * at the same layout objects. The link between the two is the category name alone:
 * findFactionOfLayoutCategory recomputes it for each faction, and a category that matches none is
 * edited without touching a faction. Before a layout is deleted here, the holders that could still
 * point at it are searched by pointer. loadShipLayoutManagement empties the set, so
 * buildShipLayoutCategories belongs after it, adding the factions the layout file did not bring.
 */
#include "shipdesigner/LayoutCategoryEditing.h"

#include <set>
#include <vector>

#include "core/Globals.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "ships/LayoutSaveCheck.h"
#include "ships/SpaceshipLayout.h"

namespace LayoutCategoryEditing {
namespace {

// Compares the pointers, not names or keys: two layouts of the same name are different here.
bool holds(const ShipLayoutCategories& categories, const SpaceshipLayout* layout)
{
    for (const auto& category : categories.getCategories())
        for (const auto& entry : category.second->layouts)
            if (entry.second == layout)
                return true;
    return false;
}

// Without game data no layout counts as held, which lets the callers below destroy it.
bool anyFactionHolds(const GameData* data, const SpaceshipLayout* layout)
{
    if (!data)
        return false;
    for (const auto& entry : data->getFactions())
        if (entry.second && holds(entry.second->layoutCategories, layout))
            return true;
    return false;
}

// Every entry of the layout leaves every category of the set, whatever its key.
void detachEverywhere(ShipLayoutCategories& categories, const SpaceshipLayout* layout)
{
    for (const auto& category : categories.getCategories()) {
        auto& table = category.second->layouts;
        // erase returns the following entry, so the iterator stays valid; the walk goes on after a
        // match because the layout may be stored under several keys.
        for (auto it = table.begin(); it != table.end();)
            it = it->second == layout ? table.erase(it) : std::next(it);
    }
}

} // namespace

std::string factionLayoutCategoryName(int32_t factionId) { return "_faction_" + std::to_string(factionId); }

// Builds each faction's name and compares it, rather than parsing the id out of the category:
// faction 7 matches "_faction_7" exactly.
Faction* findFactionOfLayoutCategory(const ShipLayoutCategory* category, const GameData* data)
{
    if (!category || !data)
        return nullptr;
    for (const auto& entry : data->getFactions())
        if (entry.second && factionLayoutCategoryName(entry.second->id) == category->name)
            return entry.second;
    return nullptr;
}

void buildShipLayoutCategories(ShipLayoutCategories& editorSet, GameData* data)
{
    if (!data)
        return;
    for (const auto& entry : data->getFactions()) {
        Faction* faction = entry.second;
        if (!faction)
            continue;
        ShipLayoutCategory* view = editorSet.addCategory(factionLayoutCategoryName(faction->id));
        if (!view)
            continue;  // read back from the layout file: kept as it was
        ShipLayoutCategory merged("merged");
        // The merge order decides which layout wins a name clash: spaceships come before
        // deepspace.
        merged.mergeFrom(faction->layoutCategories.getOrCreateCategory("_user_spaceships"));
        merged.mergeFrom(faction->layoutCategories.getOrCreateCategory("_user_deepspace"));
        for (const auto& layout : merged.layouts) {
            if (!layout.second)
                continue;
            const std::string name = wideToUtf8(layout.second->name);
            // Tests the layout's own name, not its key. An empty name passes and is stored under
            // the empty key.
            if (!name.empty() && name[0] == '_')
                continue;
            view->putLayout(name, layout.second, false);
        }
        // The layouts belong to the faction, so the temporary lets go of them without destroying
        // them.
        merged.clear(false);
    }
}

// Call this while the game data still has its factions: they are what marks a layout as shared and
// keeps it from being destroyed with the set.
void clearEditorCategories(ShipLayoutCategories& editorSet, const GameData* data)
{
    if (data) {
        std::set<const SpaceshipLayout*> shared;
        // Collected first and detached afterwards, because detachEverywhere erases from the very
        // tables this loop walks.
        for (const auto& category : editorSet.getCategories())
            for (const auto& entry : category.second->layouts)
                if (anyFactionHolds(data, entry.second))
                    shared.insert(entry.second);
        for (const SpaceshipLayout* layout : shared)
            detachEverywhere(editorSet, layout);
    }
    // What is left is the editor's alone; the set destroys each layout once.
    editorSet.clear();
}

void loadShipLayoutManagement(ShipLayoutCategories& editorSet, GameData* data)
{
    clearEditorCategories(editorSet, data);
    const std::string path = getGlobalString("missionEditor", "layoutManagement", "layoutsFilePath");
    // With no path configured the set simply stays empty.
    if (!path.empty())
        SpaceshipLayout::loadLayoutFile(path, editorSet);
}

void removeFactionLayoutCategory(ShipLayoutCategories& editorSet, const Faction& faction)
{
    ShipLayoutCategory* category = editorSet.findCategory(factionLayoutCategoryName(faction.id));
    if (!category)
        return;
    // Gathered before the category goes, since its table is gone afterwards.
    std::vector<SpaceshipLayout*> own;
    for (const auto& entry : category->layouts)
        if (entry.second && !holds(faction.layoutCategories, entry.second))
            own.push_back(entry.second);
    editorSet.removeCategory(category->name, false);
    // Tested after the removal, so that the removed category itself no longer counts as a holder.
    for (SpaceshipLayout* layout : own)
        if (!holds(editorSet, layout))
            delete layout;
}

void addLayoutToCategory(SpaceshipLayout* layout, ShipLayoutCategory* category, GameData* data)
{
    if (!layout || !category)
        return;
    category->putLayout(wideToUtf8(layout->name), layout, false);
    // For a category of no faction the work ends with the entry above.
    if (Faction* faction = findFactionOfLayoutCategory(category, data))
        faction->layoutCategories.addLayout(layout, LayoutSaveCheck::userCategoryFor(*layout));
}

void removeLayoutFromCategory(SpaceshipLayout* layout, ShipLayoutCategory* category, GameData* data)
{
    if (!layout || !category)
        return;
    auto it = category->layouts.find(wideToUtf8(layout->name));
    // The name alone is not enough: another layout may sit under it, and that entry must stay.
    if (it != category->layouts.end() && it->second == layout)
        category->layouts.erase(it);
    // By the layout itself: a layout read from a file is keyed by its name in the faction, not by its id.
    if (Faction* faction = findFactionOfLayoutCategory(category, data))
        detachEverywhere(faction->layoutCategories, layout);
}

void putLayoutReplacing(ShipLayoutCategory* category, const std::string& key, SpaceshipLayout* layout,
                        GameData* data)
{
    if (!category || !layout)
        return;
    SpaceshipLayout* old = nullptr;
    auto it = category->layouts.find(key);
    if (it != category->layouts.end()) {
        // Remembered before the entry is erased, as the faction and the final delete still need
        // it. Saving B over A under "Scout" in "_faction_7" puts B in the category, takes A out of
        // faction 7, adds B there, and then deletes A unless some faction still holds it.
        old = it->second;
        category->layouts.erase(it);
    }
    category->layouts[key] = layout;
    if (Faction* faction = findFactionOfLayoutCategory(category, data)) {
        // The old layout leaves before the new one is added, so a key it held in the faction is
        // free again. It also lets a layout saved over itself be added anew.
        if (old)
            detachEverywhere(faction->layoutCategories, old);
        // When addLayout refuses, the layout goes into the same user category under the editor's
        // key instead.
        if (!faction->layoutCategories.addLayout(layout, LayoutSaveCheck::userCategoryFor(*layout)))
            faction->layoutCategories.getOrCreateCategory(LayoutSaveCheck::userCategoryFor(*layout))
                ->putLayout(key, layout, false);
    }
    // A layout saved over itself is still in use and must survive.
    if (old && old != layout && !anyFactionHolds(data, old))
        delete old;
}

} // namespace LayoutCategoryEditing
