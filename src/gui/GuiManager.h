#pragma once
// The one GUI manager, owner of the retained-mode GUI: every overlay (and through them every element),
// the mouse cursor, the drag-and-drop overlay and the render-queue hook (which owns the renderer). It
// keeps the element and overlay registries, the render list, the open popups, the hover element and its
// tooltip, the per-frame update list and the removal queue; it loads GUI index files, routes the input
// manager's mouse and key events to the GUI first and can rebuild the whole GUI. Created on first use;
// the application deletes it in its overlay tear-down. Popups, hover element, tooltip and queued elements
// are borrowed.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/KeyEventListener.h"
#include "core/KeyInputDispatcher.h"
#include "core/LazySingleton.h"
#include "core/ManagerBase.h"
#include "core/MouseEventListener.h"
#include "gui/ActionListener.h"
#include "gui/ChangeListener.h"
#include "gui/GuiLoader.h"
#include "gui/GuiMouseDispatcher.h"
#include "gui/PointerList.h"

class Button;
class ComboBox;
class List;
class ContentPane;
class DnDOverlay;
class GameMessage;
class GuiRenderHook;
class GuiRenderer;
class InputCore;
class MessageReceiver;
class MouseCursor;
class Panel;
class Slider;
class TabbedPanel;
class TextArea;
class TextBox;
class Tooltip;

class GuiManager : public ActionListener, public PointerList, public ManagerBase, public LazySingleton<GuiManager> {
public:
    using IntPair = std::pair<int, int>;
    // Reads one index file into the registries at the scale; false when the file cannot be read.
    using FileLoader = std::function<bool(const std::string& file, GuiLoader::ElementRegistry& elements,
                                          GuiLoader::OverlayRegistry& overlays, ChangeListener* overlayListener,
                                          float scale)>;

    static const char* const GLASS_PANE;
    static const char* const INIT_OVERLAY_FILE;
    static const int TOGGLE_GUI_ACTION = 14;
    static constexpr float TOOLTIP_DELAY = 0.3f;
    static const int TOOLTIP_OFFSET = 20;

    GuiManager();
    // Registers with the input manager at once (see attachInput).
    explicit GuiManager(InputCore* input);
    ~GuiManager() override;
    GuiManager(const GuiManager&) = delete;
    GuiManager& operator=(const GuiManager&) = delete;

    // Registers the mouse and key parts with the input manager's dispatchers as ordinary receivers, so
    // the GUI comes before the views and screens registered later. Once; null does nothing.
    void attachInput(InputCore* input);
    // Once: renderer, scale, "gui\Gui_InitOverlay.xml", hook, cursor at the window centre, drag overlay,
    // GUI visible.
    virtual void initOverlay();
    void readReferenceScreenSize();
    float getScale() const { return mGuiScale; }
    // Listed in the loaded files only on success, once.
    bool loadGuiFile(const std::string& file);
    // Rebuilds the whole GUI from the loaded files, keeping visibility, cursor position and screens.
    void reloadAll();
    // Tests load a GUI built in code through it; the default reads the files with GuiLoader.
    void setFileLoader(FileLoader loader) { fileLoader = std::move(loader); }

    ContentPane* getOverlay(const std::string& name) const;
    Panel* getElement(const std::string& id) const;
    // The element of that id when it is a text area (type 14), else null.
    TextArea* getTextArea(const std::string& id) const;
    // The element of that id when it is a button (type 3), a slider (type 16), else null.
    Button* getButton(const std::string& id) const;
    Slider* getSlider(const std::string& id) const;
    // The element of that id when it is a list (type 6), a combo box (type 12), else null.
    List* getList(const std::string& id) const;
    ComboBox* getComboBox(const std::string& id) const;
    // The element of that id when it is a text box (type 19), else null.
    TextBox* getTextBox(const std::string& id) const;
    // The element of that id when it is a tabbed panel (type 5), else null.
    TabbedPanel* getTabbedPanel(const std::string& id) const;
    // Every text area of every overlay and template takes its model again, colour included.
    void reapplyAllTextModels();
    // An overlay of that name first, else an element of that id; with the shown (hidden) event.
    bool show(const std::string& name);
    bool hide(const std::string& name);
    void showMouseCursor();

