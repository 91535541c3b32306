// The file readers of lists and combo boxes.
#include "ListsTestSupport.h"

#include <algorithm>

#include <tinyxml.h>

#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiLoader.h"
#include "gui/List.h"

// Feeds short XML snippets to GuiLoader::readElement and checks the lists and combo boxes that
// come out. `read` parses a snippet and hands its top-level elements to the loader in document
// order; `element` then fetches a result by id and type. The `elements` registry lasts for the
// whole test, so an element can name an earlier one in its "like". The last test skips XML: it
// builds its elements in code and checks the manager's lookups by kind.
class ListReadersTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        // A static that outlives each test, so it is set here to start every test from the same
        // scale.
        GuiLoader::guiScale = 1.0f;
    }
    void TearDown() override
    {
        GuiLoader::releaseLoadDocuments();
        ListsTest::TearDown();
    }
    void read(const std::string& xml)
    {
        // Each document stays in the fixture for the whole test, because TinyXML elements belong
        // to their document and die with it. Holding them by pointer keeps their addresses stable
        // when the vector grows.
        documents.push_back(std::make_unique<TiXmlDocument>());
        // The wrapping root gives a snippet with several sibling elements one parent to walk from.
        documents.back()->Parse(("<root>" + xml + "</root>").c_str());
        const TiXmlElement* top = documents.back()->FirstChildElement("root");
        // Text without a readable root gives a null `top`; the loop then does nothing and the test
        // notices at its ASSERT_NE on `element`.
        for (const TiXmlElement* e = top ? top->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
            GuiLoader::readElement(e, &elements, root());
    }
    template <class T>
    T* element(const std::string& id)
    {
        auto found = elements.find(id);
        // Null means either an unknown id or an element of another type, so a single null check
        // covers both.
        return found == elements.end() ? nullptr : dynamic_cast<T*>(found->second);
    }

    GuiLoader::ElementRegistry elements;
    std::vector<std::unique_ptr<TiXmlDocument>> documents;
};

TEST_F(ListReadersTest, ALikeListKeepsItsSourcesFlagsButNeverItsHighlight)
{
    read("<list><id>src</id><name>src</name><size width='100' height='50'/><resizeable>true</resizeable>"
         "<highlightElements>true</highlightElements><multiSelection>true</multiSelection>"
         "<sounds><entered>hover2</entered></sounds></list>"
         "<list><id>copy</id><name>copy</name><like>src</like></list>");
    auto* source = element<List>("src");
    auto* copy = element<List>("copy");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(source->highlightElements);
    EXPECT_FALSE(copy->highlightElements);
    EXPECT_TRUE(copy->multiSelection);
    EXPECT_TRUE(copy->isResizeable());
    EXPECT_EQ(copy->getSounds().at(1), "hover2");  // the "sounds" key replaces the list's own
    // The snippet's <sounds> names just "entered", so the other slots keep the list's own sounds.
    EXPECT_EQ(copy->getSounds().at(15), "list_select");
    EXPECT_EQ(copy->getSize().second, 0);  // resizeable and empty
}

TEST_F(ListReadersTest, AComboBoxWithoutActionCommandFiresItsId)
{
    read("<combobox><id>race</id><name>race</name><size width='200' height='20'/>"
         "<position x='100' y='100'/><texture>Default/ComboBox/Background</texture>"
         "<sounds><open>other</open></sounds></combobox>");
    auto* c = element<ComboBox>("race");
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->isBuilt());
    EXPECT_EQ(c->mActionCommand, "race");
    // The <open>other</open> entry does not reach this slot; the combo box keeps its own sound.
    EXPECT_EQ(c->getSounds().at(ComboBox::SOUND_OPEN), "open");
    EXPECT_EQ(c->getSounds().at(ComboBox::SOUND_CLOSE), "close");
    // The open list has its own opaque background, not the closed box's look.
    EXPECT_EQ(c->getTextureInfo(), textureNamed("Default/ComboBox/Background"));
    EXPECT_EQ(c->getDropDown()->getTextureInfo(), textureNamed("Default/ComboBox/List"));
    EXPECT_EQ(c->getOpenButton()->getSize(), (Panel::IntPair{20, 20}));
    c->addItem("human", "Human", 0, nullptr);
    ActionLog log;
    c->addActionListener(&log);
    c->openList();
    // The closed box covers y 100 to 120, so y 130 lies below it, on the first item of the open
    // list.
    clickAt(150, 130);
    // The event carries the command taken from the id, the item's name as text and -1 as value,
    // not the 0 passed to addItem.
    EXPECT_EQ(log.entries, (std::vector<ActionLog::Entry>{{"race", -1, "human"}}));
}

// An unknown "like" is reported in the GUI log for a combo box, on standard output for the other kinds; the
// element is read fresh in both cases.
TEST_F(ListReadersTest, AnUnknownLikeIsReportedOnTheKindsChannel)
{
    GuiLogSandbox logs;
    testing::internal::CaptureStdout();
    read("<combobox><id>c</id><name>c</name><like>nowhere</like><size width='200' height='20'/></combobox>"
         "<list><id>l</id><name>l</name><like>elsewhere</like></list>");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(element<ComboBox>("c"), nullptr);
    ASSERT_NE(element<List>("l"), nullptr);
    // Comparing the whole output also proves that the combo box's failed lookup wrote nothing
    // here.
    EXPECT_EQ(out, "\nElement nicht gefunden: elsewhere");
    const std::vector<std::string> gui = logs.lines("logGui.txt");
    EXPECT_EQ(std::count(gui.begin(), gui.end(), "ERROR - GuiLoader - 'like'-Element could not be found, id 'nowhere'"), 1);
    EXPECT_EQ(std::count_if(gui.begin(), gui.end(),
                            [](const std::string& line) { return line.find("elsewhere") != std::string::npos; }),
              0);
}

TEST_F(ListReadersTest, TheManagerFindsListsAndComboBoxesByKind)
{
    files["kinds.xml"] = [](GuiLoader::ElementRegistry& registry, GuiLoader::OverlayRegistry& overlays) {
        Panel* panel = overlay(overlays, "Kinds", 2)->getContentPanel();
        GuiManagerTest::adopt(registry, panel, new List("l", "l", false));
        GuiManagerTest::adopt(registry, panel, new ComboBox("c", "c"));
    };
    ASSERT_TRUE(manager->loadGuiFile("kinds.xml"));
    EXPECT_NE(manager->getList("l"), nullptr);
    // The id exists but belongs to a combo box, so the typed lookup gives null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(manager->getList("c"), nullptr);
    EXPECT_NE(manager->getComboBox("c"), nullptr);
    EXPECT_EQ(manager->getComboBox("l"), nullptr);
}
