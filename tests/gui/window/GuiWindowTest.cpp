// The GUI drawn by the engine in a real window: a tree built in code over a flat-colour atlas, rendered
// once through the render-queue hook, read back from the window and checked pixel by pixel. The picture is
// kept in the build folder ("gui-window-test.png") for review. Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <OgreRenderWindow.h>
#include <OgreTextureManager.h>

#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/CursorInfo.h"
#include "gui/GlyphPanel.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderHook.h"
#include "gui/GuiRenderOperation.h"
#include "gui/GuiRenderer.h"
#include "gui/GuiTextureInfo.h"
#include "gui/MouseCursor.h"
#include "gui/OgreGuiRenderBackend.h"

#include "GuiWindowRig.h"

namespace {

// rig.at does not check its bounds, so probe points have to stay inside 400 by 300.
const int kWidth = 400;
const int kHeight = 300;

// A run of glyphs drawn as one batch, as a text area draws its lines. Without a texture name the batch
// samples the renderer's default texture, so the glyphs show their colour.
class GlyphRun : public Panel {
public:
    GlyphRun(const std::string& id, int y, const std::string& textureName, const Ogre::ColourValue& colour)
        : Panel(id, id), textureName(textureName)
    {
        // The lookup finds "Orange" only after SetUp has loaded the index, so a run cannot be
        // built earlier.
        GuiTextureInfo* orange =
            ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", "Orange");
        // Texture coordinates over a 128 by 64 atlas, taking 12 by 12 texels to match the glyph
        // size. With a rectangle starting at 32, u would run from 0.25 to 44/128 = 0.34375; v is
        // fixed at 2/64 to 14/64, so the entry must cover atlas rows 2 to 13.
        const float uv[4] = {static_cast<float>(orange->rectangle[0]) / 128, 2.0f / 64,
                             static_cast<float>(orange->rectangle[0] + 12) / 128, 14.0f / 64};
        // Glyphs start at x 20, 40 and 60 and are 12 wide, which leaves gaps such as 32 to 39 for
        // the background to show. The three codes 65 to 67 share one uv, so they look the same.
        for (int i = 0; i < 3; ++i) {
            glyphs.push_back(std::make_unique<GlyphPanel>(65 + i, uv, 12.0f));
            glyphs.back()->setBounds(20 + 20 * i, y, 12, 12);
            glyphs.back()->setColour(colour, true);
            line.push_back(glyphs.back().get());
        }
    }
    // The run owns its batch. The destructor body runs before the members go, so the batch is
    // deleted while the glyphs it was built from still exist.
    ~GlyphRun() override { delete text; }
    void collectRenderOperations(std::vector<GuiRenderOperation*>& normal,
                                 std::vector<GuiRenderOperation*>& top) override
    {
        Panel::collectRenderOperations(normal, top);
        // Built at the first collection and reused by later ones, so changes to the glyphs after
        // that do not rebuild the batch.
        if (!text)
            text = GuiRenderer::getSingletonPtr()->buildTextRenderOperation({line}, textureName);
        normal.push_back(text);
    }

private:
    std::string textureName;
    std::vector<std::unique_ptr<GlyphPanel>> glyphs;
    // Plain pointers to the panels owned by glyphs, in the form buildTextRenderOperation takes.
    std::vector<GlyphPanel*> line;
    GuiRenderOperation* text = nullptr;
};

class GuiWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        GuiWindowRig::Options options;
        options.name = "GuiWindowTest";
        options.logFile = "gui-window-test.log";
        options.width = kWidth;
        options.height = kHeight;
        ASSERT_TRUE(rig.open(options));

        // This fixture does not call rig.startGui, so it sets the screen size and creates the
        // singletons itself, and TearDown has to destroy them: rig.close leaves them alone while
        // the rig has no manager.
        ScreenSize::getSingleton()->width = kWidth;
        ScreenSize::getSingleton()->height = kHeight;
        GuiManager::replaceSingleton(new GuiManager());
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiLoader::ElementRegistry elements;
        GuiLoader::OverlayRegistry overlays;
        ASSERT_TRUE(GuiLoader::loadIndex("gui\\window\\Index.xml", elements, overlays, nullptr, 1.0f));

