// The race selection and its ancestry editor on the shipped GUI files, headless, with the shipped globals
// (a budget of 20, abilities costing 3, 4 and 5), abilities, ancestries and translations and a temporary
// per-user folder: what a show does to the faction, the percentages, the budget and its refusals, the
// abilities, storing under names, the profile's Ancestries.xml, and the player's own file's bad entries.
#include "MenuFixture.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

#include "core/Ancestry.h"
#include "core/AncestryFiles.h"
#include "core/Globals.h"
#include "core/Localization.h"
#include "core/PlayerProfile.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/SkillTypes.h"
#include "core/LocalStatisticsRecord.h"
#include "core/UserFolder.h"
#include "frontend/AncestrySelectionPanel.h"
#include "frontend/MainMenuControl.h"
#include "frontend/RaceSelectionControl.h"
#include "gamedata/AncestryRules.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/RaceData.h"
#include "gamedata/SpecialAbility.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiElementEvent.h"
#include "gui/GuiManager.h"
#include "gui/MessageDialog.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "platform/Paths.h"
#include "support/TestFiles.h"

namespace {

// Stands in for the local statistics, so a test can read how often the screen submits them. SetUp
// registers the fixture's own instance and TearDown takes it out again.
struct CountingStats : LocalStatisticsRecord {
    void submit() override { ++submits; }
    int submits = 0;
};

// Each test calls start() once, then show() with a faction id. The split lets a test change files
// or logs between SetUp and the loading of the ancestries, which happens in start().
class RaceSelection : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // code below would run on a half-built menu.
        if (HasFailure())
            return;
        ASSERT_TRUE(Globals::getSingleton()->load("data\\VardaneGlobals.xml"));
        loadTranslations("loc\\translations.xml", "en_US");
        ASSERT_TRUE(loadSpecialAbilities());
        // The vector owns the race data while host.raceData gets bare pointers in the same order,
        // so a race's number is also its index. Tests change races[0] and the screen sees it
        // through the host.
        for (int race : {0, 1, 2})
            races.push_back(std::make_unique<RaceData>(race));
        for (auto& race : races)
            host.raceData.push_back(race.get());
        // Faction id and race number are the same here: show(0) is the human faction, show(1) the
        // Xor and show(2) the Arthrox.
        parameters.clearFactionDefinitions();
        addFaction(0, 0);
        addFaction(1, 1);
        addFaction(2, 2);
        lobby->setParameters(&parameters);
        // Only the address of a fixture member is registered, so it has to be unregistered before
        // the fixture is destroyed.
        LocalStatisticsRecord::registerInstance(&stats);
    }
    void TearDown() override
    {
        LocalStatisticsRecord::registerInstance(nullptr);
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // The registry is a singleton that outlives the test. Without this release, ancestries
        // saved by one test would still be found by name in the next.
        for (const char* category : {"Ancestries", "SpecialAbilities", "Localization"})
            registry->releaseCategory(category, true);
        Globals::destroySingleton();
        MenuFixture::TearDown();
    }

    // The name is built from the id, so faction 1 is "Faction 1", the text the name box is
    // expected to show.
    void addFaction(int id, int race)
    {
        auto definition = parameters.addFactionDefinition(id, id + 1, L"Faction " + std::to_wstring(id), race, id,
                                                          id, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        definition->setRace(race);
    }

    // The player's own Ancestries.xml (when given), then the defaults, then the screen as the loader makes it.
    void start(const std::string& customFile = std::string())
    {
        // An empty argument writes no file, which leaves the player without ancestries of their
        // own. The file has to be on disk before loadAncestries() runs.
        if (!customFile.empty()) {
            const std::string path = toPosixPath(profileFilePath("Ancestries.xml"));
            createFoldersOnPath(profileFilePath("Ancestries.xml"));
            // The stream is a temporary: it is flushed and closed at the end of this statement, so
            // the load below reads the complete file.
            std::ofstream(path) << customFile;
        }
        loadAncestries();
        screen = new RaceSelectionControl(gui, gui->getOverlay("MainMenu/RaceSelection"));
        screen->init();
        screen->setParameters(&parameters);
    }

    void show(int factionId)
    {
        // The id has to be set before the screen is shown, because showing it picks the faction's
        // race and stores an ancestry in its definition.
        menu->selectedFactionId = factionId;
        ScreenManager::getSingleton()->showScreen("MainMenu/RaceSelection");
    }
    void hide() { ScreenManager::getSingleton()->hideScreen("MainMenu/RaceSelection"); }

    void click(const std::string& button)
    {
        // An ASSERT in a helper returns from the helper only. The test itself goes on, so a
        // missing button is reported here and the later expectations may fail as well.
        Button* found = gui->getButton(button);
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }
    void answer(MessageDialog* dialog, const std::string& button)
    {
        // The visibility check makes every answer also a test that the dialog was really raised at
        // this point; pressing a button on a hidden dialog would otherwise go unnoticed.
        ASSERT_TRUE(dialog->isVisible()) << dialog->getId();
        dialog->getButton(button)->click();
    }
    // As the player drags it: the slider's value, then its listeners' value-changed operation.
    void moveSlider(const std::string& word, int points)
    {
        Slider* slider = gui->getSlider("NewAncestry/" + word + "/Slider");
        ASSERT_NE(slider, nullptr) << word;
        slider->setValue(static_cast<float>(points));
        SliderEvent event(slider, static_cast<float>(points));
        screen->valueChanged(event);
    }
    void edit(const std::string& id)
    {
        // The fourth argument carries the ancestry's id. The action goes straight to the screen,
        // without a press on the panel's own edit button.
        ActionEvent event("cmd_ancestry_edit", -1, nullptr, id, std::wstring());
        screen->handleAction(event);
    }
    void toggleAbility(const std::string& id)
    {
        Button* button = screen->getAbilityButton(id);
        ASSERT_NE(button, nullptr) << id;
        // The button changes state before the click is reported, so the screen finds it in its new
        // state. The same helper therefore both adds an ability and removes it.
        button->toggle(false);
        button->click();
    }
    // Covers only the way through the name dialog. If the name is taken, the overwrite dialog is
    // left open for the test to answer, and above the budget the name dialog does not open at all.
    void saveAs(const std::wstring& name)
    {
        click("SelectRace/NewAncestry/BtnSaveAs");
        screen->getSaveDialog()->setInputText(name);
        answer(screen->getSaveDialog(), "OK");
    }

    std::wstring shownText(const std::string& id) const
    {
        // The source text still holds the keys in brackets, such as "[xor]", so expectations do
        // not depend on the translations. A missing area yields a text that fails the comparison
        // readably instead of a null access.
        TextArea* area = gui->getTextArea(id);
        return area ? area->getSourceText() : L"<missing>";
    }
    std::wstring nameBoxText() const { return gui->getTextBox("Values/Headline/NameBox")->getText(); }
    Ogre::ColourValue totalColour() const { return gui->getTextArea("NewAncestry/OverallPoints/Value")->getColour(); }
    bool paneShown(const std::string& race) const { return shown("Ancestries/ScrollPanes/" + race); }
    Panel* paneContent(const std::string& race) const
    {
        // The inner panel has one child for each listed ancestry, so its child count is the length
        // of that race's list.
        return dynamic_cast<ScrollPane*>(element("Ancestries/ScrollPanes/" + race))->getInnerPanel();
    }

    // Searches all races, since a name may occur once for the humans and once for the Xor. The
    // table itself holds the position between first() and next(), so the loop must not start
    // another walk over it.
    static std::vector<Ancestry*> named(const std::wstring& name)
    {
        std::vector<Ancestry*> found;
        ResourceTable<Ancestry>* table = ResourceMananger::getSingleton()->getTable<Ancestry>("Ancestries");
        for (Ancestry* a = table->first(); a; a = table->next())
            if (a->name == name)
                found.push_back(a);
        return found;
    }
    // Null means none or several, so a non-null result proves that exactly one ancestry has the
    // name. Where absence itself matters, named().size() is the clearer check.
    static Ancestry* only(const std::wstring& name)
    {
        std::vector<Ancestry*> found = named(name);
        return found.size() == 1 ? found.front() : nullptr;
    }
    std::string ancestriesFile() const { return readTextFile(toPosixPath(profileFilePath("Ancestries.xml"))); }

    GameCreationParameters parameters;
    std::vector<std::unique_ptr<RaceData>> races;
    CountingStats stats;
    RaceSelectionControl* screen = nullptr;
};

