// The planet screen's component list on the shipped GUI file with a small registry: one group with level-1
// and level-3 factories, a component hidden from the game, a ship module, one without technology, a
// laboratory of each race tree, a shield of a shared tree and a shipyard; the owner's layouts in the four
// layout categories; own ships with orbital modules around the planet. Also the slot drop rule on slot
// records alone.
#include "ScreensFixture.h"

#include <cmath>
#include <limits>

#include <tinyxml.h>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/OrbitComponentDefinition.h"
#include "gamedata/OrbitalStructureComponentDefinition.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpecialComponentDefinition.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ScrollPane.h"
#include "gui/TabbedPanel.h"
#include "gui/TextArea.h"
#include "screens/BuildingTooltip.h"
#include "screens/ComponentInfoPanel.h"
#include "screens/PlanetComponentControl.h"
#include "screens/PlanetManagementControl.h"
#include "screens/PlanetSlotDropRule.h"
#include "ships/ComponentPlacement.h"
#include "ships/OrbitalModuleComponent.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "gamedata/LayoutConstructionOrder.h"
#include "screens/ConstructionQueueView.h"

namespace {

using Group = DefinitionGroup<PlanetComponentDefinition>;
using Tabs = std::map<std::string, std::vector<std::string>>;

// The id of the one star system. The planets and ships of these tests are placed in it, and
// showPlanet looks the planet up there.
const int kSystem = 7;
const char* const kTabbed = "PlanetManagement/Components/TabbedPanel";
const char* const kShipView = "PlanetManagement/Components/ShipComponents";
const char* const kShipList = "PlanetManagement/Components/ShipComponents/List";
const char* const kNoElements = "PlanetManagement/Components/ShipComponents/NoElements";
// These three buttons are switched together: enabled on the local faction's planet, disabled and
// greyed on another's or on an unowned one.
const char* const kButtons[] = {"PlanetManagement/EastPanel/TearDownBtn", "PlanetManagement/EastPanel/PlanetaryButton",
                                "PlanetManagement/EastPanel/ShipComponentsButton"};

// The editor works on the server's game data.
struct EditorHost : FakeHost {
    GameData* getServerGameData() const override { return gameData; }
};

// Builds a small world for the planet screen. Definitions, groups, hulls and modules go into the
// global registry, technologies are owned by this class, and planets and ships belong to the game
// data. TearDown has to take these apart in the right order, because they point at each other.
class PlanetComponentListTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // A fatal assertion ends just the function it stands in, so a failed base SetUp would
        // return here and the code below would run on a half-built fixture.
        if (HasFailure())
            return;
        // The highest technology level the list may offer. 5 lies above the levels used here, so
        // nothing is held back unless a test lowers it.
        Globals::getSingleton()->setNumberForTest("research", "technologies", "maxLevel", 5);
        local = addFaction(0, L"Alice", 0);
        local->race = 0;
        // Matters for the editor, where the list goes by this level instead of by known
        // technologies: T/Factory1 at level 1 is offered and T/Factory3 at level 3 is not.
        local->maxTechlevel = 1;
        // Enough for the 50 of resource 0 that a component costs. The test of the rounds to build
        // lowers it to 10 to make the same component unaffordable.
        local->resources->resources.set(0, 1000.0f);
        foreign = addFaction(1, L"Bob", 0);
        foreign->race = 1;
        if (!data.getGalaxy())
            data.setGalaxy(new GalaxyData());
        data.getGalaxy()->addStarsystem(new Starsystem(&data, kSystem, L"S"));
        own = addPlanet(101, 0);
        // The reach within which ships count as in orbit. The orbit test puts ships at 100 and at
        // 100.5 from the planet to probe this limit.
        own->getDynamics()->orbitRadius = 100;
        own->getDynamics()->productionPoints = 3;
        own->getDynamics()->productionBoost = 1;
        other = addPlanet(102, 1);
        free = addPlanet(103, -1);

        // Both factories share the group T/Factory and differ in generation and technology level,
        // so the list has to pick the best one allowed instead of showing both.
        factory1 = component("T/Factory1", "T/Factory", 1, COMPONENT_CLASS_INDUSTRIAL, tech(1, 2));
        factory3 = component("T/Factory3", "T/Factory", 3, COMPONENT_CLASS_INDUSTRIAL, tech(3, 2));
        hidden = component("T/Hidden", "T/Hidden", 1, COMPONENT_CLASS_DEFENSE, tech(1, 2));
        hidden->ingame = false;
        component("T/Module", "T/Module", 1, COMPONENT_CLASS_SHIPMODULE, tech(1, 2));
        component("T/NoTech", "T/NoTech", 1, COMPONENT_CLASS_CULTURE, nullptr);
        // The second argument of tech separates the laboratories: 2 is offered to the local
        // faction of race 0, while 0 and 1 belong to the other races. The shield's 5 is shared.
        // The laboratory is of generation 2 so that it carries a badge.
        humanLab = component("T/HumanLab", "T/HumanLab", 2, COMPONENT_CLASS_RESEARCH, tech(1, 2));
        component("T/XorLab", "T/XorLab", 1, COMPONENT_CLASS_RESEARCH, tech(1, 0));
        component("T/ArthroxLab", "T/ArthroxLab", 1, COMPONENT_CLASS_RESEARCH, tech(1, 1));
        shield = component("T/Shield", "T/Shield", 1, COMPONENT_CLASS_SPECIAL, tech(1, 5));
        auto* yard = new OrbitalStructureComponentDefinition("T/Yard", STRUCTURE_SHIPYARD, L"_Yard");
        shipyard = enter(yard, "T/Yard", 1, COMPONENT_CLASS_ORBITAL, tech(1, 2));
        // Local learns the technologies made so far, apart from those of the two foreign
        // laboratories. Their ids can be compared because enter has renamed them after their
        // components. Technologies made after this loop, such as those of the hulls, have to be
        // added by hand.
        for (Technology* owned : technologies_)
            if (owned->id != "tech/T/XorLab" && owned->id != "tech/T/ArthroxLab")
                local->addTechnology(owned);
        // Bob knows this one technology, so his planet can offer nothing but the level-1 factory.
        foreign->addTechnology(factory1->getTechnology());

