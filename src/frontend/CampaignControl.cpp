/*
 * Takes over the campaign panel's buttons from the main menu and turns their commands into visible
 * episode panels, enabled buttons and a chosen episode. init has to run first, as it finds the
 * main menu and the three episode panels; each activation then reads the player's profile and
 * unlocks what it has reached. An episode command stores race and episode and enables the start
 * button. Starting looks up that pair in the globals and asks the screen host for the mission,
 * whose details the application reads back through the getters.
 */
#include "frontend/CampaignControl.h"

#include "core/Globals.h"
#include "core/PlayerProfile.h"
#include "frontend/MainMenuControl.h"
#include "frontend/SavegamesControl.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "screens/ScreenHost.h"

namespace {

const char* const kScreen = "MainMenu/Campaign";
const char* const kCampaignPanel = "MainMenu/CampaignPanel";
const char* const kStartButton = "CampaignPanel/StartBtn";
// Race word of the profile and the globals' keys, the buttons' word, the campaign button.
const char* const kRaces[3][3] = {
    {"human", "Human", "MainCampaigns/BtnHuman"},
    {"xor", "Xor", "MainCampaigns/BtnXor"},
    {"arthrox", "Arthrox", "MainCampaigns/BtnArthrox"},
};

// The index is both the row in kRaces and the order in which the campaigns unlock, so it can be
// compared with <=. An unknown or empty word gives -1, which callers must test before using it as
// an index.
int raceIndex(const std::string& race)
{
    for (int index = 0; index < 3; ++index)
        if (race == kRaces[index][0])
            return index;
    return -1;
}

// "Human/Episode2/BtnEp2".
std::string episodeButton(int race, int episode)
{
    const std::string number = std::to_string(episode);
    return std::string(kRaces[race][1]) + "/Episode" + number + "/BtnEp" + number;
}

Ogre::ColourValue grey() { return Ogre::ColourValue(0.38f, 0.38f, 0.38f, 1.0f); }

} // namespace

CampaignControl::CampaignControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

CampaignControl::~CampaignControl() = default;

Panel* CampaignControl::element(const std::string& name) const
{
    return mGuiManager ? mGuiManager->getElement(name) : nullptr;
}

// The caption is tinted along with the state, white when enabled and grey when not, so the two
// cannot drift apart. A name that is missing or is no button is passed over.
void CampaignControl::enableButton(const std::string& name, bool enabled)
{
    auto* button = dynamic_cast<Button*>(element(name));
    if (!button)
        return;
    button->setEnabled(enabled);
    if (TextArea* caption = button->getCaption())
        caption->tintGlyphs(enabled ? Ogre::ColourValue::White : grey());
}

// ---- life cycle ----

void CampaignControl::takeOver(const std::string& name)
{
    auto* button = dynamic_cast<Button*>(element(name));
    ActionSource* source = button ? button->getActionSource() : nullptr;
    if (!source)
        return;
    // The main menu is taken off the button first; otherwise one click would be handled by both
    // screens.
    if (mainMenu)
        source->removeActionListener(mainMenu);
    source->addActionListener(this);
}

void CampaignControl::init()
{
    GuiControl::init();
    // Has to be found before the takeOver calls below: with a null main menu they would add this
    // listener but leave the main menu's in place.
    mainMenu = dynamic_cast<MainMenuControl*>(ScreenManager::getSingleton()->getScreen("MainMenu"));
    // Kept for showEpisodes, which skips an entry that was not found.
    for (int race = 0; race < 3; ++race)
        episodePanels[race] = element(std::string("Episodes/") + kRaces[race][1]);
    // The old scenario button has no place on this screen.
    if (Panel* center = element("CampaignPanel/SouthPanel/Center"))
        if (Panel* old = element("CampaignPanel/OldBtn"))
            if (old->getParent() == center)
                center->removeChild(old, true);
    for (const auto& race : kRaces)
        takeOver(race[2]);
    takeOver("CampaignPanel/BackBtn");
    takeOver("CampaignPanel/LoadBtn");
    // The way to the main menu's own scenario lists.
    takeOver("CampaignPanel/ScenariosBtn");
    for (int race = 0; race < 3; ++race)
        for (int episode = 1; episode <= 4; ++episode)
            takeOver(episodeButton(race, episode));
}

void CampaignControl::setActive(bool active)
{
    GuiControl::setActive(active);
    if (!active)
        return;
    ScreenHost* host = ScreenHost::get();
    // Read again at each activation, so progress made since the last visit shows up. Without a
    // host the profile is null and the buttons keep their state.
    profile = host ? host->getPlayerProfile() : nullptr;
    if (profile)
        applyCampaignProgress(profile->actualCampaign, profile->actualEpisode);
    // The start button comes on again just through an episode command, so the player has to pick
    // an episode on each visit.
    enableButton(kStartButton, false);
}

// ---- progress ----

void CampaignControl::applyCampaignProgress(const std::string& race, int episode)
{
    const int reached = raceIndex(race);
    if (reached < 0)
        return;
    // With "xor" and episode 2, reached is 1: the human and xor buttons are enabled, arthrox is
    // not, and the xor panel opens with episodes 1 and 2 enabled.
    for (int index = 0; index < 3; ++index)
        enableButton(kRaces[index][2], index <= reached);
    showEpisodes(reached, episode);
}

void CampaignControl::showHumanEpisodes(int reached) { showEpisodes(0, reached); }
void CampaignControl::showXorEpisodes(int reached) { showEpisodes(1, reached); }
void CampaignControl::showArthroxEpisodes(int reached) { showEpisodes(2, reached); }

