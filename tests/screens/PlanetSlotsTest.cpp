// The planet screen's slots, construction orders, queue, abort and tear-down on the shipped GUI file: an own
// planet of eight surface slots and two orbit slots (a finished shipyard on one), a factory, the shipyard and
// two layouts in the registry and the owner's categories, a ship carrying an orbital module in orbit; the
// orders the screen sends and the sounds it plays are recorded.
#include "ScreensFixture.h"

#include <tinyxml.h>

#include "audio/SoundMessage.h"
#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/OrbitalStructureComponentDefinition.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/GuiRect.h"
#include "gui/GuiTextureInfo.h"
#include "gui/MessageBox.h"
#include "gui/MessageDialog.h"
#include "gui/MouseCursor.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"
#include "screens/BuildingTooltip.h"
#include "screens/ComponentInfoPanel.h"
#include "screens/ConstructionQueueView.h"
#include "screens/PlanetComponentControl.h"
#include "screens/PlanetManagementControl.h"
#include "screens/PlanetManagementView.h"
#include "screens/PlanetSlotPanel.h"
#include "ships/ComponentPlacement.h"
#include "ships/OrbitalModuleComponent.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "support/TestFiles.h"

namespace {

using Group = DefinitionGroup<PlanetComponentDefinition>;

// Fixed ids: one starsystem and one planet, which the orders are checked against. The slot ids
// below follow from addPlanet, where eight addSurfaceSlot calls take 1 to 8 and the two
// addOrbitSlot calls 9 and 10. Changing that loop moves both orbit constants.
const int kSystem = 7;
const int kPlanet = 101;
const int kYardSlot = 10;  // the orbit slot with the finished shipyard
const int kFreeOrbit = 9;
const char* const kQueue = "PlanetManagement/CenterPanel/ConstructionQueue";
const char* const kCancel = "ConstructionQueue/Buttons/Cancel";

// The construction orders as the client's construction listener receives them, and the GUI cues.
struct Orders : MessageReceiver {
    // Copies what it is interested in, because the message is only lent by reference for the
    // length of the call. Copying into NetworkCommand by value lets a test read the fields long
    // after the screen has finished sending.
    bool handleMessage(GameMessage& message) override
    {
        if (auto* command = dynamic_cast<NetworkCommand*>(&message))
            sent.push_back(*command);
        // Cues of banks other than "gui" are dropped, so a test can compare the whole cue list
        // with an exact expectation.
        if (auto* sound = dynamic_cast<SoundMessage*>(&message))
            if (sound->soundBank == "gui")
                cues.push_back(sound->cue);
        return false;
    }
    // Both lists grow for the whole test in order of arrival. A test that checks a single step
    // clears them just before it, otherwise earlier drops are counted too.
    std::vector<NetworkCommand> sent;
    std::vector<std::string> cues;
};

// The 3-D close-up as far as the placement needs it.
struct FakeView : PlanetManagementView {
    void placeCamera(SpaceUnitVisual*) override {}
    void focusObject(SpaceUnitVisual*) override {}
    // Keeps the pointer itself, so a test can tell that the screen handed over the definition it
    // was given and not another one with the same id.
    void startPlacement(Producible* producible) override { placing = producible; }
    MouseEventListener* getMouseListener() override { return nullptr; }
    KeyEventListener* getKeyListener() override { return nullptr; }
    AppFrameListener* getFrameListener() override { return nullptr; }
    bool areOrbitRingsVisible() const override { return rings; }
    void setOrbitRingsVisible(bool visible) override { rings = visible; }
    Producible* placing = nullptr;
    bool rings = false;
};

// Supplies a FakeView when the screen asks for its close-up and keeps a raw pointer for the test
// to look into. The caller owns the view, so the pointer is good only while the screen keeps it,
// and it is null until the screen has asked. The server's game data is whatever the test put into
// gameData.
struct ViewHost : FakeHost {
    std::unique_ptr<PlanetManagementView> createPlanetManagementView(Scene*, PlanetManagementControl*) override
    {
        auto made = std::make_unique<FakeView>();
        // Taken before the return, which moves ownership out and leaves made empty.
        view = made.get();
        return made;
    }
    GameData* getServerGameData() const override { return gameData; }
    FakeView* view = nullptr;
};

// Builds a small galaxy, the registry entries and a live screen, then lets tests drive the screen
// by three routes: direct calls such as onComponentDropped, action events through command(), and
// mouse messages on a slot panel. Results are read from the planet's slots, the panels and the
// recorder in orders. No server answers, so a test that needs a queued or finished building links
// it itself and calls showPlanet() to make the screen see it.
class PlanetSlotsTest : public ScreensFixture {
protected:
    // The order matters: the faction comes first because component() gives it technologies, the
    // starsystem before the planet that is entered into it, the definitions before the layouts and
    // the module that refer to them, and the screen last, so that its first showPlanet() finds
    // everything in place.
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so this check keeps the
        // rest from running on a half-built fixture. TearDown still runs afterwards, which is why
        // it tests local for null.
        if (HasFailure())
            return;
        Globals::getSingleton()->setNumberForTest("research", "technologies", "maxLevel", 5);
        local = addFaction(0, L"Alice", 0);
        local->race = 0;
        local->maxTechlevel = 1;
        // Enough credits for twenty components at the 50 that component() sets, so cost never
        // interferes unless a test lowers this value.
        local->resources->resources.set(0, 1000.0f);
        data.setGalaxy(new GalaxyData());
        data.getGalaxy()->addStarsystem(new Starsystem(&data, kSystem, L"S"));
        // Half of the eight surface slots are usable at 0.5, so slots 1 to 4 are ordinary and 5 to
        // 8 are terraforming slots. Tests that drag onto a panel have to stay within the first
        // four.
        planet = addPlanet(kPlanet, 0.5f);