        hullTechnology = tech(1, 2);
        local->addTechnology(hullTechnology);
        station = hull("T/Station", 2, hullTechnology);
        // This technology is given to nobody, which keeps the layout on this hull out of the list.
        lockedStation = hull("T/LockedStation", 2, tech(4, 2));
        frigate = hull("T/Frigate", 0, nullptr);
        // Four cells in a single row, set to 1 so that modules can be placed on them. The ship
        // helper fills them from the left, which limits a test ship to four one-cell modules.
        frigate->layoutBoard.resize(4, 1);
        for (int col = 0; col < 4; ++col)
            frigate->layoutBoard.setCell(col, 0, 1);
        // Of the four layouts the list shows two. 501 has a known hull and goes to the space
        // structures, 503 goes to the spaceships. 502 fails on its locked hull, and 504 is not
        // offered although its frigate hull needs no technology.
        local->layoutCategories.addLayout(new SpaceshipLayout(L"Base", 501, station), "_initial_deepspace");
        local->layoutCategories.addLayout(new SpaceshipLayout(L"Locked", 502, lockedStation), "_user_deepspace");
        local->layoutCategories.addLayout(new SpaceshipLayout(L"[My ship]", 503, frigate), "_user_spaceships");
        local->layoutCategories.addLayout(new SpaceshipLayout(L"Starter", 504, frigate), "_initial_spaceships");

        screen = new PlanetManagementControl(gui, gui->getOverlay("PlanetManagement"));
        screen->init();
    }

    // Ships and layouts go while their hulls and components exist; the records before the fixture drops
    // the registry.
    void TearDown() override
    {
        // The editor flag outlives a test, and the list test ends on its editor case without
        // taking the flag back.
        StartupOptions::getSingleton()->editor = false;
        for (int id : ships)
            data.removeAndDestroySpaceUnit(id, false);
        // SetUp may have returned before the faction was made, so local can still be null.
        if (local)
            local->layoutCategories.clear();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // Groups hold pointers to the components and are released before them. The ships and
        // layouts above are already gone, as they refer to modules and hulls.
        registry->releaseCategory("PlanetComponentGroups", true);
        registry->releaseCategory("PlanetComponents", true);
        registry->releaseCategory("ShipComponents", true);
        registry->releaseCategory("ShipHulls", true);
        ScreensFixture::TearDown();
        // Drops the maximum level set for this test, so that the next one starts from its own
        // value.
        Globals::destroySingleton();
    }

    // Makes a technology with a running number as a provisional id. The number is the size of the
    // vector before the push, so the first is tech/0. When the technology is passed on to enter,
    // it is renamed after its component.
    Technology* tech(int level, int core)
    {
        technologies.push_back(std::make_unique<Technology>("tech/" + std::to_string(technologies.size()), 0));
        Technology* made = technologies.back().get();
        made->level = level;
        made->techCore = core;
        technologies_.push_back(made);
        return made;
    }

    // Fills in a definition, registers it under its id and puts it into its group at the place
    // given by its generation. The same generation entered twice in one group would claim the same
    // place. The returned pointer is the one passed in, so subclasses can be entered too.
    PlanetComponentDefinition* enter(PlanetComponentDefinition* definition, const std::string& group,
                                     int generation, int category, Technology* technology)
    {
        // Copying char by char into a wide string is enough because the ids are plain ASCII.
        definition->name = L"[" + std::wstring(definition->id.begin(), definition->id.end()) + L"]";
        definition->description = L"[desc]";
        definition->iconTexture = "Icon/PlanetComponents/Industrial";
        definition->generation = generation;
        definition->category = category;
        definition->groupid = group;
        // Cost 6 is the production points and cost 0 the ore taken from stock. With the planet's 3
        // + 1 points a round, the 40 points come out as 11 rounds.
        definition->setCost(6, 40.0f);
        definition->setCost(0, 50.0f);
        if (technology) {
            // The renaming is what lets SetUp find a technology by component name. Without a
            // technology the definition stays without one, and the normal list does not offer it.
            technology->id = "tech/" + definition->id;
            definition->setTechnology(technology);
        }
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->addResource<PlanetComponentDefinition>("PlanetComponents", definition->id, definition);
        auto* table = registry->getTable<Group>("PlanetComponentGroups");
        // There is no group table before the first component is entered, so a null table is
        // treated like an absent group. The second factory finds the group the first one created
        // and joins it.
        Group* entry = table ? table->get(group) : nullptr;
        if (!entry) {
            entry = new Group(group);
            registry->addResource<Group>("PlanetComponentGroups", group, entry);
        }
        entry->setItem(generation, definition);
        return definition;
    }

    PlanetComponentDefinition* component(const std::string& id, const std::string& group, int generation,
                                         int category, Technology* technology)
    {
        return enter(new PlanetComponentDefinition(id), group, generation, category, technology);
    }

    // Registers a hull. Type 2 stands for stations and type 0 for ships in these tests, which
    // decides the tab their layouts appear in. The hull's icon is the texture shown for its
    // layouts.
    ShipHull* hull(const std::string& id, int hulltype, Technology* technology)
    {
        auto* made = new ShipHull(id);
        made->hulltype = hulltype;
        // The first two characters are cut off the id, so T/Frigate is named [hull_Frigate]. An id
        // passed here must have at least two characters.
        made->name = L"[hull_" + std::wstring(id.begin() + 2, id.end()) + L"]";
        made->icon = "Icon/PlanetComponents/Shipyard";
        made->setTechnology(technology);
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", id, made);
        return made;
    }

    // Puts a planet into both the game data and the star system's own list. An owner of -1 leaves
    // it unowned. The planets share the same point in space, so ships near one are near the others
    // as well.
    Planet* addPlanet(int id, int owner)
    {
        auto* planet = new Planet(Ogre::Vector3(1000, 0, 0), id, PLANET_UNKNOWN, nullptr, 0, 0,
                                  L"P" + std::to_wstring(id), nullptr);
        planet->consistency = PLANET_SOLID;
        planet->setModel(new PlanetModelSolid());
        planet->position = Ogre::Vector3(1000, 0, 0);
        planet->locationType = LOCATION_STARSYSTEM;
        planet->locationID = kSystem;
        planet->factionID = owner;
        data.addSpaceUnit(planet, false);
        data.getGalaxy()->getStarsystem(kSystem)->planets.push_back(planet);
        return planet;
    }

    // An orbital module standing for the planet component, shaped for one board cell.
    OrbitalModuleComponent* orbitalModule(const std::string& id, const std::string& planetComponent)
    {
        auto* module = new OrbitalModuleComponent(id);
        TiXmlElement element("shipcomponent");
        TiXmlElement board("layoutBoard");
        board.LinkEndChild(new TiXmlText("100000000000000000"));
        element.InsertEndChild(board);
        element.InsertEndChild(TiXmlElement("shipComponentClass"));
        module->readShipFields(element);
        // The id of the planet component this module stands for. It is stored as text, so it may
        // name a component that does not exist, as T/Broken does in the orbit test.
        module->planetComponentId = planetComponent;
        ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponents", id, module);
        return module;
    }

    // Builds a ship of faction 0 with the modules side by side in row 0. It is registered with the
    // game data and with the faction, and its id is noted so that TearDown can remove it before
    // the hulls and modules are released.
    Spaceship* ship(int id, const Ogre::Vector3& at, const std::vector<ShipComponent*>& modules)
    {
        // 600 plus the ship's id keeps these layouts apart from 501 to 504, which belong to the
        // faction.
        SpaceshipLayout layout(L"Carrier", 600 + id, frigate);
        int col = 0;
        for (ShipComponent* module : modules)
            layout.addComponent(col++, 0, module, ORIENTATION_HORIZONTAL);
        auto* made = new Spaceship(id, SPACEUNIT_SPACESHIP, 0, kSystem, at, &layout);
        made->name = L"Ship " + std::to_wstring(id);
        data.addSpaceUnit(made, false);
        local->registerSpaceUnit(made);
        ships.push_back(id);
        return made;
    }

    Starsystem* system() const { return data.getGalaxy()->getStarsystem(kSystem); }
    void showPlanet(Planet* planet) { screen->showPlanet(planet->id, system()); }
    // Hands the command straight to the screen as if a control had fired it. The text carries the
    // argument, for example the id of a tier row.
    void command(const std::string& name, const std::string& text = std::string())
    {
        ActionEvent event(name, -1, nullptr, text, std::wstring());
        screen->handleAction(event);
    }
    // Collects the entries of a panel in child order and passes over other children, such as tier
    // rows. A null panel gives an empty list, so callers need not check for a tab that was not
    // found.
    std::vector<ComponentInfoPanel*> entriesOf(Panel* content) const
    {
        std::vector<ComponentInfoPanel*> entries;
        if (content)
            for (VardaneContainer* child : content->getChildren())
                if (auto* entry = dynamic_cast<ComponentInfoPanel*>(child))
                    entries.push_back(entry);
        return entries;
    }
    ComponentInfoPanel* entry(const std::string& tab, const std::string& id) const
    {
        for (ComponentInfoPanel* found : entriesOf(screen->componentTabContent(tab)))
            if (found->getId() == id)
                return found;
        return nullptr;
    }
    // Lists the entry ids by tab. A tab without entries gets no key, since the map is touched only
    // when an entry is found. That is why an unowned planet can be compared with an empty map.
    Tabs tabs() const
    {
        Tabs listed;
        for (const char* name : {"defense", "research", "industrial", "culture", "orbital", "special", "spaceship",
                                 "shipmodule", "spacestructures"})
            for (ComponentInfoPanel* found : entriesOf(screen->componentTabContent(name)))
                listed[name].push_back(found->getId());
        return listed;
    }
    // Reads the captions instead of the ids, as these name both the ship and its module. The order
    // is that of the list on screen.
    std::vector<std::string> moduleEntries() const
    {
        auto* pane = dynamic_cast<ScrollPane*>(element(kShipList));
        std::vector<std::string> captions;
        for (ComponentInfoPanel* found : entriesOf(pane ? pane->getInnerPanel() : nullptr))
            captions.push_back(wideToUtf8(found->getCaptionText()));
        return captions;
    }
    std::string currentTab() const { return gui->getTabbedPanel(kTabbed)->getCurrentTab(); }

    // Owns the technologies, while the vector after it holds plain pointers to the same objects
    // for walking over them. Definitions, hulls and factions refer to them, so they have to last
    // until TearDown has run.
    std::vector<std::unique_ptr<Technology>> technologies;
    std::vector<Technology*> technologies_;
    std::vector<int> ships;
    Faction* local = nullptr;
    Faction* foreign = nullptr;
    Planet* own = nullptr;
    Planet* other = nullptr;
    Planet* free = nullptr;
    PlanetComponentDefinition* factory1 = nullptr;
    PlanetComponentDefinition* factory3 = nullptr;
    PlanetComponentDefinition* hidden = nullptr;
    PlanetComponentDefinition* humanLab = nullptr;
    PlanetComponentDefinition* shield = nullptr;
    PlanetComponentDefinition* shipyard = nullptr;
    Technology* hullTechnology = nullptr;
    ShipHull* station = nullptr;
    ShipHull* lockedStation = nullptr;
    ShipHull* frigate = nullptr;
    PlanetManagementControl* screen = nullptr;
};

} // namespace

