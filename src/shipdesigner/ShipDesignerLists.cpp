// The ship designer's lists: hulls and structures, modules and the component tabs of the race, their
// buttons' enabled rules, the raster board kept per hull, the page switch and the hover previews.
#include "shipdesigner/ShipDesignerControl.h"

#include "audio/SoundMessage.h"
#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "gamedata/Technology.h"
#include "gui/Button.h"
#include "gui/GridLayout.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/ScrollPane.h"
#include "gui/TabbedPanel.h"
#include "gui/Tooltip.h"
#include "ships/BestTechnology.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ComponentPlacement.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "shipdesigner/ShipComponentButton.h"
#include "shipdesigner/ShipDesignerScene.h"
#include "shipdesigner/ShipDesignerSceneController.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

const char* const kSlotTemplates[] = {"ShipDesigner/LayoutBoard/Slot/Unavailable", "ShipDesigner/LayoutBoard/Slot/Normal",
                                      "ShipDesigner/LayoutBoard/Slot/Weapon"};
// Unit commands a station cannot use: move, jump, warp.
const int32_t kMobilityCommands[] = {1, 2, 3};

bool isStationHull(int32_t hullType) { return hullType == 2 || hullType == 5 || hullType == 8; }

int moduleHullType(int race) { return race == 0 ? 1 : race == 1 ? 4 : 7; }

bool isShipHullOfRace(const ShipHull& hull, int race)
{
    return (race == 0 && hull.hulltype == 0) || (race == 2 && hull.hulltype == 6);
}

bool isStructureOfRace(const ShipHull& hull, int race)
{
    return !hull.internal && ((race == 0 && hull.hulltype == 2) || (race == 1 && hull.hulltype == 5) ||
                              (race == 2 && hull.hulltype == 8));
}

// In tier order; equal tiers keep the order they came in (as inserting each before the first button of a
// greater tier would, without walking the list for every button).
void sortByTier(std::vector<ShipComponentButton*>& list)
{
    auto tierOf = [](const ShipComponentButton* button) { return button->getHull() ? button->getHull()->tier : 0; };
    std::vector<std::pair<int32_t, ShipComponentButton*>> keyed;
    keyed.reserve(list.size());
    for (ShipComponentButton* button : list)
        keyed.emplace_back(tierOf(button), button);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        list[i] = keyed[i].second;
}

// The editor's member of a group is the highest entry whose technology is of an allowed tree and not above
// the level; a faction's, the highest it owns (owned: its technologies, sorted) up to the research limit.
// Searching the faction's list for every group would grow with groups times technologies. The result goes into
// a buffer the screen keeps: a new one of thousands of entries each show made the allocator sort through
// everything the last hide freed.
template <class T>
void resolveGroups(const char* category, bool editor, const Faction* faction,
                   const std::vector<const Technology*>& owned, const std::set<int32_t>& allowed, int level,
                   std::vector<T*>& resolved)
{
    resolved.clear();
    auto* groups = ResourceMananger::getSingleton()->getTable<DefinitionGroup<T>>(category);
    if (!groups || (!editor && !faction))
        return;
    if (!editor)
        level = researchMaxLevel();
    auto isOwned = [&owned](const Technology* technology) {
        return std::binary_search(owned.begin(), owned.end(), technology, std::less<const Technology*>());
    };
    auto isAllowed = [&allowed](const Technology* technology) { return allowed.count(technology->techCore) > 0; };
    resolved.reserve(groups->size());
    for (DefinitionGroup<T>* group = groups->first(); group; group = groups->next()) {
        T* best = editor ? findBestMemberUpToLevel(*group, level, isAllowed)
                         : findBestMemberUpToLevel(*group, level, isOwned);
        if (best)
            resolved.push_back(best);
    }
}

