// The Empire screen on the shipped overlay with a small match of three known star systems (own, foreign and
// unowned planets, equal production values across systems), a system the faction does not know and a known id
// that names no system.
#include "ScreensFixture.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/SceneType.h"
#include "core/Utilities.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/TextArea.h"
#include "scene/Scene.h"
#include "screens/EmpireControl.h"
#include "screens/PlanetManagementControl.h"
#include "screens/PlanetViewPanel.h"

namespace {

// Drives the Empire screen with a hand-built match and checks the texts, colours, rows and
// messages that come out. The fixture installs a host that records scene requests, registers two
// component definitions, builds the match and only then creates the screen. Tests change faction
// or planet data and then make the screen take it up through show, invalidate, refresh, a command
// or a drag. Two inputs are kept apart: a drag goes to sliderChanged and alters the screen's own
// copy of the economy, while a command goes to handleAction, which sends the slider messages.
// Expected figures rest on the shared match data, so changing a population, rate or upkeep shifts
// several tests.
const ResourceType RACE1 = 3, RESEARCH = 7;
const char* const kTaxSlider = "Empire/Income/Tax/Slider";
const char* const kOverviewPane = "EastPanel/CenterFrame/Overview/ScrollPane";
const char* const kCharacteristicsPane = "EastPanel/CenterFrame/Characteristics/ScrollPane";

// Stores copies of the slider messages, so a test can inspect them after the sender's message
// object is gone. Other message types are passed over by the failed cast.
struct SentSliders : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* slider = dynamic_cast<PlanetSliderChangeMessage*>(&message))
            sliders.push_back(*slider);
        return false;
    }
    std::vector<PlanetSliderChangeMessage> sliders;
};

// Records requested scene changes as (value1, value2) pairs. The goto test reads them as scene
// type and star system id.
struct SceneRequests : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* change = dynamic_cast<ValueMessage*>(&message))
            changes.push_back({change->value1, change->value2});
        return false;
    }
    std::vector<std::pair<int, int>> changes;
};

// A star-system view of one system, without an engine.
class ShownSystem : public Scene {
public:
    // The engine pointer is null, so this scene can only answer questions about its type and
    // system; nothing may try to render it.
    ShownSystem(GameData* data, int system) : Scene(nullptr, data, STARSYSTEM), system(system) {}
    Ogre::Camera* createCamera() override { return nullptr; }
    int getStarsystem() const override { return system; }
    int system;
};

// Hands out a recorder in place of a real scene switcher and reports whatever scene the test sets.
// The scene pointer is not owned, so a test must clear it before its scene object goes out of
// scope.
struct EmpireHost : FakeHost {
    MessageReceiver* getSceneRequestReceiver() override { return &scenes; }
    Scene* getCurrentScene() const override { return scene; }
    SceneRequests scenes;
    Scene* scene = nullptr;
};

class EmpireTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // An early return leaves screen null, which is why TearDown tests the pointer before
        // releasing it.
        if (HasFailure())
            return;
        ScreenHost::set(&empireHost);
        // With these rates 100,000 people yield 1,000 at full tax, for example 300 at a tax of
        // 0.3.
        Globals::getSingleton()->setNumberForTest("planetManagement", "planetFactors", "baseIncomePerPerson", 0.01f);
        Globals::getSingleton()->setNumberForTest("planetManagement", "planetFactors", "baseProductivity", 0.2f);
        empireHost.gameData = &data;
        // The forge only costs: 100 upkeep, charged in proportion to the industry budget. The lab
        // only yields: 100 research. Each therefore moves one side of the figures without
        // disturbing the other.
        forge = std::make_unique<PlanetComponentDefinition>("Test/Forge", STRUCTURE_PLANETCOMPONENT);
        forge->category = COMPONENT_CLASS_INDUSTRIAL;
        forge->upkeep.set(RACE1, 100.0f);
        forge->iconTexture = "Icon/Trend/Up";
        lab = std::make_unique<PlanetComponentDefinition>("Test/Lab", STRUCTURE_PLANETCOMPONENT);
        lab->category = COMPONENT_CLASS_RESEARCH;
        lab->output.set(RESEARCH, 100.0f);
        // The manager receives plain pointers while the unique_ptr members keep ownership, so the
        // category has to be emptied in TearDown before the fixture's members are destroyed.
        for (PlanetComponentDefinition* definition : {forge.get(), lab.get()})
            ResourceMananger::getSingleton()->addResource<PlanetComponentDefinition>("PlanetComponents",
                                                                                    definition->id, definition);
        buildMatch();
        screen = new EmpireControl(gui, gui->getOverlay("Empire"));
        ScreenManager::getSingleton()->registerScreen("Empire", screen);
        screen->init();
        screen->getSliderSender()->addReceiver(&sent, false);
    }

    void TearDown() override
    {
        if (screen)
            screen->release();
        ResourceMananger::getSingleton()->releaseCategory("PlanetComponents", false);
        ScreensFixture::TearDown();
    }

    // Sets up systems 1 to 4 with faction 0 as the local one. Planet ids carry their system in the
    // hundreds digit, so 202 stands in system 2.
    void buildMatch()
    {
        empireHost.localFaction = nullptr;
        local = addFaction(0, L"Alice", 0);
        empireHost.localFaction = local;
        foreign = addFaction(1, L"Bob", 0);
        for (Faction* faction : {local, foreign}) {
            // The economy is owned through a raw pointer, so the one that came with the faction is
            // deleted before a fresh one takes its place.
            delete faction->resources;
            faction->resources = new Economy(faction, nullptr);
        }
        local->resources->globalTaxRate = 0.3f;
        local->resources->industryBudget = 0.5f;
        // The round-start economy is copied after the rates are set, so both start out equal and a
        // test sees no difference until it changes one of them.
        local->resources_on_round_start = new Economy(*local->resources);
        // The ids are out of order on purpose for the sorting checks. System 4 is left out
        // although it exists, and 9 is listed although no such system is created.
        local->exploredStarsystems = {3, 1, 2, 9};
        if (!data.getGalaxy())
            data.setGalaxy(new GalaxyData());
        for (int id : {1, 2, 3, 4})
            data.getGalaxy()->addStarsystem(new Starsystem(&data, id, L"S"));
        // Production points: equal values in systems 1 and 3 keep the systems' id order.
        addPlanet(3, 301, 0, 50);
        addPlanet(1, 101, 0, 50);
        addPlanet(1, 102, 1, 70);
        addPlanet(1, 103, -1, 10);
        addPlanet(2, 201, -1, 50);
        addPlanet(2, 202, 0, 90);
        // With 999 points this planet would head the production order if a planet of an unknown
        // system ever got into the list.
        addPlanet(4, 401, 1, 999);
    }

    // Creates a solid planet with 100,000 people. An owner of -1 means unowned, 0 is the local
    // faction and 1 the foreign one. The system must already exist in the galaxy, because its
    // planet list is extended here.
    Planet* addPlanet(int systemId, int id, int owner, uint32_t production)
    {
        auto* planet = new Planet(Ogre::Vector3::ZERO, id, PLANET_UNKNOWN, nullptr, 0, 0, L"P" + std::to_wstring(id),
                                  nullptr);
        planet->consistency = PLANET_SOLID;
        auto* model = new PlanetModelSolid();
        model->size = 400;
        planet->setModel(model);
        planet->locationType = 0;
        planet->locationID = systemId;
        planet->factionID = owner;
        PlanetDynamics* state = planet->getDynamics();
        state->moral = 0.8f;
        state->urbanDensity = 1.0f;
        state->additionalPopulation = 100000;
        state->productionPoints = production;
        // The planet is entered twice: in the game data, where planet() looks it up by id, and in
        // its system's list. Whoever removes a planet has to take it out of both.
        data.addSpaceUnit(planet, false);
        data.getGalaxy()->getStarsystem(systemId)->planets.push_back(planet);
        return planet;
    }

    // Gives null for an unknown id or a unit that is not a planet. The tests dereference the
    // result directly, so they may only pass ids that were added before.
    Planet* planet(int id) const { return dynamic_cast<Planet*>(data.getSpaceUnit(id)); }

    // A finished component on a new surface slot of the planet.
    void build(Planet& on, PlanetComponentDefinition& definition)
    {
        on.addSurfaceSlot();
        // Takes the highest slot key as the slot just added, which relies on new slots getting
        // rising ids.
        const int32_t slotId = on.getSlots().rbegin()->first;
        on.getSlot(slotId)->link(-1, definition.createOrder(on.id, slotId));
    }
    void buildForge(Planet& on) { build(on, *forge); }

    // Hands an action straight to the screen, as if its control had been used. The text matters
    // for the sort box, where it carries the chosen sort key.
    void command(const std::string& name, const std::string& text = std::string())
    {
        ActionEvent event(name, -1, nullptr, text, std::wstring());
        screen->handleAction(event);
    }
    // Sets the three owner filters together. A failed assertion leaves only this helper, not the
    // calling test.
    void setFilters(bool unsettled, bool own, bool hostile)
    {
        const std::pair<const char*, bool> boxes[] = {{"SouthPanel/FilterOptions/Unsettled", unsettled},
                                                      {"SouthPanel/FilterOptions/Own", own},
                                                      {"SouthPanel/FilterOptions/Hostile", hostile}};
        for (const auto& box : boxes) {
            auto* check = dynamic_cast<CheckBox*>(element(box.first));
            ASSERT_NE(check, nullptr) << box.first;
            check->setChecked(box.second);
        }
        // Setting a box does not go through the screen here, so one command follows for all three.
        // The screen has to read every box again on it, not just the one the command names.
        command("filteroption_own");
    }
    std::vector<int> shownIds() const
    {
        std::vector<int> ids;
        for (PlanetViewPanel* row : screen->getShownRows())
            ids.push_back(row->getPlanet()->id);
        return ids;
    }
    // Lists the ids of the rows really attached to a pane, as opposed to the rows the screen says
    // it shows. A missing pane gives one marker entry, so it cannot pass for an empty pane.
    std::vector<std::string> paneRows(const char* paneId) const
    {
        std::vector<std::string> names;
        auto* pane = dynamic_cast<ScrollPane*>(element(paneId));
        if (!pane || !pane->getInnerPanel())
            return {"<no pane>"};
        for (VardaneContainer* child : pane->getInnerPanel()->getChildren())
            names.push_back(child->getId());
        return names;
    }
    const Ogre::ColourValue& colour(const std::string& id) const { return gui->getTextArea(id)->getColour(); }
    // Imitates a drag in progress: the slider gets its value and the screen gets the change event,
    // but no action follows as it would on release.
    void drag(const char* sliderId, float value)
    {
        Slider* slider = gui->getSlider(sliderId);
        ASSERT_NE(slider, nullptr);
        slider->setValue(value);
        SliderEvent event(slider, value);
        screen->sliderChanged(event);
    }
    // Finds the row by planet id, or gives null when the filters or the known systems leave that
    // planet out.
    PlanetViewPanel* row(int planetId) const
    {
        for (PlanetViewPanel* shown : screen->getShownRows())
            if (shown->getPlanet()->id == planetId)
                return shown;
        return nullptr;
    }
    // A missing row or part gives a marker text, so it cannot be mistaken for a label that is
    // present but empty.
    std::wstring rowText(int planetId, const std::string& id) const
    {
        PlanetViewPanel* shown = row(planetId);
        auto* area = shown ? dynamic_cast<TextArea*>(shown->part(id)) : nullptr;
        return area ? area->getSourceText() : L"<missing>";
    }
    // False can mean a hidden part, a missing part or a missing row; the three are not told apart.
    bool rowShows(int planetId, const std::string& id) const
    {
        PlanetViewPanel* shown = row(planetId);
        Panel* panel = shown ? shown->part(id) : nullptr;
        return panel && panel->isVisible();
    }

    EmpireHost empireHost;
    std::unique_ptr<PlanetComponentDefinition> forge;
    std::unique_ptr<PlanetComponentDefinition> lab;
    Faction* local = nullptr;
    Faction* foreign = nullptr;
    // Created in SetUp and handed back through release in TearDown, never deleted directly.
    EmpireControl* screen = nullptr;
    SentSliders sent;
};

