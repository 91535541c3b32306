/*
 * Checks the positions, sizes and preferred sizes that the GUI layouts compute for small panel
 * trees, using numbers that can be worked out by hand. A test hands the root panel a layout, fills
 * the panel through child(), and compares what the children report with the expected geometry. The
 * layout goes in first, since adding a child already places it; some tests therefore read
 * positions without calling validateTree(). Root takes the layout by unique_ptr, so tests that
 * need it again fetch it with getLayout() and cast it to the concrete class.
 */
#include "GuiTestSupport.h"

#include "gui/AbsoluteLayout.h"
#include "gui/BorderLayout.h"
#include "gui/FlowLayout.h"
#include "gui/GridLayout.h"
#include "gui/IsometricGridLayout.h"
#include "gui/ListLayout.h"
#include "gui/PositionListLayout.h"

namespace {

// Creates a panel that uses the id for both constructor arguments and adds it to the parent. The
// size is set before add(), because add() can lay the child out at once and would otherwise work
// with the wrong size. A constraint of -1 means none was given; what other values mean depends on
// the parent's layout. The returned pointer is for inspection, and the tests never delete it.
Panel* child(Panel& parent, const std::string& id, int w, int h, int constraint = -1)
{
    auto* panel = new Panel(id, id);
    panel->setSize(w, h);
    parent.add(panel, constraint, false);
    return panel;
}

}  // namespace

class LayoutTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Every centred, stretched or right-aligned number expected for root derives from these
        // 200 x 100 pixels, so changing them shifts most tests.
        root.setSize(200, 100);
    }
    Panel root{"root", "root"};
};

TEST_F(LayoutTest, FlowColumnSkipsHiddenChildrenAndCentres)
{
    // A column with gap 5, centred across: a lands at x = (200 - 20) / 2 = 90.
    root.setLayout(std::make_unique<FlowLayout>(1, 5, false, true, false, 0.0f));
    Panel* a = child(root, "a", 20, 10);
    Panel* b = child(root, "b", 40, 10);
    Panel* c = child(root, "c", 20, 10);
    b->setVisible(false, false);
    root.validateTree();
    EXPECT_EQ(a->getPosition(), (Panel::IntPair{90, 0}));
    // The hidden b has a position, (200 - 40) / 2 = 80 and 10 + 5 = 15, but uses up no room, so c
    // gets the same y.
    EXPECT_EQ(b->getPosition(), (Panel::IntPair{80, 15}));
    EXPECT_EQ(c->getPosition(), (Panel::IntPair{90, 15}));
    // Only a and c count: width 20 rather than b's 40, height 10 + 5 + 10 = 25.
    EXPECT_EQ(root.getLayout()->getPreferredSize(), (Panel::IntPair{20, 25}));
}

TEST_F(LayoutTest, AnimatedFlowMarksEveryChildAfterTheFirst)
{
    root.setLayout(std::make_unique<FlowLayout>(0, 0, false, false, true, 0.5f));
    Panel* a = child(root, "a", 20, 10);
    Panel* b = child(root, "b", 20, 10);
    // No validateTree() here: the animation marks and the position below come from adding the
    // children alone.
    EXPECT_TRUE(a->onShowAnimations.empty());
    EXPECT_EQ(b->onShowAnimations, (std::vector<std::string>{"b"}));
    EXPECT_TRUE(b->hideReversesShow);
    EXPECT_EQ(b->getPosition(), (Panel::IntPair{20, 0}));
}

