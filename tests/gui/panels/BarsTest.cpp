// Consumption bars (covered part, surplus, deficit) and icon bars (lit and shaded icons, spacing).
#include "PanelsTestSupport.h"

#include <cmath>
#include <limits>

#include "gui/ConsumptionBar.h"
#include "gui/FlowLayout.h"
#include "gui/IconBar.h"

namespace {

// Field order matters: the case table below fills it as covered, surplus, deficit.
struct Widths {
    int covered, surplus, deficit;
};

// Needs a bar that has been given values, because its parts are built with the first ones.
Widths widthsOf(const ConsumptionBar& bar)
{
    return {bar.getConsumptionPart()->getSize().first, bar.getSurplusPart()->getSize().first,
            bar.getDeficitPart()->getSize().first};
}

// Uses the ordered children so that a comparison also checks the order, not just which ids are
// there.
std::vector<std::string> childIds(const Panel& panel)
{
    std::vector<std::string> ids;
    for (VardaneContainer* child : panel.getOrderedChildren())
        ids.push_back(child->getId());
    return ids;
}

}  // namespace

class BarsTest : public PanelsTest {
protected:
    ConsumptionBar* bar(int w, int h)
    {
        auto* made = adopt(new ConsumptionBar());
        // The parts build their ids from this one, such as "Bar/SurplusBar", so it is set before
        // any values.
        made->setId("Bar");
        made->setSize(w, h);
        return made;
    }
    IconBar* iconTemplate(int count, bool shade, int width = 200)
    {
        auto* made = new IconBar("Icons", "Icons");
        // A template is not put into the overlay, so no parent frees it and the fixture has to.
        owned.emplace_back(made);
        made->setSize(width, 16);
        made->configure({16, 16}, "Icon", shade, count);
        return made;
    }
    IconBar* cloneWithValue(IconBar* source, int value)
    {
        // The clone's icons follow the value the source has at this moment, so it is set first.
        source->setValue(value);
        auto* copy = dynamic_cast<IconBar*>(source->instantiate("Copy", "Copy"));
        return adopt(copy);
    }

    std::vector<std::unique_ptr<Panel>> owned;
};

TEST_F(BarsTest, PartsAlwaysFillTheContentWidthInTheWinnersColour)
{
    const float huge = std::numeric_limits<float>::max();
    struct Case {
        float p, c;
        Widths expected;
    };
    // The smaller value over the larger gives the covered share: for 100 / 25 that is 200 * 25 /
    // 100 = 50, leaving 150 as surplus. Equal values, even 0 / 0, cover everything. Negative and
    // NaN production come out as zero production would, a full deficit, and a huge production
    // rounds the covered part down to 0.
    const Case cases[] = {
        {0, 0, {200, 0, 0}},     {100, 25, {50, 150, 0}}, {25, 100, {50, 0, 150}},
        {50, 50, {200, 0, 0}},   {-10, 5, {0, 0, 200}},   {huge, 1, {0, 200, 0}},
        {std::nanf(""), 10, {0, 0, 200}},
    };
    ConsumptionBar* b = bar(200, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + " / " + std::to_string(c.c));
        b->setValues(c.p, c.c);
        const Widths w = widthsOf(*b);
        EXPECT_EQ(w.covered, c.expected.covered);
        EXPECT_EQ(w.surplus, c.expected.surplus);
        EXPECT_EQ(w.deficit, c.expected.deficit);
        // Surplus and deficit both start where the covered part ends; they can share the place
        // because at least one of them has width 0.
        EXPECT_EQ(b->getSurplusPart()->getPosition(), (Panel::IntPair{w.covered, 0}));
        EXPECT_EQ(b->getDeficitPart()->getPosition(), (Panel::IntPair{w.covered, 0}));
        EXPECT_EQ(b->getConsumptionPart()->getSize().second, 20);
    }
}

TEST_F(BarsTest, PartsAreBuiltOnceOnTheFirstValuesAndFollowInsetsAndSize)
{
    ConsumptionBar* b = bar(200, 20);
    EXPECT_FALSE(b->isBuilt());
    EXPECT_EQ(b->getChildCount(), 0u);
    b->setValues(100, 25);
    // Repeating the call must reuse the three parts, which the list of ids below confirms.
    b->setValues(100, 25);
    EXPECT_EQ(childIds(*b), (std::vector<std::string>{"Bar/ConsumptionBar", "Bar/SurplusBar", "Bar/DeficitBar"}));
    EXPECT_EQ(b->getConsumptionPart()->getTextureInfo(), textureNamed("WhiteTrans33"));

    b->setInsets(10, 2, 10, 2);  // content 180 x 16
    // The new insets alone lay the parts out again: 180 * 25 / 100 = 45, and 135 remain.
    EXPECT_EQ(widthsOf(*b).covered, 45);
    EXPECT_EQ(widthsOf(*b).surplus, 135);
    EXPECT_EQ(b->getConsumptionPart()->getSize().second, 16);
    b->setSize(420, 20);  // content 400
    // Here 420 - 20 = 400 pixels of content, a quarter of which is 100; the stored values are
    // reused without another setValues.
    EXPECT_EQ(widthsOf(*b).covered, 100);
    EXPECT_EQ(b->getProduction(), 100);
    EXPECT_EQ(b->getConsumption(), 25);
}

