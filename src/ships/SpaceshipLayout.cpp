/*
 * Holds a ship design as a tree: a hull, the components placed on its slot board, and sub-layouts
 * bound to the hull's module mounts. The board and the costs are derived from hull and placements,
 * so the public editing calls that change either recompute both, while the private append step
 * leaves that to its caller. Queries come in two kinds: some look at this layout alone, others
 * descend through the bindings and skip those without a sub-layout. Ids come from one counter
 * shared by all layouts.
 */
#include "ships/SpaceshipLayout.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "core/Localization.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/ResourceMananger.h"
#include "gamedata/HullCategory.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/EnergyComponent.h"
#include "ships/HullTables.h"
#include "ships/LayoutConstructionItem.h"
#include "ships/ModuleMount.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHull.h"
#include "ships/WeaponMount.h"

namespace {
// Starts at -1 so that the first id handed out is 0.
int32_t& layoutIdCounter()
{
    static int32_t counter = -1;
    return counter;
}
} // namespace

// Stops at the int32 maximum instead of overflowing; from then on the same id is returned again.
int32_t nextSpaceshipLayoutId()
{
    int32_t& counter = layoutIdCounter();
    if (counter < INT32_MAX)
        ++counter;
    return counter;
}

// The next new layout gets id 0 again. Existing layouts keep their ids, so they should be gone by
// then if ids are to stay unique.
void resetSpaceshipLayoutIds() { layoutIdCounter() = -1; }

// Keeps new ids clear of one already in use: after raising to 41 the next is 42. A lower id
// changes nothing.
void raiseSpaceshipLayoutIds(int32_t id)
{
    int32_t& counter = layoutIdCounter();
    if (id > counter)
        counter = id;
}

// Copies the given component when it is a deep space structure. Otherwise, also for null, a new
// one is made from the id with an empty second argument.
std::shared_ptr<ShipComponent> makeOwnStructureComponent(const std::string& componentId, const ShipComponent* from)
{
    if (const auto* registered = dynamic_cast<const DeepSpaceStructureComponent*>(from))
        return std::make_shared<DeepSpaceStructureComponent>(*registered);
    return std::make_shared<DeepSpaceStructureComponent>(componentId, std::wstring());
}

// ---- construction ---------------------------------------------------------------------------------

SpaceshipLayout::SpaceshipLayout() { initBoard(); }

// The board must have its size before the rebuild writes cells into it.
SpaceshipLayout::SpaceshipLayout(const std::wstring& name, int32_t id, ShipHull* hull)
    : name(name), id(id), hull(hull)
{
    initBoard();
    rebuildBoard();
    recomputeCosts();
}

// A newId of -1 keeps the source's id. Bindings and placements are made anew with this layout as
// their owner, and the copy is not internal even if the source is.
SpaceshipLayout::SpaceshipLayout(const SpaceshipLayout& source, int32_t newId)
    : Producible(), name(source.name), id(newId != -1 ? newId : source.id), internal(false), hull(source.hull),
      version(source.version)
{
    initBoard();
    for (const auto& binding : source.modules)
        modules.emplace_back(new LayoutHullBinding(*binding, this));
    for (const auto& placement : source.components) {
        // A registered component goes through the plain pointer overload, which gives a deep space
        // structure a fresh copy of its own.
        if (placement->holdsOwnComponent())
            appendPlacement(placement->x, placement->y, placement->getOwnComponent(), placement->orientation);
        else
            appendPlacement(placement->x, placement->y, placement->component, placement->orientation);
    }
    // Appending does not refresh anything, so one rebuild after the loops covers all placements.
    rebuildBoard();
    recomputeCosts();
}

SpaceshipLayout::~SpaceshipLayout() = default;

void SpaceshipLayout::initBoard()
{
    boardCols = SlotBoard::layoutBoardCols();
    boardRows = SlotBoard::layoutBoardRows();
    board.resize(boardCols, boardRows);
}

// A reference is returned, so the case without a hull needs a string that outlives the call.
const std::string& SpaceshipLayout::getHullId() const
{
    static const std::string none;
    return hull ? hull->id : none;
}

std::string SpaceshipLayout::nameForLog() const { return name.empty() ? std::to_string(id) : wideToUtf8(name); }

// ---- invariants ------------------------------------------------------------------------------------

