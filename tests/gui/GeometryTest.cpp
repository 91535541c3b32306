/*
 * Checks the sums behind panel placement: cutting and joining rectangles, clip areas through
 * nested insets, relative and aligned children, preferred and packed sizes, and when a layout pass
 * runs. The rectangle tests call plain functions, while the others build small panel trees under
 * the GUI fixture and read positions back. Positions are relative to the parent's content area,
 * while clip rectangles are in the root's coordinates.
 */
#include "GuiTestSupport.h"

#include "gui/GuiRect.h"

// Rectangles are x, y, width and height, not two corners: 0 to 10 cut with 5 to 15 gives start 5
// and width 5.
struct RectCase {
    GuiRect a, b, expected;
};

TEST(GuiRectTest, IntersectCountsTouchingEdgesAndEmptiesDisjointOrNegative)
{
    const RectCase cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}},  // touching: zero width
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},     // disjoint
        {{0, 0, -5, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}},     // negative width is empty
    };
    for (const RectCase& c : cases)
        EXPECT_EQ(intersectRects(c.a, c.b), c.expected);
}

TEST(GuiRectTest, UnionIgnoresEmptyRectangles)
{
    // The right edge is the larger of 10 and 20 + 5 and the bottom the larger of 10 and 5 + 10,
    // giving 25 x 15.
    EXPECT_EQ(unionRects({0, 0, 10, 10}, {20, 5, 5, 10}), (GuiRect{0, 0, 25, 15}));
    // A rectangle without area must not pull the result to its own corner, so 1, 1 leaves no
    // trace.
    EXPECT_EQ(unionRects({1, 1, 0, 5}, {2, 2, 3, 3}), (GuiRect{2, 2, 3, 3}));
    EXPECT_EQ(unionRects({2, 2, 3, 3}, {0, 0, -4, 5}), (GuiRect{2, 2, 3, 3}));
}

using GeometryTest = GuiTest;

TEST_F(GeometryTest, ClipNarrowsThroughThreeInsetLevels)
{
    Panel root("root", "root");
    root.setBounds(0, 0, 100, 100);
    root.setInsets(10, 10, 10, 10);
    auto* middle = new Panel("m", "m");
    middle->setBounds(0, 0, 100, 100);
    middle->setInsets(5, 5, 5, 5);
    root.add(middle);
    auto* leaf = new Panel("l", "l");
    leaf->setBounds(-20, -20, 200, 200);
    middle->add(leaf);

    // Each level's insets narrow the clip already reached, not the panel's own bounds. The root's
    // 0 to 100 becomes 10 to 90 for the middle, and that becomes 15 to 85 for the leaf, although
    // the middle panel itself reaches to 110.
    EXPECT_EQ(root.getClipRect(), (GuiRect{0, 0, 100, 100}));
    EXPECT_EQ(middle->getClipRect(), (GuiRect{10, 10, 80, 80}));
    EXPECT_EQ(leaf->getClipRect(), (GuiRect{15, 15, 70, 70}));

    // Either flag alone lifts the clipping by the parents. The leaf then keeps its full size at
    // -20 + 10 + 5 = -5.
    leaf->clipToParent = false;
    EXPECT_EQ(leaf->getClipRect(), (GuiRect{-5, -5, 200, 200}));
    leaf->clipToParent = true;
    leaf->overlappingAllowed = true;
    EXPECT_EQ(leaf->getClipRect(), (GuiRect{-5, -5, 200, 200}));
}

TEST_F(GeometryTest, NegativeSizeGivesEmptyClipNotACrash)
{
    Panel root("root", "root");
    root.setBounds(0, 0, 100, 100);
    auto* child = new Panel("c", "c");
    root.add(child);
    child->setBounds(10, 10, -30, 20);
    EXPECT_EQ(child->getClipRect(), (GuiRect{0, 0, 0, 0}));
}