// The expected text keeps the bracketed key, since the tests compare label texts before the key is
// replaced by a translation.
std::wstring percent(int value) { return std::to_wstring(value) + L"[abbreviation_percent]"; }

} // namespace

TEST_F(EmpireTest, TheFinanceRowsCompareWithThePreviousRound)
{
    // Two forges of 100 upkeep cost 200 at full industry budget, so 100 at the current 0.5.
    for (int id : {101, 301})
        buildForge(*planet(id));
    // Three own planets of 100,000 people at 0.01 per person: the income is 1,000 per tax point.
    const struct Case {
        // Only the previous round's rates vary between the cases; the current ones stay at 0.3 and
        // 0.5. The second case compares 900 with 3,000 x 0.2 = 600 and so gains 300. The third
        // compares 900 with 1,500 and loses 600, while the expenses rise from 200 x 0.25 = 50 to
        // 100.
        float previousTax, previousIndustry;
        const wchar_t* lastPercent;
        const wchar_t* incomeDifference;
        bool incomeGreen;
        const wchar_t* expenseDifference;
        bool expenseRed;
    } cases[] = {
        {0.3f, 0.5f, L"", L"", false, L"", false},
        {0.2f, 0.5f, L" (20[abbreviation_percent])", L"300", true, L"", false},
        {0.5f, 0.25f, L" (50[abbreviation_percent])", L"-600", false, L"50", true},
    };
    for (const Case& c : cases) {
        local->resources_on_round_start->globalTaxRate = c.previousTax;
        local->resources_on_round_start->industryBudget = c.previousIndustry;
        // The round-start economy is changed behind the screen's back, so the labels have to be
        // made to recompute before they are read.
        screen->invalidate();
        SCOPED_TRACE(c.previousTax);
        EXPECT_EQ(text("Empire/Income/Tax/Percent"), percent(30));
        EXPECT_EQ(text("Empire/Income/Tax/LastPercent"), c.lastPercent);
        EXPECT_EQ(colour("Empire/Income/Tax/LastPercent"), EmpireControl::greyColour);
        EXPECT_EQ(text("Empire/Income/Tax/Value"), L"900");
        EXPECT_EQ(text("Empire/Income/Trade/Value"), L"0");
        EXPECT_EQ(text("Empire/Income/Overall/Value"), L"900");
        EXPECT_EQ(text("Empire/Income/Overall/Difference/Value"), c.incomeDifference);
        // With no difference the label is empty and its colour is left unchecked.
        if (c.incomeDifference[0] != 0)
            EXPECT_EQ(colour("Empire/Income/Overall/Difference/Value"),
                      c.incomeGreen ? EmpireControl::greenColour : EmpireControl::redColour);
        // Two forges of 100 upkeep at half the industry budget.
        EXPECT_EQ(text("Empire/Expenses/Industry/Value"), L"100");
        EXPECT_EQ(text("Empire/Expenses/Overall/Value"), L"100");
        EXPECT_EQ(text("Empire/Expenses/Overall/Difference/Value"), c.expenseDifference);
        // The colours run opposite to those of the income: higher expenses are red, while higher
        // income is green.
        if (c.expenseRed)
            EXPECT_EQ(colour("Empire/Expenses/Overall/Difference/Value"), EmpireControl::redColour);
        EXPECT_EQ(text("Empire/Saldo/Value"), L"800");
        EXPECT_EQ(colour("Empire/Saldo/Value"), EmpireControl::greenColour);
    }
}

