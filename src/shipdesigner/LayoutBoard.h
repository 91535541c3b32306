#pragma once
// The grid of one layout (the edited layout or one of its modules) over the ship designer's 3-D view: an
// icon per placed component, the drop of a dragged component onto the cell where it snapped, and the
// removal of a component whose icon is right-clicked. Its drop test is a ComponentDropTarget over the
// board's content, behind a drop filter of the component drag class. Made by the designer screen for each
// board it lays out and owned by the designer's "ActualLayout" panel; the layout is the designer's.
#include <memory>
#include <string>
#include <vector>

#include "gui/Panel.h"
#include "ships/ComponentDropTarget.h"

class LayoutBoardIcon;
class ShipComponent;
class ShipDesignerControl;
class SpaceshipLayout;

class LayoutBoard : public Panel {
public:
    static constexpr int DRAG_CLASS = ComponentDropTarget::COMPONENT_DRAG_KIND;

    LayoutBoard(const std::string& name, const std::string& lookupName, const GuiRect& placement,
                ShipDesignerControl* owner, int race);
    ~LayoutBoard() override;

    // Shows the layout: one icon per placed component, the board sized to whole cells.
    void setLayout(SpaceshipLayout* shown);
    // The component being dragged now (null when the drag is over), for the drop test.
    void setDraggedComponent(ShipComponent* component);
    // Mouse routing: nothing while hidden or outside; the icons first, then the board's own handlers.
    bool dispatchMouseEvent(GameMessage& event);
    bool handleMouseEvent(GameMessage& event) override { return dispatchMouseEvent(event); }
    // Over the board the GUI keeps the event (the 3-D view under it does not turn meanwhile).
    bool containsPoint(GameMessage& event) override;
    bool mouseMoved(GameMessage& event) override { return mouseDragged(event); }
    bool mouseDragged(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool elementDropped(Panel* dropped, GameMessage& event, IntPair grabOffset) override { return acceptDrop(dropped, event, grabOffset); }
    // Places the dropped component at the cell the drop test accepted for this event; an element the test
    // did not accept is refused (false) and nothing is placed.
    bool acceptDrop(Panel* dropped, GameMessage& event, IntPair grabOffset);
    // Takes the icon's component off the layout and the icon off the board (the caller deletes the icon).
    void removeIcon(LayoutBoardIcon* icon);
    // The owner plays its snap sound.
    void notifyOwner();

    SpaceshipLayout* getShownLayout() const { return layout; }
    int getCellSize() const { return cellSize; }
    int getCols() const { return cols; }
    int getRows() const { return rows; }
    int getRace() const { return race; }
    const std::vector<LayoutBoardIcon*>& getIcons() const { return icons; }
    ComponentDropTarget& getDropTarget() { return dropTarget; }
    // How often the z-order was rebuilt by setLayout (once per call).
    int getZOrderRebuilds() const { return zOrderRebuilds; }

private:
    // The drop test's view of this board: its content in screen pixels and the drawn cell.
    class BoardView : public ComponentDropTarget::Board {
    public:
        explicit BoardView(LayoutBoard& owner) : owner(owner) {}
        float getX() const override;
        float getY() const override;
        float getInnerWidth() const override;
        float getInnerHeight() const override;
        float getCellWidth() const override { return static_cast<float>(owner.cellSize); }
        float getCellHeight() const override { return static_cast<float>(owner.cellSize); }
        void highlight() override { owner.notifyOwner(); }

    private:
        LayoutBoard& owner;
    };

    SpaceshipLayout* layout = nullptr;
    int cellSize = 0;
    std::vector<LayoutBoardIcon*> icons;
    ShipDesignerControl* owner;
    int race;
    int cols = 0;
    int rows = 0;
    BoardView view;
    ComponentDropTarget dropTarget;
    int zOrderRebuilds = 0;
};
