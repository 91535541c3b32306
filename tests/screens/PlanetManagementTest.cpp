// The planet management screen on the shipped GUI file with a small match: an own solid planet, a foreign one,
// an unowned gas planet and an own planet under invasion in one star system, plus a system of one planet.
#include "ScreensFixture.h"

#include <cmath>

#include "audio/ComplexSoundMessage.h"
#include "audio/SoundMessage.h"
#include "core/Globals.h"
#include "core/StartupOptions.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/MessageDialog.h"
#include "gui/ScreenManager.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/SlidingPanel.h"
#include "gui/TextArea.h"
#include "screens/PlanetManagementControl.h"
#include "support/TestFiles.h"

namespace {

// Ends in a slash because the tests append child names such as "PlanetName/Label". The constants
// below it are complete ids and are passed on unchanged.
const char* const kMain = "PlanetManagement/WestPanel/PlanetInfo/Main/";
const char* const kPlanetary = "PlanetManagement/WestPanel/PlanetInfo/Planetary";
const char* const kInvasion = "PlanetManagement/WestPanel/Invasion/Background";
const char* const kTaxSlider = "SlidingPanel/Finances/Big/TaxrateShift/Slider";
const char* const kTaxRow = "SlidingPanel/Finances/Income/Tax/Value";
// System 7 gets the four planets 101 to 104 and system 8 just planet 201, so one fixture covers
// both stepping through a list and a list of one.
const int kSystem = 7;
const int kLonely = 8;

// Slider changes and rename orders as the screen sends them.
struct SentOrders : MessageReceiver {
    // Stores copies, since the message arrives by reference and the tests read the lists after the
    // sending call has returned. The two casts are independent, so a message matching both types
    // would land in both lists.
    bool handleMessage(GameMessage& message) override
    {
        if (auto* slider = dynamic_cast<PlanetSliderChangeMessage*>(&message))
            sliders.push_back(*slider);
        if (auto* command = dynamic_cast<NetworkCommand*>(&message))
            renames.push_back({command->channel, command->secondId});
        return false;
    }
    std::vector<PlanetSliderChangeMessage> sliders;
    std::vector<std::pair<int, int>> renames;
};

// Sound requests as "command cue" lines.
struct HeardSounds : MessageReceiver {
    // Builds one string per request, so a test can compare cues and their order in a single
    // vector. A plain sound with an empty cue leaves the number and a blank, which is why
    // expectations contain entries like "12 ".
    bool handleMessage(GameMessage& message) override
    {
        if (auto* sound = dynamic_cast<SoundMessage*>(&message))
            lines.push_back(std::to_string(message.channel) + " " + sound->cue);
        if (auto* complex = dynamic_cast<ComplexSoundMessage*>(&message))
            lines.push_back("complex " + complex->cue);
        return false;
    }
    // Hands over the collected lines and leaves the list empty, so the next expectation sees just
    // the sounds that came after this call.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

// The editor works on the server's game data.
struct EditorHost : FakeHost {
    // Returns whatever the test stored in gameData, so that field has to be set before the host is
    // put to use.
    GameData* getServerGameData() const override { return gameData; }
};

// Keeps the command string of each event, so a test can tell both which action ran and how often.
struct HeardActions : ActionListener {
    void handleAction(ActionEvent& event) override { commands.push_back(event.mCommand); }
    std::vector<std::string> commands;
};

// Builds the match, creates the screen on it and attaches the recorders. Tests change the planets
// through the raw pointers and then call showPlanet again to have the screen take up the new
// values.
class PlanetManagementTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the code below would run on a half-built fixture.
        if (HasFailure())
            return;
        // Faction 0 is the player's own side and faction 1 the foreign one; the owner numbers
        // given to addPlanet below refer to these ids.
        local = addFaction(0, L"Alice", 0);
        local->race = 0;
        // Together with the 4000 humans of planet 101 and an income of 1 per person, this rate
        // gives the 1,200 credits the drag test expects: 4000 * 0.3.
        local->resources->globalTaxRate = 0.3f;
        foreign = addFaction(1, L"Bob", 0);
        if (!data.getGalaxy())
            data.setGalaxy(new GalaxyData());
        // The systems must exist before the first addPlanet call, which looks its system up by id
        // and uses the result at once.
        for (int id : {kSystem, kLonely})
            data.getGalaxy()->addStarsystem(new Starsystem(&data, id, L"S"));
        // The order of these calls is the order in the system's planet list: 101, 102, 103, 104.
        // The test of previous and next depends on it.
        own = addPlanet(kSystem, 101, 0, true);
        own->guildType = 3;
        // Written in descending order on purpose for the icon test, which expects property 0 ahead
        // of property 2.
        own->characteristics = {2, 0};
        own->getDynamics()->humanPart = 4000;
        own->getDynamics()->maxPopulationActual = 8000;
        own->getDynamics()->urbanDensity = 0.5f;
        other = addPlanet(kSystem, 102, 1, true);
        // Owner -1 matches no faction and stands for an unsettled planet.
        gas = addPlanet(kSystem, 103, -1, false);
        invaded = addPlanet(kSystem, 104, 0, true);
        invaded->invasionInProgress = true;
        // The two counts differ so that swapped own and enemy fields in the invasion panel would
        // show up.
        invaded->getDynamics()->droppedTroops = 12;
        invaded->getDynamics()->droppedEnemyTroops = 30;
        alone = addPlanet(kLonely, 201, 0, true);

