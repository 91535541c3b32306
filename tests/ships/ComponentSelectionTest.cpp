// The best researched member of a group, and the component picked for a unit command.
#include "ShipTestSupport.h"

#include <tinyxml.h>

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "ships/BestTechnology.h"
#include "ships/ComponentSelection.h"
#include "ships/ShipComponentLoader.h"

namespace {

class ComponentSelectionTest : public ShipDataTest {
protected:
    void SetUp() override
    {
        ShipDataTest::SetUp();
        TiXmlDocument document;
        document.Parse(R"(<shipcomponents>
  <engine><id>E1</id><groupid>Engines</groupid><generation>1</generation><unitcommands><move/></unitcommands></engine>
  <engine><id>E3</id><groupid>Engines</groupid><generation>3</generation><unitcommands><move/></unitcommands></engine>
  <engine><id>E9</id><groupid>Engines</groupid><generation>9</generation><unitcommands><move/></unitcommands></engine>
  <scscanner><id>S1</id><groupid>Scanners</groupid><generation>1</generation><unitcommands><scan/></unitcommands></scscanner>
</shipcomponents>)");
        // The constructor does the loading, so the components are registered before link looks
        // them up. The loader object itself is not needed afterwards.
        ShipComponentLoader loader(document);
        link("E1", 1);
        link("E3", 3);
        link("E9", 9); // above the maximum level of 5
        link("S1", 1);
    }
    // Each component gets a technology of its own named "tech_" plus the component id, which is
    // how research finds it again. The id must belong to a loaded component, since the result of
    // find is used without a null check.
    void link(const std::string& id, int level)
    {
        ShipComponent* component = find(id);
        component->setTechnology(technology("tech_" + id, level));
    }
    ShipComponent* find(const std::string& id)
    {
        return ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponents", id);
    }
    void research(const std::string& id)
    {
        faction.addTechnology(ResourceMananger::getSingleton()->getResource<Technology>("Technologies", "tech_" + id));
    }
    DefinitionGroup<ShipComponent>& engines()
    {
        return *ResourceMananger::getSingleton()->getResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups",
                                                                                             "Engines");
    }

    // Members are built in the order of declaration, so data has to stay above faction, which is
    // given its address.
    GameData data;
    Faction faction{&data};
};

} // namespace

TEST_F(ComponentSelectionTest, TheBestMemberIsTheHighestResearchedGenerationUpToTheLevel)
{
    EXPECT_EQ(nullptr, findBestTechnologyUpToMaxLevel(engines(), faction));
    research("E1");
    research("E3");
    research("E9");
    // E9 is researched too, but its level 9 lies above the maximum of 5, so E3 is the highest that
    // remains.
    EXPECT_EQ(find("E3"), findBestTechnologyUpToMaxLevel(engines(), faction));
    // With limit 2 the level 3 of E3 is too high, which leaves E1.
    EXPECT_EQ(find("E1"), findBestTechnologyUpToLevel(engines(), faction, 2));
    // An explicit limit replaces the maximum from the globals, so 9 admits E9 although that
    // maximum is 5.
    EXPECT_EQ(find("E9"), findBestTechnologyUpToLevel(engines(), faction, 9));
    // Without a maximum level in the globals only level 0 and below would do.
    useGlobals("<unused2/>");
    EXPECT_EQ(nullptr, findBestTechnologyUpToMaxLevel(engines(), faction));
    // A member without a technology never qualifies.
    find("E3")->setTechnology(nullptr);
    // E3 would win with level 3, but it has lost its technology. The search passes over it and
    // still arrives at E1 instead of giving up.
    EXPECT_EQ(find("E1"), findBestTechnologyUpToLevel(engines(), faction, 5));
}

TEST_F(ComponentSelectionTest, ACommandFindsTheBestResearchedComponentThatGrantsIt)
{
    // Command 1 is granted by the three engines and command 10 by the scanner. Loading a component
    // is not enough: until its technology is researched the answer is null.
    EXPECT_EQ(nullptr, findBestComponentForCommand(1, faction));
    research("E1");
    EXPECT_EQ(find("E1"), findBestComponentForCommand(1, faction));
    research("E3");
    EXPECT_EQ(find("E3"), findBestComponentForCommand(1, faction));
    EXPECT_EQ(nullptr, findBestComponentForCommand(10, faction));
    research("S1");
    // The scanner belongs to another group than the engines, so the search is not tied to one
    // group.
    EXPECT_EQ(find("S1"), findBestComponentForCommand(10, faction));
    EXPECT_EQ(nullptr, findBestComponentForCommand(4, faction));
    // Commands are kept as bits of a 32-bit mask, so kind 40 has no bit that a component could
    // carry.
    EXPECT_EQ(nullptr, findBestComponentForCommand(40, faction));
}

TEST_F(ComponentSelectionTest, AllCommandsInOneWalkGiveWhatEachCommandAloneGives)
{
    research("E1");
    research("E3");
    research("S1");
    // The first argument is the highest kind wanted, and the result is indexed by kind. A limit of
    // 4 therefore gives five entries, 0 to 4, while 40 is cut to 31 and gives 32.
    const std::vector<ShipComponent*> all = findBestComponentsForCommands(40, faction);
    ASSERT_EQ(all.size(), 32u);  // kinds above 31 grant nothing and are not listed
    for (int32_t kind = 0; kind < 32; ++kind)
        EXPECT_EQ(all[static_cast<size_t>(kind)], findBestComponentForCommand(kind, faction)) << "kind " << kind;
    // The loop compares two functions with each other and would also pass if both returned null
    // throughout. These fixed expectations rule that out.
    EXPECT_EQ(all[1], find("E3"));
    EXPECT_EQ(all[10], find("S1"));
    EXPECT_EQ(findBestComponentsForCommands(4, faction).size(), 5u);
    EXPECT_TRUE(findBestComponentsForCommands(-1, faction).empty());
}