// Moves the balance from 50 through 0 to -50 to pin down the border: zero still counts as green,
// and red begins below it.
TEST_F(EmpireTest, ABalanceOfZeroIsGreenAndANegativeOneRed)
{
    buildForge(*planet(101));
    local->resources->globalTaxRate = 0.05f;  // 150 income
    local->resources->industryBudget = 1.0f;  // 100 spent
    local->resources_on_round_start->assign(*local->resources);
    screen->invalidate();
    EXPECT_EQ(text("Empire/Saldo/Value"), L"50");
    // A second forge doubles the full upkeep to 200. The balance is then 150 - 150 = 0 at a budget
    // of 0.75 and 150 - 200 = -50 at 1.0. The drag that follows also makes the screen take the new
    // forge into account.
    buildForge(*planet(202));
    drag("Empire/Expenses/Industry/Slider", 0.75f);  // 150 spent
    EXPECT_EQ(text("Empire/Saldo/Value"), L"0");
    EXPECT_EQ(colour("Empire/Saldo/Value"), EmpireControl::greenColour);
    drag("Empire/Expenses/Industry/Slider", 1.0f);
    EXPECT_EQ(text("Empire/Saldo/Value"), L"-50");
    EXPECT_EQ(colour("Empire/Saldo/Value"), EmpireControl::redColour);
}