void collectUniqueGroups(const SpaceshipLayout& layout, std::set<std::string>& groups, int depth)
{
    for (const auto& placement : layout.getComponents())
        if (placement && placement->component && !placement->component->uniqueGroup.empty())
            groups.insert(placement->component->uniqueGroup);
    if (depth >= SpaceshipLayout::MAX_DEPTH)
        return;
    for (const auto& module : layout.getModules())
        if (module && module->getSubLayout())
            collectUniqueGroups(*module->getSubLayout(), groups, depth + 1);
}

// Filling or emptying a list lays its grid out once at the end instead of once per button, which would
// make a show grow with the square of the buttons.
class ListBatch {
public:
    explicit ListBatch(GuiManager* manager) : manager(manager), before(manager && manager->isBulkLoading())
    {
        if (manager)
            manager->setBulkLoading(true);
    }
    ~ListBatch()
    {
        if (manager)
            manager->setBulkLoading(before);
    }
    ListBatch(const ListBatch&) = delete;
    ListBatch& operator=(const ListBatch&) = delete;

private:
    GuiManager* manager;
    bool before;
};

} // namespace

void ShipDesignerControl::layOutLists()
{
    if (mGuiManager && mGuiManager->isBulkLoading())
        return;
    // A kept button laid out at an earlier show is only placed: its parts stand as they were (a list giving it
    // a new size would lay them out), and walking them all again was much of a show's time.
    std::vector<ShipComponentButton*> settled;
    for (const std::vector<ShipComponentButton*>* list : {&mHullButtons, &mModuleButtons, &mComponentButtons})
        for (ShipComponentButton* button : *list)
            if (!mNewButtons.count(button)) {
                button->setLayoutSettled(true);
                settled.push_back(button);
            }
    mNewButtons.clear();
    for (Panel* list : {mHulls, mModules, static_cast<Panel*>(mComponents), mPreviewLayout, mAutoCreateDialog})
        if (list)
            list->validateTree();
    for (ShipComponentButton* button : settled)
        button->setLayoutSettled(false);
    // The boards made in this pass, whether or not a preview panel holds them.
    for (Panel* board : mUnplacedBoards)
        board->validateTree();
    mUnplacedBoards.clear();
}

void ShipDesignerControl::clearLists()
{
    {
        ListBatch batch(mGuiManager);
        // The dialog's rows are deleted first: freeing them after the lists' thousands of small pieces made
        // the allocator merge all of those at once.
        clearAutoCreateDialog();
        clearHullList();
        clearModuleList();
        clearComponentTabs();
    }
    layOutLists();
}

void ShipDesignerControl::sortOwnedTechnologies()
{
    mOwnedTechnologies.clear();
    if (mEditorMode || !mLocalFaction)
        return;
    mOwnedTechnologies.assign(mLocalFaction->technologies.begin(), mLocalFaction->technologies.end());
    std::sort(mOwnedTechnologies.begin(), mOwnedTechnologies.end(), std::less<const Technology*>());
}

const std::vector<ShipHull*>& ShipDesignerControl::resolveHulls()
{
    resolveGroups<ShipHull>("ShipHullGroups", mEditorMode, mLocalFaction, mOwnedTechnologies, mEditorTechnologies,
                            mEditorTechLevel, mResolvedHulls);
    return mResolvedHulls;
}

void ShipDesignerControl::buildLists()
{
    {
        ListBatch batch(mGuiManager);
        // A button shows its race's pictures: another race's are made afresh.
        if (mKeptButtonsRace != mRace) {
            clearHullList();
            clearModuleList();
            clearComponentTabs();
            deleteKeptButtons();
            mKeptButtonsRace = mRace;
        }
        // Resolving walks every hull group: once for both lists.
        sortOwnedTechnologies();
        const std::vector<ShipHull*>& hulls = resolveHulls();
        buildHullList(hulls);
        buildComponentTabs();
        buildModuleList(hulls);
        buildAutoCreateDialog();
    }
    layOutLists();
    setSaveButtonsEnabled(mCurrentLayout != nullptr);
}

