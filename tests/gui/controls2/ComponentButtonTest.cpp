// Component buttons: the parts configure builds, the own action, copies that fire, foreign events.
#include "Controls2TestSupport.h"

#include "core/Utilities.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComponentButton.h"
#include "gui/TextArea.h"

// Checks a button put together from a picture (the hover shape) and a label, by reading the parts'
// geometry and clicking the picture. configure splits the given area between the two, and
// setAction then stores the command and hands it to the picture. A click on the picture comes back
// to the button through handleAction, which fires the button's own action to its listeners. The
// recorder serves as both user data and listener, so copies can be checked for both.
class ComponentButtonTest : public Controls2Test {
protected:
    ComponentButton* made(int labelHeight)
    {
        auto* button = new ComponentButton("cb", "cb");
        // The parts must exist before setAction, because the command is passed on to the picture.
        // The area is 60 x 80 and the caller owns the button.
        button->configure(registry()->getResource<GuiTextureInfo>("Gui/Textures", "icon"), L"Laser", labelHeight, 60,
                          80);
        button->setAction("cmd_build", "laser", 7, &actions);
        button->addActionListener(&actions);
        return button;
    }
    RecordingActions actions;
};

TEST_F(ComponentButtonTest, ConfigureBuildsPictureAndLabel)
{
    const std::pair<int, int> cases[] = {{20, 60}, {0, 80}};  // label height, picture height
    for (const auto& c : cases) {
        std::unique_ptr<ComponentButton> button(made(c.first));
        SCOPED_TRACE(c.first);
        ASSERT_NE(button->getHoverShape(), nullptr);
        ASSERT_NE(button->getLabel(), nullptr);
        EXPECT_EQ(button->getHoverShape()->getSize(), (Panel::IntPair{60, c.second}));
        // The icon is narrower than the picture by the label height: 60 - 20 = 40, or the full 60
        // without a label strip.
        EXPECT_EQ(button->getHoverShape()->iconSize[0], 60 - c.first);
        EXPECT_EQ(button->getHoverShape()->getTextureInfo()->id, ComponentButton::TEXTURE);
        EXPECT_TRUE(button->getHoverShape()->isWithoutTooltip());
        EXPECT_EQ(button->getLabel()->getPosition(), (Panel::IntPair{0, 80 - c.first}));
        EXPECT_EQ(button->getLabel()->getSourceText(), L"Laser");
        EXPECT_EQ(button->getHoverShape()->mActionCommand, "cmd_build");
        // The picture gets the command but not the value 7, which stays with the button.
        EXPECT_EQ(button->getHoverShape()->mActionValue, -1);
        EXPECT_EQ(button->getElementType(), 1);
    }
}

TEST_F(ComponentButtonTest, ClickOnThePictureFiresTheOwnActionAndForeignEventsAreIgnored)
{
    std::unique_ptr<ComponentButton> button(made(20));
    button->getHoverShape()->click();
    // One entry: the picture's click reaches the recorder through the button, not a second time
    // directly.
    EXPECT_EQ(actions.commands, (std::vector<std::string>{"cmd_build"}));
    // It has the same value -1 as the picture's events, but another command and another source.
    ActionEvent foreign("cmd_other", -1, button->getLabel());
    button->handleAction(foreign);
    EXPECT_EQ(actions.commands.size(), 1u);
}

TEST_F(ComponentButtonTest, TwoCopiesFireToTheTemplatesListeners)
{
    std::unique_ptr<ComponentButton> button(made(20));
    std::unique_ptr<Panel> first(button->instantiate("a", "a"));
    std::unique_ptr<Panel> second(button->instantiate("b", "b"));
    for (Panel* copy : {first.get(), second.get()}) {
        auto* cb = dynamic_cast<ComponentButton*>(copy);
        ASSERT_NE(cb, nullptr);
        ASSERT_NE(cb->getHoverShape(), nullptr);
        // A shared picture would send both copies' clicks to the same place.
        EXPECT_NE(cb->getHoverShape(), button->getHoverShape());
        EXPECT_EQ(cb->getUserData(), &actions);
        cb->getHoverShape()->click();
    }
    // One command for each copy; a listener registered twice in copying would show up as extra
    // entries.
    EXPECT_EQ(actions.commands, (std::vector<std::string>{"cmd_build", "cmd_build"}));
}

// A caption of two lines (each word 10 px high) gets the height of both below the picture, which gives up
// that room; one line keeps the strip it was given.
TEST_F(ComponentButtonTest, ATwoLineCaptionShowsBothLinesBelowThePicture)
{
    struct Case {
        const wchar_t* caption;
        int labelHeight;
        size_t lines;
    };
    // A character is 5 px wide, so "Laser" takes 25 of the 60 px. "Humans Colony" would need 65,
    // so the line breaks after "Humans"; "Humans Warship" needs 70 and breaks too.
    for (const Case& c : {Case{L"Laser", 12, 1}, Case{L"Humans Colony Ship", 12, 2}, Case{L"Humans Warship", 12, 2}}) {
        SCOPED_TRACE(wideToUtf8(c.caption));
        ComponentButton button("cb", "cb");
        button.configure(registry()->getResource<GuiTextureInfo>("Gui/Textures", "icon"), c.caption, c.labelHeight,
                         60, 80);
        TextArea* label = button.getLabel();
        ASSERT_EQ(label->getLines().size(), c.lines);
        const int textHeight = label->getPreferredHeight();
        // Two lines of 10 px do not fit the 12 px strip, so the label has to start at 60 or higher
        // instead of 68.
        EXPECT_LE(label->getPosition().second + textHeight, 80) << "every line above the element's bottom";
        EXPECT_EQ(button.getHoverShape()->getSize().second, label->getPosition().second)
            << "the picture ends where the caption starts";
    }
}
