// The shared component base: race suffixes for shared-core components, the icon fallback, model look-ups
// and the race of the unlocking technology.
#include "ShipTestSupport.h"

#include <tinyxml.h>

namespace {

// getGuiTextureName is a template over the texture type, so a plain struct is enough here and no
// real GUI texture has to be created.
struct FakeTexture {
    std::string name;
};

class ComponentDefinitionTest : public ShipDataTest {
protected:
    void TearDown() override
    {
        // addTexture puts its textures into the shared registry, not into the fixture, so their
        // category has to be released here.
        ResourceMananger::getSingleton()->releaseCategory("Gui/Textures", true);
        ShipDataTest::TearDown();
    }
    // The returned pointer is the registered object itself. The tests compare it by address and
    // must not delete it.
    FakeTexture* addTexture(const std::string& name)
    {
        FakeTexture* texture = new FakeTexture{name};
        ResourceMananger::getSingleton()->addResource<FakeTexture>("Gui/Textures", name, texture);
        return texture;
    }
};

} // namespace

TEST_F(ComponentDefinitionTest, SharedCoreNamesGetTheRaceSuffix)
{
    ShipComponent component("c", 3);
    component.iconTexture = "Icon/Reactor";
    component.model = "reactor_mesh";
    EXPECT_EQ("", component.raceSuffix(2)); // no technology: no core
    // The arguments are the id, the level and the tree of the technology.
    Technology* core = technology("core_energy", 1, 4);
    component.setTechnology(core);
    EXPECT_TRUE(component.isCoreTechnology());
    EXPECT_EQ("/arthrox", component.raceSuffix(2));
    EXPECT_EQ("", component.raceSuffix(99));
    FakeTexture* plain = addTexture("Icon/Reactor");
    FakeTexture* arthrox = addTexture("Icon/Reactor/arthrox");
    EXPECT_EQ(arthrox, component.getGuiTextureName<FakeTexture>(2));
    // Race 99 has an empty suffix, so the name that is looked up is the plain "Icon/Reactor".
    EXPECT_EQ(plain, component.getGuiTextureName<FakeTexture>(99));
    FakeTexture* notFound = addTexture("NotFound");
    // The fallback skips the race-neutral icon: "Icon/Reactor" is registered by now, yet
    // "NotFound" is what comes back.
    EXPECT_EQ(notFound, component.getGuiTextureName<FakeTexture>(0)); // "Icon/Reactor/humans" is missing
}

TEST_F(ComponentDefinitionTest, AMissingModelIsReportedOnlyWithATechnology)
{
    registerFakeModel("reactor_mesh", 1.0f, {});
    ShipComponent component("c", 3);
    EXPECT_EQ(nullptr, component.findModel<ShipModelView>(0)); // empty model name
    component.model = "absent_mesh";
    EXPECT_EQ(nullptr, component.findModel<ShipModelView>(0));
    // This check must stay ahead of setTechnology, because the same look-up of "absent_mesh"
    // writes a log line once a technology is set.
    EXPECT_TRUE(logLines().empty());
    component.setTechnology(technology("t", 1, 2));
    EXPECT_EQ(nullptr, component.findModel<ShipModelView>(0));
    EXPECT_TRUE(logged("ShipModel 'absent_mesh' for component 'c' not found"));
    component.model = "reactor_mesh";
    ASSERT_NE(nullptr, component.findModel<ShipModelView>(0));
}

TEST_F(ComponentDefinitionTest, TheRaceFollowsTheTreeOfTheTechnology)
{
    ShipComponent component("c", 3);
    EXPECT_EQ(99, component.getRace());
    // Tree and race numbers differ: trees 0, 1 and 2 give races 1, 2 and 0. Other trees give 99,
    // the same answer as for a component without a technology.
    const struct {
        int techCore, race;
    } cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, 99}, {5, 99}};
    for (const auto& c : cases) {
        component.setTechnology(technology("tree" + std::to_string(c.techCore), 1, c.techCore));
        EXPECT_EQ(c.race, component.getRace()) << c.techCore;
    }
    EXPECT_EQ("shipcomponent", componentKindName(component.getKind()));
    EXPECT_EQ("planetcomponent", componentKindName(0));
    EXPECT_EQ("unknown", componentKindName(2));
}

TEST_F(ComponentDefinitionTest, NumbersReadOnlyFromATextFirstChild)
{
    TiXmlDocument document;
    // In c the text 3 comes after the element x, so the first child is no text and the result is
    // 0. In d the number ends at the first letter, so "7abc" reads as 7.
    document.Parse("<r><a>2.5</a><b/><c><x/>3</c><d>7abc</d></r>");
    const TiXmlElement* root = document.RootElement();
    EXPECT_EQ(2.5f, xmlElementFloat(root->FirstChildElement("a")));
    EXPECT_EQ(0.0f, xmlElementFloat(root->FirstChildElement("b")));
    EXPECT_EQ(0.0f, xmlElementFloat(root->FirstChildElement("c")));
    EXPECT_EQ(7.0f, xmlElementFloat(root->FirstChildElement("d")));
    EXPECT_EQ(0.0f, xmlElementFloat(nullptr));
}