TEST_F(PlanetComponentListTest, TheListOffersWhatThePlanetsOwnerCanBuild)
{
    struct Case {
        const char* what;
        Planet* planet;
        bool editor;
        float maxLevel;
        Tabs expected;
    };
    // With the limit at 5 the known level-3 factory wins over level 1; with the limit at 2 the
    // choice falls back to level 1 instead of leaving the tab empty. The other planet shows no
    // layouts, as Bob has none. In the editor the hidden component appears, and T/Factory3 is
    // dropped because its level exceeds the faction's 1. T/Module and T/NoTech are offered in no
    // case.
    const Case cases[] = {
        {"own planet: the best factory, the own race's laboratory, the shared shield, the yard, the layouts",
         own, false, 5,
         {{"industrial", {"T/Factory3"}},
          {"research", {"T/HumanLab"}},
          {"special", {"T/Shield"}},
          {"orbital", {"T/Yard"}},
          {"spacestructures", {"501"}},
          {"spaceship", {"503"}}}},
        {"a maximum level of 2 stops at the level-1 factory", own, false, 2,
         {{"industrial", {"T/Factory1"}},
          {"research", {"T/HumanLab"}},
          {"special", {"T/Shield"}},
          {"orbital", {"T/Yard"}},
          {"spacestructures", {"501"}},
          {"spaceship", {"503"}}}},
        {"a foreign planet lists what its owner can build", other, false, 5,
         {{"industrial", {"T/Factory1"}}}},
        {"an unowned planet lists nothing", free, false, 5, {}},
        {"editor: every component of the owner's race up to its tech level, hidden ones too",
         own, true, 5,
         {{"industrial", {"T/Factory1"}},
          {"defense", {"T/Hidden"}},
          {"research", {"T/HumanLab"}},
          {"special", {"T/Shield"}},
          {"orbital", {"T/Yard"}},
          {"spacestructures", {"501"}},
          {"spaceship", {"503"}}}},
    };
    // The editor reads from the host's server data. Here it is the same data as the game's, so
    // both modes look at the same planets and what differs is the rule alone.
    EditorHost editorHost;
    editorHost.gameData = &data;
    editorHost.localFaction = local;
    for (const Case& c : cases) {
        StartupOptions::getSingleton()->editor = c.editor;
        ScreenHost::set(c.editor ? static_cast<ScreenHost*>(&editorHost) : &host);
        // The flag, the host and the limit have to be set before showPlanet, because that call
        // builds the list.
        Globals::getSingleton()->setNumberForTest("research", "technologies", "maxLevel", c.maxLevel);
        showPlanet(c.planet);
        EXPECT_EQ(tabs(), c.expected) << c.what;
    }
    // The editor host is a local object, so the screens must be pointed back at the fixture's host
    // before it goes out of scope.
    ScreenHost::set(&host);
}