    void addPopup(Panel* element);
    void removePopup(Panel* element);
    // The rest of the click whose press closed a popup (drags and the release) is consumed unseen, so
    // that press does nothing else: no button fires, no view gets a release without its press.
    void consumeUntilRelease() { mConsumingUntilRelease = true; }
    // The press that closed a popup goes on to the elements under the pointer as if the popup had not been
    // open (a focused text box losing the focus to a click on a button: the button acts on that click).
    void passPressOn() { mPassingPressOn = true; }
    // An element that shows a 3-D view: mouse events over it that no element inside it claims go on to the
    // view's controller, also where a frame or backdrop around it would otherwise keep them (not while a
    // GUI drag runs). Borrowed; removed by its owner before it goes.
    void addViewElement(Panel* element);
    void removeViewElement(Panel* element);
    // Taken from its parent and deleted at the end of the frame, once.
    void removeLater(Panel* element);
    void processRemovals();
    void addToUpdateList(Panel* element);
    void removeFromUpdateList(Panel* element);
    // Tooltip timing, the update list (walked on a copy), then the removals.
    virtual void update(float dt);
    // An element that is being destroyed leaves every list that borrows it.
    void forgetElement(Panel* element);
    // What forgetElement does for each element of the roots' subtrees, in one pass over the manager's own lists,
    // but the element registry: for subtrees built in code, which the registry never holds, that are set aside
    // to be shown again.
    void forgetHeldWithin(const std::unordered_set<const Panel*>& roots);

    // Null: the mouse is over no element. An element without tooltip leaves the previous hover element.
    virtual void setHoverElement(Panel* element);
    // Null hides the shown tooltip; a given one leaves the glass pane (hidden as well when it is shown).
    void hideTooltip(Tooltip* which);
    void placeTooltip();

    // A modal box on the glass pane, 300 x 200 at the GUI scale; without a listener style and action
    // name are ignored. Without the glass pane the text goes to the GUI log.
    void showMessageBox(int style, const std::string& text, const std::string& actionName,
                        ActionListener* listener);
    void showMessage(const std::string& text);

    // While receivers are exclusive only they (and the cursor) get the GUI's mouse events.
    void addExclusiveMouseReceiver(MessageReceiver* receiver);
    void clearExclusiveMouseReceivers();

    // The input routing: true when the GUI consumed the event.
    bool filterMouseEvent(GameMessage& event);
    bool filterKeyEvent(GameMessage& event);
    bool toggleGuiOnKey(GameMessage& event);
    // The event is over a shown view element and no element inside it holds the hover.
    bool passesToView(GameMessage& event) const;
    // A change anywhere in an overlay marks that overlay for redrawing.
    void elementChanged(void* element);