        factory = component(new PlanetComponentDefinition("T/Factory"), COMPONENT_CLASS_INDUSTRIAL);
        // The last argument is the name of a layout, not of the component: it matches the layout
        // "_Yard" added below with id 505, and that id is what the order for this structure
        // carries. component() sets the display name separately.
        shipyard = component(new OrbitalStructureComponentDefinition("T/Yard", STRUCTURE_SHIPYARD, L"_Yard"),
                             COMPONENT_CLASS_ORBITAL);
        shipyard->componentType = STRUCTURE_ORBITAL_STRUCTURE;
        base = component(new PlanetComponentDefinition("T/Base"), COMPONENT_CLASS_SPECIAL);
        frigate = new ShipHull("T/Frigate");
        frigate->layoutBoard.resize(4, 1);
        for (int col = 0; col < 4; ++col)
            frigate->layoutBoard.setCell(col, 0, 1);
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", "T/Frigate", frigate);
        station = new ShipHull("T/Station");
        station->hulltype = 2;
        // technology holds whatever the latest component() call left, here the one of T/Base.
        // Moving this line or adding a component above it changes which technology the station
        // hull depends on.
        station->setTechnology(technology);
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", "T/Station", station);
        // The layout ids come back in the tests. The component list offers the ship and the
        // station under their id as text, "503" and "501", while the order carries the same id as
        // a number. The structure layout is found by its name instead.
        local->layoutCategories.addLayout(new SpaceshipLayout(L"[My ship]", 503, frigate), "_user_spaceships");
        local->layoutCategories.addLayout(new SpaceshipLayout(L"Base", 501, station), "_initial_deepspace");
        local->layoutCategories.addLayout(new SpaceshipLayout(L"_Yard", 505, frigate), "_initial_structures");

        auto* module = new OrbitalModuleComponent("T/BaseModule");
        TiXmlElement element("shipcomponent");
        TiXmlElement board("layoutBoard");
        // LinkEndChild takes over the heap node, whereas InsertEndChild stores a copy. The text
        // therefore has to be in board before board goes into element, and a change to board after
        // that would not reach the module.
        board.LinkEndChild(new TiXmlText("100000000000000000"));
        element.InsertEndChild(board);
        element.InsertEndChild(TiXmlElement("shipComponentClass"));
        module->readShipFields(element);
        // Ties the ship's module to the planet component it becomes on a slot. An order for it
        // names both: T/Base as the definition and T/BaseModule as the module.
        module->planetComponentId = base->id;
        ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponents", module->id, module);
        SpaceshipLayout carrierLayout(L"Carrier", 601, frigate);
        carrierLayout.addComponent(0, 0, module, ORIENTATION_HORIZONTAL);
        // Placed 50 units from the planet, which stands at (1000, 0, 0), in the same system and
        // under the same faction. Its id 31 appears in the module order and again in TearDown.
        auto* carrier = new Spaceship(31, SPACEUNIT_SPACESHIP, 0, kSystem, Ogre::Vector3(1000, 0, 50), &carrierLayout);
        data.addSpaceUnit(carrier, false);
        local->registerSpaceUnit(carrier);

        host.localFaction = local;
        screen = new PlanetManagementControl(gui, gui->getOverlay("PlanetManagement"));
        screen->init();
        // Orders and sounds leave the screen through two separate senders. Both lead to the same
        // recorder, so a test can check that an order went out together with its cue, or that
        // neither did.
        screen->getConstructionSender()->addReceiver(&orders, false);
        screen->getSoundDispatcher().addReceiver(&orders, false);
        showPlanet();
    }

    // Puts the global state back first. ScreenHost may still point at a ViewHost that was local to
    // a test body and no longer exists, so nothing may go through it before it is set to the
    // fixture's own host.
    void TearDown() override
    {
        StartupOptions::getSingleton()->editor = false;
        ScreenHost::set(&host);
        // The carrier and the layouts were made from the registry's hulls and module, so they go
        // before the categories holding those are released.
        data.removeAndDestroySpaceUnit(31, false);
        if (local)
            local->layoutCategories.clear();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->releaseCategory("PlanetComponentGroups", true);
        registry->releaseCategory("PlanetComponents", true);
        registry->releaseCategory("ShipComponents", true);
        registry->releaseCategory("ShipHulls", true);
        ScreensFixture::TearDown();
        // Drops the maxLevel number written in SetUp, so that it does not carry over into the next
        // test.
        Globals::destroySingleton();
    }

    // Registers a definition as the sole member of a group of its own and gives the local faction
    // a technology for it, so the screen can offer it. The faction must exist already. The same
    // pointer comes back as the base type, which is why the shipyard is held as a plain
    // PlanetComponentDefinition.
    PlanetComponentDefinition* component(PlanetComponentDefinition* definition, int category)
    {
        definition->name = L"[" + utf8ToWide(definition->id) + L"]";
        definition->iconTexture = "Icon/PlanetComponents/Industrial";
        definition->category = category;
        definition->groupid = definition->id;
        definition->generation = 1;
        // Entry 6 is the production cost and entry 0 the credits. The queue tests depend on the
        // 40: an order with 40 points remaining is untouched, one with 25 has made progress.
        definition->setCost(6, 40.0f);
        definition->setCost(0, 50.0f);
        // The vector owns the technologies, while the definition and the faction are given raw
        // pointers. Holding them through unique_ptr keeps those pointers valid when the vector
        // grows with the next call.
        technologies.push_back(std::make_unique<Technology>("tech/" + definition->id, 0));
        technology = technologies.back().get();
        technology->level = 1;
        technology->techCore = 2;
        definition->setTechnology(technology);
        local->addTechnology(technology);
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->addResource<PlanetComponentDefinition>("PlanetComponents", definition->id, definition);
        auto* group = new Group(definition->id);
        registry->addResource<Group>("PlanetComponentGroups", definition->id, group);
        // The position matches the generation set above, and the group carries the definition's
        // id, which is also its groupid. The three have to agree.
        group->setItem(1, definition);
        return definition;
    }

    // Eight surface slots (ids 1..8) and two orbit slots (9, 10); vegetation sets the humans' suitability.
    Planet* addPlanet(int id, float vegetation)
    {
        auto* made = new Planet(Ogre::Vector3(1000, 0, 0), id, PLANET_UNKNOWN, nullptr, 0, 0, L"P", nullptr);
        made->consistency = PLANET_SOLID;
        auto* model = new PlanetModelSolid();
        model->vegetation = vegetation;
        made->setModel(model);
        made->position = Ogre::Vector3(1000, 0, 0);
        made->locationType = LOCATION_STARSYSTEM;
        made->locationID = kSystem;
        made->factionID = 0;
        made->getDynamics()->orbitRadius = 100;
        // Ten points a round is the rate behind the round counts shown on the queue tiles.
        made->getDynamics()->productionPoints = 10;
        for (int i = 0; i < 8; ++i)
            made->addSurfaceSlot();
        made->addOrbitSlot();
        made->addOrbitSlot();
        // The planet is entered twice, among the game's space units and in the starsystem's own
        // list. showPlanet() passes its id together with that system.
        data.addSpaceUnit(made, false);
        data.getGalaxy()->getStarsystem(kSystem)->planets.push_back(made);
        return made;
    }