TEST_F(PlanetComponentListTest, AMissingMaximumLevelOffersOnlyLevelZero)
{
    // Dropping the singleton takes the maximum level with it. The list then treats the limit as 0,
    // so that the hut at level 0 remains while the known components of level 1 and above
    // disappear.
    Globals::destroySingleton();
    Technology* basic = tech(0, 2);
    PlanetComponentDefinition* hut = component("T/Hut", "T/Hut", 1, COMPONENT_CLASS_CULTURE, basic);
    local->addTechnology(basic);
    showPlanet(own);
    // The layouts stay although the station's hull technology is of level 1: the limit applies to
    // components and not to hulls.
    EXPECT_EQ(tabs(), (Tabs{{"culture", {hut->id}}, {"spacestructures", {"501"}}, {"spaceship", {"503"}}}));
}

TEST_F(PlanetComponentListTest, EntriesCarryTheirKeyTitleDragClassAndSize)
{
    showPlanet(own);
    struct Case {
        const char* tab;
        const char* id;
        const char* key;
        std::wstring caption;
        int dragClass;
    };
    // Drag class 1 fits surface slots and 2 orbit slots, so the yard and both layouts carry 2. The
    // shared shield gets the race added to its caption, while the human laboratory keeps its own
    // name. Layouts use a different key prefix and are known by their number.
    const Case cases[] = {
        {"industrial", "T/Factory3", "planetComponent/T/Factory3", L"[T/Factory3]", 1},
        {"research", "T/HumanLab", "planetComponent/T/HumanLab", L"[T/HumanLab]", 1},
        {"special", "T/Shield", "planetComponent/T/Shield", L"[T/Shield_humans]", 1},
        {"orbital", "T/Yard", "planetComponent/T/Yard", L"[T/Yard]", 2},
        {"spacestructures", "501", "layoutConstruction/501", L"Base", 2},
        {"spaceship", "503", "layoutConstruction/503", L"[My ship]", 2},
    };
    for (const Case& c : cases) {
        ComponentInfoPanel* found = entry(c.tab, c.id);
        ASSERT_NE(found, nullptr) << c.id;
        EXPECT_EQ(found->getCaptionText(), c.caption) << c.id;
        EXPECT_EQ(found->dragClass, c.dragClass) << c.id;
        EXPECT_TRUE(found->draggable && found->dragCopy) << c.id;
        EXPECT_EQ(found->getSize(), (Panel::IntPair{89, 89})) << c.id;
        // A click sends one command for the whole list, and the text tells which entry was meant.
        // It therefore has to equal the entry's id.
        EXPECT_EQ(found->mActionCommand, "ComponentOnListClicked") << c.id;
        EXPECT_EQ(found->mActionText, c.id) << c.id;
        // The key names a texture: the definition's own icon.
        EXPECT_NE(ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", c.key), nullptr)
            << c.key;
    }
    // The keys are made up for the list, so the image shows where the picture comes from: the
    // component's icon for the factory and the hull's icon for the layout.
    auto* factoryIcon = ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures",
                                                                                       "planetComponent/T/Factory3");
    EXPECT_EQ(factoryIcon->image, "PlanetComponentIndustrial.png");
    auto* yardIcon =
        ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", "layoutConstruction/501");
    EXPECT_EQ(yardIcon->image, "PlanetComponentShipyard.png");

    // Players' words stay as typed; the layout's hull is the second text.
    ComponentInfoPanel* layout = entry("spaceship", "503");
    EXPECT_FALSE(layout->getLabel()->mLocalize);
    EXPECT_TRUE(layout->getLabel()->mPlainText);
    EXPECT_EQ(layout->extraText, "[hull_Frigate]");
    EXPECT_TRUE(entry("industrial", "T/Factory3")->getLabel()->mLocalize);
    // Six cases and six panels: no entry is left unchecked, and none from the hidden or locked
    // ones has slipped in.
    EXPECT_EQ(screen->getInfoPanels().size(), 6u);
}

TEST_F(PlanetComponentListTest, GenerationBadgesSitInTheTopRightCorner)
{
    showPlanet(own);
    // The badge follows the generation and not the technology level: the laboratory is of level 1
    // but generation 2. Generation 1 has no badge at all, as the shield shows.
    EXPECT_EQ(entry("industrial", "T/Factory3")->getStageBadge()->getTextureInfo()->id,
              "Icon/ShipComponentInfo/Stage3");
    Panel* two = entry("research", "T/HumanLab")->getStageBadge();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getTextureInfo()->id, "Icon/ShipComponentInfo/Stage2");
    // The entry is 89 wide and the badge 16, so its left edge is at 73 and its right edge meets
    // that of the entry.
    EXPECT_EQ(two->getPosition(), (Panel::IntPair{89 - 16, 0}));
    EXPECT_EQ(two->getSize(), (Panel::IntPair{16, 16}));
    EXPECT_EQ(two->getName(), "stage");
    EXPECT_EQ(entry("special", "T/Shield")->getStageBadge(), nullptr);
}

