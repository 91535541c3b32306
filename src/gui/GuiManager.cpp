/*
 * Keeps the GUI alive from first load to tear-down: it loads overlays and elements into
 * registries, orders the overlays for drawing, feeds them events and can rebuild everything. A
 * load fills the registries, then sorts the render list, then registers the overlays with the
 * dispatchers. The update call shows a due tooltip, updates the listed elements and only then
 * frees the queued ones. Many members are plain pointers to elements owned elsewhere, so an
 * element has to pass through forgetElement before it dies. Tear-down and reload both depend on
 * their order, with borrowers let go before owners.
 */
#include "gui/GuiManager.h"

#include <algorithm>
#include <cmath>

#include <OgreRoot.h>

#include "core/Globals.h"
#include "core/InputCore.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiControl.h"
#include "gui/GuiRenderHook.h"
#include "gui/GuiRenderer.h"
#include "gui/MessageBox.h"
#include "gui/MouseCursor.h"
#include "gui/OgreGuiRenderBackend.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "gui/Tooltip.h"

const char* const GuiManager::GLASS_PANE = "GlassPane";
const char* const GuiManager::INIT_OVERLAY_FILE = "gui\\Gui_InitOverlay.xml";

namespace {

// Takes out a single entry, so for the update list one removal undoes one addition.
void eraseFirst(std::vector<Panel*>& list, const Panel* element)
{
    auto found = std::find(list.begin(), list.end(), element);
    if (found != list.end())
        list.erase(found);
}

// Takes out every entry, as needed for an element that is going away and may be listed more than
// once.
void eraseAll(std::vector<Panel*>& list, const Panel* element)
{
    list.erase(std::remove(list.begin(), list.end(), element), list.end());
}

bool contains(const std::vector<Panel*>& list, const Panel* element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

// The GUI's registries, destroyed in this order on a reload and with the manager.
const char* const kGuiRegistries[] = {
    "Gui/Templates",      "Gui/CursorInfos",    "Gui/Textures",       "Gui/Clickshapes",
    "Gui/ScrollbarModels", "Gui/TextareaModels", "ToggleButtonGroups", "Gui/TextureBank",
};

void markTreeDirty(Panel* panel)
{
    panel->setDirty(true);
    std::vector<VardaneContainer*> descendants;
    panel->collectDescendants(descendants);
    for (VardaneContainer* descendant : descendants)
        descendant->setDirty(true);
}

}  // namespace

GuiManager::GuiManager() : GuiManager(nullptr) {}

// The three parts hold a reference to this manager, which is why it cannot be copied. A null input
// manager is fine: attachInput can supply one later.
GuiManager::GuiManager(InputCore* given)
    : mousePart(*this),
      keyPart(*this),
      changePart(*this),
      fileLoader(&GuiLoader::loadIndex)
{
    attachInput(given);
}

GuiManager::~GuiManager()
{
    // A shown tooltip belongs to its element: it must leave the glass pane before the pane is deleted.
    hideTooltip(nullptr);
    // Elements queued for removal this frame are freed with the manager, not leaked.
    processRemovals();
    // The mouse and key parts leave the input manager's lists when they are destroyed with the manager.
    mDragAndDrop.reset();
    mCursor.reset();
    // The hook stops drawing (and frees the renderer) before what it draws goes.
    mRenderListener.reset();
    // The hook owned the renderer, so this pointer is only cleared, not deleted.
    mRenderer = nullptr;
    // Done in the destructor's body, while the lists and the registry that forgetElement edits
    // still exist.
    deleteOverlays();
    destroyGuiRegistries();
}

void GuiManager::attachInput(InputCore* given)
{
    if (input || !given)
        return;
    input = given;
    input->mouseDispatcher.addReceiver(&mousePart, false);
    input->keyDispatcher.addReceiver(&keyPart, false);
}

GuiRenderer* GuiManager::createRenderer()
{
    // Ogre's singleton pointer is null until a root exists. Without a root or a render system the
    // rest of initOverlay still runs, with a null renderer.
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (root && root->getRenderSystem())
        return new GuiRenderer(std::make_unique<OgreGuiRenderBackend>());
    logGui("GuiManager::initOverlay: no render system; the GUI is not drawn");
    return nullptr;
}

void GuiManager::initOverlay()
{
    // The hook doubles as the mark that initialisation has been done.
    if (mRenderListener)
        return;
    mRenderer = createRenderer();
    // The scale has to be known before the load, because loadGuiFile passes it to the loader.
    readReferenceScreenSize();
    loadGuiFile(INIT_OVERLAY_FILE);
    // Created before the cursor, since createCursor hands the cursor over only if the hook exists.
    mRenderListener = std::make_unique<GuiRenderHook>(mRenderer, mRenderList);
    const IntPair window = getRenderWindowSize();
    // Half the window: 1280 x 720 puts the cursor at 640, 360.
    createCursor({static_cast<int>(static_cast<unsigned>(window.first) / 2),
                  static_cast<int>(static_cast<unsigned>(window.second) / 2)});
    mDragAndDrop = std::make_unique<DnDOverlay>(this);
    mGuiVisible = true;
    mRenderListener->setEnabled(true);
}

void GuiManager::setDragAndDrop(std::unique_ptr<DnDOverlay> value) { mDragAndDrop = std::move(value); }

void GuiManager::createCursor(IntPair position)
{
    mCursor = std::make_unique<MouseCursor>();
    mCursor->setPosition(position.first, position.second);
    if (input)
        mCursor->setMouseState(&input->mouseState);
    // The hook gets a plain pointer while mCursor keeps ownership; reloadAll therefore sets it to
    // null before it deletes the cursor.
    if (mRenderListener)
        mRenderListener->setCursor(mCursor.get());
}

void GuiManager::readReferenceScreenSize()
{
    const float width = getGameParameterFloat("gui", "resolution", "referenceScreenWidth");
    const float height = getGameParameterFloat("gui", "resolution", "referenceScreenHeight");
    const IntPair window = getRenderWindowSize();
    // A missing or broken setting, or a window without size, would give a scale of 0, NaN or infinity.
    if (!(width > 0.0f) || !(height > 0.0f) || window.first <= 0 || window.second <= 0 || !std::isfinite(width) ||
        !std::isfinite(height)) {
        logGui("GuiManager: no reference screen size, GUI scale 1.0");
        return;
    }
    // The smaller ratio is taken so that both directions fit. A 1280 x 720 window with a 1600 x
    // 1200 reference gives 0.8 and 0.6, hence 0.6.
    const float scale = std::min(static_cast<float>(window.first) / width, static_cast<float>(window.second) / height);
    // The GUI is only ever shrunk here: a ratio of 1.0 or more leaves mGuiScale as it is.
    if (scale < 1.0f)
        mGuiScale = scale;
}

bool GuiManager::loadGuiFile(const std::string& file)
{
    mBulkLoading = true;
    // An empty loader counts as a failed load; calling an empty std::function would throw.
    const bool loaded = fileLoader && fileLoader(file, mElements, mOverlays, &changePart, mGuiScale);
    // Each file is listed once, in the order of first success, which is the order in which
    // reloadAll reads them again.
    if (loaded && std::find(mLoadedFiles.begin(), mLoadedFiles.end(), file) == mLoadedFiles.end())
        mLoadedFiles.push_back(file);
    // Also done after a failed load, as the loader may have filled part of the registries before
    // it gave up.
    rebuildRenderList();
    registerOverlays();
    // The flag is down again before validateTree runs, and that pass covers every listed overlay,
    // not just the new ones.
    mBulkLoading = false;
    for (ContentPane* overlay : mRenderList)
        overlay->getContentPanel()->validateTree();
    return loaded;
}

// Overlays already listed keep their relative order among equal z-indices; new ones follow by name.
void GuiManager::rebuildRenderList()
{
    std::vector<ContentPane*> fresh;
    for (const auto& entry : mOverlays) {
        if (std::find(mRenderList.begin(), mRenderList.end(), entry.second) == mRenderList.end())
            fresh.push_back(entry.second);
    }
    // Sorting by name makes the order independent of how the registry iterates.
    std::sort(fresh.begin(), fresh.end(),
              [](const ContentPane* a, const ContentPane* b) { return a->getName() < b->getName(); });
    mRenderList.insert(mRenderList.end(), fresh.begin(), fresh.end());
    // The sort must be stable. With B (z 1) listed and A (z 1) and C (z 0) new, the list goes from
    // B, A, C to C, B, A.
    std::stable_sort(mRenderList.begin(), mRenderList.end(),
                     [](const ContentPane* a, const ContentPane* b) { return a->zIndex < b->zIndex; });
}

// From the highest z-index down, so that within one load the top overlay sees events first; overlays of
// earlier loads stay where they were registered.
void GuiManager::registerOverlays()
{
    // Each load walks the whole list, so overlays from earlier loads are offered to the
    // dispatchers again and marked for redrawing as well.
    for (auto it = mRenderList.rbegin(); it != mRenderList.rend(); ++it) {
        ContentPane* overlay = *it;
        mouseDispatcher.addReceiver(overlay->getMouseListener(), false);
        keyDispatcher.addReceiver(overlay->getKeyListener(), false);
        markTreeDirty(overlay->getContentPanel());
    }
}

void GuiManager::reloadAll()
{
    // Screens are released before anything is deleted and initialised again at the very end, when
    // the new elements can be found.
    ScreenManager* screens = ScreenManager::getSingleton();
    for (const auto& entry : screens->getScreens())
        entry.second->release();
    // Recorded by name and id, because no element pointer survives the rebuild.
    const VisibilityRecord visibility = rememberVisibility();
    // Must come before deleteOverlays: the tooltip belongs to its element and has to leave the
    // glass pane while that pane still exists.
    hideTooltip(nullptr);
    // The old cursor leaves every dispatcher list at once as it is deleted: a queued removal would outlive
    // it and could later match a new receiver at the same address.
    const IntPair cursorPosition = mCursor ? mCursor->getPosition() : IntPair{0, 0};
    const bool hadCursor = mCursor != nullptr;
    if (mRenderListener)
        mRenderListener->setCursor(nullptr);
    mCursor.reset();
    // A running drag keeps its element on the drag overlay, which goes with the others.
    if (mDragAndDrop)
        mDragAndDrop->cancelDrag();
    // The receivers are parts of the overlays about to be deleted, so the dispatchers drop them
    // first. The manager's own registration with the input manager is untouched.
    mouseDispatcher.clearReceivers();
    keyDispatcher.clearReceivers();
    deleteOverlays();
    destroyGuiRegistries();

    // A copy, because loadGuiFile works on mLoadedFiles itself. A file that fails this time stays
    // listed for the next reload.
    const std::vector<std::string> files = mLoadedFiles;
    for (const std::string& file : files)
        loadGuiFile(file);
    // The drag object must not keep the overlay that was just deleted.
    if (mDragAndDrop)
        mDragAndDrop->rebind();
    for (ContentPane* overlay : mRenderList)
        overlay->setDirty(true);
    restoreVisibility(visibility);
    if (hadCursor) {
        createCursor(cursorPosition);
        // createCursor does not register the new cursor with the dispatcher, and the old
        // registration is gone, so its listener is added here.
        mouseDispatcher.addListener(mCursor->getMouseListener(), true);
    }
    for (const auto& entry : screens->getScreens())
        entry.second->init();
}

GuiManager::VisibilityRecord GuiManager::rememberVisibility() const
{
    VisibilityRecord record;
    for (const auto& entry : mElements)
        record.elements[entry.first] = entry.second->isVisible();
    for (const auto& entry : mOverlays)
        record.overlays[entry.first] = entry.second->isVisible();
    return record;
}

void GuiManager::restoreVisibility(const VisibilityRecord& record)
{
    // Ids that no longer exist are skipped, and elements new to the GUI keep the visibility they
    // were loaded with. The false leaves out the event that show() and hide() ask for.
    for (const auto& entry : record.elements) {
        if (Panel* element = getElement(entry.first))
            element->setVisible(entry.second, false);
    }
    for (const auto& entry : record.overlays) {
        if (ContentPane* overlay = getOverlay(entry.first))
            overlay->setVisible(entry.second, false);
    }
}

void GuiManager::deleteOverlays()
{
    mRenderList.clear();
    GuiLoader::OverlayRegistry overlays;
    // Swapped out first, so getOverlay finds nothing half deleted and no callback can change the
    // map while it is walked.
    overlays.swap(mOverlays);
    for (auto& entry : overlays)
        delete entry.second;
    // Cleared last: elements that are being destroyed can still take out their own entry through
    // forgetElement, and this drops the rest.
    mElements.clear();
}

void GuiManager::destroyGuiRegistries()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* category : kGuiRegistries)
        registry->releaseCategory(category, true);
}