void SpaceshipLayout::rebuildBoard()
{
    // Without a hull the board keeps the cells it had.
    if (!hull)
        return;
    const int64_t cellCount = static_cast<int64_t>(boardCols) * boardRows;
    // Starts again from the hull's own cells, which frees the places of removed components.
    for (int32_t row = 0; row < boardRows; ++row)
        for (int32_t col = 0; col < boardCols; ++col)
            board.setCell(col, row, hull->layoutBoard.cellAt(static_cast<int64_t>(row) * boardCols + col));
    for (const auto& placement : components) {
        const SlotBoard& shape = placement->component->getComponentBoard();
        // Placements are mapped through one running cell index. On a board 20 columns wide, x 3
        // and y 2 give origin 43; the shape cell at column 1, row 1 gives 64, which is column 4,
        // row 3.
        const int64_t origin = static_cast<int64_t>(placement->y) * boardCols + placement->x;
        for (int32_t j = 0; j < shape.getRows(); ++j) {
            for (int32_t k = 0; k < shape.getCols(); ++k) {
                // Only positive cells belong to the component's shape; the rest of its rectangle
                // stays free.
                if (shape.getCell(k, j) <= 0)
                    continue;
                const int64_t index = origin + static_cast<int64_t>(j) * boardCols + k;
                if (index < 0 || index >= cellCount)
                    continue;
                // Looks at the hull's cell, not at the working board, so the result does not
                // depend on the order of the placements.
                const int32_t hullCell = hull->layoutBoard.cellAt(index);
                const int32_t col = static_cast<int32_t>(index % boardCols);
                const int32_t row = static_cast<int32_t>(index / boardCols);
                // An occupied cell becomes the negative of its kind, 1 to -1 and 2 to -2, so the
                // kind can still be told. Other hull cells are left as they are.
                if (hullCell == 1)
                    board.setCell(col, row, -1);
                else if (hullCell == 2)
                    board.setCell(col, row, -2);
            }
        }
    }
}

void SpaceshipLayout::recomputeCosts()
{
    // Starts from nothing so that repeated calls do not add up. Only the hull and the components
    // of this layout count here; addTotalCostsTo brings in the sub-layouts.
    costs = ResourceSet();
    remainingProductionPoints = 0.0f;
    if (hull)
        addCosts(hull->getCosts());
    for (const auto& placement : components)
        addCosts(placement->component->getCosts());
}

// ---- editing ---------------------------------------------------------------------------------------

void SpaceshipLayout::setHull(ShipHull* newHull)
{
    // Placements and module bindings are kept as they are; they are not checked against the new
    // hull.
    hull = newHull;
    rebuildBoard();
    recomputeCosts();
}

// Puts the component at the given place without testing whether it fits; placeComponentAnywhere
// searches for a free one first. Returns null only for a null component.
ComponentPlacement* SpaceshipLayout::addComponent(int32_t x, int32_t y, ShipComponent* component,
                                                  int32_t orientation)
{
    return rebuiltAfter(appendPlacement(x, y, component, orientation));
}

ComponentPlacement* SpaceshipLayout::addComponent(int32_t x, int32_t y, const std::shared_ptr<ShipComponent>& component,
                                                  int32_t orientation)
{
    return rebuiltAfter(appendPlacement(x, y, component, orientation));
}

// A null placement means nothing was appended, so the board and costs are still right.
ComponentPlacement* SpaceshipLayout::rebuiltAfter(ComponentPlacement* placed)
{
    if (placed) {
        rebuildBoard();
        recomputeCosts();
    }
    return placed;
}

// Leaves the board and costs out of date: a caller must refresh them, once after a whole batch or
// through rebuiltAfter.
ComponentPlacement* SpaceshipLayout::appendPlacement(int32_t x, int32_t y, ShipComponent* component,
                                                     int32_t orientation)
{
    if (!component)
        return nullptr;
    // A deep space structure is not shared with the registered component: this layout gets its own
    // copy, so changes to it stay here.
    if (component->type == SHIP_COMPONENT_DEEPSPACESTRUCTURE)
        return appendPlacement(x, y, makeOwnStructureComponent(component->id, component), orientation);
    components.emplace_back(new ComponentPlacement(component, x, y, orientation, this));
    // Points at the placement itself, not at the vector's slot, so it stays valid while more are
    // added.
    return components.back().get();
}

