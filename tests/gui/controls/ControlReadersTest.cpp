// The GUI file readers of buttons, sliders, progress bars, scroll panes and check boxes.
#include "ControlsTestSupport.h"

#include <tinyxml.h>

#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/Clickshape.h"
#include "gui/GuiLoader.h"
#include "gui/ProgressBar.h"
#include "gui/ScrollPane.h"
#include "gui/ScrollbarModel.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"
#include "gui/ToggleButtonGroup.h"

// Each test feeds GUI text through the real loader into the root panel and then looks at the
// finished controls. The registry entries that the texts refer to by id are made in SetUp, so an
// id missing there is an unknown id to the readers.
class ControlReadersTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // A shared static value. At 1 the sizes in the texts come out unchanged as the pixel sizes
        // that the tests compare.
        GuiLoader::guiScale = 1.0f;
        // NotFound stands in for unknown texture ids, and Default/CheckBox is what a check box
        // gets when its text names no texture.
        for (const char* id : {"NotFound", "btn", "icon", "track", "pusher", "fg", "Default/CheckBox"})
            registerTexture(id);
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->addResource<Clickshape>("Gui/Clickshapes", "shape", new Clickshape("shape", "shape.png", 8, 8));
        auto* model = new ScrollbarModel("bars");
        model->thickness = 10;
        registry->addResource<ScrollbarModel>("Gui/ScrollbarModels", "bars", model);
        auto* textModel = new TextAreaModel();
        textModel->id = "Small";
        registry->addResource<TextAreaModel>("Gui/TextareaModels", "Small", textModel);
    }
    void TearDown() override
    {
        // The loader's hold on the documents is given up before the base fixture is taken down.
        GuiLoader::releaseLoadDocuments();
        ControlsTest::TearDown();
    }
    GuiTextureInfo* registerTexture(const std::string& id)
    {
        auto* info = new GuiTextureInfo(id, id + ".png", 32, 32, 0, 0, 0, 0, nullptr);
        ResourceMananger::getSingleton()->addResource<GuiTextureInfo>("Gui/Textures", id, info);
        return info;
    }
    GuiTextureInfo* textureNamed(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
    }
    // Reads every element of the text into the overlay's panel; the last one read is returned.
    template <class T>
    T* read(const std::string& xml)
    {
        // Each document is kept for the fixture's lifetime, so a like key in a later read can
        // still refer to an element of an earlier text, as slider b does with slider a.
        documents.push_back(std::make_unique<TiXmlDocument>());
        // The wrapper is needed because a document has one top element, while many tests pass
        // several controls in a row.
        documents.back()->Parse(("<root>" + xml + "</root>").c_str());
        Panel* last = nullptr;
        const TiXmlElement* root = documents.back()->FirstChildElement("root");
        // If the text does not parse into a root element the loop does not run, and the function
        // returns null.
        for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
            last = GuiLoader::readElement(e, &elements, this->root());
        // Null as well when the last element read is not a T, which is why the tests assert on the
        // result before using it.
        return dynamic_cast<T*>(last);
    }

    GuiLoader::ElementRegistry elements;
    std::vector<std::unique_ptr<TiXmlDocument>> documents;
};

TEST_F(ControlReadersTest, ANewButtonGetsItsSoundsItsIdAsCommandAndIsEnabled)
{
    auto* b = read<Button>("<button><id>b</id><name>b</name><texture>btn</texture><size width='80' height='30'/>"
                           "</button>");
    ASSERT_NE(b, nullptr);
    // None of the keys in the text names a sound, so both entries are defaults given by the
    // reader.
    EXPECT_EQ(b->getSounds().at(Button::SOUND_CLICKED), "confirmed");
    EXPECT_EQ(b->getSounds().at(Button::SOUND_ENTERED), "entered");
    // Without an actionCommand key the id serves as the command.
    EXPECT_EQ(b->mActionCommand, "b");
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(b->getCaption()->getSize(), (Panel::IntPair{80, 30}));
    EXPECT_EQ(manager->getButton("b"), nullptr);  // not in the manager's registry here
}

