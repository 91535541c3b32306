#pragma once
// The drop test of one layout board of the ship designer: whether a dragged component may land on the cell
// under the cursor, snapping the dragged element to that cell and telling the board when it comes to fit.
// It keeps the cell it accepted last, so the board places a drop exactly where the element snapped.
// Written against a small view of the GUI's drag and drop (the designer binds its widgets to it); owned by
// the board it tests. The board, dragged element, layout and component are not owned.
#include <cstdint>
#include <utility>

class ShipComponent;
class SpaceshipLayout;

// out = (trunc(multiplier.x / divisor.x * point.x), trunc(multiplier.y / divisor.y * point.y)), in floating
// point, truncated toward zero: a point just left of or above the origin (between -1 and 0 of a cell) maps
// to cell 0. A divisor of 0 gives 0.
void scaleIntPairByRatio(std::pair<int32_t, int32_t>& out, const std::pair<float, float>& divisor,
                         const std::pair<float, float>& point, const std::pair<float, float>& multiplier);

class ComponentDropTarget {
public:
    // What the drop test needs of the board widget, in pixels: the screen position of its content (where
    // cell 0, 0 is drawn), the content size and the drawn cell.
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

    void setLayout(SpaceshipLayout* shown);
    SpaceshipLayout* getLayout() const { return layout; }
    // A new drag: nothing accepted yet, the next fit is told to the board.
    void setDraggedComponent(ShipComponent* dragged);
    ShipComponent* getDraggedComponent() const { return component; }
    // cursorX/Y: the cursor in pixels; grabX/Y: where the element was grabbed, relative to the cursor. The
    // cell is the one under the element's first cell; it is refused outside the layout's board, on a board
    // of no content and for a component of no used cells.
    bool testDrop(Dragged& element, float cursorX, float cursorY, float grabX, float grabY);
    bool isHighlighted() const { return highlighted; }
    // The cell of the last test, valid only when that test accepted.
    bool hasAcceptedCell() const { return accepted; }
    std::pair<int32_t, int32_t> getAcceptedCell() const { return acceptedCell; }

private:
    Board* board;
    SpaceshipLayout* layout;
    ShipComponent* component = nullptr;
    bool highlighted = false;
    bool accepted = false;
    std::pair<int32_t, int32_t> acceptedCell{0, 0};
};