// The colour of the total above the budget, compared exactly with the colour the text area
// reports.
const Ogre::ColourValue kRed(0.525f, 0.047f, 0.0f, 1.0f);

// ---- the race choice ----

TEST_F(RaceSelection, ShowingClicksTheFactionsRaceAndStoresAFreshCopyOfItsFirstAncestry)
{
    start();
    show(1);
    EXPECT_EQ(screen->getSelectedRace(), 1);
    EXPECT_EQ(host.profile.race, 1);
    EXPECT_TRUE(paneShown("Xor"));
    EXPECT_FALSE(paneShown("Humans"));
    EXPECT_FALSE(paneShown("Arthrox"));
    EXPECT_EQ(shownText("ListBackground/North/RaceName"), L"[xor]");
    EXPECT_EQ(shownText("ListBackground/North/Strength"), L"[strength]: [race_strength_xor]");
    EXPECT_EQ(gui->getTextBox("ListBackground/North/FactionName/InputBox")->getText(), L"Faction 1");

    Ancestry* collective = only(L"Xor Collective");
    ASSERT_NE(collective, nullptr);
    EXPECT_EQ(screen->getSelectedAncestry(), collective);
    // A reference into the definition: after another show it reads the new copy, which is why the
    // id is saved as a string further down.
    const Ancestry& stored = parameters.getFactionDefinition(1)->ancestry;
    EXPECT_EQ(stored.name, L"Xor Collective");
    // The faction's copy counts as custom and has its own id even though its source is a built-in
    // ancestry. The selection mark stays on the source's panel.
    EXPECT_EQ(stored.isCustom, 1);
    EXPECT_NE(stored.id, collective->id);
    EXPECT_TRUE(screen->getPanel(collective->id)->isSelected());
    EXPECT_EQ(paneContent("Xor")->getChildCount(), 1u);
    EXPECT_EQ(paneContent("Humans")->getChildCount(), 1u);

    // Each show clicks the race again: a new copy; the list is kept, not rebuilt.
    const std::string firstCopy = stored.id;
    // The panel's address is kept to prove that the second show reuses the same object and does
    // not build an equal one.
    AncestrySelectionPanel* panel = screen->getPanel(collective->id);
    hide();
    show(1);
    EXPECT_NE(parameters.getFactionDefinition(1)->ancestry.id, firstCopy);
    EXPECT_EQ(screen->getPanel(collective->id), panel);
}