TEST_F(LayoutTest, GridRowsCellsAndConstraints)
{
    // Two columns with gaps 2 and 3 and cells of 10 x 12, so columns start every 12 pixels and
    // rows every 15.
    auto grid = std::make_unique<GridLayout>(2, 2, 3, 10, 12, -1);
    EXPECT_EQ(grid->mCellBehaviour, 0);
    root.setLayout(std::move(grid));
    std::vector<Panel*> kids;
    for (int i = 0; i < 5; ++i)
        kids.push_back(child(root, "k" + std::to_string(i), 4, 4));
    // Constraint 3 keeps this panel out of the grid: it takes no cell, adds no row and stays where
    // the next line puts it.
    Panel* outside = child(root, "x", 4, 4, 3);
    outside->setPosition(77, 77);
    root.validateTree();
    auto* layout = static_cast<GridLayout*>(root.getLayout());
    EXPECT_EQ(layout->mRows, 3);
    // Child 4 falls in column 0 of row 2, at y = 2 * 15; child 3 falls in column 1 of row 1.
    EXPECT_EQ(kids[4]->getPosition(), (Panel::IntPair{0, 30}));
    EXPECT_EQ(kids[3]->getPosition(), (Panel::IntPair{12, 15}));
    EXPECT_EQ(outside->getPosition(), (Panel::IntPair{77, 77}));
    // Width 2 * 10 + 2 = 22, height 3 * 12 + 2 * 3 = 42.
    EXPECT_EQ(layout->getPreferredSize(), (Panel::IntPair{22, 42}));
}

TEST_F(LayoutTest, GridWithoutColumnsAndFixedPositions)
{
    // With zero columns and no cell size the children form one row by their own widths, so b
    // starts at 10 + 4 = 14.
    auto grid = std::make_unique<GridLayout>(0, 4, 0, 0, 0, -1);
    EXPECT_EQ(grid->mCellBehaviour, 4);
    root.setLayout(std::move(grid));
    Panel* a = child(root, "a", 10, 6);
    Panel* b = child(root, "b", 8, 9);
    EXPECT_EQ(b->getPosition(), (Panel::IntPair{14, 0}));
    // Zero columns still subtract one gap: 0 - 4 = -4. The negative width is the value callers
    // get.
    EXPECT_EQ(root.getLayout()->getPreferredSize().first, -4);
    auto* layout = static_cast<GridLayout*>(root.getLayout());
    // Without this flag, removing a would let b move up into the freed place; with it b stays at
    // 14.
    layout->mFixedPositions = true;
    root.removeChild(a, true);
    EXPECT_EQ(b->getPosition(), (Panel::IntPair{14, 0}));
}

TEST_F(LayoutTest, IsometricPlacement)
{
    // Cells are 20 x 10 with no gaps. Measured from a, the next column is (10, 10) away and the
    // next row (-10, 5), which puts c, first in the second row, to the left of a.
    root.setLayout(std::make_unique<IsometricGridLayout>(2, 0, 0, 20, 10, 0));
    Panel* a = child(root, "a", 4, 4);
    Panel* b = child(root, "b", 4, 4);
    Panel* c = child(root, "c", 4, 4);
    root.validateTree();  // 2 rows
    EXPECT_EQ(a->getPosition(), (Panel::IntPair{20, 0}));
    EXPECT_EQ(b->getPosition(), (Panel::IntPair{30, 10}));
    EXPECT_EQ(c->getPosition(), (Panel::IntPair{10, 5}));
}

TEST_F(LayoutTest, BorderRegionsStretchedOrAligned)
{
    root.setLayout(std::make_unique<BorderLayout>(true, true, false));
    Panel* n = child(root, "n", 10, 10, BorderLayout::NORTH);
    Panel* s = child(root, "s", 10, 20, BorderLayout::SOUTH);
    Panel* w = child(root, "w", 30, 5, BorderLayout::WEST);
    Panel* e = child(root, "e", 40, 5, BorderLayout::EAST);
    // No constraint is given, and the panel ends up in the centre. It gets what the borders leave:
    // 200 - 30 - 40 = 130 wide and 100 - 10 - 20 = 70 high.
    Panel* c = child(root, "c", 1, 1);
    root.validateTree();
    EXPECT_EQ(n->getSize(), (Panel::IntPair{200, 10}));
    EXPECT_EQ(s->getPosition(), (Panel::IntPair{0, 80}));
    EXPECT_EQ(w->getSize(), (Panel::IntPair{30, 70}));
    EXPECT_EQ(e->getPosition(), (Panel::IntPair{160, 10}));
    EXPECT_EQ(c->getPosition(), (Panel::IntPair{30, 10}));
    EXPECT_EQ(c->getSize(), (Panel::IntPair{130, 70}));

    Panel other("o", "o");
    other.setSize(100, 60);
    // With the first flag false, a border child keeps its own size and is aligned within its
    // region instead of being stretched.
    other.setLayout(std::make_unique<BorderLayout>(false, true, false));
    Panel* east = child(other, "e", 20, 10, BorderLayout::EAST);
    // Vertical alignment 1 moves the panel to the lower end: y = 60 - 10 = 50.
    east->alignment[1] = 1;
    other.validateTree();
    EXPECT_EQ(east->getSize(), (Panel::IntPair{20, 10}));
    EXPECT_EQ(east->getPosition(), (Panel::IntPair{80, 50}));
}