    // Rebuilds the slot panels and queue tiles from the planet's present state. Tests call it
    // after changing the planet directly; panel pointers fetched earlier are stale from then on
    // and must be looked up again.
    void showPlanet() { screen->showPlanet(kPlanet, data.getGalaxy()->getStarsystem(kSystem)); }
    // Editor mode on the fixture's game data, as the application answers there.
    void enterEditorMode()
    {
        // Set the mode before showPlanet() or setActive(), so that the screen already works with
        // the editor's host. editorHost is a member and not a local of a test, so it outlives the
        // body, and TearDown undoes both settings.
        StartupOptions::getSingleton()->editor = true;
        editorHost.gameData = &data;
        editorHost.localFaction = local;
        ScreenHost::set(&editorHost);
    }
    // Hands the event straight to the screen, past the GUI's routing. The name selects the
    // command, text carries a dialog's answer and value an id such as a queue entry. ActionEvent
    // takes the last three in another order.
    void command(const std::string& name, const std::string& text = std::string(), int value = -1,
                 VardaneContainer* source = nullptr)
    {
        ActionEvent event(name, value, source, text, std::wstring());
        screen->handleAction(event);
    }
    // The definition as an entry of the component list offers it.
    PlanetComponentDefinition* offered(const std::string& id) const
    {
        // Searches by id among the entries on show and returns the entry's own definition, because
        // the screen refuses one it does not offer. For ships and stations the fixture has no
        // definition, so this is how a test gets one. The result is null when nothing matches.
        for (ComponentInfoPanel* entry : screen->getInfoPanels())
            if (entry->getDefinition() && entry->getDefinition()->id == id)
                return entry->getDefinition();
        return nullptr;
    }
    PlanetComponentDefinition* offeredModule() const
    {
        // Orbital modules are read from their own list. The first entry will do, since one ship
        // with one module is in orbit. If the pane is missing, the loop runs over an empty vector
        // and the result is null.
        auto* pane = dynamic_cast<ScrollPane*>(element("PlanetManagement/Components/ShipComponents/List"));
        for (VardaneContainer* child : pane ? pane->getInnerPanel()->getChildren() : std::vector<VardaneContainer*>())
            if (auto* entry = dynamic_cast<ComponentInfoPanel*>(child))
                return entry->getDefinition();
        return nullptr;
    }
    PlanetSlotPanel* slotPanel(int slotId) const { return screen->findSlotPanel(slotId); }
    // A queued order of the factory on the slot, as the client holds one after the server's answer.
    int32_t queueFactory(int32_t slotId, float remaining)
    {
        auto* order = new PlanetComponentOrder(factory, kPlanet, slotId);
        order->setRemainingProductionPoints(remaining);
        // The same order sits in the queue and on the slot, joined by the entry id, which is also
        // the id an abort carries. The screen is not told; call showPlanet() if the test looks at
        // tiles or panels.
        const int32_t entry = planet->getConstructionQueue().appendElement(0, order, kSystem, slotId, -1);
        planet->getSlot(slotId)->link(entry, order);
        return entry;
    }
    void finishShipyard()
    {
        // Linking with -1 instead of a queue entry makes the building a finished one. Call this
        // before showPlanet(), otherwise the panel still shows an empty orbit slot.
        planet->getSlot(kYardSlot)->link(-1, new OrbitalStructureOrder(shipyard, kPlanet, kYardSlot, 77));
    }

    Faction* local = nullptr;
    ViewHost editorHost;
    Planet* planet = nullptr;
    PlanetComponentDefinition* factory = nullptr;
    PlanetComponentDefinition* shipyard = nullptr;
    PlanetComponentDefinition* base = nullptr;
    ShipHull* frigate = nullptr;
    ShipHull* station = nullptr;
    Technology* technology = nullptr;
    std::vector<std::unique_ptr<Technology>> technologies;
    PlanetManagementControl* screen = nullptr;
    Orders orders;
};

} // namespace

// Usable slots are the slot count times the suitability, rounded to the nearest whole with halves
// going up: 8 * 0.56 = 4.48 gives 4, 8 * 0.5625 = 4.5 gives 5. The loop then checks that the
// panels follow the same figure.
TEST_F(PlanetSlotsTest, UsableSlotsRoundHalvesUpAndTheRestNeedTerraforming)
{
    EXPECT_EQ(PlanetManagementControl::usableSlots(8, 0.56f), 4);
    EXPECT_EQ(PlanetManagementControl::usableSlots(8, 0.5625f), 5);
    EXPECT_EQ(PlanetManagementControl::usableSlots(8, 0.0f), 0);
    struct Case {
        float vegetation;
        bool gas;
        size_t usable;
    };
    // The gas case has to stay last. It replaces the planet's model, after which the cast to
    // PlanetModelSolid in the other branch would yield null. Its full vegetation shows up only in
    // the failure text.
    for (const Case& c : {Case{0.56f, false, 4}, Case{0.5625f, false, 5}, Case{1.0f, false, 8}, Case{1.0f, true, 0}}) {
        if (c.gas) {
            planet->consistency = PLANET_GAS;
            planet->setModel(new PlanetModelGas());
        } else {
            dynamic_cast<PlanetModelSolid*>(planet->getModel())->vegetation = c.vegetation;
        }
        showPlanet();
        const auto& slots = screen->getSlotPanels();
        ASSERT_EQ(slots.size(), 8u);
        for (size_t i = 0; i < slots.size(); ++i) {
            // The usable slots come first, so the panel's position alone decides: with 4 usable,
            // panels 0 to 3 are ordinary and 4 to 7 are terraforming.
            EXPECT_EQ(slots[i]->isTerraforming(), i >= c.usable) << c.vegetation << " slot " << i;
            EXPECT_EQ(slots[i]->getDropFilter() == nullptr, i >= c.usable) << "a terraforming slot takes no drop";
        }
        ASSERT_EQ(screen->getOrbitSlotPanels().size(), 2u);
        for (PlanetSlotPanel* orbit : screen->getOrbitSlotPanels())
            EXPECT_FALSE(orbit->isTerraforming()) << "orbit slots are never terraforming slots";
    }
    EXPECT_EQ(slotPanel(1)->getId(), "slotId1");
    EXPECT_EQ(slotPanel(1)->getName(), "planetSlot1");
    EXPECT_EQ(slotPanel(kFreeOrbit)->getParent(), element("PlanetManagement/OrbitSlotPanel"));
}

