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

TEST(ScaleIntPairByRatio, TruncatesTowardZero)
{
    struct Case {
        float px;
        float py;
        int32_t x;
        int32_t y;
    };
    // 20 x 12 cells over 400 x 240 pixels: 20 pixels a cell.
    for (const Case& row : {Case{0, 0, 0, 0}, Case{19.9f, 239.9f, 0, 11}, Case{20, 20, 1, 1}, Case{-10, -19.9f, 0, 0},
                            Case{-20, -21, -1, -1}, Case{399.9f, 120, 19, 6}}) {
        std::pair<int32_t, int32_t> out;
        scaleIntPairByRatio(out, {400.0f, 240.0f}, {row.px, row.py}, {20.0f, 12.0f});
        EXPECT_EQ(out, (std::pair<int32_t, int32_t>{row.x, row.y})) << row.px << ", " << row.py;
    }
    std::pair<int32_t, int32_t> out{5, 5};
    scaleIntPairByRatio(out, {0.0f, 240.0f}, {10.0f, 10.0f}, {20.0f, 12.0f});
    EXPECT_EQ(out.first, 0) << "a divisor of 0";
}

TEST_F(ComponentDrop, RefusesOutsideTheBoardOnNoContentAndForAnEmptyShape)
{
    SpaceshipLayout layout = frigateLayout();
    FakeBoard board;
    ComponentDropTarget target(&board, &layout);
    target.setDraggedComponent(laser);
    FakeDragged dragged(ComponentDropTarget::COMPONENT_DRAG_KIND);
    // Accepted: the cell is kept for the drop.
    ASSERT_TRUE(target.testDrop(dragged, 145.0f, 75.0f, 0.0f, 0.0f));
    EXPECT_TRUE(target.hasAcceptedCell());
    EXPECT_EQ(target.getAcceptedCell(), (std::pair<int32_t, int32_t>{2, 1}));
    // Left of the board by more than a cell: refused, and no cell is kept.
    EXPECT_FALSE(target.testDrop(dragged, 60.0f, 75.0f, 0.0f, 0.0f));
    EXPECT_FALSE(target.hasAcceptedCell());
    // Past the right edge.
    EXPECT_FALSE(target.testDrop(dragged, 520.0f, 75.0f, 0.0f, 0.0f));

    class EmptyBoard : public FakeBoard {
    public:
        float getInnerWidth() const override { return 0.0f; }
    } flat;
    ComponentDropTarget onFlat(&flat, &layout);
    onFlat.setDraggedComponent(laser);
    EXPECT_FALSE(onFlat.testDrop(dragged, 145.0f, 75.0f, 0.0f, 0.0f));

    // A shape of no cells would fit anywhere and stack without end.
    ShipComponent* empty = shaped(new ShipComponent("Test/Empty", 5), "000000", 1.0f);
    target.setDraggedComponent(empty);
    EXPECT_FALSE(target.testDrop(dragged, 145.0f, 75.0f, 0.0f, 0.0f));
    EXPECT_EQ(1, board.highlights);
}