TEST_F(PlanetComponentListTest, TheIconIsTheNamedTextureTheDefinitionsOwnOrNotFound)
{
    struct Case {
        const char* what;
        const char* key;
        const char* texture;
    };
    // An empty key and an unknown key are different things: the first falls back to the
    // definition's own icon, the second shows the NotFound texture and does not fall back.
    const Case cases[] = {{"a key of the GUI files", "Icon/ShipComponentInfo/Stage2", "Icon/ShipComponentInfo/Stage2"},
                          {"a key nobody defines", "No/Such/Icon", "NotFound"},
                          {"no key: the definition's own icon", "", "Icon/PlanetComponents/Industrial"}};
    for (const Case& c : cases) {
        // The panel is built directly, without the list, so that the key can be chosen freely. The
        // icon sits inside the hover shape, which is why a null shape is caught first.
        ComponentInfoPanel panel("entry", factory1, L"[T/Factory1]", 89, 89, c.key);
        Panel* icon = panel.getHoverShape() ? panel.getHoverShape()->getIcon() : nullptr;
        ASSERT_NE(icon, nullptr) << c.what;
        ASSERT_NE(icon->getTextureInfo(), nullptr) << c.what;
        EXPECT_EQ(icon->getTextureInfo()->id, c.texture) << c.what;
    }
}

TEST_F(PlanetComponentListTest, TheRoundsToBuildFollowProductionAndStock)
{
    struct Case {
        float cost;
        int production;
        bool affordable;
        const char* eta;
    };
    // The result is the whole number of rounds in the cost, plus one. 10 at 4 gives 2 + 1 = 3, and
    // 8 at 4 also gives 3, since an even division still adds the round. 12 at 4 gives 4. No
    // production or too little stock gives a dash, so there is no division by zero.
    const Case cases[] = {{10, 4, true, "3"}, {8, 4, true, "3"}, {12, 4, true, "4"}, {9, 4, true, "3"},
                          {3, 4, true, "1"},  {10.9f, 5, true, "3"}, {10, 0, true, "-"}, {10, 4, false, "-"}};
    for (const Case& c : cases)
        EXPECT_EQ(ComponentInfoPanel::etaText(c.cost, c.production, c.affordable), c.eta)
            << c.cost << " / " << c.production;

    // 40 points at 3 + 1 per round while the stock pays the ore; "-" once it does not.
    showPlanet(own);
    ComponentInfoPanel* factory = entry("industrial", "T/Factory3");
    EXPECT_FALSE(factory->getEtaText()->getSourceText().empty()) << "the shown tab got the preview";
    EXPECT_NE(dynamic_cast<BuildingTooltip*>(factory->getTooltip()), nullptr);
    // The preview is filled in just for the tab on display. An entry on another tab keeps an empty
    // text until it is updated itself.
    EXPECT_TRUE(entry("research", "T/HumanLab")->getEtaText()->getSourceText().empty()) << "a hidden tab did not";
    // A separate state is used, so the figures do not depend on what the planet would compute. 40
    // / (3 + 1) = 10, plus one is 11.
    PlanetDynamics state(own);
    state.productionPoints = 3;
    state.productionBoost = 1;
    factory->updateEta(state);
    EXPECT_EQ(wideToUtf8(factory->getEtaText()->getSourceText()), "11");
    // 10 is below the 50 of ore the factory needs, so the same production now gives a dash.
    local->resources->resources.set(0, 10.0f);
    factory->updateEta(state);
    EXPECT_EQ(wideToUtf8(factory->getEtaText()->getSourceText()), "-");
}

TEST_F(PlanetComponentListTest, AShipsRoundsAreThoseItsQueuedBuildWillTake)
{
    showPlanet(own);
    for (const char* tab : {"spaceship", "spacestructures"}) {
        ComponentInfoPanel* ship = entry(tab, std::string(tab) == "spaceship" ? "503" : "501");
        ASSERT_NE(ship, nullptr) << tab;
        PlanetComponentDefinition* built = ship->getDefinition();
        ASSERT_NE(built, nullptr) << tab;
        // The cost and the remaining points are set to the same 30, as for a build that has not
        // begun.
        built->getCosts().set(Producible::PRODUCTION_POINTS, 30.0f);
        built->setRemainingProductionPoints(30.0f);
        // The queued order of a layout counts down twice the production cost: 60 points at 20 a round.
        LayoutConstructionOrder order(own->id, built, 1, 9000, nullptr);
        ASSERT_FLOAT_EQ(order.getRemainingProductionPoints(), 60.0f);
        // Stocks each resource the layout costs, with 1000 to spare, so that a dash for lack of
        // resources cannot hide the number being tested.
        for (const auto& part : built->getCosts().entries())
            local->resources->resources.set(part.first, part.second + 1000.0f);
        PlanetDynamics state(own);
        // No boost is set here, so a round brings exactly 20 points: 60 / 20 = 3, plus one is 4.
        // If the list used the plain 30 it would show 2 and disagree with the queue.
        state.productionPoints = 20;
        ship->updateEta(state);
        EXPECT_EQ(wideToUtf8(ship->getEtaText()->getSourceText()),
                  ConstructionQueueView::etaText(order.getRemainingProductionPoints(), true, 20.0))
            << tab << ": the list and the queue agree";
        EXPECT_EQ(wideToUtf8(ship->getEtaText()->getSourceText()), "4") << tab;
    }
}

TEST_F(PlanetComponentListTest, TheSamePlanetKeepsItsTabAndAnotherShowsIndustrial)
{
    showPlanet(own);
    EXPECT_EQ(currentTab(), "industrial");
    // The test does both halves of a tab change itself: it selects the tab in the panel and sends
    // the command through which the screen learns of it.
    gui->getTabbedPanel(kTabbed)->selectTab("defense");
    command("PlanetComponentScreenChanged", "defense");
    EXPECT_EQ(screen->getComponentTab(), "defense");
    showPlanet(own);
    EXPECT_EQ(currentTab(), "defense");
    // A different planet resets both the panel and the tab the screen remembers. If one of them
    // were left behind, the next rebuild would return to the wrong tab.
    showPlanet(other);
    EXPECT_EQ(currentTab(), "industrial");
    EXPECT_EQ(screen->getComponentTab(), "industrial");
}