TEST_F(LayoutTest, BorderKeepsOnlyTheLastChildAtAPosition)
{
    root.setLayout(std::make_unique<BorderLayout>(true, true, false));
    child(root, "n1", 10, 10, BorderLayout::NORTH);
    Panel* second = child(root, "n2", 10, 10, BorderLayout::NORTH);
    auto* layout = static_cast<BorderLayout*>(root.getLayout());
    // A position holds one child, so the later NORTH panel replaces the earlier one in the layout.
    EXPECT_EQ(layout->getChild(BorderLayout::NORTH), second);
    child(root, "odd", 10, 10, 9);  // outside 0..4: centred
    EXPECT_NE(layout->getChild(BorderLayout::CENTER), nullptr);
}

TEST_F(LayoutTest, ListRowsCaptionsAndRemovingAPartner)
{
    GuiLogSandbox logs;
    root.setLayout(std::make_unique<ListLayout>(50, 2));
    Panel* label = child(root, "l", 10, 10);
    // The second constructor argument marks this panel as a caption. It arrives while l still
    // waits for its partner, which is what the log line reports; l gets no row.
    Panel* caption = new Panel("cap", "list/_Caption");
    caption->setSize(10, 8);
    root.add(caption, -1, false);
    auto* layout = static_cast<ListLayout*>(root.getLayout());
    ASSERT_EQ(layout->getRows().size(), 1u);
    EXPECT_EQ(logs.lines("logGui.txt"), (std::vector<std::string>{
                                            "childElements not correct for listlayout on panel 'root' before caption 'cap'"}));
    (void)label;
    Panel* l2 = child(root, "l2", 10, 10);
    Panel* e2 = child(root, "e2", 10, 14);
    ASSERT_EQ(layout->getRows().size(), 2u);
    root.validateTree();
    EXPECT_EQ(l2->getPosition(), (Panel::IntPair{0, 14}));  // caption: 2 x 2 above, 8 + 2 below
    EXPECT_EQ(e2->getSize(), (Panel::IntPair{150, 14}));
    const size_t before = root.getChildCount();
    // Removing one half of a row takes its partner l2 along, so two children go and only the
    // caption row is left.
    root.removeChild(e2, true);
    EXPECT_EQ(layout->getRows().size(), 1u);
    EXPECT_EQ(root.getChildCount(), before - 2);
}

// The insets frame the rows once: the first label starts at the inset corner, the element ends at the
// right inset, and the preferred size holds the rows plus the insets.
TEST_F(LayoutTest, ListRowsSitInsideTheInsetsOnce)
{
    root.setInsets(6, 4, 8, 3);
    root.setLayout(std::make_unique<ListLayout>(50, 2));
    Panel* label = child(root, "l", 10, 10);
    Panel* element = child(root, "e", 10, 12);
    root.validateTree();
    EXPECT_EQ(label->getScreenRect().x, root.getScreenRect().x + 6);
    EXPECT_EQ(label->getScreenRect().y, root.getScreenRect().y + 4);
    const GuiRect e = element->getScreenRect();
    EXPECT_EQ(e.x + e.w, root.getScreenRect().x + 200 - 8);
    // The element fills 200 - 14 - 50 = 136 beside the label column. The row is as high as its
    // taller panel, 12, plus the gap of 2 and the insets 4 + 3.
    EXPECT_EQ(root.getLayout()->getPreferredSize(), (std::pair<int, int>{50 + 136 + 14, 12 + 2 + 7}));
}