TEST_F(RaceSelection, HoverOverARaceButtonShowsItsTextsAndLeavingRestoresTheChosenOne)
{
    start();
    show(0);
    // The event is made by hand and passed to the screen directly, so no mouse position or layout
    // plays a part.
    GuiElementEvent event;
    event.source = gui->getButton("SelectRace/BtnArthrox");
    EXPECT_FALSE(screen->elementEntered(event)) << "not consumed";
    EXPECT_EQ(shownText("ListBackground/North/RaceName"), L"[arthrox]");
    EXPECT_EQ(shownText("ListBackground/North/Weaknesses"), L"[weaknesses]: [race_weaknesses_arthrox]");
    EXPECT_TRUE(paneShown("Arthrox"));
    EXPECT_FALSE(screen->elementExited(event));
    EXPECT_EQ(shownText("ListBackground/North/RaceName"), L"[humans]");
    EXPECT_TRUE(paneShown("Humans"));
    EXPECT_FALSE(paneShown("Arthrox"));
    // Hovering changes only what is displayed; the faction's race is still the human one.
    EXPECT_EQ(parameters.getFactionDefinition(0)->race, 0);
}

TEST_F(RaceSelection, ChoosingAPanelGivesTheFactionANewCopyEveryTimeAndTheLobbyTheTypedName)
{
    start();
    show(0);
    AncestrySelectionPanel* panel = screen->getPanel(only(L"Terran Union")->id);
    GameMessage press(0);
    panel->mousePressed(press);
    // Copied by value, because the second press replaces the ancestry in the definition.
    const std::string first = parameters.getFactionDefinition(0)->ancestry.id;
    panel->mousePressed(press);
    EXPECT_NE(parameters.getFactionDefinition(0)->ancestry.id, first);
    EXPECT_TRUE(panel->isSelected());

    // The name is only typed into the box here. The click on the lobby button is what has to carry
    // it into the faction definition.
    gui->getTextBox("ListBackground/North/FactionName/InputBox")->setTextWide(L"Blue Sun");
    click("SelectRace/BtnLobby");
    EXPECT_EQ(parameters.getFactionDefinition(0)->name, L"Blue Sun");
    EXPECT_FALSE(screen->isActive());
    EXPECT_TRUE(lobby->isActive());
    EXPECT_TRUE(shown("MainMenu/LobbyPanel"));
    EXPECT_FALSE(shown("MainMenu/SelectRace"));
}

