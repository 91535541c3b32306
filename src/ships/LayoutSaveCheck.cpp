/*
 * Decides whether a layout may be stored for a faction and gives the first reason why not.
 * isLayoutAllowed runs the checks in a fixed order: parts, name, category, geometry. The parts
 * check walks modules and carried layouts recursively and establishes that hulls, components and
 * sub-layouts exist, which the geometry check then relies on without testing again. Carried
 * layouts come back through isCarriedLayoutAllowed, either matched against what the faction
 * already holds or put through the whole rule.
 */
#include "ships/LayoutSaveCheck.h"
#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <set>
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/ShipLayoutCategory.h"
#include "ships/ComponentPlacement.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ModuleMount.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/SlotBoard.h"
#include "ships/SpaceshipLayout.h"

namespace LayoutSaveCheck {
namespace {

bool isHullAllowed(const ShipHull* hull, const Faction& faction, std::string& reason)
{
    // Compares the object and not just its id: a separate hull object that merely bears a
    // registered id is refused.
    if (!hull || ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", hull->id) != hull) {
        reason = "unknown hull";
        return false;
    }
    // Every hull a player can build is unlocked by a technology; the designer's stand-ins and the colour
    // chooser's preview hulls are unlocked by none and are never a peer's to build.
    if (!hull->getTechnology()) {
        reason = "hull " + hull->id + " unlocked by no technology";
        return false;
    }
    if (!faction.hasTechnology(hull->getTechnology())) {
        reason = "hull " + hull->id + " not researched";
        return false;
    }
    return true;
}

bool isComponentAllowed(const ComponentPlacement& placement, const Faction& faction, std::string& reason)
{
    const ShipComponent* placed = placement.component;
    const ShipComponent* known =
        placed ? ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", placed->id) : nullptr;
    // A component made for the layout (a deep-space structure) answers for the registered one of its id.
    if (!known || (!placement.holdsOwnComponent() && known != placed)) {
        reason = "unknown component " + (placed ? placed->id : std::string("(none)"));
        return false;
    }
    if (!known->ingame) {
        reason = "component " + known->id + " not in play";
        return false;
    }
    // Unlike a hull, a component that no technology unlocks is open to everyone.
    if (known->getTechnology() && !faction.hasTechnology(known->getTechnology())) {
        reason = "component " + known->id + " not researched";
        return false;
    }
    return true;
}

// Marks the component's cells on the board as taken, the way the layout's own occupancy board does.
void occupy(SlotBoard& board, int32_t x, int32_t y, const SlotBoard& shape)
{
    // Cells are addressed by one running index, in 64 bits so the products cannot overflow. A cell
    // past the right edge lands in the next row: with 10 columns, x 9, y 0 and col 1 give index
    // 10, which is column 0 of row 1.
    const int64_t cols = board.getCols();
    const int64_t cellCount = cols * board.getRows();
    const int64_t origin = static_cast<int64_t>(y) * cols + x;
    for (int32_t row = 0; row < shape.getRows(); ++row)
        for (int32_t col = 0; col < shape.getCols(); ++col) {
            // Only positive cells belong to the component; the rest of its rectangle stays free
            // for others.
            if (shape.getCell(col, row) <= 0)
                continue;
            const int64_t index = origin + static_cast<int64_t>(row) * cols + col;
            if (index >= 0 && index < cellCount)
                board.setCell(static_cast<int32_t>(index % cols), static_cast<int32_t>(index / cols), 0);
        }
}

// Needs a hull and non-null placements with components, which arePartsAllowed has established
// before this runs.
bool arePlacementsAllowed(const SpaceshipLayout& layout, std::string& reason)
{
    const int32_t cols = SlotBoard::layoutBoardCols();
    const int32_t rows = SlotBoard::layoutBoardRows();
    // The hull's board at the layout board's size, empty; each placement must fit what the earlier ones left.
    SlotBoard board(cols, rows);
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t col = 0; col < cols; ++col)
            board.setCell(col, row, layout.hull->layoutBoard.cellAt(static_cast<int64_t>(row) * cols + col));
    for (const auto& placement : layout.getComponents()) {
        const SlotBoard& shape = placement->component->getComponentBoard();
        const bool inside = placement->x >= 0 && placement->y >= 0 && placement->x < cols && placement->y < rows;
        if (!inside || !SlotBoard::fits(placement->x, placement->y, board, shape, false)) {
            reason = "component " + placement->component->id + " does not fit at " + std::to_string(placement->x) +
                     "," + std::to_string(placement->y);
            return false;
        }
        // Taken cells become 0 only after the fit test, so a component never collides with itself,
        // and of two that overlap the later one in the list is reported.
        occupy(board, placement->x, placement->y, shape);
    }
    return true;
}

// The structure layout a placement's own deep-space structure component carries; null for none.
const SpaceshipLayout* carriedLayout(const ComponentPlacement& placement)
{
    if (!placement.holdsOwnComponent())
        return nullptr;
    const auto* structure = dynamic_cast<const DeepSpaceStructureComponent*>(placement.component);
    return structure ? structure->getStructureLayout() : nullptr;
}

// Declared ahead because sameLayout and samePlacements call each other, following carried layouts
// down.
bool samePlacements(const SpaceshipLayout& a, const SpaceshipLayout& b);

// The same hull, name, placements and modules, carried layouts included.
bool sameLayout(const SpaceshipLayout& a, const SpaceshipLayout& b)
{
    if (a.hull != b.hull || a.name != b.name || !samePlacements(a, b) || a.getModules().size() != b.getModules().size())
        return false;
    // Modules are compared position by position, so the same modules in another order count as a
    // different layout. The equal sizes tested above keep the index valid for both lists.
    for (size_t i = 0; i < a.getModules().size(); ++i) {
        const LayoutHullBinding* left = a.getModules()[i].get();
        const LayoutHullBinding* right = b.getModules()[i].get();
        if (!left || !right || left->getMountId() != right->getMountId() || !left->getSubLayout() ||
            !right->getSubLayout() || !sameLayout(*left->getSubLayout(), *right->getSubLayout()))
            return false;
    }
    return true;
}

bool samePlacements(const SpaceshipLayout& a, const SpaceshipLayout& b)
{
    if (a.getComponents().size() != b.getComponents().size())
        return false;
    for (size_t i = 0; i < a.getComponents().size(); ++i) {
        const ComponentPlacement* left = a.getComponents()[i].get();
        const ComponentPlacement* right = b.getComponents()[i].get();
        // Ids are compared instead of pointers, because a component owned by its placement is a
        // different object in each layout.
        if (!left || !right || !left->component || !right->component || left->component->id != right->component->id ||
            left->x != right->x || left->y != right->y || left->orientation != right->orientation)
            return false;
        const SpaceshipLayout* leftCarried = carriedLayout(*left);
        const SpaceshipLayout* rightCarried = carriedLayout(*right);
        // Either both carry a layout or neither does; past the first test, a non-null left side
        // means the right one can be dereferenced too.
        if ((leftCarried == nullptr) != (rightCarried == nullptr) ||
            (leftCarried && !sameLayout(*leftCarried, *rightCarried)))
            return false;
    }
    return true;
}

// Hull and components of the layout and its modules: registered, in play and researched; and every structure
// layout a component carries passes the rule itself.
bool arePartsAllowed(const SpaceshipLayout& layout, const Faction& faction, std::string& reason)
{
    // Comes first so that a null hull is refused before anything reads from it.
    if (!isHullAllowed(layout.hull, faction, reason))
        return false;
    if (layout.unknownComponentsRead > 0) {
        reason = std::to_string(layout.unknownComponentsRead) + " unknown components";
        return false;
    }
    for (const auto& placement : layout.getComponents()) {
        if (!placement) {
            reason = "unknown component (none)";
            return false;
        }
        if (!isComponentAllowed(*placement, faction, reason))
            return false;
        const SpaceshipLayout* carried = carriedLayout(*placement);
        if (carried && !isCarriedLayoutAllowed(*carried, faction, reason)) {
            // The prefix is added at every level on the way out, so a fault two layouts deep reads
            // "carried layout: carried layout: ...".
            reason = "carried layout: " + reason;
            return false;
        }
    }
    for (const auto& binding : layout.getModules()) {
        const SpaceshipLayout* module = binding ? binding->getSubLayout() : nullptr;
        if (!module) {
            reason = "module without a layout";
            return false;
        }
        // Modules get the same hull and component checks, but not the name and category checks,
        // which isLayoutAllowed applies to the outer layout alone.
        if (!arePartsAllowed(*module, faction, reason))
            return false;
    }
    return true;
}

// Placements and module mounts of the layout and its modules, whose parts are known to be allowed.
bool isGeometryAllowed(const SpaceshipLayout& layout, std::string& reason)
{
    if (!arePlacementsAllowed(layout, reason))
        return false;
    // One set per layout: modules compete only for the mounts of their direct parent, and each
    // nested call starts with an empty set.
    std::set<const ModuleMount*> taken;
    for (const auto& binding : layout.getModules()) {
        const SpaceshipLayout* module = binding->getSubLayout();
        const ModuleMount* mount = binding->mount;
        // The mount must be the very object the parent hull returns for that size and id, so a
        // mount of another hull does not count.
        if (!mount || layout.hull->getModuleMount(mount->size, mount->mountId) != mount) {
            reason = "module " + module->hull->id + " on a missing mount";
            return false;
        }
        if (!taken.insert(mount).second) {
            reason = "module " + module->hull->id + " on taken mount " + std::to_string(mount->mountId);
            return false;
        }
        if (!module->fitsMount(mount)) {
            reason = "module " + module->hull->id + " does not fit mount " + std::to_string(mount->mountId);
            return false;
        }
        if (!isGeometryAllowed(*module, reason))
            return false;
    }
    return true;
}

} // namespace