TEST_F(LayoutTest, PositionListCentresThePairAndLeavesA37thUnplaced)
{
    GuiLogSandbox logs;
    PositionListLayout* layout = nullptr;
    {
        auto owned = std::make_unique<PositionListLayout>(&root, 20, 10, 4, 2);
        // The raw pointer is taken before the move, after which root owns the layout.
        layout = owned.get();
        root.setLayout(std::move(owned));
    }
    Panel* a = child(root, "a", 20, 10, 0);
    Panel* b = child(root, "b", 20, 10, 1);
    root.validateTree();
    // The pair is 20 + 4 + 20 = 44 wide, so it starts at (200 - 44) / 2 = 78; y is (100 - 10) / 2
    // = 45.
    EXPECT_EQ(a->getPosition(), (Panel::IntPair{78, 45}));
    EXPECT_EQ(b->getPosition(), (Panel::IntPair{102, 45}));
    // a and b already hold two cells, so starting at 2 fills exactly the remaining ones.
    for (int i = 2; i < PositionListLayout::CELL_COUNT; ++i)
        child(root, "p" + std::to_string(i), 1, 1);
    EXPECT_EQ(layout->getPlaced().size(), 36u);
    child(root, "extra", 1, 1);
    EXPECT_EQ(layout->getPlaced().size(), 36u);
    EXPECT_EQ(logs.lines("logGui.txt").back(), "PositionListLayout: all cells are used; 'extra' is not placed");
    EXPECT_FLOAT_EQ(PositionListLayout::PATTERN[35][1], -2.5f);
    EXPECT_FLOAT_EQ(PositionListLayout::PATTERN[24][0], -1.5f);
}

TEST_F(LayoutTest, NoPassWhileBulkLoading)
{
    root.setLayout(std::make_unique<FlowLayout>(0, 0, false, false, false, 0.0f));
    GuiManager::getSingleton()->setBulkLoading(true);
    child(root, "a", 20, 10);
    Panel* b = child(root, "b", 20, 10);
    // While the flag is set, adding places nothing. It lives on the manager singleton, so it has
    // to be cleared before validateTree() can run a pass.
    EXPECT_EQ(b->getPosition(), (Panel::IntPair{0, 0}));
    GuiManager::getSingleton()->setBulkLoading(false);
    root.validateTree();
    EXPECT_EQ(b->getPosition(), (Panel::IntPair{20, 0}));
}

// Adding a child may place it without a full pass, and that shortcut has to agree with doLayout().
// Sixty children of mixed sizes are added, their positions saved, and then compared with those
// after a full pass.
TEST_F(LayoutTest, ALongFlowPlacesEachAddedChildAsAFullPassWould)
{
    struct Case {
        const char* name;
        int vertical;
        // The centring flags are named by axis, not by flow direction: in a column vCenter works
        // along the flow and hCenter across it, in a row the reverse.
        bool vCenter, hCenter, stretch;
    } cases[] = {
        {"column", 1, false, false, false},
        {"column centred across, stretched", 1, false, true, true},
        {"column centred along", 1, true, false, false},
        {"row centred across", 0, true, false, false},
    };
    for (const Case& c : cases) {
        Panel grown{"grown", "grown"};
        grown.setSize(200, 100);
        auto layout = std::make_unique<FlowLayout>(c.vertical, 3, c.vCenter, c.hCenter, false, 0.0f);
        layout->mStretchChildren = c.stretch;
        grown.setLayout(std::move(layout));
        std::vector<Panel*> added;
        for (int i = 0; i < 60; ++i) {
            Panel* made = child(grown, "c" + std::to_string(i), 10 + i % 7, 5 + i % 3);
            // Hidden only after it was added and placed, so the children that follow must skip a
            // gap that had been counted.
            if (i == 20)
                made->setVisible(false, false);
            added.push_back(made);
        }
        std::vector<std::pair<int, int>> placed;
        // Positions are saved once all children are in, because with centring along the flow a
        // later child can shift the earlier ones.
        for (Panel* made : added)
            placed.push_back(made->getOffsetPosition());
        grown.getLayout()->doLayout();
        for (size_t i = 0; i < added.size(); ++i)
            EXPECT_EQ(added[i]->getOffsetPosition(), placed[i]) << c.name << ", child " << i;
    }
}