        screen = new PlanetManagementControl(gui, gui->getOverlay("PlanetManagement"));
        screen->init();
        // Receivers are attached after init, so anything sent during it is not recorded. Slider
        // changes and rename orders come from two senders but end in the same recorder.
        screen->getSliderSender()->addReceiver(&orders, false);
        screen->getConstructionSender()->addReceiver(&orders, false);
        screen->getSoundDispatcher().addReceiver(&sounds, false);
        screen->getComplexSoundDispatcher().addReceiver(&sounds, false);
    }

    void TearDown() override
    {
        // The options object is a singleton that outlives the test, so the flag is cleared here,
        // which also covers tests that leave early on a failed assertion.
        StartupOptions::getSingleton()->editor = false;
        ScreensFixture::TearDown();
    }

    // Creates a planet and enters it both in the game data and in its system's list. The system
    // must already exist. The name is derived from the id, so planet 101 is called "P101".
    Planet* addPlanet(int systemId, int id, int owner, bool solid)
    {
        auto* planet = new Planet(Ogre::Vector3::ZERO, id, PLANET_UNKNOWN, nullptr, 0, 0, L"P" + std::to_wstring(id),
                                  nullptr);
        // The consistency and the model class are set from the same flag, so a solid planet always
        // gets a solid model and a gas planet a gas model.
        planet->consistency = solid ? PLANET_SOLID : PLANET_GAS;
        if (solid) {
            auto* model = new PlanetModelSolid();
            model->size = 400;
            // The last digit of the id sets the water share: planet 102 gets 0.2 and planet 104
            // gets 0.4, so the solid planets of system 7 differ from each other.
            model->water = 0.1f * static_cast<float>(id % 10);
            planet->setModel(model);
        } else {
            planet->setModel(new PlanetModelGas());
        }
        planet->locationType = 0;
        planet->locationID = systemId;
        planet->factionID = owner;
        planet->getDynamics()->moral = 0.8f;
        data.addSpaceUnit(planet, false);
        data.getGalaxy()->getStarsystem(systemId)->planets.push_back(planet);
        return planet;
    }

    Starsystem* system(int id) const { return data.getGalaxy()->getStarsystem(id); }
    void showPlanet(int id, int systemId = kSystem) { screen->showPlanet(id, system(systemId)); }
    // Calls the screen's handler directly, without going through a widget. A test that needs a
    // certain slider or check box state must set it on the widget first.
    void command(const std::string& name, const std::string& text = std::string())
    {
        ActionEvent event(name, -1, nullptr, text, std::wstring());
        screen->handleAction(event);
    }
    // Also returns false when no such button exists, so a false result alone does not prove that
    // the button is there and disabled.
    bool enabled(const std::string& id) const
    {
        Button* button = gui->getButton(id);
        return button && button->isEnabled();
    }
    std::vector<std::string> attributeIcons() const
    {
        std::vector<std::string> names;
        for (VardaneContainer* child : element(std::string(kMain) + "SpecialAttributes")->getChildren()) {
            Panel* icon = child->asPanel();
            GuiTextureInfo* texture = icon ? icon->getTextureInfo() : nullptr;
            names.push_back(texture ? texture->id : "<none>");
        }
        return names;
    }
    // Reports a drag to the screen through an event carrying the value and does not call setValue
    // itself. The assertion leaves just this helper, not the calling test.
    void drag(const char* sliderId, float value)
    {
        Slider* slider = gui->getSlider(sliderId);
        ASSERT_NE(slider, nullptr);
        SliderEvent event(slider, value);
        screen->onSliderValueChanged(event);
    }
    // Advances the animations by 100 frames of 0.05, five seconds in total, so that sliding panels
    // reach their end position before their state is checked.
    void animate()
    {
        for (int frame = 0; frame < 100; ++frame)
            GuiAnimator::getSingleton()->update(0.05f);
    }