TEST_F(EmpireTest, DraggingChangesTheCopyOnlyAndTheReleaseSendsTheValue)
{
    show("Empire");
    ASSERT_TRUE(screen->isBound());
    EXPECT_FLOAT_EQ(gui->getSlider(kTaxSlider)->getValue(), 0.3f);
    // At 0.5 the three planets bring 3,000 x 0.5 = 1,500. No forge stands in this test, so the
    // balance equals the income.
    drag(kTaxSlider, 0.5f);
    EXPECT_EQ(text("Empire/Income/Tax/Percent"), percent(50));
    EXPECT_EQ(text("Empire/Income/Tax/Value"), L"1,500");
    EXPECT_EQ(text("Empire/Saldo/Value"), L"1,500");
    EXPECT_TRUE(sent.sliders.empty()) << "a drag sends nothing";
    EXPECT_FLOAT_EQ(local->resources->globalTaxRate, 0.3f) << "the faction's economy is not touched";

    const struct {
        const char* slider;
        const char* command;
        int channel;
    } sliders[] = {{kTaxSlider, "empire_income_globaltax", 0},
                   {"Empire/Income/Trade/Slider", "empire_income_globaltrade", 1},
                   {"Empire/Expenses/Military/Slider", "empire_expense_military", 2},
                   {"Empire/Expenses/Research/Slider", "empire_expense_research", 3},
                   {"Empire/Expenses/Culture/Slider", "empire_expense_culture", 4},
                   {"Empire/Expenses/Industry/Slider", "empire_expense_industry", 5}};
    float value = 0.1f;
    for (const auto& s : sliders) {
        // The value is set on the slider alone and the command carries no number, so the message
        // proves that the release reads the slider. The values differ from slider to slider, from
        // 0.1 up to 0.6, which would expose a mixed-up channel.
        gui->getSlider(s.slider)->setValue(value);
        command(s.command);
        ASSERT_FALSE(sent.sliders.empty()) << s.command;
        const PlanetSliderChangeMessage& message = sent.sliders.back();
        EXPECT_EQ(message.channel, s.channel) << s.command;
        EXPECT_FLOAT_EQ(message.value, value) << s.command;
        EXPECT_EQ(message.secondId, 0);
        EXPECT_EQ(message.firstId, -1);
        EXPECT_EQ(message.planetId, -1);
        value += 0.1f;
    }
    // Six releases give exactly six messages, so neither the earlier drag nor setting a slider's
    // value sent one.
    EXPECT_EQ(sent.sliders.size(), 6u);
}

// A refresh drops a dragged but unsent value: the copy holds 0.9, the faction is changed to 0.4,
// and afterwards slider, copy and label agree on 0.4.
TEST_F(EmpireTest, TheSlidersStandAtTheFactionsSettingsNotTheCopy)
{
    show("Empire");
    drag(kTaxSlider, 0.9f);
    local->resources->globalTaxRate = 0.4f;
    screen->refresh();
    EXPECT_FLOAT_EQ(gui->getSlider(kTaxSlider)->getValue(), 0.4f);
    EXPECT_FLOAT_EQ(screen->getEconomy().globalTaxRate, 0.4f);
    EXPECT_EQ(text("Empire/Income/Tax/Percent"), percent(40));
    EXPECT_FLOAT_EQ(gui->getSlider("Empire/Expenses/Industry/Slider")->getValue(), 0.5f);
}

TEST_F(EmpireTest, WithoutALocalFactionTheScreenStaysUnboundAndBindsLater)
{
    empireHost.localFaction = nullptr;
    show("Empire");
    EXPECT_FALSE(screen->isBound());
    EXPECT_TRUE(screen->getShownRows().empty());
    // The screen is hidden first so that the next show is a real one; that is the moment at which
    // it binds to the faction now present.
    ScreenManager::getSingleton()->hideScreen("Empire");
    empireHost.localFaction = local;
    show("Empire");
    EXPECT_TRUE(screen->isBound());
    EXPECT_FALSE(screen->getShownRows().empty());
}

TEST_F(EmpireTest, TheOwnerFiltersPickThePlanetsOfTheKnownSystems)
{
    show("Empire");
    const struct {
        bool unsettled, own, hostile;
        // The ids stand in descending production. The three planets with 50 points keep the order
        // of their systems, so 101 comes before 201 and 301. Planet 401 appears in no case, not
        // even with all filters on.
        std::vector<int> ids;
    } cases[] = {
        {false, false, false, {}},
        {false, true, false, {202, 101, 301}},
        {true, false, false, {201, 103}},
        {false, false, true, {102}},
        {true, true, true, {202, 102, 101, 201, 301, 103}},
    };
    for (const auto& c : cases) {
        setFilters(c.unsettled, c.own, c.hostile);
        EXPECT_EQ(shownIds(), c.ids) << c.unsettled << c.own << c.hostile;
        // Counts the pane's children as well, so rows left behind by an earlier filter would be
        // noticed.
        EXPECT_EQ(paneRows(kOverviewPane).size(), c.ids.size());
    }
}

