#pragma once
// The drag-and-drop overlay as the elements see it: whether a drag runs, the drop test, starting a drag
// and the drop. Owned by the GUI manager, which hands it the "DnDOverlay" overlay whenever that overlay is
// built anew. For now it keeps only that state, set by whoever drives it.
class ContentPane;
class DropFilter;
class GameMessage;
class Panel;

class DnDOverlay {
public:
    virtual ~DnDOverlay();

    virtual bool isDragging() const;
    virtual bool checkDropTarget(const DropFilter* filter, GameMessage& event);
    // move: the source itself is dragged instead of a copy; the grab offset is in pixels.
    virtual bool startDrag(Panel* element, bool move, int grabX, int grabY);
    virtual void drop(Panel* target, GameMessage& event);
    // Ends a running drag without a drop.
    virtual void mouseReleased(GameMessage* event);
    // The overlay the drags run on (null when the GUI has none); a GUI reload gives the new one.
    virtual void setOverlay(ContentPane* pane) { overlay = pane; }

    bool dragInProgress = false;
    bool dropTargetAnswer = false;
    bool startAnswer = true;
    Panel* lastStarted = nullptr;
    Panel* lastDropTarget = nullptr;
    int dropCount = 0;
    ContentPane* overlay = nullptr;
};