TEST_F(PlanetSlotsTest, EachKindOfDropSendsItsOrderWithTheFieldsTheServerReads)
{
    finishShipyard();
    showPlanet();
    struct Case {
        const char* what;
        PlanetComponentDefinition* producible;
        int slot;
        int kind;
        std::string definition;
        int layout;
        int ship;
        std::string module;
    };
    // A field that a kind does not use is expected at -1 or empty, so a value left over from the
    // previous drop would show up here. The entries are looked up once, after showPlanet();
    // rebuilding the screen inside the loop could leave these pointers stale.
    const Case cases[] = {
        {"a planet component", offered("T/Factory"), 1, -1, "T/Factory", -1, -1, ""},
        {"a ship on the finished shipyard", offered("503"), kYardSlot, 6, "", 503, -1, ""},
        {"a deep-space structure", offered("501"), kYardSlot, 8, "", 501, -1, ""},
        {"an orbital module a ship carries", offeredModule(), 2, 7, "T/Base", -1, 31, "T/BaseModule"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.producible, nullptr) << c.what;
        orders.sent.clear();
        orders.cues.clear();
        EXPECT_TRUE(screen->onComponentDropped(c.producible, planet->getSlot(c.slot))) << c.what;
        ASSERT_EQ(orders.sent.size(), 1u) << c.what;
        const NetworkCommand& order = orders.sent[0];
        EXPECT_EQ(order.channel, 1) << c.what;
        EXPECT_EQ(order.secondId, 0) << c.what;
        EXPECT_EQ(order.mConstructionType, c.kind) << c.what;
        EXPECT_EQ(order.mPlanetId, kPlanet) << c.what;
        EXPECT_EQ(order.mSlotId, c.slot) << c.what;
        EXPECT_EQ(order.mDefinitionName, c.definition) << c.what;
        EXPECT_EQ(order.mLayoutId, c.layout) << c.what;
        EXPECT_EQ(order.mShipId, c.ship) << c.what;
        EXPECT_EQ(order.mLayoutName, c.module) << c.what;
        EXPECT_EQ(orders.cues, std::vector<std::string>{"construction_start"}) << c.what;
        // The slot stays pending after the order has gone out, since the screen is still waiting
        // for an answer.
        EXPECT_EQ(screen->getPendingSlot(), c.slot);
    }
    EXPECT_EQ(planet->getConstructionQueue().size(), 0u) << "the client waits for the server's answer";
}

// The limit counts entries already in the queue: with five a drop is accepted, with six it is
// refused with the error cue. The drops go directly to the screen, so it does not matter that
// slots 6 and 7 are terraforming slots whose panels would take no drop.
TEST_F(PlanetSlotsTest, TheSixthOrderIsAcceptedTheSeventhRefusedAndUncoveredCostsSilently)
{
    for (int slot = 1; slot <= 5; ++slot)
        queueFactory(slot, 40.0f);
    PlanetComponentDefinition* offeredFactory = offered("T/Factory");
    EXPECT_TRUE(screen->onComponentDropped(offeredFactory, planet->getSlot(6))) << "the sixth";
    // Plays the server's part. The accepted drop only sent an order and added nothing to the
    // queue, so without this line the next drop would again be the sixth.
    queueFactory(6, 40.0f);
    orders.sent.clear();
    orders.cues.clear();
    EXPECT_FALSE(screen->onComponentDropped(offeredFactory, planet->getSlot(7))) << "the seventh";
    EXPECT_TRUE(orders.sent.empty());
    EXPECT_EQ(orders.cues, std::vector<std::string>{"error"});

    // Empties the queue so that the limit cannot be the reason for the next refusal; only the 50
    // credits against the 10 left remain.
    planet->getConstructionQueue().clear();
    local->resources->resources.set(0, 10.0f);
    orders.cues.clear();
    EXPECT_FALSE(screen->onComponentDropped(offeredFactory, planet->getSlot(7))) << "50 of 10 credits";
    EXPECT_TRUE(orders.sent.empty());
    EXPECT_TRUE(orders.cues.empty()) << "refused without a sound";
}

TEST_F(PlanetSlotsTest, ADropOfAGoneDefinitionOrOnAGoneSlotDoesNothing)
{
    PlanetBuildingEvent* slot = planet->getSlot(1);
    PlanetComponentDefinition* offeredFactory = offered("T/Factory");
    // Not in the list: the screen never orders what it does not offer.
    PlanetComponentDefinition stranger("T/Stranger");
    EXPECT_FALSE(screen->onComponentDropped(&stranger, slot));
    // Has the same id, type and planet as the real slot 1, so the refusal must come from comparing
    // the record itself and not its number.
    PlanetBuildingEvent detached(1, SLOT_SURFACE, kPlanet);
    EXPECT_FALSE(screen->onComponentDropped(offeredFactory, &detached)) << "a record the planet does not hold";
    EXPECT_FALSE(screen->onComponentDropped(nullptr, slot));
    EXPECT_TRUE(orders.sent.empty());
}

TEST_F(PlanetSlotsTest, TheEditorLinksAComponentAtOnceAndSendsNothing)
{
    // With no credits a drop in the normal game would be refused, so the success below also shows
    // that the editor ignores the cost.
    local->resources->resources.set(0, 0.0f);
    enterEditorMode();
    showPlanet();
    EXPECT_TRUE(screen->onComponentDropped(offered("T/Factory"), planet->getSlot(2)));
    const PlanetBuildingEvent* slot = planet->getSlot(2);
    const auto* order = dynamic_cast<const PlanetComponentOrder*>(slot->getOrder());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->component, factory);
    EXPECT_TRUE(slot->buildingFinished);
    EXPECT_EQ(order->planetSlotID, 2);
    EXPECT_TRUE(orders.sent.empty());
    EXPECT_TRUE(orders.cues.empty());
}

