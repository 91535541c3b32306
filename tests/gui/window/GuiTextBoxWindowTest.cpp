// A text box in a real window at the reference size, typed into with xdotool through the game's input
// manager and the shipped US key maps: the caret moves right with the typed text, Shift+Left lays the
// highlight over the last character, and a rest on an element shows its tooltip's frame at the mouse
// plus the tooltip offset. The pictures are kept in the build folder ("gui-textbox-window-test.png",
// "gui-textbox-tooltip-window-test.png"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <OgreRenderWindow.h>

#include "core/KeyConfig.h"
#include "core/Keymap.h"
#include "core/MouseEventListener.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "app/InputManager.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiFontBuilder.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderHook.h"
#include "gui/RenderWindowSize.h"
#include "gui/TextBox.h"

#include "GuiWindowRig.h"

namespace {

const int kWidth = 1280;
const int kHeight = 720;
using Rgb = std::vector<int>;
// The message-box frame the tooltips wear (tools/make_gui_images.py): outer frame, inner line.
const Rgb kFrame{150, 130, 70}, kFrameLine{235, 215, 140};
// The "Hint" panel of the fixture: plain white tinted (0.2, 0.4, 0.8).
const Rgb kHint{51, 102, 204};
// "WhiteTrans33": white at 84 of 255.
const int kHighlightAlpha = 84;

struct MouseProbe : MouseEventListener {
    bool handleMessage(GameMessage& message) override
    {
        channels.push_back(message.channel);
        return false;
    }
    std::vector<int> channels;
};

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

std::string show(const Rgb& c) { return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]); }

// The content's first GUI index and the general control looks (read in the content folder, where their
// game paths lead), then the text-box fixture from the fixtures folder.
bool loadGui(GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays, ChangeListener* listener,
             float scale)
{
    const std::filesystem::path back = std::filesystem::current_path();
    std::filesystem::current_path(VR_CONTENT_DIR);
    bool loaded = GuiLoader::loadIndex("gui\\Gui_InitOverlay.xml", elements, overlays, listener, scale) &&
                  GuiLoader::loadIndex("gui\\Gui_General.xml", elements, overlays, listener, scale);
    std::filesystem::current_path(back);
    std::filesystem::current_path(VR_FIXTURES_DIR);
    loaded = loaded && GuiLoader::loadIndex("gui\\Gui_Controls2.xml", elements, overlays, listener, scale);
    std::filesystem::current_path(back);
    return loaded;
}

class GuiTextBoxWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        GuiWindowRig::Options options;
        options.name = "GuiTextBoxWindowTest";
        options.logFile = "gui-textbox-window-test.log";
        options.width = kWidth;
        options.height = kHeight;
        options.withOverlaySystem = true;
        options.background = Ogre::ColourValue(0.25f, 0.25f, 0.25f);
        const std::string content(VR_CONTENT_DIR);
        options.locations = {{content + "/gui/initial", "TEXTURES_INITIAL_GUI"},
                             {content + "/gui/general", "TEXTURES_GUI_GENERAL"},
                             {content + "/media/fonts", "FONTS"},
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
        ASSERT_TRUE(loadKeymapFile(content + "/data/default/Keymap_en_US.xml"));

        rig.window->getCustomAttribute("WINDOW", &windowId);
        input = std::make_unique<InputManager>();
        input->attachToWindow(windowId, kWidth, kHeight);
        input->addMouseListener(&probe, true);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        manager = new GuiManager(input.get());
        GuiManager::replaceSingleton(manager);
        manager->setFileLoader([](const std::string& file, GuiLoader::ElementRegistry& elements,
                                  GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            return file == "gui\\Gui_InitOverlay.xml" && loadGui(elements, overlays, listener, scale);
        });
        manager->initOverlay();
        manager->getRenderListener()->attach(rig.sceneManager, rig.viewport);
        ASSERT_TRUE(manager->show("Controls2"));
        ASSERT_TRUE(manager->show(GuiManager::GLASS_PANE));
    }
    void TearDown() override
    {
        if (!rig.isOpen())
            return;
        // The elements go before the models and fonts they measure with.
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        GuiLoader::releaseLoadDocuments();
        KeyConfig::destroySingleton();
        input.reset();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        for (const char* category : {"Gui/TextareaModels", "fonts", "Keymap"})
            registry->releaseCategory(category, true);
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        setGuiRenderWindow(nullptr);
        rig.close();
    }

    bool captureUntil(const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 300 && !done(); ++attempt) {
            input->update();
            usleep(10 * 1000);
        }
        return done();
    }
    bool at(int x, int y) const { return input->mouseState.x == x && input->mouseState.y == y; }
    // OIS reports relative motion: the far corner and back to the origin pin the input manager's position.
    void calibrateMouse()
    {
        probe.channels.clear();
        ASSERT_TRUE(run("xdotool mousemove --window " + std::to_string(windowId) + " " +
                        std::to_string(kWidth - 1) + " " + std::to_string(kHeight - 1)));
        ASSERT_TRUE(captureUntil([&] { return !probe.channels.empty(); }));
        moveMouse(0, 0);
    }
    void moveMouse(int x, int y)
    {
        ASSERT_TRUE(run("xdotool mousemove --window " + std::to_string(windowId) + " " + std::to_string(x) + " " +
                        std::to_string(y)));
        ASSERT_TRUE(captureUntil([&] { return at(x, y); })) << input->mouseState.x << "," << input->mouseState.y;
    }
    void clickMouse()
    {
        probe.channels.clear();
        ASSERT_TRUE(run("xdotool click 1"));
        ASSERT_TRUE(captureUntil([&] {
            return std::find(probe.channels.begin(), probe.channels.end(), 3) != probe.channels.end();
        }));
        manager->update(0.0f);
    }
    void pressKeys(const std::string& keys, const std::function<bool()>& done)
    {
        ASSERT_TRUE(run("xdotool windowfocus --sync " + std::to_string(windowId)));
        ASSERT_TRUE(run("xdotool key " + keys));
        ASSERT_TRUE(captureUntil(done)) << "after " << keys;
    }

    // The box's own colour blended with the highlight texture.
    static Rgb highlightOver(const Rgb& box)
    {
        Rgb out(3);
        for (int c = 0; c < 3; ++c)
            out[c] = box[c] + ((255 - box[c]) * kHighlightAlpha + 127) / 255;
        return out;
    }
    // The columns of row y inside the box whose pixel is the highlight colour.
    std::vector<int> highlightedColumns(int y, int left, int right, const Rgb& highlight) const
    {
        std::vector<int> columns;
        for (int x = left; x < right; ++x)
            if (near(rig.at(x, y), highlight, 6))
                columns.push_back(x);
        return columns;
    }
    // Pixels of row y between left and right clearly brighter than the box: the white glyphs.
    int inkBetween(int y, int left, int right, const Rgb& box) const
    {
        int ink = 0;
        for (int x = left; x < right; ++x) {
            const Rgb p = rig.at(x, y);
            if (p[0] > box[0] + 60 && p[1] > box[1] + 60 && p[2] > box[2] + 60)
                ++ink;
        }
        return ink;
    }

    GuiWindowRig rig;
    size_t windowId = 0;
    std::unique_ptr<InputManager> input;
    MouseProbe probe;
    GuiManager* manager = nullptr;
};

}  // namespace