TEST_F(BarsTest, SurplusAndDeficitTexturesFallBackToTheConsumptionTexture)
{
    ConsumptionBar* b = bar(100, 10);
    b->setValues(1, 1);
    EXPECT_EQ(b->getSurplusPart()->getTextureInfo(), textureNamed("WhiteTrans33"));
    b->setSurplusTexture(textureNamed("Icon"));
    EXPECT_EQ(b->getSurplusPart()->getTextureInfo(), textureNamed("Icon"));
    // A surplus texture of its own leaves the deficit part on the consumption texture.
    EXPECT_EQ(b->getDeficitPart()->getTextureInfo(), textureNamed("WhiteTrans33"));
    // Setting the main texture also replaces the surplus texture set before, so a separate one has
    // to be set after this call.
    b->setTexture(textureNamed("Tab"));
    for (Panel* part : {b->getConsumptionPart(), b->getSurplusPart(), b->getDeficitPart()})
        EXPECT_EQ(part->getTextureInfo(), textureNamed("Tab"));
}

TEST_F(BarsTest, ACopyHasItsOwnThreePartsWithTheValuesAndColoursButNoTextures)
{
    ConsumptionBar* b = bar(200, 20);
    b->setDeficitColour(Ogre::ColourValue::Red);
    b->setValues(25, 100);
    std::unique_ptr<Panel> copy(b->instantiate("Copy", "Copy"));
    auto* bar = dynamic_cast<ConsumptionBar*>(copy.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(childIds(*bar), (std::vector<std::string>{"Copy/ConsumptionBar", "Copy/SurplusBar", "Copy/DeficitBar"}));
    // Consumption 100 against production 25 leaves 200 * 75 / 100 = 150 uncovered.
    EXPECT_EQ(widthsOf(*bar).deficit, 150);
    EXPECT_EQ(bar->getDeficitPart()->getColour(), Ogre::ColourValue::Red);
    // Whoever clones a bar has to give the copy a texture, although the source's values and
    // colours come along.
    EXPECT_EQ(bar->getConsumptionPart()->getTextureInfo(), nullptr);
}

TEST_F(BarsTest, ACloneShowsTheLitIconsThenTheShadedOnes)
{
    IconBar* source = iconTemplate(5, true);
    EXPECT_EQ(source->getChildCount(), 0u);  // a configured bar has no icons until cloned
    IconBar* copy = cloneWithValue(source, 3);
    EXPECT_EQ(childIds(*copy), (std::vector<std::string>{"Copy/Icon0", "Copy/Icon1", "Copy/Icon2", "Copy/IconShade3",
                                                         "Copy/IconShade4"}));
    EXPECT_EQ(copy->findChild("Copy/Icon2", false)->asPanel()->getTextureInfo(), textureNamed("Icon"));
    EXPECT_EQ(copy->findChild("Copy/IconShade3", false)->asPanel()->getTextureInfo(), textureNamed("Icon/Shade"));
    EXPECT_EQ(copy->findChild("Copy/Icon0", false)->asPanel()->getSize(), (Panel::IntPair{16, 16}));
    // 200 / 5 = 40 per place, a gap of 24, spread by 24 / 4.
    auto* flow = dynamic_cast<FlowLayout*>(copy->getLayout());
    ASSERT_NE(flow, nullptr);
    // The spread is added to the gap: 24 + 24 / 4 = 30. Five icons of 16 and four spaces of 30
    // then fill the 200 pixels exactly.
    EXPECT_EQ(flow->mSpacing, 30);
    EXPECT_EQ(flow->mVertical, 0);
    EXPECT_TRUE(flow->mHCenter);
    EXPECT_FALSE(flow->mVCenter);
}

TEST_F(BarsTest, IconCountsByCase)
{
    struct Case {
        int count;
        bool shade;
        int value;
        size_t lit, shaded;
        int places;
    };
    // Lit icons follow the value and are not limited by the places, so 0 places with value 2 still
    // give two icons. Shaded ones fill just the places left over.
    const Case cases[] = {
        {5, false, 3, 3, 0, 5},      // without shade the missing places stay empty
        {5, true, 7, 7, 0, 5},       // more than the places: all lit, none shaded
        {1, true, 0, 0, 1, 1},       // one place: no gap to spread
        {0, true, 2, 2, 0, 0},       // no places
        {300, false, 0, 0, 0, 256},  // cut to 256
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        IconBar* copy = cloneWithValue(iconTemplate(c.count, c.shade), c.value);
        size_t lit = 0, shaded = 0;
        // Tests for the longer "/IconShade", since "/Icon" would match both kinds.
        for (VardaneContainer* child : copy->getChildren())
            (child->getId().find("/IconShade") != std::string::npos ? shaded : lit) += 1;
        EXPECT_EQ(lit, c.lit);
        EXPECT_EQ(shaded, c.shaded);
        // Counts places, not icons: the first case has 3 children but reports 5.
        EXPECT_EQ(copy->getIconCount(), c.places);
        // The spread divides by the places less one, which has no meaning below two places, so the
        // spacing has to stay 0.
        if (c.count < 2) {
            EXPECT_EQ(dynamic_cast<FlowLayout*>(copy->getLayout())->mSpacing, 0);
        }
        // Each round's clone has the same id "Copy", so it is taken out before the next one is
        // added.
        root()->removeChild(copy, true);
    }
}

TEST_F(BarsTest, AMissingShadeTextureGivesNoShadedIcons)
{
    IconBar* source = new IconBar("Icons", "Icons");
    owned.emplace_back(source);
    source->setSize(100, 16);
    // The fixture registers "Tab" but no "Tab/Shade", so the shade is asked for without a texture
    // to draw it.
    source->configure({16, 16}, "Tab", true, 4);
    EXPECT_EQ(source->getShadeTextureId(), "Tab/Shade");
    IconBar* copy = cloneWithValue(source, 1);
    // Value 1 of 4 would leave three shaded places; without the texture they are left out and the
    // lit icon still appears.
    EXPECT_EQ(childIds(*copy), (std::vector<std::string>{"Copy/Icon0"}));
}