ContentPane* GuiManager::getOverlay(const std::string& name) const
{
    auto found = mOverlays.find(name);
    return found == mOverlays.end() ? nullptr : found->second;
}

Panel* GuiManager::getElement(const std::string& id) const
{
    auto found = mElements.find(id);
    return found == mElements.end() ? nullptr : found->second;
}

bool GuiManager::show(const std::string& name)
{
    if (ContentPane* overlay = getOverlay(name)) {
        overlay->setVisible(true, true);
        return true;
    }
    if (Panel* element = getElement(name)) {
        element->setVisible(true, true);
        return true;
    }
    return false;
}

bool GuiManager::hide(const std::string& name)
{
    if (ContentPane* overlay = getOverlay(name)) {
        overlay->setVisible(false, true);
        return true;
    }
    if (Panel* element = getElement(name)) {
        element->setVisible(false, true);
        return true;
    }
    return false;
}

void GuiManager::showMouseCursor()
{
    if (mCursor)
        mCursor->setVisible(true, false);
}

void GuiManager::addPopup(Panel* element)
{
    // A popup counts as a mouse release for the drag overlay, with null in place of an event. This
    // happens even if the element is null or already listed.
    if (mDragAndDrop)
        mDragAndDrop->mouseReleased(nullptr);
    if (element && !contains(mPopups, element))
        mPopups.push_back(element);
}