TEST_F(RaceSelection, AFactionIdWithoutDefinitionLogsAndGoesBackToTheLobby)
{
    start();
    // The log is emptied first so that the count below covers this show alone.
    clearLogFile("logGui.txt");
    // Only the ids 0 to 2 have definitions.
    show(7);
    // One frame is run before the checks, so a return to the lobby that waits for the next update
    // is accepted too.
    screen->update(0.0f);
    EXPECT_FALSE(screen->isActive());
    EXPECT_TRUE(lobby->isActive());
    int lines = 0;
    for (const std::string& line : logFileLines("logGui.txt"))
        lines += line.find("RaceSelection: no faction definition 7") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// ---- the editor's figures ----

// The race files hold factors (1 neutral): the bonus is the factor's difference to 1, a malus below it.
TEST_F(RaceSelection, PercentagesAddTheRaceBonusToThePointsAndTruncateTowardsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Shown percentage = (factor - 1) * 100 + points * value * 100, cut towards zero. With 1.1,
    // 0.05 and 3 points that is 10 + 15 = 25; with 0.877 and no points, -12.3 becomes -12, not
    // -13. Rounding noise must be absorbed before the cut: 0.8f lies slightly above 0.8, giving
    // about -19.9999988, yet -20 is expected. A NaN factor or value adds nothing.
    struct Case {
        float factor, value;
        int points;
        const wchar_t* percent;
        const wchar_t* bonusLabel;
    } cases[] = {
        {1.1f, 0.05f, 3, L"25[abbreviation_percent]", L"[ancestry_race_bonus] 10[abbreviation_percent]"},
        {0.9f, 0.05f, 0, L"-10[abbreviation_percent]", L"[ancestry_race_malus] -10[abbreviation_percent]"},
        {0.9f, 0.05f, 1, L"-5[abbreviation_percent]", L"[ancestry_race_malus] -10[abbreviation_percent]"},
        {0.877f, 0.0f, 0, L"-12[abbreviation_percent]", L"[ancestry_race_malus] -12[abbreviation_percent]"},
        // The shipped files' factors.
        {1.2f, 0.0f, 0, L"20[abbreviation_percent]", L"[ancestry_race_bonus] 20[abbreviation_percent]"},
        {0.8f, 0.0f, 0, L"-20[abbreviation_percent]", L"[ancestry_race_malus] -20[abbreviation_percent]"},
        {1.0f, 0.05f, 7, L"35[abbreviation_percent]", L""},
        {1.9f, 0.05f, 0, L"90[abbreviation_percent]", L"[ancestry_race_bonus] 90[abbreviation_percent]"},
        {2.1f, 0.05f, 2, L"120[abbreviation_percent]", L"[ancestry_race_bonus] 110[abbreviation_percent]"},
        {nan, 0.05f, 2, L"10[abbreviation_percent]", L""},  // not finite: no bonus
        {1.2f, nan, 4, L"20[abbreviation_percent]", L"[ancestry_race_bonus] 20[abbreviation_percent]"},
    };
    start();
    show(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << " " << c.value << " " << c.points);
        // Both figures are set before the editor opens, because the bonus label is checked right
        // after opening, before a slider moves.
        races[0]->skillBonus[SKILL_RESEARCH] = c.factor;
        Globals::getSingleton()->setNumberForTest("ancestryCreation", "skillValues", "research", c.value);
        click("ListBackground/Center/BtnNewAncestry");
        EXPECT_EQ(shownText("NewAncestry/Research/RaceBonus/Label"), c.bonusLabel);
        moveSlider("Research", c.points);
        EXPECT_EQ(shownText("NewAncestry/Research/Slider/Value"), c.percent);
        // Closes the editor so that the next case opens a new one with its own factor.
        click("SelectRace/NewAncestry/BtnCancel");
    }
    // A neutral factor has neither the bonus nor the malus word.
    races[0]->skillBonus[SKILL_TRADE] = 1.0f;
    EXPECT_EQ(RaceSelectionControl::raceBonusWord(races[0].get(), SKILL_TRADE), "");
    races[0]->skillBonus.erase(SKILL_TRADE);  // a skill the file does not hold is neutral
    EXPECT_EQ(RaceSelectionControl::raceBonusWord(races[0].get(), SKILL_TRADE), "");
    EXPECT_EQ(RaceSelectionControl::skillBonusOf(races[0].get(), SKILL_TRADE), 0.0);
}

