// The GUI files in a real window: the gallery index (every layout, text placements, a like chain, a
// template reference, a clipped panel) drawn with the shipped fonts, checked on the read-back picture.
// The picture is kept in the build folder ("gui-gallery-window-test.png"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <OgreRenderWindow.h>

#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/GlyphPanel.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiFontBuilder.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderHook.h"
#include "gui/GuiTextureInfo.h"
#include "gui/RenderWindowSize.h"

#include "GuiWindowRig.h"

namespace {

const int kWidth = 400;
const int kHeight = 300;
using Rgb = std::vector<int>;
const Rgb kBackground{64, 64, 64};

class GuiGalleryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        GuiWindowRig::Options options;
        options.name = "GuiGalleryWindowTest";
        options.logFile = "gui-gallery-window-test.log";
        options.width = kWidth;
        options.height = kHeight;
        options.withOverlaySystem = true;
        options.background = Ogre::ColourValue(0.25f, 0.25f, 0.25f);
        options.locations = {{std::string(VR_CONTENT_DIR) + "/media/fonts", "FONTS"},
                             {"/usr/share/fonts/truetype/dejavu", "FONTS"}};
        ASSERT_TRUE(rig.open(options));
        ScreenSize::getSingleton()->width = kWidth;
        ScreenSize::getSingleton()->height = kHeight;
        setGuiRenderWindow(rig.window);

        for (const char* name : {"Humans/Font1", "Humans/Font2"}) {
            GuiFont* font = GuiFontBuilder::build(name);
            ASSERT_NE(font, nullptr) << name;
            ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", name, font);
        }
        GuiAnimator::replaceSingleton(new GuiAnimator());
        manager = new GuiManager();
        GuiManager::replaceSingleton(manager);
        manager->setFileLoader([](const std::string& file, GuiLoader::ElementRegistry& elements,
                                  GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            return file == "gui\\Gui_InitOverlay.xml" &&
                   GuiLoader::loadIndex("gui\\Gui_Gallery.xml", elements, overlays, listener, scale);
        });
        manager->initOverlay();
        manager->getRenderListener()->attach(rig.sceneManager, rig.viewport);
    }
    void TearDown() override
    {
        if (!rig.isOpen())
            return;
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ResourceMananger::getSingleton()->releaseCategory("fonts", true);
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        setGuiRenderWindow(nullptr);
        rig.close();
    }

    void renderAndRead(const std::string& savedAs) { rig.renderAndRead(savedAs); }
    Rgb at(int x, int y) const { return rig.at(x, y); }
    static bool near(const Rgb& a, const Rgb& b)
    {
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > 3)
                return false;
        return true;
    }
    void expectColour(const char* what, int x, int y, const Rgb& colour) const
    {
        EXPECT_TRUE(near(at(x, y), colour)) << what << " at " << x << "," << y << ": " << at(x, y)[0] << ","
                                            << at(x, y)[1] << "," << at(x, y)[2];
    }

    GuiWindowRig rig;
    GuiManager* manager = nullptr;
};

}  // namespace

TEST_F(GuiGalleryWindowTest, TheShippedFontsGiveTheBlankTheDigitsAdvance)
{
    for (const char* name : {"Humans/Font1", "Humans/Font2"}) {
        const GuiFont* font = ResourceMananger::getSingleton()->getResource<GuiFont>("fonts", name);
        ASSERT_NE(font, nullptr);
        EXPECT_GT(font->getAdvance('0'), 0.0f);
        EXPECT_EQ(font->getAdvance(' '), font->getAdvance('0'));
        EXPECT_NE(font->getGlyph('A'), nullptr);
        EXPECT_NE(font->getGlyph(0xE9), nullptr);
        EXPECT_EQ(font->getGlyph(0x20AC), nullptr);
        ASSERT_NE(font->getTexture(), nullptr);
        EXPECT_EQ(font->getTexture()->id, "FontTexture");
    }
}