ComponentPlacement* SpaceshipLayout::appendPlacement(int32_t x, int32_t y,
                                                     const std::shared_ptr<ShipComponent>& component,
                                                     int32_t orientation)
{
    if (!component)
        return nullptr;
    components.emplace_back(new ComponentPlacement(component, x, y, orientation, this));
    return components.back().get();
}

// Relies on the board being up to date. Returns false, with nothing changed, when the component is
// null or no position is found.
bool SpaceshipLayout::placeComponentAnywhere(ShipComponent* component, bool strict)
{
    if (!component)
        return false;
    int32_t x = 0;
    int32_t y = 0;
    if (!SlotBoard::findFreePosition(board, component->getComponentBoard(), strict, x, y))
        return false;
    addComponent(x, y, component, ORIENTATION_UNSET);
    return true;
}

// Tries this layout first, then each module's whole subtree in binding order; the first layout
// with room takes the component.
bool SpaceshipLayout::placeComponentAnywhereInTree(ShipComponent* component, bool strict)
{
    if (placeComponentAnywhere(component, strict))
        return true;
    for (const auto& binding : modules)
        if (binding->subLayout && binding->subLayout->placeComponentAnywhereInTree(component, strict))
            return true;
    return false;
}

// Finds the placement by address, so an equal one elsewhere is not touched and an unknown or null
// pointer does nothing. The pointer is dead after a successful call.
void SpaceshipLayout::removeComponent(const ComponentPlacement* placement)
{
    const auto found = std::find_if(components.begin(), components.end(),
                                    [placement](const auto& entry) { return entry.get() == placement; });
    if (found == components.end())
        return;
    // A component made for layouts goes with its last placement (shared pointer); others stay registered.
    components.erase(found);
    // The entries behind the removed one move up, so a stored position may no longer fit.
    cursor = 0;
    rebuildBoard();
    recomputeCosts();
}

// Creates an empty sub-layout with a fresh id on the given hull and binds it to the mount, which
// may be null.
LayoutHullBinding* SpaceshipLayout::addModule(ShipHull* moduleHull, ModuleMount* mount)
{
    // The name is built from the mount's size and id. Without a mount, size 5 and id -1 are used,
    // so it ends in "/-1".
    const std::wstring moduleName = utf8ToWide("module/" + hullSizeName(mount ? mount->size : 5) + "/" +
                                               std::to_string(mount ? mount->mountId : -1));
    auto* subLayout = new SpaceshipLayout(moduleName, nextSpaceshipLayoutId(), moduleHull);
    modules.emplace_back(new LayoutHullBinding(subLayout, mount, this));
    return modules.back().get();
}

// Asks for mount 0 of the hull's module size. When there is none, the module is still added, with
// a null mount.
LayoutHullBinding* SpaceshipLayout::addModuleHull(ShipHull* moduleHull)
{
    ModuleMount* mount = hull && moduleHull ? hull->getModuleMount(moduleHull->modulesize, 0) : nullptr;
    return addModule(moduleHull, mount);
}

// Needs hulls on both sides and a free mount of matching size with that id. On false no binding
// was made.
bool SpaceshipLayout::attachModule(int32_t mountId, SpaceshipLayout* subLayout)
{
    if (!subLayout || !hull || !subLayout->hull)
        return false;
    ModuleMount* mount = hull->getModuleMount(subLayout->hull->modulesize, mountId);
    if (!mount || hasModuleAtMount(mount))
        return false;
    modules.emplace_back(new LayoutHullBinding(subLayout, mount, this));
    return true;
}

// Takes over the binding, which must come from new and have no other owner. Its mount is not
// checked.
void SpaceshipLayout::addModuleRecord(LayoutHullBinding* binding)
{
    if (binding)
        modules.emplace_back(binding);
}

void SpaceshipLayout::clearModules() { modules.clear(); }

bool SpaceshipLayout::hasModuleAtMount(const ModuleMount* mount) const { return findModuleAtMount(mount) != nullptr; }

// The null test matters because a binding may itself have a null mount; without it, a null query
// would find such a module.
LayoutHullBinding* SpaceshipLayout::findModuleAtMount(const ModuleMount* mount) const
{
    if (!mount)
        return nullptr;
    for (const auto& binding : modules)
        if (binding->mount == mount)
            return binding.get();
    return nullptr;
}