        // The pane vector is still empty here; the test adds its panes to it before rendering.
        // GlyphRun reaches the renderer through its singleton pointer when operations are
        // collected.
        hook = std::make_unique<GuiRenderHook>(new GuiRenderer(std::make_unique<OgreGuiRenderBackend>()), panes);
        hook->setEnabled(true);
        hook->attach(rig.sceneManager, rig.viewport);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there is no engine root and nothing to
        // undo.
        if (!rig.isOpen())
            return;
        // The hook goes first because it was given the panes and the cursor, which are deleted
        // next. The registry's textures are released before rig.close deletes the engine root.
        hook.reset();
        for (ContentPane* pane : panes)
            delete pane;
        cursor.reset();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        for (const char* category : {"Gui/Textures", "Gui/TextureBank", "Gui/CursorInfos"})
            registry->releaseCategory(category, true);
        ResourceMananger::destroySingleton();
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ScreenSize::destroySingleton();
        rig.close();
    }

    Panel* panel(const std::string& id, const std::string& texture, const GuiRect& rect)
    {
        auto* element = new Panel(id, id);
        element->setTexture(texture);
        element->setBounds(rect.x, rect.y, rect.w, rect.h);
        return element;
    }

    void renderAndRead() { rig.renderAndRead("gui-window-test.png"); }
    std::vector<int> at(int x, int y) const { return rig.at(x, y); }

    GuiWindowRig rig;
    std::vector<ContentPane*> panes;
    std::unique_ptr<GuiRenderHook> hook;
    std::unique_ptr<MouseCursor> cursor;
};

TEST_F(GuiWindowTest, EveryPieceOfTheTreeShowsWhereItBelongs)
{
    auto* overlay = new ContentPane("Main");
    panes.push_back(overlay);
    Panel* content = overlay->getContentPanel();
    content->add(panel("plain", "Red", {10, 10, 60, 40}));
    content->add(panel("nine", "Frame", {100, 10, 120, 80}));
    // Spans 10 to 110 across and 100 to 200 down; insets of 20 leave 30 to 90 and 120 to 180 for
    // children. The 200 by 200 child must therefore show at x 60, give way to green at 100, and be
    // absent at 150.
    Panel* inset = panel("inset", "Green", {10, 100, 100, 100});
    inset->setInsets(20, 20, 20, 20);
    content->add(inset);
    inset->add(panel("clipped", "Blue", {0, 0, 200, 200}));
    Panel* hidden = panel("hidden", "Yellow", {250, 10, 50, 50});
    content->add(hidden);
    hidden->setVisible(false, false);
    // Covers 230 to 290 by 100 to 160 and overlaps "later", which is added after it and would
    // otherwise cover it at (280, 140). The child's bounds are relative to this panel, so it lands
    // at 240 to 260 by 110 to 130.
    Panel* onTop = panel("onTop", "Magenta", {230, 100, 60, 60});
    onTop->drawOnTop = true;
    onTop->add(panel("onTopChild", "Yellow", {10, 10, 20, 20}));
    content->add(onTop);
    content->add(panel("later", "Cyan", {250, 120, 60, 60}));
    content->add(new GlyphRun("run", 230, "FlatAtlas.png", Ogre::ColourValue::White));
    content->add(new GlyphRun("untextured", 260, "", Ogre::ColourValue(0.0f, 0.5f, 1.0f)));
    auto* late = new ContentPane("Late");
    late->late = true;
    // Overlaps "later" between x 285 and 310, so the probe at (300, 170) tells which pane was
    // drawn last.
    late->getContentPanel()->add(panel("late", "White", {285, 155, 40, 40}));
    panes.push_back(late);
    cursor = std::make_unique<MouseCursor>();
    cursor->moveTo(360, 250);
    hook->setCursor(cursor.get());

    renderAndRead();
    struct Probe {
        const char* what;
        int x, y;
        std::vector<int> colour;
    };
    const std::vector<int> black{0, 0, 0};
    const Probe probes[] = {
        {"plain panel", 40, 30, {255, 0, 0}},
        {"nine-slice border", 104, 50, {0, 0, 160}},
        {"nine-slice centre", 160, 50, {160, 160, 160}},
        {"child inside its parent's insets", 60, 150, {0, 0, 255}},
        {"parent around its clipped child", 100, 150, {0, 255, 0}},
        {"child clipped beyond its parent", 150, 150, black},
        {"hidden panel", 275, 35, black},
        {"draw-on-top child over a later panel", 255, 125, {255, 255, 0}},
        {"draw-on-top panel over a later panel", 280, 140, {255, 0, 255}},
        {"later panel", 255, 175, {0, 255, 255}},
        {"late pane over everything", 300, 170, {255, 255, 255}},
        {"first glyph", 26, 236, {255, 128, 0}},
        {"third glyph", 66, 236, {255, 128, 0}},
        {"between glyphs", 35, 236, black},
        {"glyph on the default texture", 46, 266, {0, 128, 255}},
        {"cursor", 366, 256, {0, 255, 0}},
        {"background", 390, 10, black},
    };
    for (const Probe& probe : probes) {
        const std::vector<int> seen = at(probe.x, probe.y);
        // Blending and rounding may shift a channel slightly: 0.5 becomes 127 or 128, and both
        // pass with a tolerance of 3. EXPECT keeps going, so one run reports every wrong probe.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], probe.colour[c], 3) << probe.what << " at " << probe.x << "," << probe.y;
    }
}
}  // namespace
