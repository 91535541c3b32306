// The controls file "Gui_Controls2.xml" read as the game reads its files: its text boxes behave by their
// keys, component buttons built into its two places, the element with a tooltip, the panel fading in on show.
#include "Controls2TestSupport.h"

#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComponentButton.h"
#include "gui/GuiFadeInAnimation.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "gui/Tooltip.h"

namespace {
// Loads a controls file through the real loader and uses its elements by id with simulated mouse,
// keys and time. SetUp registers a texture and an animation, hooks the file's loader into the
// manager, loads the file, keeps what that logged, and then shows the overlay. The tests look
// elements up through the manager; typeInto gives a box the focus before sending keys. Time passes
// only by explicit update calls, on the manager for tooltips and on the animator for the fade.
const int32_t A = 0, B = 1, C = 2, RETURN = 50;
}  // namespace

class Controls2FileTest : public Controls2Test {
protected:
    void SetUp() override
    {
        Controls2Test::SetUp();
        registerTexture("Plain/White");
        // The fade lasts 0.3 seconds, which the update steps of the fading test are built on.
        GuiAnimator::getSingleton()->addAnimation(new GuiFadeInAnimation("FadeIn", 0.3f));
        files["gui\\Gui_Controls2.xml"] = [](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
            GuiLoader::loadIndex("gui\\Gui_Controls2.xml", elements, overlays, nullptr, 1.0f);
            overlay(overlays, GuiManager::GLASS_PANE, 100)->setVisible(true, false);  // where tooltips are shown
        };
        // The log already holds lines from the set-up, so their number is noted and that many are
        // cut from the front afterwards.
        const size_t before = sandbox.lines("logGui.txt").size();
        ASSERT_TRUE(manager->loadGuiFile("gui\\Gui_Controls2.xml"));
        loadLines = sandbox.lines("logGui.txt");
        loadLines.erase(loadLines.begin(), loadLines.begin() + static_cast<long>(before));
        // Shown after the log was read, so anything logged by showing does not count as a loading
        // message.
        ASSERT_TRUE(manager->show("Controls2"));
    }
    TextBox* box(const std::string& id) { return manager->getTextBox(id); }
    // Focus by a click into the box, then type.
    void typeInto(const std::string& id, std::initializer_list<int32_t> keys)
    {
        TextBox* target = box(id);
        ASSERT_NE(target, nullptr) << id;
        // This position is relative to the box's parent but is used as a screen position, so it
        // suits boxes whose parent starts at the screen's corner.
        const auto at = target->getPosition();
        moveTo(at.first + 5, at.second + 5);
        click();
        // While another box holds the focus, the first click only takes it away.
        if (!target->isFocused())
            click();
        EXPECT_TRUE(target->isFocused()) << id;
        for (int32_t code : keys) {
            // Each key goes down (channel 1) and up (2) before the next one.
            sendKey(code);
            sendKey(code, 0, 2);
        }
    }

    GuiLogSandbox sandbox;
    std::vector<std::string> loadLines;  // what reading the file logged
};

TEST_F(Controls2FileTest, TheTextBoxesFollowTheirKeys)
{
    EXPECT_EQ(loadLines, std::vector<std::string>{});
    // Asserted for all four first, because the lines below use the boxes without checking.
    for (const char* id : {"Single", "Multi", "Centred", "Three"})
        ASSERT_NE(box(id), nullptr) << id;
    EXPECT_FALSE(box("Single")->getTextArea()->mMultiLine);
    EXPECT_TRUE(box("Multi")->getTextArea()->mMultiLine);
    EXPECT_EQ(box("Centred")->getTextArea()->mHorizontalAlignment, 1);
    EXPECT_EQ(box("Centred")->getText(), L"mid");
    EXPECT_EQ(box("Three")->getMaxCharCount(), 3);

    // The fourth key is dropped, since the box holds 3 characters.
    typeInto("Three", {A, B, C, A});
    EXPECT_EQ(box("Three")->getText(), L"abc");

    // Return adds nothing to a box with a single line.
    typeInto("Single", {A, RETURN});
    EXPECT_EQ(box("Single")->getText(), L"a");

    typeInto("Multi", {A, RETURN, B});
    const std::wstring multi = box("Multi")->getText();
    EXPECT_NE(multi.find(L"<br/>"), std::wstring::npos);
    EXPECT_EQ(multi.back(), L'b');  // typing goes on after the line break
    // The caret counts the stored text, with the line break's tag included: it stands at 7 in
    // "a<br/>b".
    EXPECT_EQ(box("Multi")->getCaret(), multi.size());
}

TEST_F(Controls2FileTest, ComponentButtonsFitTheirPlacesForBothLabelHeights)
{
    GuiTextureInfo* icon = registry()->getResource<GuiTextureInfo>("Gui/Textures", "icon");
    for (const int labelHeight : {0, 20}) {
        SCOPED_TRACE(labelHeight);
        Panel* place = manager->getElement("Components/Label" + std::to_string(labelHeight));
        ASSERT_NE(place, nullptr);
        auto* button = new ComponentButton("Component" + std::to_string(labelHeight), "c");
        // The size comes from the file, so this also checks the file's places against the button's
        // layout.
        button->configure(icon, L"Laser", labelHeight, place->getSize().first, place->getSize().second);
        place->add(button);
        // Both pictures come out equal because the places differ in height by the label: 64 + 0
        // and 64 + 20.
        EXPECT_EQ(button->getHoverShape()->getSize(), (Panel::IntPair{64, 64}));
        EXPECT_EQ(button->getLabel()->getPosition().second, 64);
    }
}

TEST_F(Controls2FileTest, TheHintShowsItsTooltipAfterARest)
{
    Panel* hint = manager->getElement("Hint");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->getTooltip(), nullptr);
    const auto at = hint->getPosition();
    moveTo(at.first + 10, at.second + 10);
    // The mouse rests for 0.3 seconds, after which the tooltip has to be up.
    manager->update(0.3f);
    ASSERT_EQ(manager->getShownTooltip(), hint->getTooltip());
    // The mouse is 10 px into the element and the tooltip opens 20 px right of and below it, hence
    // 30.
    EXPECT_EQ(hint->getTooltip()->getPosition(), (Panel::IntPair{at.first + 30, at.second + 30}));
}

TEST_F(Controls2FileTest, TheFadingPanelFadesInWhenShown)
{
    Panel* fading = manager->getElement("Fading");
    ASSERT_NE(fading, nullptr);
    ASSERT_FALSE(fading->isVisible());
    fading->show();
    // Showing the panel starts the animation, which makes it fully transparent before any time has
    // passed.
    EXPECT_FLOAT_EQ(fading->getColour().a, 0.0f);
    GuiAnimator::getSingleton()->update(0.15f);
    // 0.15 of 0.3 seconds is half the fade.
    EXPECT_NEAR(fading->getColour().a, 0.5f, 1e-5f);
    GuiAnimator::getSingleton()->update(0.15f);
    EXPECT_FLOAT_EQ(fading->getColour().a, 1.0f);
    GuiAnimator::getSingleton()->update(0.01f);  // past the end: finished and gone
    EXPECT_FLOAT_EQ(fading->getColour().a, 1.0f);
    // The full alpha must stay once the animation has been removed.
    EXPECT_EQ(GuiAnimator::getSingleton()->findRunning("FadeIn", fading), nullptr);
}
