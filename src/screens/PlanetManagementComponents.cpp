// PlanetManagementControl: the component list of the east panel — the category tabs of what the planet's
// owner can build, the view of the orbital modules that own units carry in the planet's orbit, the three
// east-panel buttons and the commands of the tabs and views.
#include "screens/PlanetManagementControl.h"

#include <algorithm>
#include <cmath>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/Localization.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/RaceTypes.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/OrbitComponentDefinition.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "gui/Button.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ScrollPane.h"
#include "gui/TabbedPanel.h"
#include "gui/TextArea.h"
#include "screens/ComponentInfoPanel.h"
#include "screens/PlanetComponentControl.h"
#include "ships/BestTechnology.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/OrbitalModuleComponent.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {

using ComponentGroup = DefinitionGroup<PlanetComponentDefinition>;

// The ids below are full paths of elements in the GUI files. A changed id gives no compile error:
// the lookups return null and the matching part of the panel is left out without a message.
const char* const kTabbedPanel = "PlanetManagement/Components/TabbedPanel";
const char* const kTabPane = "PlanetManagement/Components/TabbedPanel/SubPanel/ScrollPane";
const char* const kShipComponents = "PlanetManagement/Components/ShipComponents";
const char* const kShipComponentList = "PlanetManagement/Components/ShipComponents/List";
const char* const kNoElements = "PlanetManagement/Components/ShipComponents/NoElements";
const char* const kTearDownButton = "PlanetManagement/EastPanel/TearDownBtn";
const char* const kPlanetaryButton = "PlanetManagement/EastPanel/PlanetaryButton";
const char* const kShipButton = "PlanetManagement/EastPanel/ShipComponentsButton";
const char* const kEntryCommand = "ComponentOnListClicked";

// The tabs in the order they are emptied; "shipmodule" (7) is never filled, so never emptied either.
const int32_t kClearedCategories[] = {COMPONENT_CLASS_INDUSTRIAL, COMPONENT_CLASS_CULTURE,
                                      COMPONENT_CLASS_DEFENSE,    COMPONENT_CLASS_ORBITAL,
                                      COMPONENT_CLASS_RESEARCH,   COMPONENT_CLASS_SPECIAL,
                                      COMPONENT_CLASS_SPACESHIP,  COMPONENT_CLASS_SPACESTRUCTURES};

const Ogre::ColourValue kEnabledLabel(1.0f, 1.0f, 1.0f, 1.0f);
const Ogre::ColourValue kDisabledLabel(0.38f, 0.38f, 0.38f, 1.0f);

bool editorMode() { return StartupOptions::getSingleton()->editor; }

// The race trees serve one race each (2 humans, 0 xor, 1 arthrox); every other tree serves all.
bool suitsRace(const Technology& technology, int race)
{
    // The cases spell the mapping out because techCore numbers a technology tree, not a race.
    // Example: a technology with techCore 1 passes for an arthrox owner and fails for a human one,
    // while techCore 5 passes for both.
    switch (technology.techCore) {
    case 2: return race == RACE_HUMANS;
    case 0: return race == RACE_XOR;
    case 1: return race == RACE_ARTHROX;
    default: return true;
    }
}

// Planet components (1) go to surface slots, what stands in orbit (2) to orbit slots.
int dragClassOf(int32_t category)
{
    // The result becomes the entry's dragClass in createComponentInfoPanel(). Example: a research
    // component gives 1, a ship layout gives 2. A new category falls to 1 unless it is added here.
    return category == COMPONENT_CLASS_ORBITAL || category == COMPONENT_CLASS_SPACESHIP ||
                   category == COMPONENT_CLASS_SPACESTRUCTURES
               ? 2
               : 1;
}

