// The ship designer's editing of its layout: how an edit starts (a dropped hull or module, a stored layout,
// a reset), the Xor solo layouts and their re-rooting, the raster boards with their LayoutBoards over the
// 3-D view, the component drags out of the list with their sounds, and clearing the editor.
#include "shipdesigner/ShipDesignerControl.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "audio/SoundMessage.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiManager.h"
#include "shipdesigner/LayoutBoard.h"
#include "shipdesigner/LayoutBoardIcon.h"
#include "shipdesigner/ShipComponentButton.h"
#include "shipdesigner/ShipDesignerScene.h"
#include "shipdesigner/ShipDesignerSceneController.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ModuleMount.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {

// elementPressed compares this both with the pressed button and with the whole mask of held
// buttons, so a left press while another button is down is refused.
const int kLeftButton = 1;
const int kHullModuleSizes = 3;  // light, medium, heavy have a running counter on Xor boards

// The result is appended to "hull_", so type 0 leads to the lookup "hull_a" and type 1 to
// "hull_b". Any other type gives an empty string and the lookup name is the bare "hull_".
std::string xorModuleTypeName(int32_t type) { return type == 0 ? "a" : type == 1 ? "b" : std::string(); }

// The mount of the hull that takes a module of that size: the lowest free id.
ModuleMount* freeMountFor(const SpaceshipLayout& layout, const ShipHull& module)
{
    const ShipHull* hull = layout.getHull();
    if (!hull)
        return nullptr;
    // The first match wins, so the choice follows the order in which collectModuleMounts lists the
    // mounts. A mount of another size is passed over even when it is free.
    for (ModuleMount* mount : hull->collectModuleMounts())
        if (mount && mount->size == module.modulesize && !layout.hasModuleAtMount(mount))
            return mount;
    return nullptr;
}

// The module goes on a free mount of the root when it has one, else it is kept without a mount.
void mountModule(SpaceshipLayout& root, std::unique_ptr<SpaceshipLayout> module)
{
    // The module pointer itself must not be null; a module without a hull is allowed and simply
    // finds no mount.
    ModuleMount* mount = module->getHull() ? freeMountFor(root, *module->getHull()) : nullptr;
    // From here the layout is a bare pointer that must end up with an owner: either attachModule
    // takes it, or the record made below does.
    SpaceshipLayout* taken = module.release();
    if (!mount || !root.attachModule(mount->mountId, taken))
        root.addModuleRecord(new LayoutHullBinding(taken, nullptr, &root));
}

float windowScale(int windowWidth)
{
    const float reference = Globals::getSingleton()->getNumberOrZero("shipdesigner", "layoutBoard", "referenceScreenWidth");
    // Written as a negated comparison so that a NaN setting also falls back to 1. With a reference
    // of 1600, a window 1200 wide gives 0.75.
    if (!(reference > 0.0f) || windowWidth <= 0)
        return 1.0f;
    return static_cast<float>(windowWidth) / reference;
}

} // namespace

std::string ShipDesignerControl::makeLayoutUuid()
{
    // Its own entropy (the system's), never the match's seeded generator.
    boost::uuids::random_generator generator;
    return boost::uuids::to_string(generator());
}

void ShipDesignerControl::playGuiSound(const std::string& cue)
{
    SoundMessage sound(mSoundSourceId, "gui", cue, 44);
    mSoundDispatcher.broadcast(sound, SoundMessage::PLAY_CUE);
}

void ShipDesignerControl::stopDragLoop()
{
    // Source, group and cue name are the same as those playGuiSound("drag_loop") sends. Each way a
    // component drag ends, placed or aborted, has to come through here.
    SoundMessage stop(mSoundSourceId, "gui", "drag_loop", 3.0f);
    mSoundDispatcher.broadcast(stop, SoundMessage::STOP_CUE);
}

// Takes ownership of the new layout. The board maps still hold bare pointers into the old one
// until buildLayoutBoards runs, so nothing may follow those pointers in between.
void ShipDesignerControl::replaceCurrentLayout(std::unique_ptr<SpaceshipLayout> layout)
{
    deleteLayout(mCurrentLayout);
    mCurrentLayout = std::move(layout);
    // The controller keeps a target of its own, which has to move to the new layout in the same
    // step as the old one goes.
    if (mController)
        mController->setTargetLayout(mCurrentLayout.get());
}