void GuiManager::removePopup(Panel* element) { eraseFirst(mPopups, element); }

void GuiManager::removeLater(Panel* element)
{
    // Queued once only, since processRemovals deletes what it takes and a second entry could name
    // a freed element.
    if (element && !contains(mRemovalQueue, element))
        mRemovalQueue.push_back(element);
}

void GuiManager::processRemovals()
{
    // One at a time from the front, taken off the queue before it goes: deleting an element also takes its
    // queued descendants off the queue.
    while (!mRemovalQueue.empty()) {
        Panel* element = mRemovalQueue.front();
        mRemovalQueue.erase(mRemovalQueue.begin());
        // Fetched before the deletion, because afterwards the element can no longer be asked.
        VardaneContainer* root = element->getRenderRoot();
        // An attached element goes through its parent, so that the parent does not keep a pointer
        // to it; a loose one is deleted directly.
        if (VardaneContainer* parent = element->getParent())
            parent->removeChild(element, true);
        else
            delete element;
        // An element that was its own root is gone by now and must not be touched.
        if (root && root != element)
            root->setDirty(true);
    }
}

void GuiManager::addToUpdateList(Panel* element)
{
    // There is no test for duplicates: an element added twice is updated twice per call and needs
    // two removals.
    if (element)
        mUpdateList.push_back(element);
}