// Building in space takes two steps: the drop starts the placement mode without sending anything,
// and onConstructionStarted() ends it and sends the order with the chosen position.
TEST_F(PlanetSlotsTest, AStructureInSpaceIsPlacedInTheViewAndRefusedWithoutOne)
{
    EXPECT_FALSE(screen->onComponentDropped(offered("T/Yard"), planet->getSlot(kFreeOrbit)))
        << "no view to place it in";
    EXPECT_TRUE(orders.sent.empty());

    ViewHost viewHost;
    viewHost.gameData = &data;
    viewHost.localFaction = local;
    ScreenHost::set(&viewHost);
    // Activation is where the screen asks the host for its view, so the new host has to be set
    // beforehand.
    screen->setActive(true);
    ASSERT_NE(viewHost.view, nullptr);
    showPlanet();
    orders.cues.clear();
    EXPECT_TRUE(screen->onComponentDropped(offered("T/Yard"), planet->getSlot(kFreeOrbit)));
    EXPECT_TRUE(screen->isPlacementMode());
    EXPECT_TRUE(viewHost.view->rings);
    EXPECT_EQ(viewHost.view->placing, shipyard);
    EXPECT_FALSE(element("PlanetManagement/Background")->isVisible());
    EXPECT_EQ(orders.cues, std::vector<std::string>{"drag_start"});
    EXPECT_TRUE(orders.sent.empty());

    screen->onConstructionStarted(Ogre::Vector3(1100, 0, 20));
    EXPECT_FALSE(screen->isPlacementMode());
    EXPECT_FALSE(viewHost.view->rings);
    EXPECT_TRUE(element("PlanetManagement/Background")->isVisible());
    ASSERT_EQ(orders.sent.size(), 1u);
    const NetworkCommand& order = orders.sent[0];
    EXPECT_EQ(order.mConstructionType, 4);
    EXPECT_EQ(order.mSlotId, kFreeOrbit);
    // The layout's numeric id, found through the name "_Yard" that the structure definition
    // carries.
    EXPECT_EQ(order.mLayoutId, 505);
    EXPECT_EQ(order.mDefinitionName, "T/Yard");
    EXPECT_FLOAT_EQ(order.mPosition[0], 1100.0f);
    EXPECT_FLOAT_EQ(order.mPosition[2], 20.0f);

    // The layout is gone: logged, nothing sent. Cancelling then clears the pending drop.
    local->layoutCategories.removeLayout("505", true);
    orders.sent.clear();
    // Works without another drop because sending the order left the slot and the producible
    // pending. The call therefore gets as far as looking up the layout, which is the step meant to
    // fail.
    screen->onConstructionStarted(Ogre::Vector3::ZERO);
    EXPECT_TRUE(orders.sent.empty());
    bool logged = false;
    for (const std::string& line : logFileLines("log.txt"))
        logged = logged || line.find("layout NULL, tried to build spaceshiplayout with id: '_Yard'") != std::string::npos;
    EXPECT_TRUE(logged);
    screen->selectCurrentSlot();
    EXPECT_EQ(screen->getPendingSlot(), -1);
    EXPECT_EQ(screen->getPendingProducible(), nullptr);
    // viewHost is local to this test, so the screen is deactivated while the host still exists.
    screen->setActive(false);
}

// One call serves both cases, and the queue entry decides. Slot 3 is linked with -1 and counts as
// built, so channel 6 goes out; slot 4 has an entry, so channel 4 goes out with that entry's id.
TEST_F(PlanetSlotsTest, TearingDownABuiltSlotSendsTheTearDownAndABuildingOneTheAbort)
{
    planet->getSlot(3)->link(-1, new PlanetComponentOrder(factory, kPlanet, 3));
    const int32_t entry = queueFactory(4, 40.0f);
    screen->tearDownSlot(planet->getSlot(3));
    screen->tearDownSlot(planet->getSlot(4));
    ASSERT_EQ(orders.sent.size(), 2u);
    EXPECT_EQ(orders.sent[0].channel, 6);
    EXPECT_EQ(orders.sent[0].mSlotId, 3);
    EXPECT_EQ(orders.sent[0].mPlanetId, kPlanet);
    EXPECT_EQ(orders.sent[1].channel, 4);
    EXPECT_EQ(orders.sent[1].mSlotId, 4);
    EXPECT_EQ(orders.sent[1].mConstructionId, entry);
    EXPECT_TRUE(orders.cues.empty()) << "no sound";
}

// Editor mode has no server: orders, tear-downs and aborts that would go to it are logged, and nothing is sent.
TEST_F(PlanetSlotsTest, InTheEditorServerOrdersAreLoggedAndNotSent)
{
    enterEditorMode();
    finishShipyard();
    showPlanet();
    // Clearing comes after the screen was shown, so the exact comparison below sees just the lines
    // of the two drops and two tear-downs.
    clearLogFiles();
    EXPECT_TRUE(screen->onComponentDropped(offered("503"), planet->getSlot(kYardSlot)));
    EXPECT_TRUE(screen->onComponentDropped(offeredModule(), planet->getSlot(2)));
    planet->getSlot(3)->link(-1, new PlanetComponentOrder(factory, kPlanet, 3));
    const int32_t entry = queueFactory(4, 40.0f);
    screen->tearDownSlot(planet->getSlot(3));
    screen->tearDownSlot(planet->getSlot(4));
    EXPECT_TRUE(orders.sent.empty());
    const std::string planetLine = " for planet " + std::to_string(kPlanet) + " is not sent";
    EXPECT_EQ(logFileLines("logGui.txt"),
              (std::vector<std::string>{
                  "PlanetManagement: editor mode has no server, the construction order on channel 1" + planetLine,
                  "PlanetManagement: editor mode has no server, the construction order on channel 1" + planetLine,
                  "PlanetManagement: editor mode has no server, the construction order on channel 6" + planetLine,
                  "PlanetManagement: editor mode has no server, the construction order on channel 4" + planetLine}));
    EXPECT_NE(planet->getConstructionQueue().findElement(entry), nullptr) << "nothing applied either";
}

