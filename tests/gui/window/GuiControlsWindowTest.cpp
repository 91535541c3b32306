// The controls in a real window at the reference size, driven by xdotool through the game's input
// manager: the shipped state looks of buttons and toggles, the progress bar, a slider's pusher and the
// clipping of a scroll pane, checked on the read-back picture. The picture is kept in the build folder
// ("gui-controls-window-test.png"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui/Button.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/ProgressBar.h"

#include "GuiWindowRig.h"

namespace {

using Rgb = std::vector<int>;
const Rgb kBackground{64, 64, 64};
// The row colours of the shipped control images (tools/make_gui_images.py).
const Rgb kNormal{60, 90, 140}, kHover{90, 130, 200}, kDisabled{80, 80, 80};
const Rgb kToggled{40, 160, 60}, kToggledHover{80, 210, 100};
const Rgb kForeground{40, 200, 80}, kBarBackground{51, 51, 51}, kPusher{110, 140, 190}, kContent{230, 153, 25};

class GuiControlsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.open(GuiWindowRig::shippedLook("GuiControlsWindowTest", "gui-controls-window-test.log")));
        rig.startGui(GuiWindowRig::indexLoader("gui\\Gui_Controls1.xml"));
        manager = rig.manager;
    }
    void TearDown() override { rig.close(); }

    void expectColour(const char* what, int x, int y, const Rgb& colour) const
    {
        const Rgb seen = rig.at(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], colour[c], 3) << what << " at " << x << "," << y;
    }

    GuiWindowRig rig;
    GuiManager* manager = nullptr;
};

}  // namespace

TEST_F(GuiControlsWindowTest, StateLooksBarPusherAndClippingAsThePlayerSeesThem)
{
    ASSERT_TRUE(manager->show("Controls1"));
    auto* progress = dynamic_cast<ProgressBar*>(manager->getElement("Progress"));
    ASSERT_NE(progress, nullptr);
    progress->setProgress(0.5f);
    rig.calibrateMouse();
    rig.renderAndRead("gui-controls-window-test.png");
    expectColour("normal button", 80, 40, kNormal);
    expectColour("disabled button", 220, 40, kDisabled);
    expectColour("progress at 25 %", 350, 160, kForeground);
    expectColour("progress at 75 %", 450, 160, kBarBackground);
    expectColour("horizontal slider's pusher", 120, 158, kPusher);
    expectColour("scroll pane content", 700, 200, kContent);
    expectColour("below the scroll pane", 700, 320, kBackground);
    // The game's fonts: the caption of the right-click button shows in the middle of its face, inside it.
    Button* right = manager->getButton("Right");
    ASSERT_NE(right, nullptr);
    const GuiRect face = right->getScreenRect();
    EXPECT_GT(rig.inkIn({face.x + 20, face.y + 8, face.w - 40, face.h - 16}, kNormal), 30) << "no caption";
    EXPECT_EQ(rig.inkIn({face.x + face.w, face.y, 20, face.h}, kBackground), 0) << "the caption leaves the face";

    rig.moveMouse(80, 40);
    rig.renderAndRead();
    expectColour("hovered button", 80, 40, kHover);

    Button* toggle = manager->getButton("Toggle");
    ASSERT_NE(toggle, nullptr);
    rig.moveMouse(80, 100);
    rig.clickMouse();
    EXPECT_TRUE(toggle->isToggled());
    rig.renderAndRead();
    expectColour("toggled under the mouse", 80, 100, kToggledHover);
    rig.moveMouse(80, 400);
    rig.renderAndRead();
    expectColour("toggled", 80, 100, kToggled);
    expectColour("the hover left the button", 80, 40, kNormal);
}