TEST_F(RaceSelection, TheTotalCountsAbilityCostsCumulativelyAndTurnsRedAboveTheBudget)
{
    start();
    show(0);
    click("ListBackground/Center/BtnNewAncestry");
    EXPECT_EQ(nameBoxText(), L"Unnamed human ancestry");
    // The sliders give 5 + 5 + 4 = 14. The cost of an ability depends on how many are chosen, not
    // on which: the first adds 3, the second 4 and the third 5, hence 17, 21 and 26.
    moveSlider("Research", 5);
    moveSlider("Production", 5);
    moveSlider("Culture", 4);
    EXPECT_EQ(shownText("NewAncestry/OverallPoints/Value"), L"14/20");
    struct Step {
        const char* ability;
        const wchar_t* total;
    } steps[] = {{"master_builders", L"17/20"}, {"keen_minds", L"21/20"}, {"hardened_hulls", L"26/20"}};
    for (const Step& step : steps) {
        toggleAbility(step.ability);
        EXPECT_EQ(shownText("NewAncestry/OverallPoints/Value"), step.total);
    }
    EXPECT_EQ(totalColour(), kRed);
    // Removing two abilities takes the total from 26 to 21 and then to 17; 3 points on Trade bring
    // it to exactly 20.
    toggleAbility("hardened_hulls");
    toggleAbility("keen_minds");
    moveSlider("Trade", 3);
    EXPECT_EQ(shownText("NewAncestry/OverallPoints/Value"), L"20/20");
    EXPECT_EQ(shownText("NewAncestry/Trade/Value"), L"3");
    EXPECT_NE(totalColour(), kRed) << "at the budget: the regular colour";
    moveSlider("Trade", 4);
    EXPECT_EQ(shownText("NewAncestry/OverallPoints/Value"), L"21/20");
    EXPECT_EQ(totalColour(), kRed);

    // Taken before the refused attempts, so that the comparison at the end shows that none of them
    // stored an ancestry.
    const size_t registered = ResourceMananger::getSingleton()->getTable<Ancestry>("Ancestries")->size();
    for (const char* button : {"SelectRace/NewAncestry/BtnOk", "SelectRace/NewAncestry/BtnSave",
                               "SelectRace/NewAncestry/BtnSaveAs"}) {
        SCOPED_TRACE(button);
        click(button);
        // The budget is checked before anything else: neither the name dialog nor the question
        // about unsaved changes may appear, although the editor holds changes.
        EXPECT_TRUE(screen->getSaveDeniedDialog()->isVisible());
        EXPECT_FALSE(screen->getSaveDialog()->isVisible());
        EXPECT_FALSE(screen->getDiscardDialog()->isVisible());
        // The dialog has to be closed in each round, or the next button would find it still
        // visible from the one before.
        answer(screen->getSaveDeniedDialog(), "OK");
        EXPECT_TRUE(shown("MainMenu/SelectRace/NewAncestry")) << "the editor stays open";
    }
    EXPECT_EQ(ResourceMananger::getSingleton()->getTable<Ancestry>("Ancestries")->size(), registered);
}

TEST_F(RaceSelection, AThirdAbilityGreysTheOthersAndRemovingOneEnablesThemAll)
{
    start();
    show(0);
    click("ListBackground/Center/BtnNewAncestry");
    // Three abilities cost 3 + 4 + 5 = 12 of 20, so it is their number and not the budget that
    // greys the fourth.
    for (const char* id : {"master_builders", "keen_minds", "hardened_hulls"})
        toggleAbility(id);
    EXPECT_FALSE(screen->getAbilityButton("fertile_colonies")->isEnabled());
    // A chosen ability stays enabled, as its button is also the way to remove it.
    EXPECT_TRUE(screen->getAbilityButton("keen_minds")->isEnabled());
    // A filled slot shows the ability's icon in place of its points.
    EXPECT_FALSE(element("Skills/SelectionBackground/Skill3/Points")->isVisible());
    EXPECT_EQ(element("Skills/SelectionBackground/Skill3/Icon")->getChildCount(), 1u);
    // The second of three is removed, yet it is the third slot that becomes free: the later
    // ability moves up.
    toggleAbility("keen_minds");
    for (const char* id : {"master_builders", "keen_minds", "hardened_hulls", "fertile_colonies"})
        EXPECT_TRUE(screen->getAbilityButton(id)->isEnabled()) << id;
    EXPECT_TRUE(element("Skills/SelectionBackground/Skill3/Points")->isVisible());
}

TEST_F(RaceSelection, OpeningAnAncestryMarksNothingChanged)
{
    start("<ancestries><xor><ancestry><name>Deep Hive</name><mining>4</mining><skills>"
          "<special>keen_minds</special></skills></ancestry></xor></ancestries>");
    show(1);
    Ancestry* hive = only(L"Deep Hive");
    ASSERT_NE(hive, nullptr);
    // Filling the sliders and ability buttons from the ancestry must not count as a change by the
    // player, so Save stays grey until the slider is moved below.
    edit(hive->id);
    EXPECT_TRUE(shown("MainMenu/SelectRace/NewAncestry"));
    EXPECT_EQ(nameBoxText(), L"Deep Hive");
    EXPECT_EQ(gui->getSlider("NewAncestry/Mining/Slider")->getValue(), 4.0f);
    EXPECT_TRUE(screen->getAbilityButton("keen_minds")->isToggled());
    // 4 points on Mining plus 3 for a first ability.
    EXPECT_EQ(shownText("NewAncestry/OverallPoints/Value"), L"7/20");
    Button* save = gui->getButton("SelectRace/NewAncestry/BtnSave");
    EXPECT_TRUE(save->isVisible()) << "a custom source can be saved over";
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(screen->hasUnsavedChanges());
    moveSlider("Mining", 5);
    EXPECT_TRUE(save->isEnabled());
}

