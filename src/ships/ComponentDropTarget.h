#pragma once
// The drop test of one layout board of the ship designer: whether a dragged component may land on the cell
// under the cursor, snapping the dragged element to that cell and highlighting the board. Written against a
// small view of the GUI's drag and drop (the designer binds its widgets to it); owned by the designer
// screen. The board, dragged element, layout and component are not owned.
#include <cstdint>

class ShipComponent;
class SpaceshipLayout;

class ComponentDropTarget {
public:
    // What the drop test needs of the board widget, in pixels.
    class Board {
    public:
        virtual ~Board() = default;
        virtual float getX() const = 0;
        virtual float getY() const = 0;
        virtual float getInnerWidth() const = 0;
        virtual float getInnerHeight() const = 0;
        virtual float getCellWidth() const = 0;
        virtual float getCellHeight() const = 0;
        virtual void highlight() = 0;
    };
    // What it needs of the element being dragged.
    class Dragged {
    public:
        virtual ~Dragged() = default;
        virtual int32_t getDragKind() const = 0;
        virtual void moveTo(float x, float y) = 0;
    };

    static constexpr int32_t COMPONENT_DRAG_KIND = 32;

    ComponentDropTarget(Board* board, SpaceshipLayout* layout) : board(board), layout(layout) {}

    void setDraggedComponent(ShipComponent* dragged) { component = dragged; }
    // cursorX/Y: the cursor in pixels; grabX/Y: where the element was grabbed, relative to the cursor.
    bool testDrop(Dragged& element, float cursorX, float cursorY, float grabX, float grabY);
    bool isHighlighted() const { return highlighted; }

private:
    Board* board;
    SpaceshipLayout* layout;
    ShipComponent* component = nullptr;
    bool highlighted = false;
};