// Comparisons with NaN are false, so a test such as distance > radius would let a unit with a
// broken position through. Callers therefore ask this before they measure a distance.
bool finite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The groups by name, so the list keeps one order from match to match.
std::vector<ComponentGroup*> componentGroups()
{
    // The walk uses first() and next() on the table itself, so it is finished and its results are
    // held in a vector before anything else is done with the groups.
    std::vector<std::pair<std::string, ComponentGroup*>> named;
    auto* table = ResourceMananger::getSingleton()->getTable<ComponentGroup>("PlanetComponentGroups");
    if (table)
        for (ComponentGroup* group = table->first(); group; group = table->next())
            named.emplace_back(group->getName(), group);
    // Only the name decides. Groups of the same name may come out in either order, as std::sort
    // does not keep the order of equal elements.
    std::sort(named.begin(), named.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ComponentGroup*> groups;
    for (const auto& entry : named)
        groups.push_back(entry.second);
    return groups;
}

// The entry's texture key names the icon it shows: a key the GUI files do not define becomes a copy of the
// definition's own icon, so every entry's key resolves. The registry owns the copy.
void provideTextureKey(const std::string& key, const PlanetComponentDefinition& definition, int race)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    auto* table = registry->getTable<GuiTextureInfo>("Gui/Textures");
    // A key that already resolves is left alone. The copy is thus made once per key, and a later
    // call with another race does not change the icon.
    if (!table || table->get(key))
        return;
    GuiTextureInfo* source = definition.getGuiTextureName<GuiTextureInfo>(race);
    if (!source)
        return;
    auto* alias = new GuiTextureInfo(*source);
    alias->id = key;
    // On success the registry holds the copy. If it refuses the copy nobody else owns it, so it is
    // deleted here.
    if (!table->add(alias, key))
        delete alias;
}

int32_t maxLevelOrLog()
{
    Globals* globals = Globals::getSingleton();
    const GlobalsSection* section = globals ? globals->getSection("research", "technologies") : nullptr;
    if (!section || !section->numbers.count("maxLevel")) {
        // The component list is rebuilt with each refresh of the planet. The static flag keeps
        // this message to one line per program run.
        static bool logged = false;
        if (!logged)
            writeLog("PlanetManagement: research/technologies/maxLevel missing, only level 0 is offered", "log.txt");
        logged = true;
    }
    // A missing entry reads as 0, and so do missing globals, so the caller can use the result as a
    // level limit without further checks.
    return globals ? static_cast<int32_t>(globals->getNumberOrZero("research", "technologies", "maxLevel")) : 0;
}

} // namespace

// ---- tabs ----

ScrollPane* PlanetManagementControl::componentTabPane(const std::string& category) const
{
    TabbedPanel* tabs = mGuiManager ? mGuiManager->getTabbedPanel(kTabbedPanel) : nullptr;
    Panel* tab = tabs ? tabs->getSubPanel(category) : nullptr;
    // Every tab holds a pane of the same id: it is looked up inside the tab.
    return tab ? dynamic_cast<ScrollPane*>(tab->findByName(kTabPane)) : nullptr;
}

// Null when the category has no tab or the GUI is not there. buildComponentList() relies on this
// to find entries that cannot be shown.
Panel* PlanetManagementControl::componentTabContent(const std::string& category) const
{
    ScrollPane* pane = componentTabPane(category);
    return pane ? pane->getInnerPanel() : nullptr;
}

// Detaches the entries and leaves their deletion to the GUI manager. mInfoPanels is not touched
// here, so a caller must drop its pointers to these entries itself, as buildComponentList() does
// right after its loop.
void PlanetManagementControl::clearComponentCategory(int32_t category)
{
    ScrollPane* pane = componentTabPane(planetComponentCategoryToString(category));
    Panel* content = pane ? pane->getInnerPanel() : nullptr;
    if (!content)
        return;
    // Only the entries go: the "spaceship" tab's tier rows stay.
    std::vector<Panel*> entries;
    // The entries are collected first, so that no child is removed while the list of children is
    // being walked.
    for (VardaneContainer* child : content->getChildren())
        if (auto* entry = dynamic_cast<ComponentInfoPanel*>(child))
            entries.push_back(entry);
    for (Panel* entry : entries) {
        content->removeChild(entry, false);
        if (mGuiManager)
            mGuiManager->removeLater(entry);
        else
            delete entry;
    }
    pane->layout();
}

bool PlanetManagementControl::isTierExpanded(const std::string& tier) const
{
    // A tier without a record counts as expanded, so the map needs to hold just those tiers that
    // have been toggled at least once.
    auto found = mExpandedTiers.find(tier);
    return found == mExpandedTiers.end() || found->second;
}