TEST_F(PlanetSlotsTest, CancellingAsksOnlyOnceProgressWasMadeAndTheBoxAnswersLowerCase)
{
    // The factory costs 40 points, so this entry has made no progress, while the next one, with 25
    // left, has used 15 of them.
    const int32_t fresh = queueFactory(1, 40.0f);
    const int32_t started = queueFactory(2, 25.0f);
    showPlanet();
    ASSERT_EQ(screen->getQueueViews().size(), 2u);
    EXPECT_EQ(screen->getSelectedQueueElement(), fresh) << "the first entry is selected";
    EXPECT_TRUE(element(kCancel)->isVisible());

    command("construction_cancel");
    ASSERT_EQ(orders.sent.size(), 1u) << "no progress: aborted at once";
    EXPECT_EQ(orders.sent[0].channel, 4);
    EXPECT_EQ(orders.sent[0].mConstructionId, fresh);
    EXPECT_EQ(orders.sent[0].mSlotId, 1);
    EXPECT_EQ(orders.cues.back(), "construction_abort");

    Button* second = screen->getQueueViews()[1]->getButton();
    second->toggle(false);
    command("constructionQueueElementSelected", "", started, second);
    EXPECT_EQ(screen->getSelectedQueueElement(), started);
    orders.sent.clear();
    // Other popups may already be open, so the test compares with the count taken before the
    // command instead of expecting exactly one.
    const size_t popups = gui->getPopups().size();
    command("construction_cancel");
    EXPECT_TRUE(orders.sent.empty()) << "progress made: the question first";
    ASSERT_EQ(gui->getPopups().size(), popups + 1);
    EXPECT_NE(dynamic_cast<MessageBox*>(gui->getPopups().back()), nullptr);
    // The answer is compared with case: "cancel" and "OK" both leave the entry alone and the
    // question still pending, so the later "ok" counts. The tear-down dialog of a slot, by
    // contrast, answers in capitals.
    command("dialog_box_cancel_build_progress", "cancel");
    command("dialog_box_cancel_build_progress", "OK");
    EXPECT_TRUE(orders.sent.empty()) << "only the box's own answer counts";
    command("dialog_box_cancel_build_progress", "ok");
    ASSERT_EQ(orders.sent.size(), 1u);
    EXPECT_EQ(orders.sent[0].mConstructionId, started);

    // The server's answer took the entry away while the box was open: nothing to abort.
    planet->getConstructionQueue().removeElement(started);
    orders.sent.clear();
    command("dialog_box_cancel_build_progress", "ok");
    EXPECT_TRUE(orders.sent.empty());
}

TEST_F(PlanetSlotsTest, TheQueueShowsOneTilePerEntryOrTheEmptyLineWithoutCancel)
{
    TextArea* none = nullptr;
    for (VardaneContainer* child : element(kQueue)->getChildren())
        none = none ? none : dynamic_cast<TextArea*>(child);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getId(), "noQueueElements");
    EXPECT_EQ(none->getSourceText(), L"[no_active_constructionqueue_elements]");
    EXPECT_FALSE(element(kCancel)->isVisible());

    queueFactory(1, 30.0f);
    showPlanet();
    ASSERT_EQ(screen->getQueueViews().size(), 1u);
    ConstructionQueueView* tile = screen->getQueueViews()[0];
    EXPECT_EQ(tile->getParent(), element(kQueue));
    // 30 / 10 = 3 whole rounds, and one is added, which gives 4.
    EXPECT_EQ(tile->getEtaText()->getSourceText(), L"4") << "30 points at 10 a round";
    // Scales and then cuts off the fraction, as the tile has to do for the sizes to match: at a
    // scale of 1.5, 85 becomes 127.5 and then 127.
    const auto scaled = [this](float v) { return static_cast<int>(v * gui->getScale()); };
    EXPECT_EQ(tile->getSize(), (Panel::IntPair{scaled(70), scaled(85)}));
    EXPECT_TRUE(element(kCancel)->isVisible());

    // The flag takes effect when the tiles are made, hence the new showPlanet() and the fresh look
    // at the first tile.
    planet->invasionInProgress = true;
    showPlanet();
    EXPECT_FALSE(screen->getQueueViews()[0]->getButton()->isEnabled()) << "no choice during an invasion";
}

TEST_F(PlanetSlotsTest, RoundsAndProgressOfAQueueTile)
{
    struct Case {
        float remaining;
        bool owned;
        double production;
        const char* text;
    };
    // An own planet shows remaining / production cut to a whole number, plus one: 30 / 7 = 4.28
    // gives 5, and 0 / 7 still gives 1. Without production there is no estimate, only a dash. On a
    // planet that is not owned the remaining points appear instead, cut from 30.7 to 30.
    for (const Case& c : {Case{30, true, 10, "4"}, Case{30, true, 7, "5"}, Case{0, true, 7, "1"},
                          Case{30, true, 0, "-"}, Case{30.7f, false, 0, "30"}})
        EXPECT_EQ(ConstructionQueueView::etaText(c.remaining, c.owned, c.production), c.text)
            << c.remaining << " at " << c.production;
    // The share already built, 1 - 25 / 100. A cost of zero cannot be divided by and counts as
    // complete.
    EXPECT_FLOAT_EQ(ConstructionQueueView::progressOf(25, 100), 0.75f);
    EXPECT_FLOAT_EQ(ConstructionQueueView::progressOf(25, 0), 1.0f) << "no cost: a full bar";
    EXPECT_FLOAT_EQ(ConstructionQueueView::progressOf(0, 100), 1.0f);
}