TEST_F(ControlReadersTest, ToggleKeyFalseStillUsesTheToggleLayoutAndSounds)
{
    auto* b = read<Button>("<button><id>b</id><name>b</name><toggle>false</toggle></button>");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isToggleable());
    // The presence of the toggle key decides the layout and the sounds, its value only whether the
    // button can be toggled. A right edge of 0.5 for NORMAL is the first of two columns.
    EXPECT_TRUE(b->hasTwoColumns());
    EXPECT_EQ(b->getSounds().count(Button::SOUND_CLICKED), 0u);
    EXPECT_EQ(b->getSounds().at(Button::SOUND_TOGGLE_ON), "toggle_on");
    EXPECT_FLOAT_EQ(b->getStateRegions().at(Button::NORMAL)[2], 0.5f);
}

TEST_F(ControlReadersTest, ALikeButtonKeepsTheSourcesLookAndReadsOnlyItsOwnActionKeys)
{
    // The last element is returned, so the variable like holds the button "plain"; the button
    // "copy" has to be found by its id.
    auto* like = read<Button>(
        "<button><id>src</id><name>src</name><actionCommand>cmd_src</actionCommand><actionType>onrightclick"
        "</actionType><sounds><clicked>click2</clicked></sounds><iconTextureId>icon</iconTextureId>"
        "<clickshape>shape</clickshape></button>"
        "<button><id>copy</id><name>copy</name><like>src</like><actionCommand>cmd_own</actionCommand></button>"
        "<button><id>plain</id><name>plain</name><like>src</like></button>");
    auto* copy = dynamic_cast<Button*>(root()->findChild("copy", false));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(like, nullptr);
    // Sounds, icon and click shape come from the source, but its onrightclick does not: both
    // buttons are back at ON_CLICK.
    for (Button* b : {copy, like}) {
        EXPECT_EQ(b->getSounds().at(Button::SOUND_CLICKED), "click2");
        ASSERT_NE(b->getIcon(), nullptr);
        EXPECT_EQ(b->getIcon()->getTextureInfo(), textureNamed("icon"));
        EXPECT_EQ(b->getClickShape(), ResourceMananger::getSingleton()->getResource<Clickshape>("Gui/Clickshapes", "shape"));
        EXPECT_EQ(b->actionType, Button::ON_CLICK);
    }
    EXPECT_EQ(copy->mActionCommand, "cmd_own");
    // With no command of its own the button takes its own id, not the source's cmd_src.
    EXPECT_EQ(like->mActionCommand, "plain");
}

TEST_F(ControlReadersTest, LabelModelOnlyWithALabelAndUnknownIconFallsBack)
{
    auto* b = read<Button>("<button><id>a</id><name>a</name><textareaModel>Small</textareaModel>"
                           "<iconTextureId>missing</iconTextureId></button>"
                           "<button><id>b</id><name>b</name><label>Go</label><textareaModel>Small</textareaModel>"
                           "</button>");
    auto* a = dynamic_cast<Button*>(root()->findChild("a", false));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const TextAreaModel* kept = a->getCaption()->getModel();
    // Button a names a model but has no label, so the model is ignored. Having no model at all or
    // any other one is accepted here.
    EXPECT_TRUE(!kept || kept->id != "Small");
    EXPECT_EQ(b->getCaption()->getModel()->id, "Small");
    EXPECT_EQ(b->caption, L"Go");
    ASSERT_NE(a->getIcon(), nullptr);
    // An unknown icon id still produces an icon, drawn with the fallback texture.
    EXPECT_EQ(a->getIcon()->getTextureInfo(), textureNamed("NotFound"));
}