void PlanetManagementControl::expandTier(const std::string& tier)
{
    // emplace() inserts true if the tier is new and otherwise hands back the stored value; the
    // flip follows in both cases. Example: the first click on a tier stores true and turns it to
    // false, which hides the row, and the second click turns it back to true.
    auto inserted = mExpandedTiers.emplace(tier, true);
    bool& expanded = inserted.first->second;
    expanded = !expanded;
    ScrollPane* pane = componentTabPane(planetComponentCategoryToString(COMPONENT_CLASS_SPACESHIP));
    if (!pane)
        return;
    // The tier's name is also the id of its row in the pane. The new state is already stored, so
    // it holds even when no such row is found.
    if (Panel* row = dynamic_cast<Panel*>(pane->findInContent(tier))) {
        if (expanded)
            row->show();
        else
            row->hide();
    }
    pane->layout();
}

// ---- entries ----

ComponentInfoPanel* PlanetManagementControl::createComponentInfoPanel(PlanetComponentDefinition* producible,
                                                                       const std::wstring& name)
{
    // Null in gives null out, and callers test the result before they add the entry anywhere.
    if (!producible)
        return nullptr;
    // The icon follows the race of the local player, not that of the planet's owner. These differ
    // when a foreign planet is shown.
    Faction* local = getLocalFactionOfApp();
    const int race = local ? local->race : RACE_UNKNOWN;
    // The layout counts only for layout constructions. For other types it stays null, and title,
    // key and second text come from the definition.
    SpaceshipLayout* layout =
        producible->componentType == STRUCTURE_LAYOUT_CONSTRUCTION ? producible->layout : nullptr;
    // An orbital module arrives as a wrapper made for one unit. Icon and key are taken from the
    // definition behind it, so the wrappers of one component share a single texture key.
    const auto* module = dynamic_cast<const OrbitComponentDefinition*>(producible);
    const PlanetComponentDefinition& shown = module && module->source ? *module->source : *producible;

    // The prefixes keep layout numbers and component ids apart. Example: layout 12 gives
    // "layoutConstruction/12", while a component with the id "12" gives "planetComponent/12".
    const std::string key = layout ? "layoutConstruction/" + std::to_string(layout->id) : "planetComponent/" + shown.id;
    provideTextureKey(key, shown, race);

    std::wstring title = producible->name;
    std::wstring secondText;
    // Set when the title is finished text, such as a name given by a player, which must not be
    // looked up as a localization key.
    bool playersWords = false;
    if (layout) {
        // The name of the structure component goes first. Without such a component, or with an
        // empty name, the layout's own display name is used and shown as plain text.
        const DeepSpaceStructureComponent* structure = layout->findDeepSpaceStructureComponent();
        if (structure && !structure->name.empty()) {
            title = structure->name;
        } else {
            title = layout->displayName();
            playersWords = true;
        }
        if (layout->hull)
            secondText = layout->hull->name;
    } else if (!name.empty()) {
        // A unit's name next to the module's: one plain text, the key translated here.
        title = name + L" (" + parseLocalizationTemplate(wideToUtf8(producible->name), false) + L")";
        playersWords = true;
    }

    // Siblings need names of their own: two units may carry the same module.
    const std::string entryName = module ? producible->id + "/" + std::to_string(module->unitId) : producible->id;
    // Both sides take slotCellSize, the cell size init() works out for the slots, so an entry in
    // the list is as large as a slot. Example of the names: module "m" on units 4 and 9 gives
    // "m/4" and "m/9".
    auto* entry = new ComponentInfoPanel(entryName, producible, title, slotCellSize, slotCellSize, key);
    // The caption is set a second time after the two flags, because the constructor has already
    // given the label its text under the label's default handling.
    if (playersWords) {
        if (TextArea* label = entry->getLabel()) {
            label->mLocalize = false;
            label->mPlainText = true;
            label->setText(entry->getCaptionText());
        }
    }
    entry->extraText = wideToUtf8(secondText);
    // The action takes the bare definition pointer, as the entry does, so the definition has to
    // outlive the entry. releaseOrbitDefinitions() keeps that order for the modules.
    entry->setAction(kEntryCommand, producible->id, -1, producible);
    entry->addActionListener(this);
    entry->setZOrder(2);
    entry->draggable = true;
    entry->dragCopy = true;
    entry->dragClass = dragClassOf(producible->category);
    // Module entries stay out of mInfoPanels. releaseOrbitDefinitions() deletes them without
    // looking at that list, and previewInfoPanels() would then walk over freed panels.
    if (producible->componentType != STRUCTURE_ORBITAL_MODULE)
        mInfoPanels.push_back(entry);
    return entry;
}