void GuiManager::removeFromUpdateList(Panel* element) { eraseFirst(mUpdateList, element); }

void GuiManager::update(float dt)
{
    showDueTooltip(dt);
    // Updates may add or remove elements, which would upset a walk over the list itself. Elements
    // added meanwhile wait for the next call.
    const std::vector<Panel*> updating = mUpdateList;
    for (Panel* element : updating) {
        // Skips an element that an earlier one took off the list during this pass; it may already
        // have been deleted.
        if (contains(mUpdateList, element))
            element->update(dt);
    }
    // Last, so an element can queue itself for removal during its own update and still return from
    // it.
    processRemovals();
}

void GuiManager::showDueTooltip(float dt)
{
    const bool dragging = mDragAndDrop && mDragAndDrop->isDragging();
    // The hover time stands still during a drag and while a tooltip is shown.
    if (!mHoverElement || dragging || mShownTooltip)
        return;
    mHoverTime += dt;
    // With a dt of 0.125 the total is 0.25 after two calls and 0.375 after three, so the tooltip
    // appears on the third.
    if (mHoverTime < TOOLTIP_DELAY)
        return;
    Tooltip* tooltip = mHoverElement->getTooltip();
    if (!tooltip)
        return;
    ContentPane* glass = findGlassPane();
    if (!glass)
        return;
    glass->getContentPanel()->add(tooltip, tooltip->layoutConstraint, true);
    tooltip->setVisible(true, true);
    // Set before placeTooltip, which returns at once when no tooltip is shown.
    mShownTooltip = tooltip;
    placeTooltip();
}