const char* userCategoryFor(const SpaceshipLayout& layout)
{
    return layout.isStructure() ? "_user_deepspace" : "_user_spaceships";
}

bool isFormatCharacter(wchar_t c)
{
    // The unsigned cast lets the ranges compare the same way whether the platform's wchar_t is
    // signed or not.
    const uint32_t code = static_cast<uint32_t>(c);
    return code == 0x00ad || code == 0x061c || code == 0x180e || (code >= 0x200b && code <= 0x200f) ||
           (code >= 0x202a && code <= 0x202e) || (code >= 0x2060 && code <= 0x206f) || code == 0xfeff ||
           (code >= 0xfff9 && code <= 0xfffb) || (code >= 0xe0000 && code <= 0xe007f);
}

bool isNameAcceptable(const std::wstring& name, std::string& reason)
{
    // Exactly 64 characters still pass; 65 are refused.
    if (name.size() > MAX_NAME_LENGTH) {
        reason = "name longer than " + std::to_string(MAX_NAME_LENGTH) + " characters";
        return false;
    }
    // all_of is true for an empty range, so this one test catches both the empty and the blank
    // name.
    if (std::all_of(name.begin(), name.end(), [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; })) {
        reason = "empty name";
        return false;
    }
    for (wchar_t c : name) {
        // iswcntrl depends on the current locale; the explicit ranges refuse codes below 0x20 and
        // from 0x7f to 0x9f whatever the locale says.
        if (std::iswcntrl(static_cast<wint_t>(c)) || c < 0x20 || (c >= 0x7f && c < 0xa0)) {
            reason = "name contains control characters";
            return false;
        }
        if (isFormatCharacter(c)) {
            reason = "name contains format characters";
            return false;
        }
    }
    return true;
}

bool isCarriedLayoutAllowed(const SpaceshipLayout& carried, const Faction& faction, std::string& reason)
{
    // A structure layout the faction holds (its starting layouts among them) is carried as it is stored.
    for (const auto& category : faction.layoutCategories.getCategories())
        if (category.second)
            for (const auto& entry : category.second->layouts)
                if (entry.second && entry.second->name == carried.name && sameLayout(*entry.second, carried))
                    return true;
    // The category is fixed, so a carried layout that is not a structure fails the category check.
    return isLayoutAllowed(carried, faction, "_user_deepspace", reason);
}

bool isLayoutAllowed(const SpaceshipLayout& layout, const Faction& faction, const std::string& category,
                     std::string& reason)
{
    // What the layout is made of first: a forbidden part is the most telling reason.
    if (!arePartsAllowed(layout, faction, reason) || !isNameAcceptable(layout.name, reason))
        return false;
    if (category != userCategoryFor(layout)) {
        reason = "category " + category + " is not " + userCategoryFor(layout);
        return false;
    }
    return isGeometryAllowed(layout, reason);
}

} // namespace LayoutSaveCheck