void ShipDesignerControl::showEditedLayout()
{
    // Null is passed on when nothing is edited; buildLayoutBoards then only empties the board
    // panel.
    if (mScene)
        mScene->showLayout(mCurrentLayout.get());
    buildLayoutBoards();
    showActualLayout();
}

void ShipDesignerControl::openLayout(SpaceshipLayout* layout)
{
    if (!layout)
        return;
    // The argument is copied in full before the current layout is dropped. The editor therefore
    // works on its own copy, and edits do not reach the layout that was passed in.
    replaceCurrentLayout(std::make_unique<SpaceshipLayout>(*layout));
    mLayoutUuid = makeLayoutUuid();
    setSaveButtonsEnabled(true);
    setAutoButtonEnabled(true);
    showEditedLayout();
    // Comes after showEditedLayout because the hull, engine and armor values are read from the
    // ship the scene shows, not from the layout.
    updateDetails();
    updateComponentButtons();
}

void ShipDesignerControl::clearEditor()
{
    mLayoutUuid.clear();
    hidePreviewBoards();
    if (mScene) {
        // The scene is told to let go of both layouts while they still exist; the resets below
        // free them.
        mScene->forgetLayout(mCurrentLayout.get());
        mScene->forgetLayout(mPendingLayout.get());
    }
    mCurrentLayout.reset();
    mPendingLayout.reset();
    mPreview = false;
    // Retargeted right after the resets, so the controller does not go on with a pointer to a
    // freed layout.
    if (mController)
        mController->setTargetLayout(nullptr);
    if (mScene)
        mScene->showLayout(nullptr);
    updateDetails();
    // With no current layout this only clears the two maps and removes the old boards, whose
    // layouts are already gone.
    buildLayoutBoards();
    updateComponentButtons();
    setSaveButtonsEnabled(false);
    setAutoButtonEnabled(false);
    // Race 1 starts on the modules because there a module can be placed with no layout open, as
    // elementPressed allows; the other races need a hull first.
    showTab(mRace == 1 ? "modules" : "hulls");
    updateModuleButtons(nullptr);
}

void ShipDesignerControl::restoreLayout()
{
    if (!mCurrentLayout)
        return;
    // Built completely before the current layout is replaced, because its name, id and hull are
    // read on the way. Each early return leaves the edit as it was.
    std::unique_ptr<SpaceshipLayout> restored;
    if (!mCurrentLayout->name.empty()) {
        SpaceshipLayout* stored = mLocalFaction ? mLocalFaction->findLayoutById(mCurrentLayout->id) : nullptr;
        // A layout the faction no longer holds has nothing to go back to.
        if (!stored)
            return;
        restored = std::make_unique<SpaceshipLayout>(*stored);
    } else {
        // An unnamed layout has no stored form to look up, so it starts over as a new layout on
        // the same hull, with a new id.
        const std::string hullId = mCurrentLayout->getHullId();
        ShipHull* hull = ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", hullId);
        if (!hull)
            return;
        restored = std::make_unique<SpaceshipLayout>(std::wstring(), nextSpaceshipLayoutId(), hull);
    }
    replaceCurrentLayout(std::move(restored));
    showEditedLayout();
    updateDetails();
    updateComponentButtons();
}

std::unique_ptr<SpaceshipLayout> ShipDesignerControl::makeSoloLayout(ShipHull* hull)
{
    // Null means there is no solo form: the hull is missing, is not of race 1, or has no
    // "hull_solo" partner. beginPendingLayout then goes on with the hull's own layout.
    if (!hull || hull->race != 1)
        return nullptr;
    ShipHull* solo = getShipHullByName(*hull, "hull_solo");
    if (!solo)
        return nullptr;
    auto layout = std::make_unique<SpaceshipLayout>(solo->name, nextSpaceshipLayoutId(), solo);
    // The module is a new layout made from the hull alone; nothing of a layout that already used
    // this hull is carried over.
    mountModule(*layout, std::make_unique<SpaceshipLayout>(std::wstring(), nextSpaceshipLayoutId(), hull));
    return layout;
}