TEST_F(ControlReadersTest, UnknownClickshapeIsReportedOnStandardOutput)
{
    // Capturing has to begin before the read, since the message is printed while the button is
    // being read. The comparison covers the whole output, so any other print in between would fail
    // the test.
    testing::internal::CaptureStdout();
    auto* b = read<Button>("<button><id>b</id><name>b</name><clickshape>nope</clickshape></button>");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Error: Clickshape Id \"nope\" not found.");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getClickShape(), nullptr);
}

TEST_F(ControlReadersTest, ButtonGroupsDisabledStateAndHoverAnimation)
{
    // Button a joins the group first and would be on by default; b then takes the choice over as
    // the default. Being on and disabled together gives b the combined TOGGLED_DISABLED look.
    read<Button>("<button><id>a</id><name>a</name><toggle>true</toggle><toggleGroupId>g</toggleGroupId></button>"
                 "<button><id>b</id><name>b</name><toggle>true</toggle><toggleGroupId>g</toggleGroupId>"
                 "<toggleGroupDefault>true</toggleGroupDefault><enabled>false</enabled>"
                 "<animations><onHover id='pulse'/></animations></button>");
    auto* a = dynamic_cast<Button*>(root()->findChild("a", false));
    auto* b = dynamic_cast<Button*>(root()->findChild("b", false));
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->isToggled());
    EXPECT_TRUE(b->isToggled());
    EXPECT_EQ(b->getState(), Button::TOGGLED_DISABLED);
    EXPECT_EQ(b->hoverAnimation, "pulse");
}

TEST_F(ControlReadersTest, SliderKeys)
{
    // The keys are pasted into the slider's text; the other fields are what the finished slider
    // must report.
    struct Case {
        const char* keys;
        bool stepped;
        float initial;
        bool locked;
        bool vertical;
    };
    // Zero steps means a continuous slider. With 5 steps the value 2 is kept as a step number, not
    // turned into a fraction. An initial value that is missing or not a number gives 0.5, and
    // movable set to false makes the slider locked.
    const Case cases[] = {
        {"<steps>0</steps>", false, 0.5f, false, false},
        {"<steps>5</steps><initValue>2</initValue>", true, 2.0f, false, false},
        {"<initValue>nan</initValue><movable>false</movable>", false, 0.5f, true, false},
        {"<initValue>0.25</initValue><movable>true</movable><orientation>vertical</orientation>", false, 0.25f, false,
         true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // All sliders stay in the same root panel for the whole test, so each case needs its own
        // id.
        const std::string id = "s" + std::to_string(index++);
        auto* s = read<Slider>("<slider><id>" + id + "</id><name>" + id +
                               "</name><texture>track</texture><size width='100' height='10'/>" + c.keys +
                               "<pusher><texture>pusher</texture><size width='7' height='9'/></pusher></slider>");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->isStepped(), c.stepped);
        EXPECT_FLOAT_EQ(s->getValue(), c.initial);
        EXPECT_EQ(s->locked, c.locked);
        EXPECT_EQ(s->vertical, c.vertical);
        EXPECT_EQ(s->pusherTexture, textureNamed("pusher"));
        EXPECT_EQ(s->pusherSize, (Panel::IntPair{7, 9}));
        ASSERT_NE(s->getPusher(), nullptr);
    }
}

TEST_F(ControlReadersTest, ASliderLikeAnotherBuildsOnePusher)
{
    read<Slider>("<slider><id>a</id><name>a</name><texture>track</texture><size width='100' height='10'/>"
                 "<pusher><texture>pusher</texture></pusher></slider>");
    auto* s = read<Slider>("<slider><id>b</id><name>b</name><like>a</like><actionCommand>moved</actionCommand>"
                           "</slider>");
    ASSERT_NE(s, nullptr);
    // The copy must end up with one pusher, not the source's and another of its own.
    EXPECT_EQ(s->getChildCount(), 1u);
    // The source gives its pusher no size, and the result is a square as high as the slider: 10 by
    // 10 on a 100 by 10 track.
    EXPECT_EQ(s->getPusher()->getSize(), (Panel::IntPair{10, 10}));
    EXPECT_EQ(s->mActionCommand, "moved");
}