// Compares pointers, but also asks the element for its id, so it must be called while the element
// can still answer.
void GuiManager::forgetElement(Panel* element)
{
    if (mHoverElement == element)
        mHoverElement = nullptr;
    if (mPointerElement == element)
        mPointerElement = nullptr;
    if (mMovePointerElement == element)
        mMovePointerElement = nullptr;
    eraseAll(mViewElements, element);
    if (mShownTooltip == element)
        mShownTooltip = nullptr;
    eraseAll(mPopups, element);
    eraseAll(mUpdateList, element);
    eraseAll(mRemovalQueue, element);
    // The id may since have been registered for another element; that entry stays.
    auto registered = mElements.find(element->getId());
    if (registered != mElements.end() && registered->second == element)
        mElements.erase(registered);
}

void GuiManager::forgetHeldWithin(const std::unordered_set<const Panel*>& roots)
{
    if (roots.empty())
        return;
    // The null test lets one lambda serve both the single pointers, which may be null, and the
    // list entries.
    auto held = [&roots](const VardaneContainer* element) { return element && isWithinElements(element, roots); };
    if (held(mHoverElement))
        mHoverElement = nullptr;
    if (held(mPointerElement))
        mPointerElement = nullptr;
    if (held(mMovePointerElement))
        mMovePointerElement = nullptr;
    if (held(mShownTooltip))
        mShownTooltip = nullptr;
    for (std::vector<Panel*>* list : {&mViewElements, &mPopups, &mUpdateList, &mRemovalQueue})
        list->erase(std::remove_if(list->begin(), list->end(), held), list->end());
}

void GuiManager::setHoverElement(Panel* element)
{
    // Each call restarts the delay, even for the element that is already hovered.
    mHoverTime = 0.0f;
    mPointerElement = element;
    if (!element) {
        mOverHover = false;
        mHoverElement = nullptr;
        return;
    }
    mOverHover = true;
    // mPointerElement has followed the mouse in any case; only the tooltip's candidate depends on
    // this test.
    if (!element->isWithoutTooltip())
        mHoverElement = element;
}