// Checks that each sort starts from the collection order, by system id and then by order within
// the system, and not from the order shown before. After the production sort 301 stands ahead of
// 103, yet with equal productivity 103 has to come first.
TEST_F(EmpireTest, EachSortKeyOrdersStablyDescending)
{
    show("Empire");
    // Other tests expect rows in production order without choosing a key, so they depend on this
    // default.
    ASSERT_EQ(screen->getSortKey(), "planetsort_production");
    ComboBox* box = gui->getComboBox("SouthPanel/FilterOptions/SortBox");
    ASSERT_NE(box, nullptr);
    setFilters(true, true, true);
    planet(202)->getDynamics()->productionBoost = 20;
    planet(301)->getDynamics()->productivity = 0.9f;
    planet(103)->getDynamics()->productivity = 0.9f;
    planet(102)->getDynamics()->productivity = 0.4f;
    local->resources->researchBudget = 0.5f;
    planet(201)->getDynamics()->productivity = 0.5f;
    // One lab stands on an unowned planet and one on an own planet. Both rank by the local
    // faction's budget, so 301 with productivity 0.9 leads 201 with 0.5, and the planets without a
    // lab tie behind them.
    for (int id : {201, 301})
        build(*planet(id), *lab);
    const struct {
        const char* selection;
        const char* key;
        std::vector<int> ids;
    } cases[] = {
        // 202 (90 + 20), 102 (70), then the 50s in collection order (system 1, 2, 3), then 103 (10).
        {"empire_selection_overview", "planetsort_production", {202, 102, 101, 201, 301, 103}},
        {"empire_selection_overview", "planetsort_productivity", {103, 301, 201, 102, 101, 202}},
        // The labs' research for the local faction's budget, scaled by each planet's productivity.
        {"empire_selection_overview", "planetsort_research", {301, 201, 101, 102, 103, 202}},
        {"empire_selection_characteristics", "xeno_ruins", {101, 102, 103, 201, 202, 301}},
    };
    for (const auto& c : cases) {
        if (screen->getSelection() != c.selection)
            command(c.selection);
        command("cmd_sortbox", c.key);
        EXPECT_EQ(shownIds(), c.ids) << c.key;
    }
    EXPECT_EQ(paneRows(kCharacteristicsPane).size(), 6u);
}

// Compares row pointers, not just ids: going back to a form must bring out the same panels, and
// choosing the form already shown must not rebuild them.
TEST_F(EmpireTest, SwitchingTheFormAndBackReusesTheSameRows)
{
    show("Empire");
    const std::vector<PlanetViewPanel*> overview = screen->getShownRows();
    ASSERT_EQ(overview.size(), 3u);
    EXPECT_EQ(overview[0]->getId(), "planetViewPanel/202");
    EXPECT_EQ(overview[0]->getName(), "planetViewPanel/name/202");
    command("empire_selection_characteristics");
    EXPECT_FALSE(shown(kOverviewPane));
    EXPECT_TRUE(shown(kCharacteristicsPane));
    const std::vector<PlanetViewPanel*> characteristics = screen->getShownRows();
    ASSERT_EQ(characteristics.size(), 3u);
    EXPECT_EQ(characteristics[0]->getForm(), PlanetViewPanel::FORM_CHARACTERISTICS);
    command("empire_selection_characteristics");
    EXPECT_EQ(screen->getShownRows(), characteristics);
    command("empire_selection_overview");
    EXPECT_TRUE(shown(kOverviewPane));
    EXPECT_EQ(screen->getShownRows(), overview);
}