    Faction* local = nullptr;
    Faction* foreign = nullptr;
    Planet* own = nullptr;
    Planet* other = nullptr;
    Planet* gas = nullptr;
    Planet* invaded = nullptr;
    Planet* alone = nullptr;
    PlanetManagementControl* screen = nullptr;
    SentOrders orders;
    HeardSounds sounds;
};

} // namespace

TEST_F(PlanetManagementTest, TheInformationPanelShowsEachKindOfPlanetAsItIs)
{
    struct Case {
        int planet;
        const wchar_t* owner;
        const wchar_t* kind;
        bool planetary, invasion, rename;
    };
    // The order of the rows matters. Planet 104 expects a disabled rename button because 103 was
    // shown just before it; placed right after 101 it would have to expect an enabled one.
    const Case cases[] = {
        {101, L"Alice", L"Solid", true, false, true},
        {102, L"Bob", L"Solid", false, false, false},
        {103, L"[planet_info_unsettled]", L"Gas", false, false, false},
        // Under invasion the rename button keeps the state the planet before left it in.
        {104, L"Alice", L"Solid", false, true, false},
    };
    for (const Case& c : cases) {
        showPlanet(c.planet);
        EXPECT_EQ(text(std::string(kMain) + "PlanetName/Label"), L"P" + std::to_wstring(c.planet));
        EXPECT_EQ(text(std::string(kMain) + "PlanetOwner/Value"), c.owner) << c.planet;
        EXPECT_EQ(text(std::string(kMain) + "PlanetClass/Value"), c.kind) << c.planet;
        EXPECT_EQ(shown(kPlanetary), c.planetary) << c.planet;
        EXPECT_EQ(shown(kInvasion), c.invasion) << c.planet;
        EXPECT_EQ(enabled(std::string(kMain) + "BtnEditPlanetName"), c.rename) << c.planet;
    }
    // The unowned planet has no defence, and players' names are never translated.
    showPlanet(103);
    EXPECT_EQ(text(std::string(kMain) + "Defense/Value"), L"0");
    showPlanet(102);
    // With localisation on, a player's name that happened to equal a text key could be replaced by
    // the translation.
    EXPECT_FALSE(gui->getTextArea(std::string(kMain) + "PlanetOwner/Value")->mLocalize);
    showPlanet(104);
    EXPECT_EQ(text("WestPanel/Invasion/OwnTroops"), L"12");
    EXPECT_EQ(text("WestPanel/Invasion/EnemyTroops"), L"30");
}

TEST_F(PlanetManagementTest, APlanetTheSystemDoesNotHoldOrWhoseOwnerIsUnknownChangesNothing)
{
    showPlanet(101);
    // No faction 9 was added, so planet 102 is in the right system but has an owner that cannot be
    // found. The calls below add planet 201, which exists in the other system, and 555, which does
    // not exist at all.
    other->factionID = 9;
    showPlanet(102);
    showPlanet(201);
    showPlanet(555);
    // Checks the screen's current planet as well as the label, so a call that gave up halfway
    // after changing one of them would be noticed.
    EXPECT_EQ(screen->getPlanet(), own);
    EXPECT_EQ(text(std::string(kMain) + "PlanetName/Label"), L"P101");
}