Panel* ShipDesignerControl::createRasterBoard(const std::string& name, const ShipHull& hull)
{
    Globals* globals = Globals::getSingleton();
    const int cols = static_cast<int>(globals->getNumberOrZero("shipdesigner", "layoutBoard", "cols"));
    const int rows = static_cast<int>(globals->getNumberOrZero("shipdesigner", "layoutBoard", "rows"));
    auto* board = new Panel(name, name);
    board->setLayout(std::make_unique<GridLayout>(cols, 0, 0, mCellSize, mCellSize, 0));
    board->setSize(std::max(cols, 0) * mCellSize, std::max(rows, 0) * mCellSize);
    if (cols <= 0 || rows <= 0 || cols > SlotBoard::MAX_BOARD_SIDE || rows > SlotBoard::MAX_BOARD_SIDE)
        return board;
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    for (int i = 0; i < cols * rows; ++i) {
        const int value = hull.layoutBoard.cellAt(i);
        const char* templateId = kSlotTemplates[value >= 0 && value <= 2 ? value : 0];
        Panel* pattern = templates ? templates->get(templateId) : nullptr;
        if (!pattern) {
            // The registry's own logged miss.
            ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates", templateId);
            continue;
        }
        const std::string slot = "Slot" + std::to_string(i);
        if (auto* copy = dynamic_cast<Panel*>(pattern->createCopy(name + "/" + slot, slot)))
            board->add(copy, -1, false);
    }
    if (mGuiManager && mGuiManager->isBulkLoading())
        mUnplacedBoards.push_back(board);
    return board;
}

void ShipDesignerControl::buildModuleList(const std::vector<ShipHull*>& hulls)
{
    clearModuleList();
    if (mRace < 0 || mRace > 2)
        return;
    std::vector<ShipComponentButton*> buttons;
    for (ShipHull* hull : hulls) {
        if (hull->internal || hull->hulltype != moduleHullType(mRace))
            continue;
        ShipComponentButton* button = keptButton(hull, [&] {
            auto* made = new ShipComponentButton(hull, BUTTON_SIZE, PICTURE_SIZE, mRace, "", "");
            made->addGuiElementListener(this);
            return made;
        });
        buttons.push_back(button);
        if (!mHullBoards.count(hull->id))
            mHullBoards[hull->id] = createRasterBoard(hull->id + "/rasterBoard", *hull);
    }
    sortByTier(buttons);
    mModuleButtons = buttons;
    for (ShipComponentButton* button : buttons)
        if (mModules)
            mModules->add(button, -1, true);
    if (!mModules)
        mModuleButtons.clear();
    updateModuleButtons(nullptr);
}

void ShipDesignerControl::buildHullList(const std::vector<ShipHull*>& hulls)
{
    clearHullList();
    if (mRace < 0 || mRace > 2)
        return;
    std::vector<ShipComponentButton*> ships;
    std::vector<ShipComponentButton*> structures;
    for (ShipHull* hull : hulls) {
        const bool ship = isShipHullOfRace(*hull, mRace);
        if (!ship && !isStructureOfRace(*hull, mRace))
            continue;
        ShipComponentButton* button = keptButton(hull, [&] {
            auto* made = new ShipComponentButton(hull, BUTTON_SIZE, PICTURE_SIZE, mRace, "CreateNewLayout", hull->id);
            made->addGuiElementListener(this);
            return made;
        });
        (ship ? ships : structures).push_back(button);
        Panel*& board = mHullBoards[hull->id];
        if (!board)
            board = createRasterBoard(hull->id + "/rasterBoard", *hull);
        if (mPreviewLayout && !board->getParent())
            mPreviewLayout->add(board, -1, false);
        // Hiding a board walks its cells; one already hidden is left alone.
        if (board->isVisible())
            board->setVisible(false, false);
    }
    sortByTier(ships);
    sortByTier(structures);
    // Two columns row by row; a gap keeps the grid aligned. Xor lists its structures first.
    const size_t rows = std::max<size_t>(1, std::max(ships.size(), structures.size()));
    for (size_t i = 0; i < rows; ++i) {
        ShipComponentButton* first = i < ships.size() ? ships[i] : nullptr;
        ShipComponentButton* second = i < structures.size() ? structures[i] : nullptr;
        if (mRace == 1)
            std::swap(first, second);
        bool placeholderInRow = false;
        for (ShipComponentButton* button : {first, second}) {
            if (!mHulls)
                continue;
            if (button) {
                mHulls->add(button, -1, true);
                mHullButtons.push_back(button);
                continue;
            }
            // A container keeps one child per name: the second gap of an empty row is told apart.
            const std::string dummy = "dummy" + std::to_string(i) + (placeholderInRow ? "b" : "");
            placeholderInRow = true;
            mHulls->add(new Panel(std::string(HULLS) + "/" + dummy, dummy), -1, false);
        }
    }
}