TEST_F(PlanetComponentListTest, TierRowsOfTheShipTabFoldAndUnfold)
{
    showPlanet(own);
    Panel* content = screen->componentTabContent("spaceship");
    ASSERT_NE(content, nullptr);
    // The row's id is also the text of the fold command, which is how the screen finds the panel
    // to hide. A row it has not heard of counts as unfolded.
    auto* tier = new Panel("Tier/Frigates", "Tier/Frigates");
    content->add(tier, -1, true);
    EXPECT_TRUE(screen->isTierExpanded("Tier/Frigates"));
    command("cmd_expand_tier_list", "Tier/Frigates");
    EXPECT_FALSE(screen->isTierExpanded("Tier/Frigates"));
    EXPECT_FALSE(tier->isVisible());
    command("cmd_expand_tier_list", "Tier/Frigates");
    EXPECT_TRUE(tier->isVisible());
    // A rebuild empties the tab of its entries, never of its tier rows.
    showPlanet(own);
    // Compares the pointer and not just the id, so a row that was destroyed and made again would
    // fail as well.
    EXPECT_EQ(content->findChild("Tier/Frigates", false), tier);
}

TEST_F(PlanetComponentListTest, TheEastPanelFollowsThePlanetsOwner)
{
    struct Case {
        const char* what;
        Planet* planet;
        bool tabsShown;
        bool enabled;
    };
    // The tabs and the ship view exclude each other. On planets that are not the player's own, the
    // ship view takes the place of the tabs, and as there are no ships here it shows the notice
    // that there are no elements.
    const Case cases[] = {{"own", own, true, true},
                          {"unowned", free, false, false},
                          {"foreign", other, false, false}};
    for (const Case& c : cases) {
        showPlanet(c.planet);
        EXPECT_EQ(shown(kTabbed), c.tabsShown) << c.what;
        EXPECT_EQ(shown(kShipView), !c.tabsShown) << c.what;
        EXPECT_EQ(shown(kNoElements), !c.tabsShown) << c.what << ": no units in orbit";
        for (const char* id : kButtons) {
            Button* button = gui->getButton(id);
            EXPECT_EQ(button->isEnabled(), c.enabled) << c.what << " " << id;
            // Being disabled does not suffice: the caption's colour has to change with it, and
            // turn white again when the own planet comes back.
            const Ogre::ColourValue expected =
                c.enabled ? Ogre::ColourValue(1, 1, 1, 1) : Ogre::ColourValue(0.38f, 0.38f, 0.38f, 1);
            EXPECT_EQ(button->getCaption()->getColour(), expected) << c.what << " " << id;
        }
    }
    // Comes after a foreign planet, so the view must first return to the tabs. The two commands
    // then switch between the views, and the notice has to vanish together with the ship view it
    // belongs to.
    showPlanet(own);
    command("SwitchToShipComponents");
    EXPECT_TRUE(shown(kShipView));
    EXPECT_TRUE(shown(kNoElements));
    EXPECT_FALSE(shown(kTabbed));
    command("SwitchToPlanetaryComponents");
    EXPECT_FALSE(shown(kShipView));
    EXPECT_FALSE(shown(kNoElements));
    EXPECT_TRUE(shown(kTabbed));
}

TEST_F(PlanetComponentListTest, OwnShipsInOrbitListEachKindOfModuleOnce)
{
    PlanetComponentDefinition* colony = component("T/Colony", "T/Colony", 1, COMPONENT_CLASS_SHIPMODULE, nullptr);
    OrbitalModuleComponent* colonyModule = orbitalModule("T/ColonyModule", colony->id);
    OrbitalModuleComponent* invasionModule = orbitalModule("T/InvasionModule", factory1->id);
    OrbitalModuleComponent* brokenModule = orbitalModule("T/Broken", "T/NoSuchComponent");
    const Ogre::Vector3 planet(1000, 0, 0);
    // Ship 1 is exactly on the radius of 100 and counts; ship 2 at 100.5 does not. Ship 3 is near
    // but carries nothing. Ship 4 has no valid position and must be left out. Ship 6 lies 99 below
    // the planet, so the distance is taken in all three dimensions.
    ship(1, planet + Ogre::Vector3(100, 0, 0), {colonyModule, colonyModule, invasionModule});
    ship(2, planet + Ogre::Vector3(0, 0, 100.5f), {colonyModule});
    ship(3, planet + Ogre::Vector3(0, 60, 0), {});
    ship(4, Ogre::Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0), {colonyModule});
    ship(5, planet, {brokenModule});
    ship(6, planet + Ogre::Vector3(0, -99, 0), {colonyModule});

    showPlanet(own);
    PlanetManagementControl::OrbitalModuleMap units;
    // Counts the units 1, 5 and 6. Ship 5 is among them although its module stands for an unknown
    // component: collecting goes by ships and modules, and it is the list that later drops the
    // entry.
    EXPECT_EQ(screen->collectOrbitalModules(units), 3);
    ASSERT_EQ(units.count(1), 1u);
    // The map keeps the number of modules of a kind, while the list below shows that kind once per
    // ship.
    EXPECT_EQ(units[1][colonyModule], 2);
    EXPECT_EQ(units[1][invasionModule], 1);
    EXPECT_EQ(units.count(5), 1u);

    command("SwitchToShipComponents");
    EXPECT_FALSE(shown(kNoElements));
    EXPECT_EQ(moduleEntries(), (std::vector<std::string>{"Ship 1 ([T/Colony])", "Ship 1 ([T/Factory1])",
                                                         "Ship 6 ([T/Colony])"}))
        << "by unit, then by module id";
    // Modules of ships are no planet entries.
    EXPECT_EQ(screen->getInfoPanels().size(), 6u);
    auto* pane = dynamic_cast<ScrollPane*>(element(kShipList));
    auto* first = dynamic_cast<ComponentInfoPanel*>(pane->getInnerPanel()->getChildren().front());
    ASSERT_NE(first, nullptr);
    // The entry does not hold the registered component but a definition made for this ship. It
    // remembers the unit the module belongs to and the planet component behind it.
    auto* module = dynamic_cast<OrbitComponentDefinition*>(first->getDefinition());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->unitId, 1);
    EXPECT_EQ(module->source, colony);
    EXPECT_EQ(first->dragClass, 1) << "a ship module's category is no orbit category";
}