TEST_F(PlanetSlotsTest, SlotLooksFollowTheKindTheBuildingAndTheHover)
{
    finishShipyard();
    dynamic_cast<PlanetModelSolid*>(planet->getModel())->vegetation = 0.25f;  // 2 usable slots
    showPlanet();
    // Panels may have no texture at all. The placeholder turns that into a readable mismatch in
    // place of a null access.
    const auto texture = [](Panel* panel) {
        return panel->getTextureInfo() ? panel->getTextureInfo()->id : std::string("<none>");
    };
    GameMessage event(0);
    PlanetSlotPanel* yard = slotPanel(kYardSlot);
    EXPECT_EQ(texture(yard), "PlanetManagement/PlanetSlot/Orbit/Placed");
    EXPECT_NE(dynamic_cast<BuildingTooltip*>(yard->getTooltip()), nullptr) << "a finished building";
    yard->mouseEntered(event);
    EXPECT_EQ(texture(yard), "PlanetManagement/PlanetSlot/Orbit/Placed/Highlight");
    yard->mouseExited(event);
    EXPECT_EQ(texture(yard), "PlanetManagement/PlanetSlot/Orbit/Placed");
    PlanetSlotPanel* orbit = slotPanel(kFreeOrbit);
    orbit->mouseEntered(event);
    EXPECT_EQ(texture(orbit), "PlanetManagement/PlanetSlot/Orbit/Highlight");
    orbit->mouseExited(event);
    EXPECT_EQ(texture(orbit), "PlanetManagement/PlanetSlot/Orbit");

    PlanetSlotPanel* poor = slotPanel(5);
    ASSERT_TRUE(poor->isTerraforming());
    // Two passes over the same checks, with the pointer entering after the first, show that a
    // terraforming slot keeps its look and its tooltip under the pointer.
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(texture(poor), "PlanetManagement/PlanetSlot/Terraforming");
        ASSERT_NE(poor->getTooltip(), nullptr);
        EXPECT_EQ(poor->getTooltip()->mNameText, L"[terraforming_slot]");
        if (step == 0)
            poor->mouseEntered(event);
    }
    poor->mouseExited(event);
    EXPECT_EQ(texture(poor), "PlanetManagement/PlanetSlot/Terraforming");

    // Hovering B without leaving A first leaves only B lit. The pointer over A as the GUI routes it (the
    // hit mask's image is not loaded without a window: the rectangle decides).
    PlanetSlotPanel* a = slotPanel(1);
    PlanetSlotPanel* b = slotPanel(2);
    a->setClickShape(nullptr, false);
    // The plain look is read from the panel, so the check holds whatever texture an empty surface
    // slot uses. This string hides the fixture's definition of the same name.
    const std::string base = texture(a);
    MouseState pointer;
    const GuiRect rect = a->getScreenRect();
    pointer.x = rect.x + rect.w / 2;
    pointer.y = rect.y + rect.h / 2;
    MouseMessage move(&pointer, 0, nullptr, 1);
    a->handleMouseEvent(move);
    ASSERT_TRUE(a->isHovered());
    EXPECT_EQ(texture(a), base + "/Highlight");
    b->mouseEntered(event);
    EXPECT_EQ(texture(a), base) << "A un-highlighted";
    EXPECT_FALSE(a->isHovered());

    // A building on the slot: its icon, tinted while it is being built.
    queueFactory(1, 40.0f);
    // Rebuilds the panels, so a, b, yard and the others must not be used below; the checks fetch
    // their panels again.
    showPlanet();
    Panel* icon = slotPanel(1)->getBuildingPanel();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getColour(), PlanetSlotPanel::UNDER_CONSTRUCTION_TINT);
    EXPECT_EQ(slotPanel(kYardSlot)->getBuildingPanel()->getColour(), Ogre::ColourValue::White);
}

TEST_F(PlanetSlotsTest, TheTearDownDialogAsksAndNoLeavesTheSlotAndTheCursor)
{
    planet->getSlot(3)->link(-1, new PlanetComponentOrder(factory, kPlanet, 3));
    showPlanet();
    gui->initOverlay();  // the mouse cursor
    MouseCursor* cursor = gui->getCursor();
    ASSERT_NE(cursor, nullptr);
    // The command is a toggle: this call switches the tear-down mode on, and the same command at
    // the end switches it off and brings the default cursor back.
    command("cmd_planetmanagement_bulldozer");
    ASSERT_TRUE(screen->isTearDownMode());
    EXPECT_EQ(cursor->getCurrentId(), "PlanetManagement/TearDown");
    PlanetSlotPanel* panel = slotPanel(3);
    GameMessage enter(0);
    panel->mouseEntered(enter);
    EXPECT_EQ(screen->getHoveredSlot(), panel);
    EXPECT_EQ(panel->getBuildingPanel()->getColour(), PlanetSlotPanel::TEAR_DOWN_TINT);
    MouseMessage press(nullptr, 1, nullptr, 2);
    panel->mousePressed(press);
    MessageDialog* dialog = panel->getTearDownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), gui->getOverlay(GuiManager::GLASS_PANE)->getContentPanel());
    EXPECT_EQ(cursor->getCurrentId(), "Default") << "the dialog shows the plain cursor";

    // The dialog reports its answer in capitals. The event goes to the panel itself, which is the
    // dialog's listener, and any answer closes the dialog, so the local pointer is not used after
    // this.
    ActionEvent no(PlanetSlotPanel::TEAR_DOWN_DIALOG, -1, dialog, "NO", std::wstring());
    panel->handleAction(no);
    EXPECT_EQ(panel->getTearDownDialog(), nullptr);
    EXPECT_NE(planet->getSlot(3)->getOrder(), nullptr);
    EXPECT_NE(panel->getBuildingPanel(), nullptr);
    EXPECT_TRUE(orders.sent.empty());
    EXPECT_EQ(cursor->getCurrentId(), "PlanetManagement/TearDown") << "the tear-down cursor again";

    panel->mousePressed(press);
    ASSERT_NE(panel->getTearDownDialog(), nullptr);
    // The second press opened a new dialog, so the source is fetched from the panel again.
    ActionEvent yes(PlanetSlotPanel::TEAR_DOWN_DIALOG, -1, panel->getTearDownDialog(), "YES", std::wstring());
    panel->handleAction(yes);
    ASSERT_EQ(orders.sent.size(), 1u);
    EXPECT_EQ(orders.sent[0].channel, 6);
    // The icon goes as soon as the order is sent, without waiting for an answer.
    EXPECT_EQ(panel->getBuildingPanel(), nullptr);

    command("cmd_planetmanagement_bulldozer");
    EXPECT_FALSE(screen->isTearDownMode());
    EXPECT_EQ(cursor->getCurrentId(), "Default");
    gui->update(0.0f);
}

TEST_F(PlanetSlotsTest, ARebuildWhileTheDialogIsOpenClosesItWithItsPanel)
{
    planet->getSlot(3)->link(-1, new PlanetComponentOrder(factory, kPlanet, 3));
    showPlanet();
    command("cmd_planetmanagement_bulldozer");
    PlanetSlotPanel* panel = slotPanel(3);
    MouseMessage press(nullptr, 1, nullptr, 2);
    GameMessage enter(0);
    panel->mouseEntered(enter);
    panel->mousePressed(press);
    // Used again after the rebuild, so the test counts on the dialog object outliving its panel
    // until the GUI's next update.
    MessageDialog* dialog = panel->getTearDownDialog();
    ASSERT_NE(dialog, nullptr);
    ContentPanel* glass = gui->getOverlay(GuiManager::GLASS_PANE)->getContentPanel();

    // The round ends while the question is open: the slots are rebuilt, the old panel goes.
    showPlanet();
    // The hovered slot was the old panel. Had the screen kept it, the pointer would now lead to a
    // panel that is gone.
    EXPECT_EQ(screen->getHoveredSlot(), nullptr);
    bool stillThere = false;
    for (VardaneContainer* child : glass->getChildren())
        stillThere = stillThere || child == dialog;
    EXPECT_FALSE(stillThere) << "the dialog left the glass pane with its panel";
    // A late answer reaches nobody: the dialog lost its listener.
    EXPECT_TRUE(dialog->getActionListeners().empty());
    ActionEvent yes(PlanetSlotPanel::TEAR_DOWN_DIALOG, -1, dialog, "YES", std::wstring());
    dialog->fireAction(yes);
    gui->update(0.0f);
    EXPECT_TRUE(orders.sent.empty());
}