TEST_F(PlanetManagementTest, AttributeIconsFollowTheGuildTheRuinsAndThePropertiesInAscendingOrder)
{
    showPlanet(101);
    // Guild 3 comes first, then property 0 (toxic) and property 2 (magnetic field), although the
    // fixture named 2 before 0.
    EXPECT_EQ(attributeIcons(), (std::vector<std::string>{"Icon/PlanetAttributes/GuildTrader",
                                                           "Icon/PlanetAttributes/ToxicAtmosphere",
                                                           "Icon/PlanetAttributes/DisruptedMagneticField"}));
    // Gravitation shows the toxic texture; an icon is 30 pixels at the reference scale.
    own->guildType = 0;
    // Guild 0 means no guild icon, which leaves property 3 as the single entry. The planet must be
    // shown again for the icons to be rebuilt.
    own->characteristics = {3};
    showPlanet(101);
    EXPECT_EQ(attributeIcons(), std::vector<std::string>{"Icon/PlanetAttributes/ToxicAtmosphere"});
    const Panel* icon = element(std::string(kMain) + "SpecialAttributes")->getChildren()[0]->asPanel();
    // The cast cuts off the fraction: at a scale of 0.75 the 22.5 pixels become 22.
    EXPECT_EQ(icon->getSize().first, static_cast<int>(30 * gui->getScale()));
}

TEST_F(PlanetManagementTest, TheShiftStepsAndTheirRoundingsAgree)
{
    // Step 4 is the neutral middle and each step is worth 0.05, so step 7 gives (7 - 4) * 0.05 =
    // 0.15.
    const float shifts[] = {-0.20f, -0.15f, -0.10f, -0.05f, 0.0f, 0.05f, 0.10f, 0.15f, 0.20f};
    for (int step = 0; step < 9; ++step) {
        EXPECT_FLOAT_EQ(PlanetManagementControl::sliderStepToShift(step), shifts[step]) << step;
        // The round trip guards against float error: a shift that comes out slightly too small
        // must still lead back to its own step and not to the one below.
        EXPECT_EQ(PlanetManagementControl::shiftToSliderStep(PlanetManagementControl::sliderStepToShift(step)), step);
        // A stepped slider holds whole steps: the dragged and the released step are the same.
        const auto value = static_cast<float>(step);
        EXPECT_EQ(PlanetManagementControl::draggedStep(value), PlanetManagementControl::releasedStep(value));
    }
    // Steps outside 0 to 8 give no shift instead of being clamped to the nearest end.
    EXPECT_FLOAT_EQ(PlanetManagementControl::sliderStepToShift(9), 0.0f);
    EXPECT_FLOAT_EQ(PlanetManagementControl::sliderStepToShift(-1), 0.0f);
    // A shift that is not one of the nine values falls back to the neutral step 4, even though
    // 0.05 at step 5 would be closest to 0.07.
    EXPECT_EQ(PlanetManagementControl::shiftToSliderStep(0.07f), 4);
    // Dragging rounds, so 2.5 becomes 3, while releasing cuts off, so 2.9 becomes 2. The two
    // differ just for values between steps.
    EXPECT_EQ(PlanetManagementControl::draggedStep(2.5f), 3);
    EXPECT_EQ(PlanetManagementControl::releasedStep(2.9f), 2);
}

TEST_F(PlanetManagementTest, PopulationAndCreditsReadAsThePanelShowsThem)
{
    // The argument counts thousands of people: 1500 is 1.5 million and 2500000 is 2.5 billion.
    // Below 1000 the number appears without a unit.
    EXPECT_EQ(PlanetManagementControl::formatPopulation(1500), "1.50 [abbreviation_million]");
    EXPECT_EQ(PlanetManagementControl::formatPopulation(2500000), "2.50 [abbreviation_billion]");
    EXPECT_EQ(PlanetManagementControl::formatPopulation(999), "999");
    EXPECT_EQ(PlanetManagementControl::formatPopulation(0), "0");
    // The first number is the value in force and the second the previewed one. When they are equal
    // it appears once, followed by a blank that belongs to the expected text; otherwise the
    // preview leads and the value in force follows in brackets.
    screen->setCreditsValue(1200, 1200, kTaxRow);
    EXPECT_EQ(text(kTaxRow), L"1,200 [abbreviation_credits] ");
    screen->setCreditsValue(1200, 1500, kTaxRow);
    EXPECT_EQ(text(kTaxRow), L"1,500 [abbreviation_credits] (1,200)");
}