Panel* ShipDesignerControl::tabContent(const std::string& tab) const
{
    Panel* page = mComponents ? mComponents->getSubPanel(tab) : nullptr;
    VardaneContainer* found = page ? page->findByName(TAB_CONTENT) : nullptr;
    return found ? found->asPanel() : nullptr;
}

void ShipDesignerControl::buildComponentTabs()
{
    clearComponentTabs();
    if (mRace < 0 || mRace > 2)
        return;
    // Each tab's content looked up once, not once per component.
    std::unordered_map<int32_t, Panel*> contents;
    resolveGroups<ShipComponent>("ShipComponentGroups", mEditorMode, mLocalFaction, mOwnedTechnologies,
                                 mEditorTechnologies, mEditorTechLevel, mResolvedComponents);
    for (ShipComponent* component : mResolvedComponents) {
        auto known = contents.find(component->componentClass);
        if (known == contents.end())
            known = contents.emplace(component->componentClass,
                                     tabContent(shipComponentClassName(component->componentClass))).first;
        Panel* content = known->second;
        if (!content)
            continue;
        ShipComponentButton* button = keptButton(component, [&] {
            auto* made =
                new ShipComponentButton(PICTURE_SIZE, component, BUTTON_SIZE, mRace, "ShipComponent", component->id);
            made->addGuiElementListener(this);
            made->addActionListener(this);
            if (made->getPicture())
                made->getPicture()->setSound(1, "list_over");
            return made;
        });
        content->add(button, -1, true);
        mComponentButtons.push_back(button);
    }
    updateComponentButtons();
}

void ShipDesignerControl::clearHullList()
{
    for (auto& entry : mHullBoards)
        if (mPreviewLayout && entry.second->getParent() == mPreviewLayout)
            mPreviewLayout->removeChild(entry.second, false);
    // The list is emptied at once; the gaps among its buttons go.
    std::vector<VardaneContainer*> gaps;
    if (mHulls) {
        const std::unordered_set<const VardaneContainer*> buttons(mHullButtons.begin(), mHullButtons.end());
        for (VardaneContainer* child : mHulls->getChildren())
            if (!buttons.count(child))
                gaps.push_back(child);
        mHulls->removeAllChildren(false);
    }
    detachKeptButtons(mHullButtons);
    for (VardaneContainer* gap : gaps)
        delete gap;
    mHullButtons.clear();
}

void ShipDesignerControl::clearModuleList()
{
    for (auto& entry : mHullBoards)
        if (mPreviewLayout && entry.second->getParent() == mPreviewLayout)
            mPreviewLayout->removeChild(entry.second, false);
    detachKeptButtons(mModuleButtons);
    if (mModules)
        mModules->removeAllChildren(true);
    mModuleButtons.clear();
}