void CampaignControl::showEpisodes(int race, int reached)
{
    // The panels are switched before the range test, so a number outside 1 to 4 still brings up
    // the race's panel but leaves its buttons as they were.
    for (int index = 0; index < 3; ++index) {
        Panel* panel = episodePanels[index];
        if (!panel)
            continue;
        if (index == race && !panel->isVisible())
            panel->show();
        else if (index != race && panel->isVisible())
            panel->hide();
    }
    if (reached < 1 || reached > 4)
        return;
    for (int episode = 1; episode <= 4; ++episode)
        enableButton(episodeButton(race, episode), episode <= reached);
    // With a single episode open there is nothing to choose between, so its button is shown as
    // toggled; the test keeps an already toggled one from being toggled again.
    if (reached == 1)
        if (auto* first = dynamic_cast<Button*>(element(episodeButton(race, 1))))
            if (!first->isToggled())
                first->toggle(false);
}

// ---- commands ----

void CampaignControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    const std::string race = profile ? profile->actualCampaign : std::string();
    const int episode = profile ? profile->actualEpisode : 0;
    if (command == "cmd_campaign_to_oldmenu") {
        leave(true);
    } else if (command == "cmd_campaign_back") {
        leave(false);
    } else if (command == "cmd_campaign_load") {
        ScreenManager* screens = ScreenManager::getSingleton();
        if (mainMenu)
            mainMenu->setHeadline("[savegames]");
        mGuiManager->hide(kCampaignPanel);
        if (mActive)
            screens->hideScreen(kScreen);
        // The campaign view is set before the screen is shown, so it opens in that view.
        if (auto* savegames = dynamic_cast<SavegamesControl*>(screens->getScreen("MainMenu/Savegames")))
            savegames->setCampaignView(true);
        screens->showScreen("MainMenu/Savegames");
    } else if (command == "cmd_select_campaign_human") {
        // Human is the first campaign: a profile that has moved on to a later race has all four of
        // its episodes open, while one still in it gets those reached.
        showHumanEpisodes(race == "human" ? episode : 4);
        enableButton(kStartButton, false);
    } else if (command == "cmd_select_campaign_xor") {
        // Xor opens partly while it is the current campaign and fully once arthrox is reached.
        // Otherwise the return leaves the panels and the start button untouched.
        if (race == "xor")
            showXorEpisodes(episode);
        else if (race == "arthrox")
            showXorEpisodes(4);
        else
            return;
        enableButton(kStartButton, false);
    } else if (command == "cmd_select_campaign_arthrox") {
        if (race != "arthrox")
            return;
        showArthroxEpisodes(episode);
        enableButton(kStartButton, false);
    } else if (command.rfind("cmd_select_episode_", 0) == 0) {
        // "cmd_select_episode_xor_3": the race word and the episode number.
        const std::string rest = command.substr(19);
        const size_t split = rest.find('_');
        // Exactly one character must follow the first underscore. For "xor_3" split is 3 and the
        // size 5, so it passes; "xor_12" and "xor_" are refused. The test also guarantees that
        // rest[split + 1] exists.
        if (split == std::string::npos || split + 2 != rest.size())
            return;
        const int index = raceIndex(rest.substr(0, split));
        const char number = rest[split + 1];
        if (index < 0 || number < '1' || number > '4')
            return;
        // "xor_3" is kept as the race "xor" and the episode "episode-03", the form
        // startSelectedEpisode takes apart again.
        selectedEpisode = std::string("episode-0") + number;
        selectedRace = kRaces[index][0];
        enableButton(kStartButton, true);
    } else if (command == "cmd_campaign_start") {
        startSelectedEpisode();
    }
}

void CampaignControl::leave(bool toOldMenu)
{
    if (mainMenu) {
        mainMenu->closeDirectConnect();
        mainMenu->setHeadline("[mainmenu_singleplayer]");
    }
    mGuiManager->hide(kCampaignPanel);
    if (mActive)
        ScreenManager::getSingleton()->hideScreen(kScreen);
    if (toOldMenu) {
        // The scenario lists take the single-player panel's place (their Back shows it again): left shown,
        // it would show through them.
        if (mainMenu)
            mainMenu->hideCurrent();
        mGuiManager->show("MainMenu/OldCampaignPanel");
    }
}

void CampaignControl::startSelectedEpisode()
{
    // "humanEp1" .. "arthroxEp4"; a race or episode outside them reads nothing from the globals.
    std::string key;
    // "episode-0" has nine characters, so a valid name has ten and its digit sits at index 9:
    // "xor" with "episode-03" gives the key "xorEp3". The size is tested before that index is
    // read.
    if (raceIndex(selectedRace) >= 0 && selectedEpisode.size() == 10 && selectedEpisode.rfind("episode-0", 0) == 0 &&
        selectedEpisode[9] >= '1' && selectedEpisode[9] <= '4')
        key = selectedRace + "Ep" + selectedEpisode[9];
    const std::string path = key.empty() ? std::string() : getGlobalString("missionManager", "campaignPath", key);
    const std::string name = key.empty() ? std::string() : getGlobalString("missionManager", "episodeName", key);
    if (path.empty() || name.empty())
        return;
    // Both values are stored together, after both were found, so a failed lookup leaves the
    // earlier pair whole. They must be set before the request below, because the application reads
    // them through the getters.
    campaignPath = path;
    episodeName = name;
    if (ScreenHost* host = ScreenHost::get())
        host->requestMissionStart();
}
