#include "ships/LayoutSaveCheck.h"
#include <cwctype>
#include <set>
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "ships/ComponentPlacement.h"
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
    if (known->getTechnology() && !faction.hasTechnology(known->getTechnology())) {
        reason = "component " + known->id + " not researched";
        return false;
    }
    return true;
}

// Marks the component's cells on the board as taken, the way the layout's own occupancy board does.
void occupy(SlotBoard& board, int32_t x, int32_t y, const SlotBoard& shape)
{
    const int64_t cols = board.getCols();
    const int64_t cellCount = cols * board.getRows();
    const int64_t origin = static_cast<int64_t>(y) * cols + x;
    for (int32_t row = 0; row < shape.getRows(); ++row)
        for (int32_t col = 0; col < shape.getCols(); ++col) {
            if (shape.getCell(col, row) <= 0)
                continue;
            const int64_t index = origin + static_cast<int64_t>(row) * cols + col;
            if (index >= 0 && index < cellCount)
                board.setCell(static_cast<int32_t>(index % cols), static_cast<int32_t>(index / cols), 0);
        }
}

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
        occupy(board, placement->x, placement->y, shape);
    }
    return true;
}

// Hull and components of the layout and its modules: registered, in play and researched.
bool arePartsAllowed(const SpaceshipLayout& layout, const Faction& faction, std::string& reason)
{
    if (!isHullAllowed(layout.hull, faction, reason))
        return false;
    for (const auto& placement : layout.getComponents()) {
        if (!placement) {
            reason = "unknown component (none)";
            return false;
        }
        if (!isComponentAllowed(*placement, faction, reason))
            return false;
    }
    for (const auto& binding : layout.getModules()) {
        const SpaceshipLayout* module = binding ? binding->getSubLayout() : nullptr;
        if (!module) {
            reason = "module without a layout";
            return false;
        }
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
    std::set<const ModuleMount*> taken;
    for (const auto& binding : layout.getModules()) {
        const SpaceshipLayout* module = binding->getSubLayout();
        const ModuleMount* mount = binding->mount;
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

bool isNameAcceptable(const std::wstring& name, std::string& reason)
{
    if (name.size() > MAX_NAME_LENGTH) {
        reason = "name longer than " + std::to_string(MAX_NAME_LENGTH) + " characters";
        return false;
    }
    for (wchar_t c : name)
        if (std::iswcntrl(static_cast<wint_t>(c)) || c < 0x20 || (c >= 0x7f && c < 0xa0)) {
            reason = "name contains control characters";
            return false;
        }
    return true;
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