void ShipDesignerControl::beginPendingLayout(ShipHull*)
{
    if (!mPendingLayout)
        return;
    // 1.
    showTab("modules");
    if (mLeftMenu)
        mLeftMenu->setVisible(true, false);
    // 2. The previewed layout becomes the edited one; the preview's boards go.
    hidePreviewBoards();
    // Moved out of the member first, so mPendingLayout is already null while the editor is rebuilt
    // and the layout has a single owner throughout.
    std::unique_ptr<SpaceshipLayout> pending = std::move(mPendingLayout);
    mPreview = false;
    // 3. A Xor hull is edited on its solo hull.
    if (pending->getHull() && pending->getHull()->race == 1)
        if (std::unique_ptr<SpaceshipLayout> solo = makeSoloLayout(pending->getHull())) {
            // The assignment below destroys the previewed layout, so the scene must drop it before
            // that.
            if (mScene)
                mScene->forgetLayout(pending.get());
            pending = std::move(solo);
        }
    replaceCurrentLayout(std::move(pending));
    // 4.
    mCurrentLayout->id = -1;
    mLayoutUuid = makeLayoutUuid();
    // 5.
    setSaveButtonsEnabled(true);
    setAutoButtonEnabled(true);
    showEditedLayout();
    updateDetails();
    updateComponentButtons();
}

SpaceshipLayout* ShipDesignerControl::createSoloLayout(const SpaceshipLayout& module)
{
    // Only the hull of the module is used. It is read before replaceCurrentLayout, so the module
    // may belong to the layout being replaced, but the reference must not be used after that call.
    ShipHull* moduleHull = module.getHull();
    ShipHull* solo = moduleHull ? getShipHullByName(*moduleHull, "hull_solo") : nullptr;
    if (!solo)
        return nullptr;
    auto layout = std::make_unique<SpaceshipLayout>(std::wstring(), nextSpaceshipLayoutId(), solo);
    mountModule(*layout, std::make_unique<SpaceshipLayout>(std::wstring(), nextSpaceshipLayoutId(), moduleHull));
    replaceCurrentLayout(std::move(layout));
    mLayoutUuid = makeLayoutUuid();
    setSaveButtonsEnabled(true);
    showEditedLayout();
    updateDetails();
    updateComponentButtons();
    // The editor keeps ownership; the pointer holds only until the current layout is next replaced
    // or cleared.
    return mCurrentLayout.get();
}

// Picks the root hull that suits the modules present. True means the layout has a root that is not
// a main module, not that the root changed. The boards are not rebuilt here.
bool ShipDesignerControl::rebaseModularLayout()
{
    // 1.
    const ShipHull* root = mCurrentLayout ? mCurrentLayout->getHull() : nullptr;
    if (!root || root->mainmodule)
        return false;
    // 2.
    std::vector<LayoutHullBinding*> modules;
    mCurrentLayout->collectModules(modules);
    const ShipHull* reference = nullptr;
    const ShipHull* second = nullptr;
    // Only the first two modules that are not main modules decide. One alone leads to "hull_solo";
    // with two, the first supplies the hull to search from and the second the letter, so a second
    // of type 1 leads to "hull_b". With none, the root stays.
    for (LayoutHullBinding* binding : modules) {
        const ShipHull* hull = binding && binding->getSubLayout() ? binding->getSubLayout()->getHull() : nullptr;
        if (!hull || hull->mainmodule)
            continue;
        if (!reference)
            reference = hull;
        else if (!second)
            second = hull;
    }
    // 3.
    ShipHull* wanted = nullptr;
    if (reference)
        wanted = second ? getShipHullByName(*reference, "hull_" + xorModuleTypeName(second->getXorModuleType()))
                        : getShipHullByName(*reference, "hull_solo");
    // 4. Only when every module finds its mount again on the new root; otherwise nothing changes.
    if (wanted && wanted != root) {
        // Checked for all modules before anything is moved, so a refusal leaves the layout whole.
        // A mount must match in both size and id, and a record without a layout or hull counts as
        // a misfit.
        bool fits = true;
        for (const auto& binding : mCurrentLayout->getModules()) {
            const SpaceshipLayout* sub = binding ? binding->getSubLayout() : nullptr;
            const ModuleMount* mount =
                sub && sub->getHull() ? wanted->getModuleMount(sub->getHull()->modulesize, binding->getMountId()) : nullptr;
            fits = fits && mount != nullptr;
        }
        if (!fits) {
            writeLog("ShipDesigner: the layout's modules do not fit the mounts of '" + wanted->id +
                         "'; the layout keeps its root",
                     "log.txt");
        } else {
            auto rooted = std::make_unique<SpaceshipLayout>(mCurrentLayout->name, mCurrentLayout->id, wanted);
            // The sublayouts are released from the old root and handed over, not copied. They keep
            // their contents and addresses and survive the end of the old root.
            std::vector<std::pair<int32_t, SpaceshipLayout*>> detached;
            for (auto& binding : const_cast<SpaceshipLayout::Modules&>(mCurrentLayout->getModules()))
                if (binding && binding->subLayout)
                    detached.emplace_back(binding->getMountId(), binding->subLayout.release());
            mCurrentLayout->clearModules();
            // Each pointer in the list has no owner until this loop gives it one; a refused mount
            // still leaves the module in the new root as a record without a mount.
            for (const auto& entry : detached)
                if (!rooted->attachModule(entry.first, entry.second))
                    rooted->addModuleRecord(new LayoutHullBinding(entry.second, nullptr, rooted.get()));
            replaceCurrentLayout(std::move(rooted));
        }
    }
    // 5.
    if (mController)
        mController->setTargetLayout(mCurrentLayout.get());
    return true;
}