TEST_F(PlanetManagementTest, ANetIncomeOfZeroIsShownInThePositiveColour)
{
    // A tax rate of zero brings the net income to exactly 0, the border between the two colours.
    // It must be set before the planet is shown.
    local->resources->globalTaxRate = 0.0f;
    showPlanet(101);
    EXPECT_EQ(text("SlidingPanel/Finances/Small/Value"), L"0 [abbreviation_credits]");
    EXPECT_EQ(gui->getTextArea("SlidingPanel/Finances/Small/Value")->getColour(),
              PlanetManagementControl::positiveValueColour);
}

TEST_F(PlanetManagementTest, DraggingAShiftChangesOnlyThePreviewAndReleasingSendsIt)
{
    // Fixes the income per person at 1 so that the expected amount does not depend on the shipped
    // balance values: 4000 humans * 0.3 * 1 = 1,200.
    Globals::getSingleton()->setNumberForTest("planetManagement", "planetFactors", "baseIncomePerPerson", 1.0f);
    showPlanet(101);
    const std::wstring before = text(kTaxRow);
    EXPECT_EQ(before, L"1,200 [abbreviation_credits] ");
    // A copy by value, taken before the drag. A reference would follow the live planet and make
    // the comparisons below pass even if the drag had altered it.
    const PlanetDynamics live = *own->getDynamics();
    // Step 8 is the right end of the slider and stands for (8 - 4) * 0.05 = 0.20, hence the 20%
    // expected next.
    drag(kTaxSlider, 8.0f);
    EXPECT_EQ(text("SlidingPanel/Finances/Big/TaxrateShift/Value"), L"20%");
    EXPECT_FLOAT_EQ(screen->getPreviewState()->taxrateShift, 0.20f);
    EXPECT_NE(text(kTaxRow), before);
    EXPECT_NE(text(kTaxRow).find(L"("), std::wstring::npos) << "the value in force in brackets";
    // Neither the live planet nor the faction moved.
    EXPECT_FLOAT_EQ(own->getDynamics()->taxrateShift, live.taxrateShift);
    EXPECT_EQ(own->getDynamics()->culturePoints, live.culturePoints);
    EXPECT_EQ(own->getDynamics()->productionPoints, live.productionPoints);
    EXPECT_FLOAT_EQ(own->getDynamics()->targetMoral, live.targetMoral);
    EXPECT_FLOAT_EQ(local->resources->globalTaxRate, 0.3f);

    // The release command carries no value, so the slider is put on step 8 first; drag passed its
    // value in the event alone.
    gui->getSlider(kTaxSlider)->setValue(8.0f);
    command("cmd_finances_taxrateshift");
    ASSERT_EQ(orders.sliders.size(), 1u);
    EXPECT_EQ(orders.sliders[0].channel, 10);
    EXPECT_EQ(orders.sliders[0].secondId, 0);
    EXPECT_EQ(orders.sliders[0].planetId, 101);
    EXPECT_FLOAT_EQ(orders.sliders[0].value, 0.20f);

    // The confirmation: the client wrote the live state and tells the active screen.
    show("PlanetManagement");
    // The live state has to be written before the screen is notified. Preview and live value are
    // then both 0.20, and with nothing left to compare the row loses its brackets.
    own->getDynamics()->taxrateShift = 0.20f;
    PlanetSliderChangeMessage confirmed(3, 0.20f, 101);
    screen->onPlanetChanged(confirmed);
    EXPECT_EQ(text(kTaxRow).find(L"("), std::wstring::npos) << "brackets gone";
}

TEST_F(PlanetManagementTest, InTheEditorABudgetShiftIsLoggedAndNotSent)
{
    StartupOptions::getSingleton()->editor = true;
    EditorHost editorHost;
    // The host needs its game data before it is installed, because showing and editing a planet in
    // editor mode works through it.
    editorHost.gameData = &data;
    ScreenHost::set(&editorHost);
    showPlanet(101);
    // Cleared after the planet is shown, so the comparison below covers what the command itself
    // logs and nothing earlier.
    clearLogFiles();
    gui->getSlider(kTaxSlider)->setValue(8.0f);
    command("cmd_finances_taxrateshift");
    // The fixture's host goes back in before editorHost leaves scope; otherwise the global pointer
    // would refer to a destroyed object.
    ScreenHost::set(&host);
    EXPECT_TRUE(orders.sliders.empty());
    EXPECT_EQ(logFileLines("logGui.txt"),
              std::vector<std::string>{
                  "PlanetManagement: editor mode has no server, the budget shift on channel 10 for planet 101 is not sent"});
}