// ---- the list ----

void PlanetManagementControl::buildComponentList()
{
    for (int32_t category : kClearedCategories)
        clearComponentCategory(category);
    // The old entries are now waiting for deletion, so the pointers to them must go before
    // createComponentInfoPanel() adds the new ones.
    mInfoPanels.clear();

    // The list follows the planet's owner, not the local player. A planet without an owner gets
    // empty tabs.
    Faction* owner = ownerFaction();
    // Entries are gathered with the name of their tab and placed in one loop at the end, which
    // also deals with categories that have no tab.
    std::vector<std::pair<std::string, ComponentInfoPanel*>> made;
    auto offer = [&](PlanetComponentDefinition* definition) {
        if (ComponentInfoPanel* entry = createComponentInfoPanel(definition, std::wstring()))
            made.emplace_back(planetComponentCategoryToString(definition->category), entry);
    };

    if (owner) {
        const bool editor = editorMode();
        // The editor goes by the owner's maxTechlevel instead, so the global limit is not read
        // there and its absence is not logged.
        const int32_t maxLevel = editor ? 0 : maxLevelOrLog();
        for (ComponentGroup* group : componentGroups()) {
            // In a match a group yields at most one entry, the best technology found for the
            // owner. The editor goes through the whole group and may offer several levels of the
            // same component.
            if (!editor) {
                PlanetComponentDefinition* best = findBestTechnologyUpToLevel(*group, *owner, maxLevel);
                if (best && best->category != COMPONENT_CLASS_SHIPMODULE && best->ingame)
                    offer(best);
                continue;
            }
            for (const auto& item : group->getItems()) {
                PlanetComponentDefinition* definition = item.second;
                const Technology* technology = definition ? definition->getTechnology() : nullptr;
                if (!technology || definition->category == COMPONENT_CLASS_SHIPMODULE)
                    continue;
                // The limit is inclusive. Example: with maxTechlevel 3 a technology of level 3 is
                // offered and one of level 4 is not.
                if (suitsRace(*technology, owner->race) && technology->level <= owner->maxTechlevel)
                    offer(definition);
            }
        }

        // Temporary categories: they only point at the faction's layouts.
        ShipLayoutCategory deepSpace("dslayouts");
        // The supplied and the player's own deep-space layouts are merged, so that one loop with
        // one technology test serves both.
        deepSpace.mergeFrom(owner->layoutCategories.findCategory("_initial_deepspace"));
        deepSpace.mergeFrom(owner->layoutCategories.findCategory("_user_deepspace"));
        for (const auto& entry : deepSpace.layouts) {
            SpaceshipLayout* layout = entry.second;
            // A structure is offered only if its layout has a hull, the hull names a technology
            // and the owner has it. A null layout is passed over.
            const Technology* hullTechnology = layout && layout->hull ? layout->hull->getTechnology() : nullptr;
            if (hullTechnology && owner->hasTechnology(hullTechnology))
                if (PlanetComponentDefinition* item = SpaceshipLayout::getHullData(layout))
                    if (ComponentInfoPanel* made1 = createComponentInfoPanel(item, std::wstring()))
                        made.emplace_back("spacestructures", made1);
        }
        // Lets go of the pointers before the local category ends. The layouts stay with the
        // faction.
        deepSpace.clear(false);

        ShipLayoutCategory ships("spaceshipLayouts");
        ships.mergeFrom(owner->layoutCategories.findCategory("_user_spaceships"));
        for (const auto& entry : ships.layouts)
            if (PlanetComponentDefinition* item = SpaceshipLayout::getHullData(entry.second))
                if (ComponentInfoPanel* made1 = createComponentInfoPanel(item, std::wstring()))
                    made.emplace_back("spaceship", made1);
        ships.clear(false);
    }

    for (const auto& entry : made) {
        Panel* content = componentTabContent(entry.first);
        if (!content) {
            // No tab for that category: the entry goes unseen.
            mInfoPanels.erase(std::remove(mInfoPanels.begin(), mInfoPanels.end(), entry.second), mInfoPanels.end());
            // createComponentInfoPanel() had already listed the entry in mInfoPanels. It is taken
            // out before the delete, or previewInfoPanels() would reach a freed panel.
            delete entry.second;
            continue;
        }
        content->add(entry.second, -1, true);
    }
    // The layout runs once per tab after the last entry is in, and also for tabs that stayed
    // empty.
    for (int32_t category : kClearedCategories)
        if (ScrollPane* pane = componentTabPane(planetComponentCategoryToString(category)))
            pane->layout();

    // showPlanet() sets mSamePlanet before it calls this. A refresh of the same planet keeps the
    // tab the player had open, while another planet starts on "industrial".
    if (!mSamePlanet || mComponentTab.empty())
        mComponentTab = "industrial";
    if (TabbedPanel* tabs = mGuiManager ? mGuiManager->getTabbedPanel(kTabbedPanel) : nullptr)
        tabs->selectTab(mComponentTab);
    logGui("PlanetManagement: component list of " + std::to_string(mInfoPanels.size()) + " entries, tab " +
           mComponentTab);
}