TEST_F(PlanetComponentListTest, DraggingAnEntryDragsANewControlOfItsClass)
{
    showPlanet(own);
    // The overlay is handed over to the GUI manager, so the test asks for the pointer again
    // instead of keeping its own.
    gui->setDragAndDrop(std::make_unique<DnDOverlay>(gui));
    DnDOverlay* dnd = gui->getDragAndDrop();
    ASSERT_NE(dnd, nullptr);
    ComponentInfoPanel* yard = entry("orbital", "T/Yard");
    GameMessage move(0);
    EXPECT_TRUE(yard->mouseDragged(move));
    ASSERT_TRUE(dnd->isDragging());
    auto* dragged = dynamic_cast<PlanetComponentControl*>(dnd->dragged);
    ASSERT_NE(dragged, nullptr);
    // What moves is a new control and not the entry itself. Both are turned into Panel pointers
    // because the two types differ and could not be compared directly.
    EXPECT_NE(static_cast<Panel*>(dragged), static_cast<Panel*>(yard));
    EXPECT_EQ(dragged->getDefinition(), shipyard);
    EXPECT_EQ(dragged->dragClass, 2);
    EXPECT_EQ(dragged->getSize(), (Panel::IntPair{89, 89}));
    EXPECT_EQ(dragged->getTextureInfo()->image, "PlanetComponentIndustrial.png");
    EXPECT_EQ(yard->getParent(), screen->componentTabContent("orbital")) << "the entry stays in the list";
    // While the drag runs, another entry only tests the drop.
    EXPECT_TRUE(entry("industrial", "T/Factory3")->mouseDragged(move));
    // Still the yard's control: a second entry reports the drag as handled but must not replace
    // what is being dragged.
    EXPECT_EQ(dnd->dragged, static_cast<Panel*>(dragged));
    dnd->cancelDrag();
}

TEST_F(PlanetComponentListTest, ARebuildEndsTheDragOfAModuleWhoseDefinitionGoesAndNoOther)
{
    PlanetComponentDefinition* colony = component("T/Colony", "T/Colony", 1, COMPONENT_CLASS_SHIPMODULE, nullptr);
    // 50 away from the planet and so within its orbit radius of 100, which puts the module on the
    // list.
    ship(1, Ogre::Vector3(1000, 0, 50), {orbitalModule("T/ColonyModule", colony->id)});
    showPlanet(own);
    gui->setDragAndDrop(std::make_unique<DnDOverlay>(gui));
    DnDOverlay* dnd = gui->getDragAndDrop();
    ASSERT_NE(dnd, nullptr);
    auto* pane = dynamic_cast<ScrollPane*>(element(kShipList));
    ASSERT_NE(pane, nullptr);
    // Calling front on an empty list is undefined, so the test has to stop here if the module was
    // not listed.
    ASSERT_FALSE(pane->getInnerPanel()->getChildren().empty());
    auto* module = dynamic_cast<ComponentInfoPanel*>(pane->getInnerPanel()->getChildren().front());
    ASSERT_NE(module, nullptr);
    GameMessage move(0);

    // The round ends while the module is dragged: the view is rebuilt and its definitions freed.
    ASSERT_TRUE(module->mouseDragged(move));
    ASSERT_TRUE(dnd->isDragging());
    // Showing the same planet again rebuilds the lists. The definitions of ship modules are made
    // for the view and go with it, so the drag has to end first or the dragged control would keep
    // a dangling pointer.
    showPlanet(own);
    EXPECT_FALSE(dnd->isDragging()) << "the dragged picture would point at a freed definition";

    // A planet component's definition stays in the registry: its drag goes on.
    ASSERT_TRUE(entry("industrial", "T/Factory3")->mouseDragged(move));
    showPlanet(own);
    EXPECT_TRUE(dnd->isDragging());
    dnd->cancelDrag();
}

// ---- the slot drop rule, on slot records alone ----

class PlanetSlotDropRuleTest : public PlanetComponentListTest {
protected:
    // Makes a special component of a given type and level. The level is what the rule compares
    // between a researcher and a ruin. It forms a group of its own and needs no technology, as the
    // rule does not look at the list.
    SpecialComponentDefinition* special(const std::string& id, int32_t type, int32_t level)
    {
        auto* made = new SpecialComponentDefinition(id, type, level);
        enter(made, id, 1, COMPONENT_CLASS_SPECIAL, nullptr);
        return made;
    }
    // A slot record with that definition ordered on it (finished or not); none for null.
    std::unique_ptr<PlanetBuildingEvent> slot(PlanetComponentDefinition* on, bool finished)
    {
        auto record = std::make_unique<PlanetBuildingEvent>(3, 16, own->id);
        // A first argument of -1 makes the building finished, while 9 leaves it under
        // construction. The rule needs the difference for shipyards and researchers.
        if (on)
            record->link(finished ? -1 : 9, new PlanetComponentOrder(on, own->id, 3));
        return record;
    }
};