// Asked of a layout that is to be the module: its own hull's module size must equal the mount's.
bool SpaceshipLayout::fitsMount(const ModuleMount* mount) const
{
    return mount && hull && mount->size == hull->modulesize;
}

bool SpaceshipLayout::hasEmptyModuleMount() const
{
    if (!hull)
        return false;
    // Only the mounts of this hull are looked at, not those inside the sub-layouts.
    for (ModuleMount* mount : hull->collectModuleMounts())
        if (!hasModuleAtMount(mount))
            return true;
    return false;
}

// ---- queries ---------------------------------------------------------------------------------------

float SpaceshipLayout::getBattleStrength() const
{
    float sum = 0.0f;
    for (const auto& placement : components)
        sum += placement->component->getBattleStrength();
    for (const auto& binding : modules)
        if (binding->subLayout)
            sum += binding->subLayout->getBattleStrength();
    return sum;
}

// The energy balance travels in a vector: x is reactor output, y is drain, z is capacity. This one
// covers the layout's own components, getTotalReactorOutput the whole tree.
float SpaceshipLayout::getReactorOutput() const
{
    Ogre::Vector3 balance = Ogre::Vector3::ZERO;
    addEnergyBalance(balance);
    return balance.x;
}

float SpaceshipLayout::getTotalReactorOutput() const
{
    Ogre::Vector3 balance = Ogre::Vector3::ZERO;
    addTotalEnergyBalance(balance);
    return balance.x;
}

float SpaceshipLayout::getEnergyDrain() const
{
    Ogre::Vector3 balance = Ogre::Vector3::ZERO;
    addEnergyBalance(balance);
    return balance.y;
}

float SpaceshipLayout::getTotalEnergyDrain() const
{
    Ogre::Vector3 balance = Ogre::Vector3::ZERO;
    addTotalEnergyBalance(balance);
    return balance.y;
}

// Adds to what the point already holds, so callers start from zero. Reactors count on both sides,
// since the drain of every component is added.
void SpaceshipLayout::addEnergyBalance(Ogre::Vector3& point) const
{
    for (const auto& placement : components) {
        const ShipComponent& component = *placement->component;
        point.y += component.energyDrain;
        if (const auto* reactor = dynamic_cast<const EnergyComponent*>(&component)) {
            point.x += reactor->output;
            point.z += reactor->capacity;
        }
    }
}

void SpaceshipLayout::addTotalEnergyBalance(Ogre::Vector3& point) const
{
    addEnergyBalance(point);
    for (const auto& binding : modules)
        if (binding->subLayout)
            binding->subLayout->addTotalEnergyBalance(point);
}

int32_t SpaceshipLayout::getHullHitpoints() const { return hull ? hull->hitpoints : 0; }