void PlanetManagementControl::previewInfoPanels()
{
    // Only the entries of the open tab are updated. The others get their turn when the tab
    // changes, as handleAction() then calls this again.
    TabbedPanel* tabs = mGuiManager ? mGuiManager->getTabbedPanel(kTabbedPanel) : nullptr;
    if (!tabs || !tabs->isVisible() || !mPreviewState)
        return;
    for (ComponentInfoPanel* entry : mInfoPanels) {
        PlanetComponentDefinition* definition = entry->getDefinition();
        if (definition && planetComponentCategoryToString(definition->category) == tabs->getCurrentTab())
            entry->updateEta(*mPreviewState);
    }
}

// ---- the orbital modules of own units in orbit ----

int PlanetManagementControl::collectOrbitalModules(OrbitalModuleMap& units) const
{
    // The return value is the size of the map, so a caller that wants the number of units has to
    // pass an empty one. The units are those of the local player, whoever owns the planet.
    Faction* local = getLocalFactionOfApp();
    if (!local || !mPlanet || !mPlanetState || !mStarsystem || !finite(mPlanet->position))
        return static_cast<int>(units.size());
    Faction::UnitMap inSystem;
    local->getSpaceUnitsInStarsystem(mStarsystem->id, inSystem);
    const float radius = static_cast<float>(mPlanetState->orbitRadius);
    for (const auto& entry : inSystem) {
        const auto* ship = dynamic_cast<const Spaceship*>(entry.second);
        if (!ship)
            continue;
        const int32_t type = ship->unitType;
        if (type != SPACEUNIT_SPACESHIP && type != SPACEUNIT_STRUCTURE && type != SPACEUNIT_DEEPSPACESTRUCTURE)
            continue;
        // A unit exactly at the orbit radius still counts as in orbit.
        if (!finite(ship->position) || ship->position.distance(mPlanet->position) > radius)
            continue;
        for (const auto& mounted : ship->getInstances()) {
            const ShipComponent* component = mounted.second ? mounted.second->getComponent() : nullptr;
            // A unit enters the map with its first orbital module, so units without one do not
            // raise the count. Example: two mounts of one module give one key with the value 2.
            if (component && component->type == SHIP_COMPONENT_ORBITAL)
                ++units[entry.first][component];
        }
    }
    return static_cast<int>(units.size());
}