void ShipDesignerControl::buildLayoutBoards()
{
    // 1.
    mBoardClones.clear();
    // The keys of both maps are the panels about to be removed, so the maps are emptied first.
    mLayoutBoards.clear();
    if (mActualLayout)
        mActualLayout->removeAllChildren(true);
    if (!mCurrentLayout || !mActualLayout)
        return;
    // 2. The edited layout on no mount, then its modules with their mounts.
    struct Entry {
        SpaceshipLayout* layout;
        int32_t mountId;
    };
    // The root must stay at index 0: the tests for i > 0 below use that to keep it in the middle
    // and give offsets to modules only.
    std::vector<Entry> entries{{mCurrentLayout.get(), -1}};
    std::vector<LayoutHullBinding*> modules;
    mCurrentLayout->collectModules(modules);
    for (LayoutHullBinding* binding : modules)
        if (binding && binding->getSubLayout())
            entries.push_back({binding->getSubLayout(), binding->getMountId()});
    // Starting at -1 lets the increment before use give place 0 to the first module of a size, 1
    // to the second.
    int counters[kHullModuleSizes] = {-1, -1, -1};
    const ShipHull* root = mCurrentLayout->getHull();
    // 3.
    float total = 0.0f;
    // The width of the whole row in cells, with half a cell of gap per board. Boards of 4 and 6
    // columns give 4.5 + 6.5 = 11.
    if (mRace == 2)
        for (const Entry& entry : entries)
            if (entry.layout->getHull())
                total += static_cast<float>(entry.layout->getHull()->layoutBoard.getCols()) + 0.5f;
    ScreenHost* host = ScreenHost::get();
    const float scale = windowScale(host ? host->getWindowSize().first : 0);
    // The board panel may have no width yet; the viewport's size then stands in for it, and 0 by 0
    // if there is none.
    const Panel::IntPair area = mActualLayout->getContentSize().first > 0 ? mActualLayout->getContentSize()
                                : mViewport                               ? mViewport->getContentSize()
                                                                          : Panel::IntPair{0, 0};
    float running = 0.0f;
    // 4.
    for (size_t i = 0; i < entries.size(); ++i) {
        const ShipHull* hull = entries[i].layout->getHull();
        const auto stored = hull ? mHullBoards.find(hull->id) : mHullBoards.end();
        // A hull without a stored raster board gets neither clone nor LayoutBoard and uses up no
        // place in the counters.
        if (stored == mHullBoards.end() || !stored->second)
            continue;
        // The index keeps the names apart when two entries share hull and mount id.
        const std::string name = hull->id + "/" + std::to_string(entries[i].mountId) + "_" + std::to_string(i);
        VardaneContainer* made = stored->second->createCopy(name, name);
        Panel* clone = made ? made->asPanel() : nullptr;
        if (!clone) {
            // The copy is not yet in any panel here, so it has to be deleted by hand.
            delete made;
            continue;
        }
        const Panel::IntPair size = clone->getOuterSize();
        std::pair<int32_t, int32_t> offset{0, 0};
        int x = 0;
        int y = 0;
        if (mRace == 2) {
            const float cells = static_cast<float>(hull->layoutBoard.getCols());
            // The row is filled from right to left. With boards of 4 and 6 columns (total 11), the
            // first starts at 5.5 - 0 - 4 = 1.5 cells and the second at 5.5 - 4.5 - 6 = -5, ending
            // at 1, half a cell before the first.
            x = static_cast<int>((total * 0.5f - running - cells) * static_cast<float>(mCellSize));
            y = -static_cast<int>(size.second * 0.5f);
            running += cells + 0.5f;
        } else {
            if (mRace == 1) {
                // The n-th module of a size takes the n-th place of that size; other sizes have none.
                const int32_t moduleSize = hull->modulesize;
                if (i > 0 && moduleSize >= 0 && moduleSize < kHullModuleSizes && root)
                    offset = root->getRasterOffset(moduleSize, ++counters[moduleSize]);
            } else if (i > 0 && root) {
                // Here the mount id itself selects the place, so a module keeps its position
                // whatever other modules are present.
                offset = root->getRasterOffset(hull->modulesize, entries[i].mountId);
            }
            // The offset scales with the window but the board does not, so half its unscaled size
            // is taken off to centre it. Offset 100 at scale 0.5 with a board 64 wide gives 50 -
            // 32 = 18.
            x = static_cast<int>(static_cast<float>(offset.first) * scale) - static_cast<int>(size.first * 0.5f);
            y = static_cast<int>(static_cast<float>(offset.second) * scale) - static_cast<int>(size.second * 0.5f);
        }
        // Relative to the middle of the board panel.
        clone->setPosition(area.first / 2 + x, area.second / 2 + y);
        clone->setVisible(true, false);
        mActualLayout->add(clone, -1, false);
        mBoardClones[clone] = entries[i].layout;
        // The LayoutBoard gets exactly the rectangle of its clone, so the cells it works with lie
        // over the raster picture.
        const Panel::IntPair at = clone->getPosition();
        auto* board = new LayoutBoard("LayoutBoardWodget" + name, "LayouBoardWidget" + name,
                                      GuiRect{at.first, at.second, size.first, size.second}, this, mRace);
        board->setLayout(entries[i].layout);
        mActualLayout->add(board, -1, true);
        mLayoutBoards[board] = entries[i].layout;
    }
}