void ShipDesignerControl::clearComponentTabs()
{
    detachKeptButtons(mComponentButtons);
    mComponentButtons.clear();
}

ShipComponentButton* ShipDesignerControl::keptButton(const void* shown,
                                                     const std::function<ShipComponentButton*()>& make)
{
    ShipComponentButton*& button = mKeptButtons[shown];
    if (!button) {
        button = make();
        mNewButtons.insert(button);
    } else if (!button->isEnabled() || (button->getPicture() && button->getPicture()->getState() != Button::NORMAL))
        button->setEnabled(true);  // as a new one starts: the look of a hover or press left at the last hide goes
    return button;
}

void ShipDesignerControl::detachKeptButtons(const std::vector<ShipComponentButton*>& buttons)
{
    if (buttons.empty())
        return;
    std::unordered_set<const Panel*> roots(buttons.begin(), buttons.end());
    // A list that holds nothing but these buttons (as many of them as it has children) is emptied at once;
    // taking them out one by one searched its child lists for each.
    std::unordered_map<VardaneContainer*, size_t> perParent;
    for (const Panel* button : roots)
        if (VardaneContainer* parent = button->getParent())
            ++perParent[parent];
    for (auto& entry : perParent)
        if (entry.first->getChildCount() == entry.second)
            entry.first->removeAllChildren(false);
    for (ShipComponentButton* button : buttons) {
        if (VardaneContainer* parent = button->getParent())
            parent->removeChild(button, false);
        // A shown tooltip of the button goes with the list.
        button->clearHover();
        if (GuiManager* manager = GuiManager::getSingletonPtr())
            if (Tooltip* tooltip = button->Panel::getTooltip())
                manager->hideTooltip(tooltip);
    }
    // Nothing of the GUI points at the buttons (or their pictures and captions) while they wait for the next
    // show.
    if (GuiManager* manager = GuiManager::getSingletonPtr())
        manager->forgetHeldWithin(roots);
    if (GuiAnimator* animator = GuiAnimator::getSingletonPtr())
        animator->stopAnimationsWithin(roots);
}

void ShipDesignerControl::deleteKeptButtons()
{
    for (auto& entry : mKeptButtons) {
        if (VardaneContainer* parent = entry.second->getParent())
            parent->removeChild(entry.second, false);
        delete entry.second;
    }
    mKeptButtons.clear();
    mNewButtons.clear();
}

void ShipDesignerControl::updateModuleButtons(const std::vector<int32_t>* mountSizes)
{
    for (ShipComponentButton* button : mModuleButtons) {
        const ShipHull* hull = button->getHull();
        bool enabled = false;
        if (!mCurrentLayout && hull && hull->race == 1) {
            enabled = true;
        } else if (mountSizes && hull) {
            for (int32_t size : *mountSizes)
                enabled = enabled || size == hull->modulesize;
        }
        button->setEnabled(enabled);
    }
}

void ShipDesignerControl::updateModuleButtonsFromScene()
{
    if (!mCurrentLayout) {
        updateModuleButtons(nullptr);
        return;
    }
    // The free mounts of the edited layout and its modules.
    std::vector<int32_t> sizes;
    if (mScene && mScene->getLayout() == mCurrentLayout.get())
        sizes = mScene->freeMountSizes();
    else
        sizes = ShipDesignerScene::freeMountSizes(*mCurrentLayout);
    updateModuleButtons(&sizes);
}

void ShipDesignerControl::updateComponentButtons()
{
    std::set<std::string> uniqueGroups;
    if (mCurrentLayout)
        collectUniqueGroups(*mCurrentLayout, uniqueGroups, 0);
    const bool station = mCurrentLayout && mCurrentLayout->getHull() && isStationHull(mCurrentLayout->getHull()->hulltype);
    for (ShipComponentButton* button : mComponentButtons) {
        const auto* component = dynamic_cast<const ShipComponent*>(button->getComponent());
        bool enabled = true;
        if (component && mCurrentLayout && !component->uniqueGroup.empty() && uniqueGroups.count(component->uniqueGroup))
            enabled = false;
        else if (component && station)
            for (int32_t command : kMobilityCommands)
                enabled = enabled && !component->hasUnitCommand(command);
        button->setEnabled(enabled);
    }
}