TEST_F(PlanetManagementTest, OpeningAnOverviewPanelClosesTheOpenOne)
{
    showPlanet(101);
    animate();
    auto* moral = dynamic_cast<SlidingPanel*>(element("PlanetInfo/PlanetaryOverview/Moral/Background"));
    auto* research = dynamic_cast<SlidingPanel*>(element("PlanetInfo/PlanetaryOverview/Research/Background"));
    ASSERT_TRUE(moral && research);
    EXPECT_TRUE(moral->isExpanded()) << "an own planet opens the morale panel";
    // Expanding the panel from code is followed by an explicit call to onOverviewPanelOpened,
    // which is the step that makes the screen close the morale panel. The animation has to run
    // again before the result can be read.
    research->setExpanded(true);
    animate();
    screen->onOverviewPanelOpened(research->getId());
    animate();
    EXPECT_TRUE(research->isExpanded());
    EXPECT_FALSE(moral->isExpanded());
    EXPECT_TRUE(screen->isOverviewPanelOpen());
}

TEST_F(PlanetManagementTest, EditorPropertyCommandsChangeThePlanetDirectly)
{
    StartupOptions::getSingleton()->editor = true;
    EditorHost editorHost;
    editorHost.gameData = &data;
    ScreenHost::set(&editorHost);
    // Starts with all four properties set, so the removals below have something to remove and an
    // untouched property can be told from a missing one.
    own->characteristics = {0, 1, 2, 3};
    own->guildType = 2;
    showPlanet(101);
    auto* krogul = dynamic_cast<CheckBox*>(element("PlanetManagement/PropertiesPanel/Krogul"));
    ASSERT_NE(krogul, nullptr);
    EXPECT_TRUE(krogul->isChecked());
    // Showing a planet without properties unticks every box.
    showPlanet(102);
    for (const char* box : {"Toxic", "Seismic", "Magnetic", "Gravitation"})
        EXPECT_FALSE(dynamic_cast<CheckBox*>(element(std::string("PlanetManagement/PropertiesPanel/") + box))
                         ->isChecked())
            << box;
    showPlanet(101);
    // The box is changed first and the command sent afterwards, as the handler takes the new state
    // from the check box. Unticking the guild resets guildType to 0.
    krogul->setChecked(false);
    command("cmd_properties_krogul");
    EXPECT_EQ(own->guildType, 0);
    dynamic_cast<CheckBox*>(element("PlanetManagement/PropertiesPanel/Gravitation"))->setChecked(false);
    command("cmd_properties_gravitation");
    EXPECT_EQ(own->characteristics.count(3), 1u) << "gravitation changes nothing";
    dynamic_cast<CheckBox*>(element("PlanetManagement/PropertiesPanel/Toxic"))->setChecked(false);
    command("cmd_properties_toxic");
    EXPECT_EQ(own->characteristics.count(0), 0u);
    // Slots are counted relative to the start, so the test does not depend on how many a new
    // planet has: two additions give slots + 2, one removal brings it to slots + 1.
    const size_t slots = own->getSlots().size();
    command("cmd_properties_add_orbitslot");
    command("cmd_properties_add_planetslot");
    EXPECT_EQ(own->getSlots().size(), slots + 2);
    command("cmd_properties_del_planetslot");
    EXPECT_EQ(own->getSlots().size(), slots + 1);
    // In editor mode these edits go straight into the game data, so neither recorder list may have
    // an entry.
    EXPECT_TRUE(orders.sliders.empty() && orders.renames.empty());
    ScreenHost::set(&host);
}