// Summed in 64 bits and clamped at each level: two hulls of 2000000000 points give 2147483647
// instead of a negative number.
int32_t SpaceshipLayout::getTotalHullHitpoints() const
{
    int64_t sum = getHullHitpoints();
    for (const auto& binding : modules)
        if (binding->subLayout)
            sum += binding->subLayout->getTotalHullHitpoints();
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Counts hulls only; the mass of the components is not part of it.
float SpaceshipLayout::getTotalHullMass() const
{
    float sum = hull ? hull->mass : 0.0f;
    for (const auto& binding : modules)
        if (binding->subLayout)
            sum += binding->subLayout->getTotalHullMass();
    return sum;
}

// Bits are only added, so flags set by the caller beforehand remain.
void SpaceshipLayout::collectComponentFlags(uint32_t& flags) const
{
    for (const auto& placement : components)
        flags |= placement->component->unitCommands;
    for (const auto& binding : modules)
        if (binding->subLayout)
            binding->subLayout->collectComponentFlags(flags);
}

// Type -1 takes all components. A layout's own placements come before those of its modules; the
// pointers remain owned by their layouts.
void SpaceshipLayout::collectComponents(std::vector<ComponentPlacement*>& out, int32_t type) const
{
    for (const auto& placement : components)
        if (type == -1 || placement->component->type == type)
            out.push_back(placement.get());
    for (const auto& binding : modules)
        if (binding->subLayout)
            binding->subLayout->collectComponents(out, type);
}

// Each binding is listed before those nested in it, and one without a sub-layout is listed too.
void SpaceshipLayout::collectModules(std::vector<LayoutHullBinding*>& out) const
{
    for (const auto& binding : modules) {
        out.push_back(binding.get());
        if (binding->subLayout)
            binding->subLayout->collectModules(out);
    }
}

// Uses the stored costs of each layout, so they must have been recomputed after the last change.
void SpaceshipLayout::addTotalCostsTo(ResourceSet& target) const
{
    addCostsTo(target);
    for (const auto& binding : modules)
        if (binding->subLayout)
            binding->subLayout->addTotalCostsTo(target);
}

// Returns the mount rather than a yes or no: null when there is no hull, when the component is not
// a weapon, or when the hull gives no mount for that type and place.
const WeaponMount* SpaceshipLayout::isWeaponOnMount(const ComponentPlacement& placement) const
{
    if (!hull || placement.component->type != SHIP_COMPONENT_WEAPON)
        return nullptr;
    return hull->getBoardMount(placement.component->mountType, placement.x, placement.y);
}

// Returns the first one placed on this layout; the sub-layouts are not searched.
DeepSpaceStructureComponent* SpaceshipLayout::findDeepSpaceStructureComponent() const
{
    for (const auto& placement : components)
        if (placement->component->type == SHIP_COMPONENT_DEEPSPACESTRUCTURE)
            return dynamic_cast<DeepSpaceStructureComponent*>(placement->component);
    return nullptr;
}

bool SpaceshipLayout::isStructure() const
{
    if (!hull)
        return false;
    return isStructureHullCategory(hull->hulltype);
}

ShipComponent* SpaceshipLayout::firstComponent()
{
    cursor = 0;
    return components.empty() ? nullptr : components.front()->component;
}

// Builds the construction item on the first call and keeps it, so later calls return the same
// object, which the layout owns. Editing the layout afterwards does not renew it here.
PlanetComponentDefinition* SpaceshipLayout::getHullData(SpaceshipLayout* layout)
{
    if (!layout)
        return nullptr;
    if (!layout->constructionItem)
        layout->constructionItem.reset(createLayoutConstructionItem(*layout));
    return layout->constructionItem.get();
}

bool SpaceshipLayout::hasUniqueGroup(const std::string& uniqueGroup) const
{
    for (const auto& placement : components)
        if (placement->component->uniqueGroup == uniqueGroup)
            return true;
    for (const auto& binding : modules)
        if (binding->subLayout && binding->subLayout->hasUniqueGroup(uniqueGroup))
            return true;
    return false;
}

// Makes a lower-case key in which each run of other characters becomes one underscore: "Heavy
// Cruiser (Mk 2)" gives "shiplayout_heavy_cruiser_mk_2". A name without ASCII letters or digits
// gives an empty key.
std::string SpaceshipLayout::translationKey(const std::wstring& layoutName)
{
    std::string slug;
    for (wchar_t c : layoutName) {
        // The range test comes first because isalnum is only defined for small character values.
        if (c < 128 && std::isalnum(static_cast<int>(c)))
            slug += static_cast<char>(std::tolower(static_cast<int>(c)));
        else if (!slug.empty() && slug.back() != '_')
            slug += '_';
    }
    while (!slug.empty() && slug.back() == '_')
        slug.pop_back();
    return slug.empty() ? std::string() : "shiplayout_" + slug;
}

std::wstring SpaceshipLayout::displayName() const
{
    const std::string key = translationKey(name);
    if (!key.empty()) {
        const std::wstring translated = parseLocalizationTemplate("[" + key + "]", false);
        // Getting the bracketed key back unchanged counts as having no translation, and the name
        // itself is used below.
        if (translated != utf8ToWide("[" + key + "]"))
            return translated;
    }
    // Turns underscores into single spaces and drops them at both ends: "_old__frigate_" becomes
    // "old frigate".
    std::wstring words;
    for (wchar_t c : name) {
        if (c != L'_')
            words += c;
        else if (!words.empty() && words.back() != L' ')
            words += L' ';
    }
    while (!words.empty() && words.back() == L' ')
        words.pop_back();
    return words;
}