int PlanetManagementControl::fillShipComponentList(Panel* list)
{
    // The result counts units, not entries: one ship with two kinds of module gives 1 here and up
    // to two entries in the list.
    OrbitalModuleMap units;
    const int count = collectOrbitalModules(units);
    GameData* data = matchData();
    auto* registry = ResourceMananger::getSingleton();
    for (const auto& unit : units) {
        // Without a carrier the name stays empty, and createComponentInfoPanel() then shows the
        // module's name alone.
        SpaceUnit* carrier = data ? data->getSpaceUnit(unit.first) : nullptr;
        const std::wstring unitName = carrier ? carrier->getDisplayName() : std::wstring();
        // One entry per kind of module, in the order of their ids.
        std::vector<const OrbitalModuleComponent*> modules;
        for (const auto& module : unit.second)
            if (const auto* orbital = dynamic_cast<const OrbitalModuleComponent*>(module.first))
                modules.push_back(orbital);
        std::sort(modules.begin(), modules.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
        for (const OrbitalModuleComponent* orbital : modules) {
            auto* table = registry->getTable<PlanetComponentDefinition>("PlanetComponents");
            PlanetComponentDefinition* base = table ? table->get(orbital->planetComponentId) : nullptr;
            if (!base) {
                writeLog("PlanetManagement: orbital module '" + orbital->id + "' names no planet component",
                         "log.txt");
                continue;
            }
            // The vector holds pointers, so its growth does not move the definitions, and the
            // addresses kept by earlier entries remain valid.
            mOrbitDefinitions.push_back(
                std::make_unique<OrbitComponentDefinition>(*base, unit.first, wideToUtf8(unitName)));
            mOrbitDefinitions.back()->moduleName = orbital->id;
            ComponentInfoPanel* entry = createComponentInfoPanel(mOrbitDefinitions.back().get(), unitName);
            // With no list to take it the entry is freed here. Its definition stays in
            // mOrbitDefinitions until the next release.
            if (list && entry)
                list->add(entry, -1, true);
            else
                delete entry;
        }
    }
    return count;
}

void PlanetManagementControl::releaseOrbitDefinitions()
{
    // A module's picture still being dragged points at one of these definitions: that drag ends with them.
    DnDOverlay* dnd = mGuiManager ? mGuiManager->getDragAndDrop() : nullptr;
    auto* dragged = dnd && dnd->isDragging() ? dynamic_cast<PlanetComponentControl*>(dnd->dragged) : nullptr;
    if (dragged)
        for (const auto& definition : mOrbitDefinitions)
            if (dragged->getDefinition() == definition.get()) {
                // Only a drag of one of these definitions is ended. A component dragged from the
                // tabs has a definition that lives on, so that drag continues.
                dnd->cancelDrag();
                break;
            }
    auto* pane = dynamic_cast<ScrollPane*>(element(kShipComponentList));
    Panel* content = pane ? pane->getInnerPanel() : nullptr;
    if (content) {
        // The entries point at the definitions: they go at once, before the definitions do.
        content->removeAllChildren(true);
        pane->layout();
    }
    mOrbitDefinitions.clear();
}

void PlanetManagementControl::updateEastPanel()
{
    // Has to come first: fillShipComponentList() appends to the list and to mOrbitDefinitions, so
    // without this the modules of the last refresh would stay and appear twice.
    releaseOrbitDefinitions();
    auto setButton = [this](const char* id, bool enabled) {
        Button* button = mGuiManager ? mGuiManager->getButton(id) : nullptr;
        if (!button)
            return;
        button->setEnabled(enabled);
        if (TextArea* caption = button->getCaption())
            caption->setColour(enabled ? kEnabledLabel : kDisabledLabel, true);
    };
    auto* pane = dynamic_cast<ScrollPane*>(element(kShipComponentList));
    Panel* list = pane ? pane->getInnerPanel() : nullptr;
    const bool own = mOwnPlanet && mPlanet;
    // On an own planet the category tabs show first and the ship view waits behind its button. On
    // any other planet the ship view shows and the three buttons are disabled.
    setShown(kShipComponents, !own);
    setShown(kTabbedPanel, own);
    for (const char* id : {kTearDownButton, kPlanetaryButton, kShipButton})
        setButton(id, own);
    // The list is filled even while its view is hidden, so switchToShipComponents() has just to
    // show it.
    const int units = fillShipComponentList(list);
    if (pane)
        pane->layout();
    Panel* view = element(kShipComponents);
    // The view's visibility was set above, so this must come after it. On an own planet the view
    // is hidden and the note with it.
    setShown(kNoElements, units == 0 && view && view->isVisible());
    logGui("PlanetManagement: " + std::to_string(units) + " own units with orbital modules in orbit");
}

void PlanetManagementControl::switchToPlanetaryComponents()
{
    setShown(kShipComponents, false);
    setShown(kNoElements, false);
    setShown(kTabbedPanel, true);
}

void PlanetManagementControl::switchToShipComponents()
{
    setShown(kShipComponents, true);
    // The units are gathered again just for their number. The entries themselves are still there
    // from updateEastPanel().
    OrbitalModuleMap units;
    if (collectOrbitalModules(units) == 0)
        setShown(kNoElements, true);
    setShown(kTabbedPanel, false);
}