TEST_F(GuiGalleryWindowTest, EveryLayoutAndTextShowsWhereItBelongs)
{
    ASSERT_TRUE(manager->show("Gallery"));
    manager->reapplyAllTextModels();
    renderAndRead("gui-gallery-window-test.png");

    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, yellow{255, 255, 0}, magenta{255, 0, 255},
        cyan{0, 255, 255}, white{255, 255, 255};
    const Rgb cells[] = {red, green, blue, yellow, magenta, cyan, white};
    for (int i = 0; i < 7; ++i)
        expectColour("grid cell", (i % 5) * 20 + 10, (i / 5) * 20 + 10, cells[i]);
    expectColour("north", 155, 10, red);
    expectColour("south", 155, 80, blue);
    expectColour("west", 120, 45, yellow);
    expectColour("east", 190, 45, green);
    expectColour("center", 155, 45, magenta);
    expectColour("row first", 10, 60, cyan);
    EXPECT_FALSE(near(at(30, 60), red)) << "the hidden row child is drawn";
    EXPECT_FALSE(near(at(30, 60), kBackground)) << "the row's third child is not where the hidden one starts";
    expectColour("clipped child inside", 245, 255, red);
    expectColour("clipped child outside", 255, 255, kBackground);
    expectColour("clipped child below", 245, 265, kBackground);

    // The right-aligned text: its pixels only in its right part, all in the model's green.
    int inked = 0;
    for (int y = 45; y < 69; ++y) {
        for (int x = 210; x < 390; ++x) {
            const Rgb p = at(x, y);
            // Ink: clearly off the background (the glyphs' soft edges blend into it).
            if (std::abs(p[0] - 64) < 30 && std::abs(p[1] - 64) < 30 && std::abs(p[2] - 64) < 30)
                continue;
            ++inked;
            EXPECT_GT(x, 300) << "text pixel at " << x << "," << y;
            EXPECT_GT(p[1], p[0] + 20) << "not green at " << x << "," << y;
            EXPECT_GT(p[1], p[2] + 20) << "not green at " << x << "," << y;
            if (x <= 300 || p[1] <= p[0] + 20)
                return;  // one report is enough
        }
    }
    EXPECT_GT(inked, 20);
}

// The layouts and the text the first gallery check leaves out: the isometric grid's diamond, the list
// layout's rows inside the panel's padding, and the wrapped text's lines inside its width.
TEST_F(GuiGalleryWindowTest, TheIsometricGridTheListRowsAndTheWrappedTextShowWhereTheyBelong)
{
    ASSERT_TRUE(manager->show("Gallery"));
    manager->reapplyAllTextModels();
    renderAndRead("gui-gallery-window-test-more.png");

    // Two columns of 20 x 10 cells at (40, 80), each row shifted half a cell: the cells' places and colours.
    struct Cell {
        int x, y;
        Rgb colour;
    };
    const Cell cells[] = {{60, 80, {255, 0, 0}}, {70, 90, {0, 255, 0}}, {50, 85, {0, 0, 255}}, {60, 95, {255, 255, 0}}};
    for (int i = 0; i < 4; ++i) {
        Panel* cell = manager->getElement("Iso" + std::to_string(i));
        ASSERT_NE(cell, nullptr);
        const GuiRect r = cell->getScreenRect();
        EXPECT_EQ(r.x, cells[i].x) << i;
        EXPECT_EQ(r.y, cells[i].y) << i;
        // The middle of a cell that no later cell covers.
        expectColour("isometric cell", r.x + (i == 2 ? 2 : 7), r.y + (i == 0 ? 2 : 7), cells[i].colour);
    }

    // The form at (110, 100), 90 x 60 with padding 8: the value starts after the 30-pixel label column
    // and ends at the right padding; the frame shows beside it.
    const Rgb cyan{0, 255, 255};
    Panel* value = manager->getElement("Form/Value");
    ASSERT_NE(value, nullptr);
    const GuiRect v = value->getScreenRect();
    EXPECT_EQ(v.x, 110 + 8 + 30);
    EXPECT_EQ(v.x + v.w, 110 + 90 - 8);
    expectColour("value's left end", v.x + 1, v.y + v.h / 2, cyan);
    expectColour("value's right end", v.x + v.w - 2, v.y + v.h / 2, cyan);
    EXPECT_FALSE(near(at(v.x + v.w + 3, v.y + v.h / 2), cyan)) << "the value runs into the padding";
    Panel* caption = manager->getElement("Form/Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getScreenRect().x, 110 + 8);

    // The wrapped text (120 wide at 210, 75): several bands of ink, none right of its width.
    int bands = 0;
    bool inBand = false;
    for (int y = 75; y < 160; ++y) {
        bool inked = false;
        for (int x = 210; x < 400; ++x) {
            const Rgb p = at(x, y);
            if (p[0] > 160 && p[1] > 160 && p[2] > 160) {
                inked = true;
                EXPECT_LT(x, 330) << "wrapped text beyond its width at " << x << "," << y;
                if (x >= 330)
                    return;
            }
        }
        if (inked && !inBand)
            ++bands;
        inBand = inked;
    }
    EXPECT_GE(bands, 4);
}