TEST_F(ControlReadersTest, ProgressBarForegroundTextureAndColour)
{
    auto* bar = read<ProgressBar>("<progressBar><id>p</id><name>p</name><foregroundTexture>fg</foregroundTexture>"
                                  "<foregroundColor r='0.5' g='0.25'/><size width='100' height='10'/></progressBar>");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getForeground()->getTextureInfo(), textureNamed("fg"));
    // The text leaves out b and alpha; both count as 1.
    EXPECT_EQ(bar->getForeground()->getColour(), Ogre::ColourValue(0.5f, 0.25f, 1, 1));
}

TEST_F(ControlReadersTest, ScrollPaneKeys)
{
    // Must exist before the read, because the message checked at the end is logged while the panes
    // are being read.
    GuiLogSandbox logs;
    auto* pane = read<ScrollPane>(
        "<scrollPane><id>sp</id><name>sp</name><size width='100' height='50'/><scrollbarModel>bars</scrollbarModel>"
        "<innerBehaviour><fixWidth>true</fixWidth></innerBehaviour>"
        "<scrollbarBehaviour><verticalScrollbar>always</verticalScrollbar></scrollbarBehaviour>"
        "<innerPanel><panel><id>content</id><name>content</name><size width='80' height='300'/></panel>"
        "</innerPanel></scrollPane>"
        "<scrollPane><id>empty</id><name>empty</name></scrollPane>");
    // The read returns the last pane, "empty", so the filled one is fetched by its id.
    auto* sp = dynamic_cast<ScrollPane*>(root()->findChild("sp", false));
    ASSERT_NE(sp, nullptr);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(sp->verticalBehaviour, ScrollPane::ALWAYS);
    // No horizontal key was given, so this is the default, as is the false for fixHeight below.
    EXPECT_EQ(sp->horizontalBehaviour, ScrollPane::AUTOMATIC);
    EXPECT_TRUE(sp->fixWidth);
    EXPECT_FALSE(sp->fixHeight);
    EXPECT_EQ(sp->getScrollbarModel()->id, "bars");
    ASSERT_NE(sp->getInnerPanel(), nullptr);
    EXPECT_EQ(sp->getInnerPanel()->getParent(), sp);
    // The inner panel is read through the same loader, so it is also listed in the registry of
    // elements under its own id.
    EXPECT_EQ(elements.at("content"), sp->getInnerPanel());
    EXPECT_EQ(pane->getInnerPanel(), nullptr);
    const auto lines = logs.lines("logGui.txt");
    // Exactly one such line: the pane without an inner panel is reported once, under its id.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("without inner panel at 'empty'") != std::string::npos; }),
              1);
}

TEST_F(ControlReadersTest, CheckBoxKeysAndLikeSourceMode)
{
    auto* box = read<CheckBox>("<checkbox><id>c</id><name>c</name><size width='120' height='20'/>"
                               "<label>Music</label><actionCommand>cmd_music</actionCommand>"
                               "<selected>true</selected></checkbox>"
                               "<checkbox><id>d</id><name>d</name><like>c</like></checkbox>");
    auto* c = dynamic_cast<CheckBox*>(root()->findChild("c", false));
    ASSERT_TRUE(c && box);
    EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(c->mActionCommand, "cmd_music");
    EXPECT_EQ(c->getBox()->getTextureInfo(), textureNamed("Default/CheckBox"));
    ASSERT_NE(c->getLabel(), nullptr);
    // The width left for the label is 120 - 20 for the square box - 5 for the gap = 95.
    EXPECT_EQ(c->getLabelSize(), (Panel::IntPair{95, 20}));
    // The like copy is set up from its own keys only: the source was read without its set-up.
    EXPECT_EQ(box->getChildCount(), 1u);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->getLabel(), nullptr);
}