// The layout stays with the caller. Null ends the preview: the scene forgets whatever it was
// showing and the controller loses its target. Without a controller, a layout passed in has no
// effect.
void ShipDesignerControl::setPreviewLayout(SpaceshipLayout* layout, bool)
{
    if (layout && mController) {
        if (mScene)
            mScene->showLayout(layout);
        mController->setTargetLayout(layout);
        mController->refresh();
        return;
    }
    if (!layout) {
        if (mScene) {
            mScene->forgetLayout(mScene->getLayout());
            mScene->clearModel();
        }
        if (mController)
            mController->setTargetLayout(nullptr);
    }
}

void ShipDesignerControl::startComponentDrag(const std::string& name)
{
    // 1.
    ShipComponent* component = ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", name);
    if (!component)
        return;
    int usedWidth = 0;
    int usedHeight = 0;
    // A component without used cells could not cover anything on a board, so it is turned away
    // before any drag state is touched.
    component->getComponentBoard().getUsedExtent(usedWidth, usedHeight);
    if (usedWidth <= 0 || usedHeight <= 0) {
        writeLog("ShipDesigner: the component '" + name + "' occupies no cells; it is not dragged", "log.txt");
        return;
    }
    DnDOverlay* dnd = mGuiManager ? mGuiManager->getDragAndDrop() : nullptr;
    if (!dnd || dnd->isDragging())
        return;
    // 2.
    auto icon = std::make_unique<LayoutBoardIcon>(component, component->id, Panel::IntPair{0, 0}, nullptr, mRace);
    icon->dragClass = LayoutBoard::DRAG_CLASS;
    // 3.
    for (auto& entry : mLayoutBoards)
        entry.first->setDraggedComponent(component);
    // 4. The overlay drags a copy, held at its middle.
    const Panel::IntPair size = icon->getOuterSize();
    // The negative half size puts the pointer at the icon's middle: an icon of 64 by 32 is held at
    // -32, -16.
    if (!dnd->startDrag(icon.get(), false, -static_cast<int>(size.first * 0.5f), -static_cast<int>(size.second * 0.5f)))
        return;
    // Kept only once the drag has really started. A set mDragSource is how onDragAbort knows that
    // the drag came from this list.
    mDragSource = std::move(icon);
    // 5.
    showActualLayout();
    if (mController) {
        mController->viewFromTop();
        mController->refresh();
    }
    playGuiSound("drag_start");
    // This cue is left running; stopDragLoop ends it when the component is placed or the drag is
    // aborted.
    playGuiSound("drag_loop");
}