TEST_F(GuiTextBoxWindowTest, TypingSelectingAndTheTooltipAsThePlayerSeesThem)
{
    auto* box = dynamic_cast<TextBox*>(manager->getElement("Single"));
    ASSERT_NE(box, nullptr);
    // The fixture's box: (20, 20), 200 x 24.
    const int left = 23, right = 217;  // inside the 2-pixel border
    calibrateMouse();
    moveMouse(150, 32);
    clickMouse();
    ASSERT_TRUE(box->isFocused());

    // Four pixels above the box's bottom: inside its frame and below the baseline of "abc", so only the
    // caret and the highlight draw on this row.
    const int caretTop = box->getCaretPanel()->getScreenPixelPosition().second;
    const int row = 20 + 24 - 4;
    rig.renderAndRead();
    const Rgb boxColour = rig.at(210, row);
    const Rgb highlight = highlightOver(boxColour);
    const std::vector<int> empty = highlightedColumns(row, left, right, highlight);
    ASSERT_EQ(empty.size(), 1u) << "caret of the empty box on row " << row << ", box " << show(boxColour);
    const int caretBefore = empty[0];
    EXPECT_LE(caretBefore, 30) << "the empty box's caret is not at its text start";

    pressKeys("a b c", [&] { return box->getText() == L"abc" && !box->isKeyHeld(); });
    manager->update(0.0f);
    rig.renderAndRead();
    const std::vector<int> typed = highlightedColumns(row, left, right, highlight);
    ASSERT_EQ(typed.size(), 1u) << "caret after typing";
    const int caretAfter = typed[0];
    EXPECT_GT(caretAfter, caretBefore + 15) << "three 20-pixel characters move the caret further right";
    EXPECT_GT(inkBetween(row - 8, caretBefore, caretAfter, boxColour), 2) << "no text drawn before the caret";
    EXPECT_EQ(inkBetween(row - 8, caretAfter + 1, right, boxColour), 0) << "text drawn after the caret";

    pressKeys("shift+Left", [&] { return box->getCaret() == 2 && box->getAnchor() == 3 && !box->isKeyHeld(); });
    EXPECT_EQ(box->getText(), L"abc");
    manager->update(0.0f);
    rig.renderAndRead("gui-textbox-window-test.png");
    const std::vector<int> selected = highlightedColumns(row, left, right, highlight);
    ASSERT_GE(selected.size(), 3u) << "the highlight of the selected 'c'";
    EXPECT_GT(selected.front(), caretBefore + 5) << "the highlight reaches over 'a' and 'b'";
    EXPECT_LE(std::abs(selected.back() - caretAfter), 1) << "the highlight does not end at the text's end";
    EXPECT_EQ(selected.back() - selected.front() + 1, static_cast<int>(selected.size())) << "a gap in the highlight";
    // Over the text itself the highlight lies on the box between the glyph strokes.
    int highlightedInText = 0;
    for (int y = caretTop + 2; y < row; ++y)
        highlightedInText +=
            static_cast<int>(highlightedColumns(y, selected.front(), selected.back() + 1, highlight).size());
    EXPECT_GT(highlightedInText, 0);

    // A press outside gives the focus up; resting on the hint panel for 0.5 s shows its tooltip.
    moveMouse(600, 400);
    clickMouse();
    EXPECT_FALSE(box->isFocused());
    const int mx = 280, my = 150;
    moveMouse(mx, my);
    manager->update(0.5f);
    rig.renderAndRead("gui-textbox-tooltip-window-test.png");
    auto expectColour = [&](const char* what, int x, int y, const Rgb& colour) {
        EXPECT_TRUE(near(rig.at(x, y), colour, 3)) << what << " at " << x << "," << y << ": " << show(rig.at(x, y));
    };
    expectColour("hint panel beside the tooltip", mx + 19, my + 19, kHint);
    expectColour("tooltip frame at mouse + 20", mx + 20, my + 20, kFrame);
    expectColour("tooltip frame line", mx + 23, my + 23, kFrameLine);
    expectColour("caret gone with the focus", caretAfter, row, rig.at(210, row));
}