TEST_F(EmpireTest, AfterResetANewMatchShowsNoOldRow)
{
    show("Empire");
    // Both forms are opened once so that both panes have been filled before the reset has to empty
    // them.
    command("empire_selection_characteristics");
    command("empire_selection_overview");
    ASSERT_EQ(paneRows(kOverviewPane).size(), 3u);
    ScreenManager::getSingleton()->hideScreen("Empire");
    // The reset comes before the planets are deleted, because the rows hold pointers to them.
    screen->reset();
    EXPECT_FALSE(screen->isBound());
    EXPECT_TRUE(paneRows(kOverviewPane).empty());
    EXPECT_TRUE(paneRows(kCharacteristicsPane).empty());

    // The new match: the old planets are gone, a new one stands in a known system.
    GalaxyData* galaxy = data.getGalaxy();
    for (int id : {1, 2, 3, 4}) {
        for (Planet* old : galaxy->getStarsystem(id)->planets) {
            // The planet leaves the game data before it is deleted, and the system's list is
            // cleared only after the loop that walks it. The systems themselves stay, so the
            // faction's known ids remain usable.
            data.removeSpaceUnit(old->id, false);
            delete old;
        }
        galaxy->getStarsystem(id)->planets.clear();
    }
    addPlanet(1, 501, 0, 5);
    show("Empire");
    EXPECT_EQ(shownIds(), std::vector<int>{501});
    EXPECT_EQ(paneRows(kOverviewPane), std::vector<std::string>{"planetViewPanel/501"});
    command("empire_selection_characteristics");
    EXPECT_EQ(paneRows(kCharacteristicsPane), std::vector<std::string>{"planetViewPanel/501"});
}

TEST_F(EmpireTest, TheOverviewRowShowsEachKindOfPlanet)
{
    buildForge(*planet(101));
    // Together with the forge's slot this makes three slots, one of them filled, hence the
    // expected 1/3. Planet 202 gets no slots and shows 0/0.
    planet(101)->addSurfaceSlot();
    planet(101)->addOrbitSlot();
    local->emblemId = "Icon/FactionEmblem/1";
    // An emblem id without a texture must still give a visible icon, which then carries the
    // NotFound texture.
    foreign->emblemId = "Icon/NoSuchEmblem";
    show("Empire");
    setFilters(true, true, true);

    // Unowned: the plate, no owner, no figures.
    EXPECT_EQ(rowText(103, "Empire/Template/Overview/PlanetName"), L"P103");
    EXPECT_FALSE(rowShows(103, "Empire/Template/Overview/OwnerIcon"));
    EXPECT_TRUE(rowShows(103, "Empire/Template/Overview/UnknownBackground"));
    EXPECT_FALSE(rowShows(103, "Empire/Template/Overview/PointsBackground"));
    EXPECT_FALSE(rowShows(103, "Empire/Template/Overview/NoQueueBackground"));
    // Foreign: the owner's name and emblem, which names no texture.
    EXPECT_EQ(rowText(102, "Empire/Template/Overview/PlanetName"), L"P102 (Bob)");
    ASSERT_TRUE(rowShows(102, "Empire/Template/Overview/OwnerIcon"));
    GuiTextureInfo* emblem = row(102)->part("Empire/Template/Overview/OwnerIcon")->getTextureInfo();
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->id, "NotFound");
    EXPECT_TRUE(rowShows(102, "Empire/Template/Overview/UnknownBackground"));
    // Own: the figures for the screen's economy.
    EXPECT_EQ(rowText(101, "Empire/Template/Overview/PlanetName"), L"P101 (Alice)");
    EXPECT_TRUE(rowShows(101, "Empire/Template/Overview/PointsBackground"));
    EXPECT_FALSE(rowShows(101, "Empire/Template/Overview/UnknownBackground"));
    EXPECT_EQ(rowText(101, "Empire/Template/Overview/FinanceValue"), L"250");  // 300 income - 50 forge
    EXPECT_EQ(row(101)->part("Empire/Template/Overview/FinanceValue")->getColour(), EmpireControl::greenColour);
    EXPECT_EQ(rowText(101, "Empire/Template/Overview/SlotsValue"), L"1/3");
    EXPECT_EQ(rowText(202, "Empire/Template/Overview/SlotsValue"), L"0/0");
    // A drag of the tax moves the own rows' balance with it.
    drag(kTaxSlider, 0.1f);
    EXPECT_EQ(rowText(101, "Empire/Template/Overview/FinanceValue"), L"50");
    EXPECT_EQ(planet(101)->getDynamics()->productionPoints, 50u) << "the client's planet state is left alone";
}