// ---- storing ----

TEST_F(RaceSelection, SaveAsStoresAFreshCopyListsItAndReportsTheCreatedAncestry)
{
    start();
    show(1);
    click("ListBackground/Center/BtnNewAncestry");
    moveSlider("Research", 6);
    click("SelectRace/NewAncestry/BtnSaveAs");
    // The dialog starts with the name from the editor's name box.
    EXPECT_EQ(screen->getSaveDialog()->getInputText(), L"Unnamed Xor ancestry");
    screen->getSaveDialog()->setInputText(L"Deep Hive");
    answer(screen->getSaveDialog(), "OK");

    Ancestry* hive = only(L"Deep Hive");
    ASSERT_NE(hive, nullptr);
    EXPECT_EQ(hive->race, 1);
    EXPECT_EQ(hive->isCustom, 1);
    EXPECT_EQ(hive->skills.at(SKILL_RESEARCH), 6);
    EXPECT_NE(hive->id, screen->getEditedAncestry()->id) << "a copy is stored; the editor keeps its own";
    // The shipped ancestry and the new one.
    EXPECT_EQ(paneContent("Xor")->getChildCount(), 2u);
    EXPECT_NE(screen->getPanel(hive->id), nullptr);
    EXPECT_TRUE(shown("MainMenu/SelectRace/NewAncestry")) << "the editor stays open";
    EXPECT_FALSE(gui->getButton("SelectRace/NewAncestry/BtnSave")->isEnabled());
    // Saving marks the created ancestry in the statistics and submits them once.
    EXPECT_TRUE(stats.createdAncestry);
    EXPECT_EQ(stats.submits, 1);
    // Saving does not touch the faction. It keeps the copy it got on showing until a panel is
    // pressed.
    EXPECT_NE(parameters.getFactionDefinition(1)->ancestry.name, L"Deep Hive") << "until a panel is chosen";
}

TEST_F(RaceSelection, SaveAsOntoACustomNameAsksYesReplacesNoAsksForAnotherName)
{
    start("<ancestries><xor><ancestry><name>Deep Hive</name><mining>1</mining></ancestry></xor>"
          "</ancestries>");
    show(1);
    click("ListBackground/Center/BtnNewAncestry");
    moveSlider("Trade", 2);
    saveAs(L"Deep Hive");
    EXPECT_TRUE(screen->getOverwriteDialog()->isVisible());
    answer(screen->getOverwriteDialog(), "NO");
    EXPECT_TRUE(screen->getSaveDialog()->isVisible()) << "another name is asked for";
    // The file names no trade value, and a skill left out reads as 0. A 2 here would mean that the
    // refused overwrite had gone through.
    EXPECT_EQ(only(L"Deep Hive")->skills.at(SKILL_TRADE), 0);
    // The name dialog still holds "Deep Hive", so confirming it unchanged raises the overwrite
    // question a second time.
    answer(screen->getSaveDialog(), "OK");
    answer(screen->getOverwriteDialog(), "YES");
    Ancestry* replaced = only(L"Deep Hive");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->skills.at(SKILL_TRADE), 2);
    // The shipped ancestry and the replacement: the old panel must be gone and not stand beside
    // the new one.
    EXPECT_EQ(paneContent("Xor")->getChildCount(), 2u);

    // A human of the same name is another ancestry.
    click("SelectRace/NewAncestry/BtnCancel");
    show(0);
    click("ListBackground/Center/BtnNewAncestry");
    saveAs(L"Deep Hive");
    // Names collide only within one race, so no question is asked and both ancestries exist
    // afterwards.
    EXPECT_FALSE(screen->getOverwriteDialog()->isVisible());
    EXPECT_EQ(named(L"Deep Hive").size(), 2u);
}

