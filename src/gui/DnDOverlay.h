#pragma once
// Runs every drag and drop of the GUI: puts the dragged element (the source itself or a copy of it) on the
// overlay "DnDOverlay", tints it over possible targets, hands it to the target at a drop and tells the drag
// listeners. Built and owned by the GUI manager; the overlay, the source and the listeners are borrowed, the
// dragged element belongs to the overlay's content panel while it is there.
#include <utility>
#include <vector>

#include <OgreColourValue.h>

#include "core/KeyEventListener.h"
#include "core/MouseEventListener.h"
#include "gui/DragListener.h"
#include "gui/GuiElementListener.h"

class ContentPane;
class DropFilter;
class GameMessage;
class GuiManager;
class Panel;

class DnDOverlay : public GuiElementListener {
public:
    using IntPair = std::pair<int, int>;

    static const char* const OVERLAY_NAME;
    static const int SHIFT_LEFT = 52;
    static const Ogre::ColourValue ACCEPT_COLOUR;
    static const Ogre::ColourValue REFUSE_COLOUR;
    static const Ogre::ColourValue NORMAL_COLOUR;

    // Looks up the overlay "DnDOverlay" of the manager; without it drag and drop is off (one log line).
    explicit DnDOverlay(GuiManager* manager);
    ~DnDOverlay() override;
    DnDOverlay(const DnDOverlay&) = delete;
    DnDOverlay& operator=(const DnDOverlay&) = delete;

    virtual bool isDragging() const { return dragging; }
    // True when this call started a drag; refused without the overlay. The listeners hear dragUpdated
    // whenever the overlay is there, also while a drag already runs.
    virtual bool startDrag(Panel* element, bool moveSource, int grabX, int grabY);
    // The drop test of the element under the mouse: its filter decides and the dragged element is tinted.
    virtual bool checkDropTarget(DropFilter* filter, GameMessage& event);
    virtual void drop(Panel* target, GameMessage& event);
    virtual void cancelDrag();
    // Cancels a running drag; the event may be null (a popup opening). Never consumes.
    virtual bool mouseReleased(GameMessage* event);
    bool mouseMoved(GameMessage& event);
    bool mouseDragged(GameMessage& event) { return mouseMoved(event); }
    bool keyPressed(GameMessage& event);
    bool keyReleased(GameMessage& event);

    void addDragListener(DragListener* listener);
    // The first equal entry.
    void removeDropTarget(DragListener* listener);
    // Takes the manager's current overlay "DnDOverlay" (after a GUI reload built a new one).
    void rebind();

    GuiManager* manager;
    Panel* source = nullptr;
    Panel* dragged = nullptr;
    Panel* target = nullptr;
    bool move = false;
    bool dragging = false;
    IntPair grabOffset{0, 0};
    bool accepted = false;
    bool multiDrop = false;
    ContentPane* overlay = nullptr;
    std::vector<DragListener*> dragListeners;

private:
    class MousePart : public MouseEventListener {
    public:
        explicit MousePart(DnDOverlay& owner) : owner(owner) {}
        bool mouseUp(GameMessage& message) override { return owner.mouseReleased(&message); }
        bool mouseMove(GameMessage& message) override { return owner.mouseMoved(message); }
        bool mouseDrag(GameMessage& message) override { return owner.mouseDragged(message); }

    private:
        DnDOverlay& owner;
    };
    class KeyPart : public KeyEventListener {
    public:
        explicit KeyPart(DnDOverlay& owner) : owner(owner) {}
        bool keyDown(GameMessage& message) override { return owner.keyPressed(message); }
        bool keyUp(GameMessage& message) override { return owner.keyReleased(message); }

    private:
        DnDOverlay& owner;
    };

    Panel* makeDragImage(Panel* element, bool moveSource);
    // At the source's screen position with its plain size.
    void placeOnOverlay(Panel* element, IntPair screen, IntPair size);
    // Hands the element to the target; one nobody adopted is deleted at the end of the frame.
    void handOver(Panel* element, Panel* dropTarget, GameMessage& event);
    void endDrag();
    // Detaches the dragged element; deleted at the end of the frame, or at once when the GUI goes.
    void discardDragged(bool now);
    void registerParts();
    void setCursorVisible(bool visible);
    bool liveShiftState() const;
    DragRecord record() const;
    void notify(void (DragListener::*call)(const DragRecord&));

    MousePart mousePart;
    KeyPart keyPart;
};