TEST_F(GeometryTest, RelativeAndAlignedChildrenArePlacedInTheContentArea)
{
    Panel root("root", "root");
    root.setBounds(0, 0, 200, 100);
    root.setInsets(10, 0, 10, 0);  // content 180 x 100
    auto* relative = new Panel("r", "r");
    relative->setRelativePosition(0.5f, 0.25f);
    relative->setRelativeSize(0.5f, 0.5f);
    relative->margin[0] = 3;
    auto* right = new Panel("a", "a");
    right->setSize(20, 10);
    right->positionType = 2;
    right->alignment[0] = 1;
    right->alignment[1] = 2;
    right->margin[2] = 5;
    root.add(relative);
    root.add(right);

    // Shares are taken of the content area, 180 x 100: x is 0.5 * 180 plus margin 3 = 93, y is
    // 0.25 * 100 = 25. The left inset of 10 is not part of the position.
    EXPECT_EQ(relative->getPosition(), (Panel::IntPair{93, 25}));
    EXPECT_EQ(relative->getSize(), (Panel::IntPair{90, 50}));
    // Position type 2 uses the alignment codes, here right and centre: 180 - 20 - 5 = 155 and (100
    // - 10) / 2 = 45.
    EXPECT_EQ(right->getPosition(), (Panel::IntPair{155, 45}));
}

TEST_F(GeometryTest, PreferredSizeIsTheBoundingBoxWithTheOrigin)
{
    Panel root("root", "root");
    auto* child = new Panel("c", "c");
    child->setBounds(-10, 5, 20, 20);
    root.add(child);
    // The box spans -10 to 10 across, so the width is 20. Downwards the child covers 5 to 25, but
    // the origin counts too, so the height is 25, not 20.
    EXPECT_EQ(root.getLayout()->getPreferredSize(), (Panel::IntPair{20, 25}));
}

// Counts the validation passes that reach this panel and still runs them, so a test can tell a
// pass that was skipped from one that changed nothing.
struct CountingPanel : Panel {
    using Panel::Panel;
    void validateTree() override
    {
        ++validations;
        Panel::validateTree();
    }
    int validations = 0;
};

TEST_F(GeometryTest, SameSizeIsInertAndBulkLoadSkipsTheLayout)
{
    CountingPanel root("root", "root");
    auto* child = new Panel("c", "c");
    root.add(child);
    child->setSize(10, 10);
    // Adding the child and giving it its first size cost one pass together; the same size again
    // costs none.
    EXPECT_EQ(root.validations, 1);
    child->setSize(10, 10);
    EXPECT_EQ(root.validations, 1);

    auto* relative = new Panel("r", "r");
    root.setSize(100, 100);
    root.add(relative);
    // While bulk loading is on, sizes are stored but no child is placed, so the relative panel
    // stays 0 x 0. After it is switched off, validateTree catches up: 0.5 * 200 = 100.
    GuiManager::getSingleton()->setBulkLoading(true);
    relative->setRelativeSize(0.5f, 0.5f);
    root.setSize(200, 200);
    EXPECT_EQ(relative->getSize(), (Panel::IntPair{0, 0}));
    GuiManager::getSingleton()->setBulkLoading(false);
    root.validateTree();
    EXPECT_EQ(relative->getSize(), (Panel::IntPair{100, 100}));
}

TEST_F(GeometryTest, PackAddsTheTextureBorderNotThePadding)
{
    Panel bare("b", "b");
    auto* a = new Panel("a", "a");
    a->setBounds(0, 0, 30, 40);
    bare.add(a);
    bare.pack(true, true);  // without texture the fixed flags do not matter
    EXPECT_EQ(bare.getSize(), (Panel::IntPair{30, 40}));

    Panel framed("f", "f");
    GuiTextureInfo* info = texture();
    info->padding[0] = 50;  // not part of the packed size
    framed.setTextureInfo(info);
    framed.setSize(7, 9);
    auto* b = new Panel("b", "b");
    b->setBounds(0, 0, 30, 40);
    framed.add(b);
    // The first flag frees the width and the second keeps the height at 9. The width is the
    // child's 30 plus 6 for the border; the padding of 50 would show at once if it were counted.
    framed.pack(false, true);
    EXPECT_EQ(framed.getSize(), (Panel::IntPair{36, 9}));
}