TEST_F(RaceSelection, LeavingWithChangesAsksNoDiscardsYesSavesAndCloses)
{
    start();
    show(2);
    click("ListBackground/Center/BtnNewAncestry");
    moveSlider("Mining", 3);
    click("SelectRace/NewAncestry/BtnOk");
    answer(screen->getDiscardDialog(), "NO");
    EXPECT_FALSE(shown("MainMenu/SelectRace/NewAncestry"));
    EXPECT_TRUE(shown("MainMenu/SelectRace"));
    EXPECT_EQ(screen->getEditedAncestry(), nullptr);
    // Checked by count, since only() would also return null for two ancestries of this name.
    EXPECT_EQ(named(L"Unnamed Arthrox ancestry").size(), 0u);

    click("ListBackground/Center/BtnNewAncestry");
    moveSlider("Mining", 3);
    click("SelectRace/NewAncestry/BtnOk");
    // A new ancestry has not been stored under a name yet, so YES leads to the name dialog first.
    // Saving by this way closes the editor, whereas Save As leaves it open.
    answer(screen->getDiscardDialog(), "YES");
    EXPECT_EQ(screen->getSaveDialog()->getInputText(), L"Unnamed Arthrox ancestry");
    answer(screen->getSaveDialog(), "OK");
    ASSERT_NE(only(L"Unnamed Arthrox ancestry"), nullptr);
    EXPECT_FALSE(shown("MainMenu/SelectRace/NewAncestry")) << "closed after the save";
    EXPECT_EQ(screen->getEditedAncestry(), nullptr);
}

TEST_F(RaceSelection, TheFileHoldsTheCustomAncestriesAfterASaveAndADelete)
{
    start();
    show(1);
    click("ListBackground/Center/BtnNewAncestry");
    moveSlider("Research", 6);
    toggleAbility("keen_minds");
    saveAs(L"Deep Hive");
    click("SelectRace/NewAncestry/BtnCancel");
    show(0);
    click("ListBackground/Center/BtnNewAncestry");
    moveSlider("Trade", 2);
    saveAs(L"Star Guild");
    click("SelectRace/NewAncestry/BtnCancel");
    Ancestry* guild = only(L"Star Guild");
    ASSERT_NE(guild, nullptr);
    // The id is copied because the ancestry and its panel are gone after the delete, and the
    // pointer must not be used from then on.
    const std::string guildId = guild->id;
    // Panels use the same child names, so the button is looked up inside the panel of this
    // ancestry and not through the whole GUI.
    Button* remove = dynamic_cast<Button*>(screen->getPanel(guildId)->findByName("RaceSelection/AncestryPanel/DeleteBtn"));
    ASSERT_NE(remove, nullptr);
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(only(L"Star Guild"), nullptr);
    EXPECT_EQ(screen->getPanel(guildId), nullptr);
    EXPECT_EQ(paneContent("Humans")->getChildCount(), 1u);
    // The file is compared as a whole text, so order and layout count as well as the values. It is
    // read right after the delete, without leaving the screen, so the delete itself has to write
    // it.
    EXPECT_EQ(ancestriesFile(), readTextFile(std::string(VR_FIXTURES_DIR) + "/menus/RaceSelectionAncestries.xml"));

    // A built-in ancestry is never deleted, and its Delete button is greyed.
    Ancestry* union_ = only(L"Terran Union");
    auto* builtInDelete =
        dynamic_cast<Button*>(screen->getPanel(union_->id)->findByName("RaceSelection/AncestryPanel/DeleteBtn"));
    EXPECT_FALSE(builtInDelete->isEnabled());
    // Called directly, past the greyed button, to show that the method refuses a built-in ancestry
    // by itself.
    screen->deleteAncestry(union_->id);
    EXPECT_EQ(only(L"Terran Union"), union_);
}

// ---- faults mended ----

TEST_F(RaceSelection, SaveAfterACancelledNameDialogStoresUnderTheBoxsName)
{
    start();
    show(0);
    click("ListBackground/Center/BtnNewAncestry");
    gui->getTextBox("Values/Headline/NameBox")->setTextWide(L"Night Fleet");
    moveSlider("Research", 2);
    // The first Save of a new ancestry asks for a name. Cancelling that dialog must leave both the
    // editor and the name in the box as they were.
    click("SelectRace/NewAncestry/BtnSave");
    answer(screen->getSaveDialog(), "CANCEL");
    // This time no dialog is answered: the ancestry has to be stored at once, under the name in
    // the box.
    click("SelectRace/NewAncestry/BtnSave");
    Ancestry* stored = only(L"Night Fleet");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->skills.at(SKILL_RESEARCH), 2);
}