bool ShipDesignerControl::elementPressed(GuiElementEvent& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(event.input);
    // A message without a mouse state is judged by its button alone. A press is also left
    // unhandled while something is being dragged or the controller is busy.
    const bool leftAlone = mouse && mouse->button == kLeftButton && (!mouse->mouseState || mouse->mouseState->buttons == kLeftButton);
    DnDOverlay* dnd = mGuiManager ? mGuiManager->getDragAndDrop() : nullptr;
    if (!leftAlone || (dnd && dnd->isDragging()) || (mController && mController->isBusy()))
        return false;
    ShipComponentButton* button = nullptr;
    if (isInList(event, mModuleButtons, button)) {
        if (!button->isEnabled())
            return false;
        // Race 1 may start from a module with no layout open, since its hulls are put on a solo
        // root. The press counts as handled even when no placement can start.
        if ((mCurrentLayout || mRace == 1) && mController && button->getHull())
            mController->beginPlacement(
                std::make_unique<SpaceshipLayout>(L"ShipDesigner/DraggedModule", nextSpaceshipLayoutId(), button->getHull()));
        return true;
    }
    if (isInList(event, mHullButtons, button)) {
        if (mController && button->getHull())
            mController->beginPlacement(
                std::make_unique<SpaceshipLayout>(L"ShipDesigner/DraggedModule", nextSpaceshipLayoutId(), button->getHull()));
        return true;
    }
    if (isInList(event, mComponentButtons, button)) {
        if (!button->isEnabled())
            return false;
        // A component needs an open layout to go on. Only its id is passed; startComponentDrag
        // looks the component up again.
        if (mCurrentLayout && button->getComponent())
            startComponentDrag(button->getComponent()->id);
        return true;
    }
    return false;
}

// The boards are left in place, as the layout object is still the same one; only the values, the
// model and the buttons follow the change.
void ShipDesignerControl::refreshAfterBoardChange()
{
    updateDetails();
    if (mScene)
        mScene->showLayout(mCurrentLayout.get());
    updateComponentButtons();
}

void ShipDesignerControl::onComponentPlaced()
{
    // Cleared first, so an abort reported after the placement finds no drag of ours and plays no
    // second sound.
    mDragSource.reset();
    stopDragLoop();
    playGuiSound("construction_start");
    updateDetails();
    updateComponentButtons();
}

void ShipDesignerControl::playSnapSound() { playGuiSound("drag_snap"); }

void ShipDesignerControl::onDragAbort()
{
    // Only the screen's own component drags.
    if (!mDragSource)
        return;
    mDragSource.reset();
    // Null takes the dragged component back from each board that startComponentDrag gave it to.
    for (auto& entry : mLayoutBoards)
        entry.first->setDraggedComponent(nullptr);
    stopDragLoop();
    playGuiSound("drag_abort");
}

void ShipDesignerControl::onCameraArrived()
{
    // The first arrival during a preview only ends the preview state; the boards stay hidden until
    // a later arrival.
    if (mPreview) {
        mPreview = false;
        return;
    }
    mHiddenByCamera = false;
    showActualLayout();
}

void ShipDesignerControl::onCameraMoving()
{
    mCameraMoved = true;
    // Must be read before the boards are hidden. Boards that were already hidden do not set the
    // flag, and repeated calls during one move leave it set.
    if (mActualLayout && mActualLayout->isVisible())
        mHiddenByCamera = true;
    hideActualLayout();
}