void ShipDesignerControl::showTab(const std::string& tab)
{
    if (mHulls)
        mHulls->setVisible(tab == "hulls", false);
    if (mModules)
        mModules->setVisible(tab == "modules", false);
    if (mDetails)
        mDetails->setVisible(tab != "hulls" && tab != "modules", false);
    sendShowTabSound();
}

void ShipDesignerControl::sendShowTabSound()
{
    SoundMessage sound(mSoundSourceId, "gui", "confirmed_03", 44);
    mSoundDispatcher.broadcast(sound, 0);
}

bool ShipDesignerControl::isInList(const GuiElementEvent& event, const std::vector<ShipComponentButton*>& buttons,
                                   ShipComponentButton*& button) const
{
    for (ShipComponentButton* candidate : buttons)
        if (event.source == candidate) {
            button = candidate;
            return true;
        }
    return false;
}

void ShipDesignerControl::previewHull(ShipHull* hull)
{
    if (mScene)
        mScene->forgetLayout(mPendingLayout.get());
    // The hull's model alone: its board stays hidden until the layout is edited, or it would cover the model.
    mPendingLayout = std::make_unique<SpaceshipLayout>(std::wstring(), nextSpaceshipLayoutId(), hull);
    if (mScene)
        mScene->showLayout(mPendingLayout.get());
    mPreview = true;
    if (mController)
        mController->refresh();
}

void ShipDesignerControl::hidePreviewBoards()
{
    if (!mPreviewLayout)
        return;
    for (VardaneContainer* board : mPreviewLayout->getChildren())
        board->setVisible(false, false);
    mPreviewLayout->setVisible(false, false);
}

void ShipDesignerControl::leavePreview(bool showNothing)
{
    hidePreviewBoards();
    // The scene lets go of the preview before it goes, so a later null shows no freed layout.
    if (mScene) {
        mScene->forgetLayout(mPendingLayout.get());
        mScene->showLayout(showNothing ? nullptr : mCurrentLayout.get());
    }
    showActualLayout();
    mPendingLayout.reset();
    mPreview = false;
}

bool ShipDesignerControl::elementEntered(GuiElementEvent& event)
{
    if (mController && mController->isBusy())
        return false;
    ShipComponentButton* button = nullptr;
    if (isInList(event, mHullButtons, button)) {
        hideActualLayout();
        previewHull(button->getHull());
        return false;
    }
    if (isInList(event, mModuleButtons, button) && button->isEnabled()) {
        const ShipHull* hull = button->getHull();
        if (mCurrentLayout || !hull || hull->race != 1) {
            // The edited layout's mounts that would take the module light up.
            if (mScene) {
                mScene->hideMountPoints();
                if (mCurrentLayout && mScene->getLayout() == mCurrentLayout.get())
                    mScene->showMountPoints(const_cast<ShipHull*>(hull));
            }
            return false;
        }
        hideActualLayout();
        previewHull(button->getHull());
    }
    return false;
}

bool ShipDesignerControl::elementExited(GuiElementEvent& event)
{
    if (mController && mController->isBusy())
        return false;
    ShipComponentButton* button = nullptr;
    if (isInList(event, mHullButtons, button)) {
        leavePreview(false);
        return false;
    }
    if (isInList(event, mModuleButtons, button)) {
        const ShipHull* hull = button->getHull();
        if (mCurrentLayout || !hull || hull->race != 1) {
            if (mScene)
                mScene->hideMountPoints();
            updateModuleButtonsFromScene();
        }
        else
            leavePreview(true);
    }
    return false;
}