TEST_F(PlanetManagementTest, AmbientSoundsRestartOnlyForANewLookAndStopOnceAfterTwelveSeconds)
{
    showPlanet(101);
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{"12 ", "complex planet_static", "0 planet_type_solid",
                                                       "complex planet_dynamic_pollution",
                                                       "complex planet_dynamic_urban_humans"}));
    // take emptied the list above, so an empty result here means that showing the same planet
    // again sent nothing at all.
    showPlanet(101);
    EXPECT_TRUE(sounds.take().empty()) << "the same solid planet keeps its sounds";
    showPlanet(103);
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{"12 ", "0 planet_type_gas"}));
    // A gas planet, unlike a solid one, sends its requests again even when it is already on
    // display.
    showPlanet(103);
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{"12 ", "0 planet_type_gas"}));
    // Time counts from the last start of the sounds: 11.0 stays below twelve seconds, and the next
    // 1.5 makes 12.5 and triggers the stop.
    screen->update(11.0f);
    EXPECT_TRUE(sounds.take().empty());
    screen->update(1.5f);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"4 "});
    screen->update(20.0f);
    EXPECT_TRUE(sounds.take().empty()) << "the stop is sent once";
    show("PlanetManagement");
    // Throws away whatever opening the screen sent, so the last comparison holds just the sounds
    // of closing it.
    sounds.take();
    ScreenManager::getSingleton()->hideScreen("PlanetManagement");
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{"12 ", "0 planet_management_close"}));
}

TEST_F(PlanetManagementTest, TheBackRequestRunsTheBackButtonsOwnListeners)
{
    showPlanet(101);
    HeardActions heard;
    Button* back = gui->getButton("PlanetManagement/EastPanel/BackButton");
    ASSERT_NE(back, nullptr);
    back->addActionListener(&heard);
    // The request is followed by an update, after which the button's listener must have run with
    // the button's own command. The second update shows that one request is carried out once.
    screen->requestBack();
    screen->update(0.05f);
    EXPECT_EQ(heard.commands, std::vector<std::string>{back->mActionCommand});
    screen->update(0.05f);
    EXPECT_EQ(heard.commands.size(), 1u);
    // The listener is a local object and the button belongs to the GUI, so it must be detached
    // before it goes out of scope.
    back->removeActionListener(&heard);
}

TEST_F(PlanetManagementTest, PreviousAndNextWrapAroundTheSystemsPlanets)
{
    // Starts at the end of the list: next goes from 104 round to 101, and "last_planet", which
    // means the previous one, goes back to 104 and then to 103.
    showPlanet(104);
    command("next_planet");
    EXPECT_EQ(screen->getPlanet(), own);
    command("last_planet");
    EXPECT_EQ(screen->getPlanet(), invaded);
    command("last_planet");
    EXPECT_EQ(screen->getPlanet(), gas);
    // With a single planet, both directions lead back to the same one.
    showPlanet(201, kLonely);
    command("next_planet");
    EXPECT_EQ(screen->getPlanet(), alone);
    command("last_planet");
    EXPECT_EQ(screen->getPlanet(), alone);
}

TEST_F(PlanetManagementTest, RenamingWritesTheLabelAndSendsTheOrderOrInTheEditorRenamesDirectly)
{
    showPlanet(101);
    // The dialog holds the new name and the command merely says which button was pressed, so the
    // text is set first. CANCEL must leave it unsent.
    screen->getEditNameDialog()->setInputText(L"New Hope");
    command("EditPlanetNameDialog", "CANCEL");
    EXPECT_TRUE(orders.renames.empty());
    command("EditPlanetNameDialog", "OK");
    EXPECT_EQ(text(std::string(kMain) + "PlanetName/Label"), L"New Hope");
    // The pair is the channel and second id of the order. The label changes at once, while the
    // planet keeps its old name until the server answers.
    EXPECT_EQ(orders.renames, (std::vector<std::pair<int, int>>{{9, 0}}));
    EXPECT_EQ(own->getDisplayName(), L"P101") << "the server renames it";

    StartupOptions::getSingleton()->editor = true;
    // The planet is shown again after the switch to editor mode, which replaces the "New Hope"
    // label left from the first half.
    showPlanet(101);
    screen->getEditNameDialog()->setInputText(L"Edited");
    EditorHost editorHost;
    editorHost.gameData = &data;
    ScreenHost::set(&editorHost);
    command("EditPlanetNameDialog", "OK");
    ScreenHost::set(&host);
    EXPECT_EQ(own->getDisplayName(), L"Edited");
    // Still the one order from the first half: the editor rename wrote the planet's name directly
    // and sent nothing.
    EXPECT_EQ(orders.renames.size(), 1u);
}