TEST_F(PlanetSlotsTest, ADroppedControlStaysOnTheSlotOnlyWhenTheOrderIsAccepted)
{
    PlanetSlotPanel* panel = slotPanel(1);
    GameMessage event(0);
    // Allocated on the heap because an accepted control becomes a child of the slot panel and
    // stays there.
    auto* accepted = new PlanetComponentControl("drop", "", 89, 89, offered("T/Factory"));
    panel->elementDropped(accepted, event, {0, 0});
    EXPECT_EQ(panel->getBuildingPanel(), accepted);
    EXPECT_EQ(accepted->getParent(), panel);
    ASSERT_EQ(orders.sent.size(), 1u);

    PlanetComponentDefinition stranger("T/Stranger");
    // On the stack, because a refused control has to come back without a parent; were it still
    // attached, the panel would hold on to an object that ends with this test. It is declared
    // after stranger, so the definition it points to outlives it.
    PlanetComponentControl refused("drop2", "", 89, 89, &stranger);
    panel = slotPanel(2);
    panel->elementDropped(&refused, event, {0, 0});
    EXPECT_EQ(panel->getBuildingPanel(), nullptr);
    EXPECT_EQ(refused.getParent(), nullptr);
}

TEST_F(PlanetSlotsTest, TheEditorsContextPanelChangesTheSlotKindAndGoesWithARebuild)
{
    enterEditorMode();
    showPlanet();
    PlanetSlotPanel* panel = slotPanel(1);
    MouseMessage rightPress(nullptr, 2, nullptr, 2);
    panel->mousePressed(rightPress);
    Panel* context = panel->getContextPanel();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->getParent(), gui->getOverlay(GuiManager::GLASS_PANE)->getContentPanel());
    // Captures the pointer by value, so the lambda keeps searching the first context panel even
    // after context is assigned again further down. Use it only before that panel closes.
    const auto box = [context](const char* name) {
        return dynamic_cast<CheckBox*>(context->findByName(std::string("PlanetSlot/ContextPanel/") + name));
    };
    ASSERT_TRUE(box("Neutral") && box("Research") && box("Culture") && box("Industry") && box("Xeno"));
    EXPECT_TRUE(box("Neutral")->isChecked());
    EXPECT_FALSE(box("Xeno")->isChecked());

    // Unticking the current kind changes nothing and ticks it again.
    box("Neutral")->setChecked(false);
    ActionEvent neutral("cmd_slottype_neutral", -1, box("Neutral"), std::string(), std::wstring());
    panel->handleAction(neutral);
    EXPECT_EQ(planet->getSlot(1)->type, SLOT_SURFACE);
    EXPECT_TRUE(box("Neutral")->isChecked());
    box("Research")->setChecked(true);
    ActionEvent research("cmd_slottype_research", -1, box("Research"), std::string(), std::wstring());
    panel->handleAction(research);
    EXPECT_EQ(planet->getSlot(1)->type, SLOT_RESEARCH);
    EXPECT_TRUE(box("Research")->isChecked());
    EXPECT_FALSE(box("Neutral")->isChecked());

    ActionEvent ok("cmd_slot_context_ok", -1, nullptr, std::string(), std::wstring());
    panel->handleAction(ok);
    EXPECT_EQ(panel->getContextPanel(), nullptr);
    EXPECT_TRUE(screen->isDirty()) << "the slots are rebuilt at the next frame";

    // Open again, then the screen rebuilds its slots: the panel takes its context panel with it.
    panel->mousePressed(rightPress);
    context = panel->getContextPanel();
    ASSERT_NE(context, nullptr);
    showPlanet();
    bool stillThere = false;
    for (VardaneContainer* child : gui->getOverlay(GuiManager::GLASS_PANE)->getContentPanel()->getChildren())
        stillThere = stillThere || child == context;
    EXPECT_FALSE(stillThere);
    gui->update(0.0f);
    // Looked up again, since the rebuild replaced the panel. The new one takes its kind from the
    // planet's slot, which shows that the change was stored there and not just in the panel.
    EXPECT_EQ(slotPanel(1)->getType(), SLOT_RESEARCH);
}

TEST_F(PlanetSlotsTest, TheEditorBuildsAPlacedStructureAtOnce)
{
    enterEditorMode();
    // Follows enterEditorMode(), so the view for the placement comes from editorHost. Without a
    // view the drop below would be refused.
    screen->setActive(true);
    showPlanet();
    ASSERT_TRUE(screen->onComponentDropped(offered("T/Yard"), planet->getSlot(kFreeOrbit)));
    // Counted after the drop and before the placement is confirmed, so the single extra unit can
    // only come from onConstructionStarted().
    const size_t units = data.getSpaceUnits().size();
    screen->onConstructionStarted(Ogre::Vector3(1100, 0, 20));
    const auto* order = dynamic_cast<const OrbitalStructureOrder*>(planet->getSlot(kFreeOrbit)->getOrder());
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(planet->getSlot(kFreeOrbit)->buildingFinished);
    ASSERT_EQ(data.getSpaceUnits().size(), units + 1);
    // The id is read from the order on the slot, which ties the new unit to the building that
    // stands for it.
    SpaceUnit* structure = data.getSpaceUnit(order->orbitalStructureID);
    ASSERT_NE(structure, nullptr);
    EXPECT_EQ(structure->unitType, SPACEUNIT_STRUCTURE);
    EXPECT_EQ(structure->factionID, 0);
    EXPECT_EQ(structure->position, Ogre::Vector3(1100, 0, 20));
    EXPECT_TRUE(orders.sent.empty()) << "the editor sends nothing";
    screen->setActive(false);
    // TearDown removes only the carrier, so the structure built here is removed by hand, before
    // the hull behind its layout is released.
    data.removeAndDestroySpaceUnit(order->orbitalStructureID, false);
}