    bool isBulkLoading() const { return mBulkLoading; }
    void setBulkLoading(bool flag) { mBulkLoading = flag; }
    Panel* getHoverElement() const { return mHoverElement; }
    bool isOverHover() const { return mOverHover; }
    float getHoverTime() const { return mHoverTime; }
    Tooltip* getShownTooltip() const { return mShownTooltip; }
    IntPair getMousePosition() const { return mMousePosition; }
    const std::vector<Panel*>& getPopups() const { return mPopups; }
    const std::vector<Panel*>& getUpdateList() const { return mUpdateList; }
    const std::vector<Panel*>& getRemovalQueue() const { return mRemovalQueue; }
    const std::vector<std::string>& getLoadedFiles() const { return mLoadedFiles; }
    std::vector<ContentPane*>& getRenderList() { return mRenderList; }
    const GuiLoader::ElementRegistry& getElements() const { return mElements; }
    const GuiLoader::OverlayRegistry& getOverlays() const { return mOverlays; }
    // Null before initOverlay. Tests put a drag object of their own in its place.
    DnDOverlay* getDragAndDrop() const { return mDragAndDrop.get(); }
    void setDragAndDrop(std::unique_ptr<DnDOverlay> value);
    GuiRenderer* getRenderer() const { return mRenderer; }
    GuiRenderHook* getRenderListener() const { return mRenderListener.get(); }
    MouseCursor* getCursor() const { return mCursor.get(); }
    bool isGuiVisible() const { return mGuiVisible; }
    const std::string& getGuiRace() const { return mGuiRace; }
    void setGuiRace(const std::string& race) { mGuiRace = race; }
    InputCore* getInput() const { return input; }
    GuiMouseDispatcher& getMouseDispatcher() { return mouseDispatcher; }
    KeyInputDispatcher& getKeyDispatcher() { return keyDispatcher; }
    MouseEventListener* getMouseListener() { return &mousePart; }
    KeyEventListener* getKeyListener() { return &keyPart; }
    ChangeListener* getChangeListener() { return &changePart; }

protected:
    // Null while the engine has no render system (nothing is drawn then).
    virtual GuiRenderer* createRenderer();

private:
    class MousePart : public MouseEventListener {
    public:
        explicit MousePart(GuiManager& owner) : owner(owner) {}
        bool filterMouseEvent(GameMessage& message) override { return owner.filterMouseEvent(message); }

    private:
        GuiManager& owner;
    };
    class KeyPart : public KeyEventListener {
    public:
        explicit KeyPart(GuiManager& owner) : owner(owner) {}
        bool filterKeyEvent(GameMessage& message) override { return owner.filterKeyEvent(message); }
        bool keyStroke(GameMessage& message) override { return owner.toggleGuiOnKey(message); }

    private:
        GuiManager& owner;
    };
    class ChangePart : public ChangeListener {
    public:
        explicit ChangePart(GuiManager& owner) : owner(owner) {}
        void childChanged(void* argument) override { owner.elementChanged(argument); }

    private:
        GuiManager& owner;
    };
    struct VisibilityRecord {
        std::unordered_map<std::string, bool> elements;
        std::unordered_map<std::string, bool> overlays;
    };

    void rebuildRenderList();
    void registerOverlays();
    void createCursor(IntPair position);
    void showDueTooltip(float dt);
    // The glass pane, or null with one log line per manager.
    ContentPane* findGlassPane();
    VisibilityRecord rememberVisibility() const;
    void restoreVisibility(const VisibilityRecord& record);
    void deleteOverlays();
    static void destroyGuiRegistries();

    MousePart mousePart;
    KeyPart keyPart;
    ChangePart changePart;
    GuiMouseDispatcher mouseDispatcher;
    KeyInputDispatcher keyDispatcher;
    InputCore* input = nullptr;
    FileLoader fileLoader;
    bool glassPaneReported = false;

    GuiRenderer* mRenderer = nullptr;  // owned by the hook
    std::unique_ptr<GuiRenderHook> mRenderListener;
    bool mGuiVisible = false;
    bool mOverHover = false;
    std::vector<Panel*> mViewElements;
    // The last element that took the hover, with or without a tooltip.
    Panel* mPointerElement = nullptr;
    Panel* mMovePointerElement = nullptr;
    std::vector<Panel*> mRemovalQueue;
    std::vector<Panel*> mUpdateList;
    GuiLoader::OverlayRegistry mOverlays;
    std::vector<ContentPane*> mRenderList;
    GuiLoader::ElementRegistry mElements;
    std::unique_ptr<MouseCursor> mCursor;
    std::unique_ptr<DnDOverlay> mDragAndDrop;
    std::vector<std::string> mLoadedFiles;
    std::string mGuiRace;
    float mHoverTime = 0.0f;
    Panel* mHoverElement = nullptr;
    IntPair mMousePosition{0, 0};
    Tooltip* mShownTooltip = nullptr;
    float mGuiScale = 1.0f;
    std::vector<Panel*> mPopups;
    bool mConsumingUntilRelease = false;
    bool mPassingPressOn = false;
    bool mBulkLoading = false;
};
