// The designer's drop test against fakes of the board widget and the dragged element.
#include "LayoutWorld.h"

#include "ships/ComponentDropTarget.h"

namespace {
// 20 x 12 cells of 20 pixels at (100, 50).
class FakeBoard : public ComponentDropTarget::Board {
public:
    float getX() const override { return 100.0f; }
    float getY() const override { return 50.0f; }
    float getInnerWidth() const override { return 400.0f; }
    float getInnerHeight() const override { return 240.0f; }
    float getCellWidth() const override { return 20.0f; }
    float getCellHeight() const override { return 20.0f; }
    void highlight() override { ++highlights; }
    int highlights = 0;
};

class FakeDragged : public ComponentDropTarget::Dragged {
public:
    explicit FakeDragged(int32_t kind) : kind(kind) {}
    int32_t getDragKind() const override { return kind; }
    void moveTo(float toX, float toY) override
    {
        x = toX;
        y = toY;
    }
    int32_t kind;
    float x = -1.0f;
    float y = -1.0f;
};
} // namespace

using ComponentDrop = LayoutWorld;

TEST_F(ComponentDrop, SnapsToTheCellUnderTheCursorAndHighlightsOnce)
{
    SpaceshipLayout layout = frigateLayout();
    FakeBoard board;
    ComponentDropTarget target(&board, &layout);
    target.setDraggedComponent(laser);
    FakeDragged other(5);
    EXPECT_FALSE(target.testDrop(other, 145.0f, 75.0f, 0.0f, 0.0f)) << "only component drags";

    FakeDragged dragged(ComponentDropTarget::COMPONENT_DRAG_KIND);
    // (45, 25) inside the board plus half a cell: cell (2, 1), an ordinary slot of the frigate.
    EXPECT_TRUE(target.testDrop(dragged, 145.0f, 75.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(140.0f, dragged.x);
    EXPECT_FLOAT_EQ(70.0f, dragged.y);
    EXPECT_TRUE(target.testDrop(dragged, 146.0f, 76.0f, 0.0f, 0.0f));
    EXPECT_EQ(1, board.highlights);

    // The grab offset moves the cell: three cells right is (5, 1), off the hull's slots.
    EXPECT_FALSE(target.testDrop(dragged, 145.0f, 75.0f, 60.0f, 0.0f));
    EXPECT_FALSE(target.isHighlighted());
    EXPECT_TRUE(target.testDrop(dragged, 145.0f, 75.0f, 0.0f, 0.0f));
    EXPECT_EQ(2, board.highlights);

    layout.addComponent(2, 1, laser, 0);
    EXPECT_FALSE(target.testDrop(dragged, 145.0f, 75.0f, 0.0f, 0.0f)) << "a taken cell";
}