TEST_F(PlanetSlotDropRuleTest, TheRuleDecidesByModeKindAndWhatStandsOnTheSlot)
{
    SpecialComponentDefinition* ruin2 = special("T/Ruin2", STRUCTURE_XENORUIN, 2);
    SpecialComponentDefinition* ruin3 = special("T/Ruin3", STRUCTURE_XENORUIN, 3);
    SpecialComponentDefinition* researcher1 = special("T/Researcher1", STRUCTURE_XENORESEARCHER, 1);
    SpecialComponentDefinition* researcher2 = special("T/Researcher2", STRUCTURE_XENORESEARCHER, 2);
    // component makes a plain definition, so the type that marks an invasion module has to be set
    // by hand.
    PlanetComponentDefinition* invasion = component("T/Invasion", "T/Invasion", 1, COMPONENT_CLASS_SHIPMODULE, nullptr);
    invasion->specialComponentType = STRUCTURE_INVASIONMODULE;
    // These four wrap planet components as cargo of unit 1, the way the ship view does. The rule
    // has to look through the wrapper and judge what is inside.
    const OrbitComponentDefinition invasionModule(*invasion, 1, "Ship 1");
    const OrbitComponentDefinition buildingModule(*factory1, 1, "Ship 1");
    const OrbitComponentDefinition researcherModule(*researcher2, 1, "Ship 1");
    const OrbitComponentDefinition yardModule(*shipyard, 1, "Ship 1");
    // Has the type of a carried module but no component behind it, so there is nothing the rule
    // could judge, and the drop must be refused.
    PlanetComponentDefinition unbacked("T/Unbacked", STRUCTURE_ORBITAL_MODULE);
    // A layout is dragged by way of its hull data, so this is the definition the rule gets to see
    // for layout 503.
    PlanetComponentDefinition* layout = SpaceshipLayout::getHullData(local->findLayoutById(503));

    struct Case {
        const char* what;
        int mode;
        const PlanetComponentDefinition* dragged;
        int dragClass;
        PlanetComponentDefinition* onSlot;
        bool finished;
        bool accepted;
    };
    // Most buildings need a free slot. A researcher needs a ruin no higher than its own level, so
    // 2 fits on 2 but not on 3, or an unfinished researcher. An invasion module may land on an
    // occupied slot. A layout needs a finished shipyard beneath it. The last case gives mode and
    // drag class the same number 3, so a match of the two alone is not enough.
    const Case cases[] = {
        {"a surface component over an orbit slot", 2, factory1, 1, nullptr, false, false},
        {"an orbit component over a surface slot", 1, shipyard, 2, nullptr, false, false},
        {"a building on a free surface slot", 1, factory1, 1, nullptr, false, true},
        {"a building on an occupied surface slot", 1, factory1, 1, factory3, true, false},
        {"a researcher on a ruin of its level", 1, researcher2, 1, ruin2, true, true},
        {"a researcher on a ruin above its level", 1, researcher2, 1, ruin3, true, false},
        {"a researcher on an empty slot", 1, researcher2, 1, nullptr, false, false},
        {"a researcher on an unfinished researcher", 1, researcher2, 1, researcher1, false, true},
        {"a researcher on a finished researcher", 1, researcher2, 1, researcher1, true, false},
        {"a carried researcher on a ruin", 1, &researcherModule, 1, ruin2, true, true},
        {"an invasion module on an occupied slot", 1, &invasionModule, 1, factory3, true, true},
        {"a carried building on a free slot", 1, &buildingModule, 1, nullptr, false, true},
        {"a carried building on an occupied slot", 1, &buildingModule, 1, factory3, true, false},
        {"a carried orbital structure on a surface slot", 1, &yardModule, 1, nullptr, false, false},
        {"a module that stands for nothing", 1, &unbacked, 1, nullptr, false, false},
        {"a layout on a finished shipyard", 2, layout, 2, shipyard, true, true},
        {"a layout on a shipyard still being built", 2, layout, 2, shipyard, false, false},
        {"a layout on an empty orbit slot", 2, layout, 2, nullptr, false, false},
        {"a layout on a finished building that is no shipyard", 2, layout, 2, factory3, true, false},
        {"an orbital structure on a free orbit slot", 2, shipyard, 2, nullptr, false, true},
        {"an orbital structure on an occupied orbit slot", 2, shipyard, 2, shipyard, true, false},
        {"an unknown mode", 3, factory1, 3, nullptr, false, false},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that nothing ordered in one case stands on the slot in
        // the next. It must outlive the rule, which is given a plain pointer to it.
        std::unique_ptr<PlanetBuildingEvent> record = slot(c.onSlot, c.finished);
        // There is no slot panel here, so an accepted drop has nothing to snap to and has to cope
        // with null.
        PlanetSlotDropRule rule(c.mode, nullptr, record.get());
        EXPECT_EQ(rule.acceptsDefinition(c.dragged, c.dragClass), c.accepted) << c.what;
        // The control takes a pointer that is not const, while the table also holds const objects.
        // Nothing may write through this pointer. The drop itself has to reach the same answer as
        // the direct question above.
        PlanetComponentControl control("name", "", 89, 89, const_cast<PlanetComponentDefinition*>(c.dragged));
        control.dragClass = c.dragClass;
        GameMessage event(0);
        EXPECT_EQ(rule.acceptDrop(&control, event, {0, 0}), c.accepted) << c.what;
    }
}

TEST_F(PlanetSlotDropRuleTest, OnlyAComponentControlWithADefinitionCanBeDroppedAndItSnapsOntoTheSlot)
{
    std::unique_ptr<PlanetBuildingEvent> record = slot(nullptr, false);
    Panel slotPanel("slot", "slot");
    slotPanel.setPosition(40, 50);
    PlanetSlotDropRule rule(PlanetSlotDropRule::SURFACE_SLOT, &slotPanel, record.get());
    GameMessage event(0);

    // The drag class is right for a surface slot, so the refusal comes from the panel being no
    // component control. The next control is of the right kind but has no definition.
    Panel foreignElement("other", "other");
    foreignElement.dragClass = 1;
    EXPECT_FALSE(rule.acceptDrop(&foreignElement, event, {0, 0}));
    PlanetComponentControl empty("name", "");
    empty.dragClass = 1;
    EXPECT_FALSE(rule.acceptDrop(&empty, event, {0, 0}));

    PlanetComponentControl control("name", "", 89, 89, factory1);
    control.dragClass = 1;
    // Far away from the slot at 40, 50, so the position checked after the drop can only come from
    // snapping.
    control.setPosition(300, 300);
    EXPECT_TRUE(rule.accepts(1));
    EXPECT_FALSE(rule.accepts(2));
    EXPECT_TRUE(rule.acceptDrop(&control, event, {0, 0}));
    EXPECT_EQ(control.getPosition(), (Panel::IntPair{40, 50}));

    // A copy keeps the slot it belongs to; a copied control keeps its definition.
    std::unique_ptr<DropFilter> copy = rule.clone();
    // Moved away again, so that the second snap is the work of the copy and not left over from the
    // first rule. The copy has to keep both the panel and the slot record.
    control.setPosition(0, 0);
    EXPECT_TRUE(copy->acceptDrop(&control, event, {0, 0}));
    EXPECT_EQ(control.getPosition(), (Panel::IntPair{40, 50}));
    // instantiate returns a new panel that the caller has to delete, hence the unique_ptr. The
    // copy takes over the definition and the size of 89 by 89, without which it could not be
    // dropped or would be drawn wrongly.
    std::unique_ptr<Panel> copied(control.instantiate("copy", ""));
    auto* copiedControl = dynamic_cast<PlanetComponentControl*>(copied.get());
    ASSERT_NE(copiedControl, nullptr);
    EXPECT_EQ(copiedControl->getDefinition(), factory1);
    EXPECT_EQ(copiedControl->getSize(), (Panel::IntPair{89, 89}));
}