TEST_F(EmpireTest, TheTrendIconChangesOnlyWithTheTrend)
{
    show("Empire");
    PlanetViewPanel* shown = row(101);
    ASSERT_NE(shown, nullptr);
    const int first = shown->getLastTrend();
    EXPECT_NE(first, -2);
    Panel* icon = shown->part("Empire/Template/Overview/MoralTrend");
    // The texture is set past the row, so the row's remembered trend stays as it was. A refresh
    // may touch the icon only when the trend differs from the remembered one.
    icon->setTexture("Icon/Trend/Hold");
    screen->refresh();
    EXPECT_EQ(icon->getTextureInfo()->id, "Icon/Trend/Hold") << "an unchanged trend leaves the icon";
    // A value outside the known trends must be ignored and must not replace the remembered trend.
    shown->setTrendIcon(7);
    EXPECT_EQ(shown->getLastTrend(), first);
}

TEST_F(EmpireTest, TheQueueShowsAtMostThreeIcons)
{
    Planet* own = planet(101);
    buildForge(*own);
    const int32_t slotId = own->getSlots().begin()->first;
    // Five entries are queued but only the first three may get an icon. The first entry points at
    // the forge's slot, so its icon has to be the forge's texture; the others name no slot.
    for (int i = 0; i < 5; ++i)
        own->getConstructionQueue().appendElement(0, nullptr, 1, i == 0 ? slotId : -1, -1);
    show("Empire");
    Panel* queue = row(101)->part("Empire/Template/Overview/BuildQueueBackground");
    ASSERT_NE(queue, nullptr);
    EXPECT_TRUE(queue->isVisible());
    EXPECT_FALSE(rowShows(101, "Empire/Template/Overview/NoQueueBackground"));
    std::vector<std::string> icons;
    for (VardaneContainer* child : queue->getChildren())
        icons.push_back(child->getId());
    const auto& entries = own->getConstructionQueue().getElements();
    EXPECT_EQ(icons, (std::vector<std::string>{"background/empire/" + std::to_string(entries[0]->constructionID),
                                               "background/empire/" + std::to_string(entries[1]->constructionID),
                                               "background/empire/" + std::to_string(entries[2]->constructionID)}));
    EXPECT_EQ(queue->getChildren().front()->asPanel()->getTextureInfo()->id, "Icon/Trend/Up");
    EXPECT_FALSE(rowShows(202, "Empire/Template/Overview/BuildQueueBackground"));
    EXPECT_TRUE(rowShows(202, "Empire/Template/Overview/NoQueueBackground"));
}

// Opening planet 101 needs a view of system 1. If that view is already up no scene change is
// requested; another system or no system view leads to exactly one request. In each case the
// planet screen replaces the Empire screen.
TEST_F(EmpireTest, GotoOpensThePlanetAndChangesTheSceneOnlyWhenNeeded)
{
    auto* management = new PlanetManagementControl(gui, gui->getOverlay("PlanetManagement"));
    ScreenManager::getSingleton()->registerScreen("PlanetManagement", management);
    management->init();
    const struct {
        int shownSystem;  // -1: no star-system view
        size_t changes;
    } cases[] = {{1, 0}, {2, 1}, {-1, 1}};
    for (const auto& c : cases) {
        ShownSystem view(&data, c.shownSystem);
        empireHost.scene = c.shownSystem == -1 ? nullptr : &view;
        empireHost.scenes.changes.clear();
        // The previous round left this screen open, so it is hidden to let the later check prove
        // that the click opened it.
        ScreenManager::getSingleton()->hideScreen("PlanetManagement");
        show("Empire");
        ASSERT_NE(row(101), nullptr);
        ActionEvent click("goto_planet", -1, nullptr, std::string(), std::wstring());
        // The click goes to the row itself, which has to pass on the planet it stands for.
        row(101)->handleAction(click);
        EXPECT_EQ(empireHost.scenes.changes.size(), c.changes) << c.shownSystem;
        if (c.changes)
            EXPECT_EQ(empireHost.scenes.changes[0], std::make_pair(int{STARSYSTEM}, 1));
        EXPECT_FALSE(active("Empire"));
        EXPECT_TRUE(active("PlanetManagement"));
        EXPECT_EQ(management->getPlanet(), planet(101));
        // The view lives on the stack of this round, so the host must not keep its address beyond
        // it.
        empireHost.scene = nullptr;
    }
    // The fixture's TearDown knows only the Empire screen, so the screen made in this test is
    // hidden and released here.
    ScreenManager::getSingleton()->hideScreen("PlanetManagement");
    management->release();
}
