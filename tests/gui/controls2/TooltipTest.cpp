// Tooltips: the text column, the empty description, copies, translation and the peer-text flag.
#include "Controls2TestSupport.h"

#include <fstream>

#include "core/Globals.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"
#include "support/TestFiles.h"

// Gives the tooltip a frame texture with 6 pixels of border on each side and lets a test choose
// the minimum column width through Globals. Text is 5 pixels per character and 10 high.
class TooltipTest : public Controls2Test {
protected:
    void SetUp() override
    {
        Controls2Test::SetUp();
        const int border[4] = {6, 6, 6, 6};
        registerTexture(Tooltip::TEXTURE, border);
    }
    void TearDown() override
    {
        // The width loaded by a test lives in the singleton, so it is dropped here before it can
        // reach another test.
        Globals::destroySingleton();
        Controls2Test::TearDown();
    }
    void setMinimumWidth(int value)
    {
        const std::string path = (std::filesystem::temp_directory_path() / "vr-tooltip-globals.xml").string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when load() reads it.
        std::ofstream(path) << "<gui><resolution><minTooltipWidth value=\"" << value
                            << "\"/></resolution></gui>";
        Globals::getSingleton()->load(path);
        std::filesystem::remove(path);
    }
};

// The column is the larger of the minimum and the name's width: "ab" needs 10 and gets 50, twenty
// letters need 100 and get 100. The frame adds 6 + 6.
TEST_F(TooltipTest, AWideNameWidensTheColumnAndTheFrameTakesTheBorder)
{
    setMinimumWidth(50);
    Tooltip narrow(L"some words here", L"ab");
    EXPECT_EQ(narrow.mContentWidth, 50);
    Tooltip wide(L"some words here", std::wstring(20, L'n'));  // 100 pixels
    EXPECT_EQ(wide.mContentWidth, 100);
    EXPECT_EQ(wide.mDescriptionArea->getSize().first, 100);
    EXPECT_EQ(wide.getSize(), (Panel::IntPair{100 + 12, wide.mContentHeight + 12}));
    setMinimumWidth(100000);  // clamped to the window
    EXPECT_EQ(Tooltip::readMinimumWidth(), 800);
}

// An empty description still takes one line, while the empty name adds no height.
TEST_F(TooltipTest, AnEmptyDescriptionIsOneLineHigh)
{
    setMinimumWidth(200);
    Tooltip tip(L"", L"");
    EXPECT_EQ(tip.mContentWidth, 200);
    EXPECT_EQ(tip.mDescriptionArea->getOuterSize().second, 10) << "one line of the description font";
    EXPECT_EQ(tip.getSize().second, 10 + 12);
    // Without a column width the description is one auto-sized line, not a word per line.
    setMinimumWidth(0);
    Tooltip words(L"one two three four", L"");
    EXPECT_EQ(words.mDescriptionArea->getLines().size(), 1u);
}

TEST_F(TooltipTest, ACopyShowsNoText)
{
    Tooltip tip(L"desc", L"name");
    std::unique_ptr<Panel> copy(tip.instantiate("tooltip", "tooltip"));
    auto* copied = dynamic_cast<Tooltip*>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->mNameArea, nullptr);
    EXPECT_TRUE(copied->mNameArea->getDisplayText().empty());
    EXPECT_TRUE(copied->mDescriptionArea->getDisplayText().empty());
    // Two and not four: the copy did not add a second pair of text areas.
    EXPECT_EQ(copied->getChildCount(), 2u);
}

TEST_F(TooltipTest, PeerTextIsShownAsWritten)
{
    // The third argument marks the text as coming from a peer: brackets are not looked up and tags
    // are not interpreted.
    Tooltip peer(L"[key] <br/> x", L"[name]", true);
    EXPECT_EQ(peer.mNameArea->getDisplayText(), L"[name]");
    EXPECT_FALSE(peer.mDescriptionArea->mLocalize);
    EXPECT_TRUE(peer.mDescriptionArea->mPlainText);
    Tooltip own(L"d", L"n");
    EXPECT_TRUE(own.mNameArea->mLocalize);
}