TEST_F(RaceSelection, ABuiltInNameIsNeverOverwrittenAndTheNameIsAskedAgain)
{
    start();
    show(1);
    click("ListBackground/Center/BtnNewAncestry");
    moveSlider("Research", 2);
    saveAs(L"Xor Collective");
    // Even YES does not replace a built-in ancestry; the name dialog comes back with the refused
    // name still in it.
    answer(screen->getOverwriteDialog(), "YES");
    EXPECT_TRUE(screen->getSaveDialog()->isVisible());
    EXPECT_EQ(screen->getSaveDialog()->getInputText(), L"Xor Collective");
    Ancestry* collective = only(L"Xor Collective");
    ASSERT_NE(collective, nullptr);
    EXPECT_EQ(collective->isCustom, 0);
    EXPECT_EQ(collective->skills.at(SKILL_RESEARCH), 2) << "the built-in's own points";
    // start() was given no file, so any text found here would have come from this save.
    EXPECT_EQ(ancestriesFile(), "") << "nothing written";
}

TEST_F(RaceSelection, AnEditedHumanAncestryAtTheBudgetIsWhatTheServerAccepts)
{
    start();
    show(0);
    Ancestry* terran = only(L"Terran Union");
    ASSERT_NE(terran, nullptr);
    // This skill has no slider, so its point is easy to lose in the total. The test proves
    // something only if the shipped ancestry really holds it, hence a fatal check.
    ASSERT_EQ(terran->skills.at(SKILL_POPGROWTH), 1) << "the shipped ancestry holds popgrowth";
    edit(terran->id);
    // 8 points before, 7 of them on sliders: 12 more reach the budget.
    moveSlider("Research", 1 + 12);
    EXPECT_EQ(shownText("NewAncestry/OverallPoints/Value"), L"20/20");
    std::string reason;
    // The editor's total and the rules check have to agree on both sides of the limit: 20 is
    // accepted here, 21 is refused below.
    EXPECT_TRUE(ancestryWithinRules(*screen->getEditedAncestry(), reason)) << reason;
    // The sliders alone sum to 20 here; with popgrowth the server counts 21.
    moveSlider("Research", 1 + 13);
    EXPECT_EQ(shownText("NewAncestry/OverallPoints/Value"), L"21/20");
    EXPECT_FALSE(ancestryWithinRules(*screen->getEditedAncestry(), reason));
    click("SelectRace/NewAncestry/BtnSaveAs");
    EXPECT_TRUE(screen->getSaveDeniedDialog()->isVisible());
}

// ---- the player's own file ----

TEST_F(RaceSelection, UnknownAbilitiesInThePlayersFileGetNoIconAreLoggedOnceAndDroppedFromAnEditedCopy)
{
    // Emptied before start(), so that a line written as early as the loading of the file is
    // counted too.
    clearLogFile("logGui.txt");
    // The unknown ability stands first and four known ones follow, which tests two rules at once:
    // unknown entries take up no place, and only three known ones are used.
    start("<ancestries><humans><ancestry><name>Odd One</name><skills><special>time_travel</special>"
          "<special>keen_minds</special><special>master_builders</special><special>hardened_hulls</special>"
          "<special>fertile_colonies</special></skills></ancestry></humans></ancestries>");
    show(0);
    Ancestry* odd = only(L"Odd One");
    ASSERT_NE(odd, nullptr);
    Panel* icons = dynamic_cast<Panel*>(screen->getPanel(odd->id)->findByName("AncestryPanel/SpecialSkills/Background"));
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->getChildCount(), 3u) << "the first three known ones";
    EXPECT_EQ(icons->findByName("selectionPanel/specialIcon/fertile_colonies"), nullptr);
    EXPECT_EQ(icons->findByName("selectionPanel/specialIcon/time_travel"), nullptr);
    EXPECT_EQ(dynamic_cast<Panel*>(icons->findByName("selectionPanel/specialIcon/keen_minds"))->getSize(),
              Panel::IntPair(40, 40));

    edit(odd->id);
    // The edited copy keeps the first three known abilities in the order of the file. As that is
    // the full number, the fourth is greyed as soon as the editor opens.
    EXPECT_EQ(screen->getEditedAncestry()->specialAbilities,
              (std::vector<std::string>{"keen_minds", "master_builders", "hardened_hulls"}));
    EXPECT_FALSE(screen->getAbilityButton("fertile_colonies")->isEnabled());
    int lines = 0;
    for (const std::string& line : logFileLines("logGui.txt"))
        lines += line.find("RaceSelection: unknown special ability 'time_travel'") != std::string::npos;
    // Both the list panel and the editor meet the unknown entry, but it is reported only once.
    EXPECT_EQ(lines, 1);
}

} // namespace
