#pragma once
// An overlay: the render root of everything on it, owning its window-sized ContentPanel. It keeps the
// lists of render operations to draw (normal, then top) and the operations its elements handed back,
// freed at the next rebuild. Late panes are drawn in the GUI's second layer; the z-index orders the
// overlays. Owned by the GUI manager.
#include <string>
#include <vector>

#include "core/KeyEventListener.h"
#include "core/KeyInputDispatcher.h"
#include "core/MouseEventListener.h"
#include "gui/VardaneContainer.h"

class ContentPanel;
class GameMessage;
class GuiRenderOperation;

class ContentPane : public VardaneContainer {
public:
    explicit ContentPane(const std::string& overlayName);
    ~ContentPane() override;

    int getElementType() const override;
    // Elements of an overlay live in its content panel.
    void removeChild(VardaneContainer* child, bool deleteChild) override;
    void setVisible(bool visible, bool notify) override;
    GuiRect getClipRect() const override;
    VardaneContainer* getRenderRoot() override;
    bool isHoverSuppressed() const override;
    void retireRenderOperation(GuiRenderOperation* operation) override;
    MouseEventListener* getMouseListener() override { return &mousePart; }
    KeyEventListener* getKeyListener() { return &keyPart; }

    // Offers the event to every registered mouse part, none stopping the others; unhandled while hidden.
    bool handleMouseEvent(GameMessage& event);
    // Registration of the mouse parts that see the pane's mouse events (the content panel's, at first).
    void addMouseReceiver(MouseEventListener* receiver);
    void removeMouseReceiver(MouseEventListener* receiver);
    // The GUI manager's listener, told of every change in the overlay.
    void addOverlayListener(ChangeListener* listener) { observers.push_back(listener); }

    void releaseRetired();
    // Empties both lists, frees the retired operations, lets each visible child collect its operations,
    // and clears the dirty flag.
    void rebuildRenderLists();

    ContentPanel* getContentPanel() const { return contentPanel; }
    const std::vector<GuiRenderOperation*>& getNormalList() const { return normalList; }
    const std::vector<GuiRenderOperation*>& getTopList() const { return topList; }
    size_t getRetiredCount() const { return retiredList.size(); }

    bool late = false;
    int zIndex = 0;

private:
    class MousePart : public MouseEventListener {
    public:
        explicit MousePart(ContentPane& owner) : owner(owner) {}
        bool filterMouseEvent(GameMessage& message) override { return owner.handleMouseEvent(message); }

    private:
        ContentPane& owner;
    };
    class KeyPart : public KeyEventListener {
    public:
        explicit KeyPart(ContentPane& owner) : owner(owner) {}
        bool filterKeyEvent(GameMessage& message) override;

    private:
        ContentPane& owner;
    };

    ContentPanel* contentPanel = nullptr;
    std::vector<GuiRenderOperation*> normalList;
    std::vector<GuiRenderOperation*> topList;
    std::vector<GuiRenderOperation*> retiredList;
    std::vector<MouseEventListener*> mouseReceivers;
    KeyInputDispatcher keyDispatcher;
    MousePart mousePart;
    KeyPart keyPart;
};