void GuiManager::hideTooltip(Tooltip* which)
{
    // Uses getOverlay rather than findGlassPane, so hiding without a glass pane logs nothing.
    ContentPane* glass = getOverlay(GLASS_PANE);
    if (!glass)
        return;
    if (mShownTooltip && (!which || which == mShownTooltip)) {
        Tooltip* shown = mShownTooltip;
        // Cleared before the tooltip is taken out and hidden, so that anything called from there
        // already sees no tooltip shown.
        mShownTooltip = nullptr;
        glass->getContentPanel()->removeChild(shown, false);
        shown->setVisible(false, true);
    } else if (which) {
        // A tooltip that is not the shown one only leaves the pane; its visibility is not changed.
        glass->getContentPanel()->removeChild(which, false);
    }
}

void GuiManager::placeTooltip()
{
    if (!mShownTooltip)
        return;
    const IntPair outer = mShownTooltip->getOuterSize();
    const IntPair viewport = getRenderViewportSize();
    int x = mMousePosition.first + TOOLTIP_OFFSET;
    int y = mMousePosition.second + TOOLTIP_OFFSET;
    // Flips to the other side of the mouse when it would run out of the viewport. At mouse 790,
    // 100 in 800 x 600, a 120 x 40 tooltip starts at 810, 120; 930 exceeds 800, so x becomes 670
    // while y stays 120.
    if (y + outer.second > viewport.second)
        y = mMousePosition.second - outer.second;
    if (x + outer.first > viewport.first)
        x = mMousePosition.first - outer.first;
    // Fitting on neither side, it lies as close to its place as the window allows, never cut at the top or left.
    if (y < 0)
        y = std::max(0, viewport.second - outer.second);
    // For example, a tooltip 500 wide at mouse x 400 in a viewport of 800 flips to -100 and ends
    // at 300. One wider than the viewport starts at 0.
    if (x < 0)
        x = std::max(0, viewport.first - outer.first);
    mShownTooltip->setPosition(x, y);
}

ContentPane* GuiManager::findGlassPane()
{
    ContentPane* glass = getOverlay(GLASS_PANE);
    if (!glass && !glassPaneReported) {
        glassPaneReported = true;
        logGui("GuiManager: no overlay 'GlassPane'; tooltips and message boxes are not shown");
    }
    return glass;
}

void GuiManager::showMessageBox(int style, const std::string& text, const std::string& actionName,
                                ActionListener* listener)
{
    ContentPane* glass = findGlassPane();
    if (!glass) {
        logGui("GuiManager::showMessageBox: " + text);
        return;
    }
    // The fraction is cut off by the cast; a scale of 0.5 gives 150 x 100.
    const int width = static_cast<int>(300.0f * mGuiScale);
    const int height = static_cast<int>(200.0f * mGuiScale);
    MessageBox* box = listener ? new MessageBox(text, width, height, style, listener, actionName)
                               : new MessageBox(text, width, height);
    // One child per name: a second open box must not hide the first from the glass pane.
    box->setName(std::string(MessageBox::ELEMENT_NAME) + "#" + std::to_string(box->getSerialNumber()));
    glass->getContentPanel()->add(box, box->layoutConstraint, false);
    // Opened only after the box has its unique name and its place in the glass pane.
    box->showAsPopup(false);
}

void GuiManager::showMessage(const std::string& text) { showMessageBox(0, text, std::string(), nullptr); }

void GuiManager::addExclusiveMouseReceiver(MessageReceiver* receiver)
{
    if (!receiver)
        return;
    mouseDispatcher.addExclusiveReceiver(receiver);
    // The cursor has to be exclusive as well, or it would get no mouse events while the receiver
    // holds them.
    if (mCursor)
        mouseDispatcher.addExclusiveReceiver(mCursor->getMouseListener());
}

void GuiManager::clearExclusiveMouseReceivers() { mouseDispatcher.clearExclusiveReceivers(); }

void GuiManager::elementChanged(void* element)
{
    // The cast from void* adjusts nothing, so callers must pass a pointer that was a
    // VardaneContainer* when it was converted. Null, or an element without a render root, is
    // ignored.
    auto* container = static_cast<VardaneContainer*>(element);
    if (VardaneContainer* root = container ? container->getRenderRoot() : nullptr)
        root->setDirty(true);
}
