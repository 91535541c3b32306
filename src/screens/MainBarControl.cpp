/*
 * Keeps the strategic bar in step with the match and turns button commands and key releases into
 * screen toggles or a ready message. Invalidation and activation only raise mDirty; the next
 * update then redraws round, research, resources and player list in one pass, while the countdown
 * is checked on every update. Game state is fetched through ScreenHost at each use, so a missing
 * host, faction or server skips that part or gives a default. The research bar alone keeps a
 * choice of its own, mResearchTechnology, which may run ahead of the faction's value until the
 * next refresh overwrites it.
 */
#include "screens/MainBarControl.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <OgreVector.h>

#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "core/PlayerProfile.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/ResourceType.h"
#include "gamedata/Technology.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/Tooltip.h"
#include "missions/MissionManager.h"
#include "network/ServerBase.h"
#include "network/SessionPlayer.h"
#include "screens/IngameMainMenuControl.h"
#include "screens/ConsolePanel.h"
#include "screens/ScreenHost.h"

namespace {

const char* const kPrefix = "MainBarAndButtons/";
const char* const kResources = "MainBarAndButtons/TitleBar/ResourcenPanel/";
const char* const kRoundCounter = "MainBarAndButtons/TitleBar/ActualRoundCounter";
const char* const kTimeCounter = "MainBarAndButtons/TitleBar/RemainingTimeCounter";
const char* const kResearchBar = "MainBarAndButtons/Northpanel/ResearchBar";
const char* const kFillLight = "MainBarAndButtons/Northpanel/ResearchBar/FillLight";
const char* const kFillDark = "MainBarAndButtons/Northpanel/ResearchBar/FillDark";
const char* const kResearchLabel = "MainBarAndButtons/Northpanel/ResearchBar/Label";
const char* const kPlayerInfo = "MainBarAndButtons/PlayerInfo";
const char* const kIngameMenu = "IngameMainMenu";
const char* const kTransmissionPrefix = "TransmissionPanel/id/";

// The main screens, closed in this order before one of them is toggled.
const char* const kMainScreens[] = {"ShipDesigner", "FleetManager", "Empire", "Diplomacy", "Research"};

// Key actions that toggle a main screen, by action number.
struct KeyScreen {
    int action;
    const char* screen;
};
// The numbers are compared with what KeyConfig::findAction returns, so they must stay in step with
// its action numbering. Each screen name here also has to appear in kMainScreens, or opening
// another screen would leave it open.
const KeyScreen kKeyScreens[] = {{0, "Empire"}, {1, "Research"}, {2, "ShipDesigner"}, {3, "Diplomacy"},
                                 {4, "FleetManager"}};
const int kNextTurnAction = 10;

// Commands that toggle a main screen.
struct CommandScreen {
    const char* command;
    const char* screen;
};
const CommandScreen kCommandScreens[] = {{"mainButtons/empire", "Empire"},
                                         {"mainButtons/research", "Research"},
                                         {"mainButtons/shipDesigner", "ShipDesigner"},
                                         {"mainButtons/diplomacy", "Diplomacy"},
                                         {"mainButtons/fleetManager", "FleetManager"}};

// The race resources' tooltips by the profile's race: name and description keys of ResIcon4 and ResIcon5.
struct RaceTooltips {
    int race;
    const char* name4;
    const char* description4;
    const char* name5;
    const char* description5;
};
const RaceTooltips kRaceTooltips[] = {
    {0, "[humans_resources_credits_name]", "[humans_resources_credits_desc]", "[humans_resources_officer_name]",
     "[humans_resources_officer_desc]"},
    {1, "[resources_clockrate_name]", "[resources_clockrate_desc]", "[resources_upload_name]",
     "[resources_upload_desc]"},
    {2, "[resources_biomass_name]", "[resources_biomass_desc]", "[resources_saror_name]", "[resources_saror_desc]"},
};

// Expects zero or more: -5 would come out as "0-5", which is why formatRemainingTime clamps before
// calling it.
std::string twoDigits(int value) { return (value < 10 ? "0" : "") + intToString(value); }

void hideNow(ScreenManager* screens, const std::string& name)
{
    if (screens->isScreenActive(name))
        screens->hideScreen(name);
}

} // namespace

MainBarControl::MainBarControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

// Null without a GUI manager as well as for an element the manager does not find; callers test the
// result, so a layout lacking a part simply leaves that part undrawn.
Panel* MainBarControl::element(const std::string& name) const
{
    return mGuiManager ? mGuiManager->getElement(name) : nullptr;
}

TextArea* MainBarControl::textArea(const std::string& name) const
{
    return mGuiManager ? mGuiManager->getTextArea(name) : nullptr;
}

// Sets the tooltips of the two resources that are the same for every race. The race's own two,
// ResIcon4 and ResIcon5, need the player's profile and follow in setPlayers.
void MainBarControl::init()
{
    GuiControl::init();
    setTooltip("ResIcon2", "[humans_resources_boronium_name]", "[humans_resources_boronium_desc]");
    setTooltip("ResIcon3", "[humans_resources_choxid_name]", "[humans_resources_choxid_desc]");
    mResearchTechnology = nullptr;
}

void MainBarControl::setTooltip(const std::string& icon, const std::string& nameKey,
                                const std::string& descriptionKey)
{
    if (Panel* panel = element(kResources + icon))
        panel->setTooltip(std::make_unique<Tooltip>(utf8ToWide(descriptionKey), utf8ToWide(nameKey)));
}

// Needs a player profile and does nothing without one. A race with no row in the table keeps the
// tooltips it had, but the icon loop below still runs for it.
void MainBarControl::applyRaceResourceTooltips()
{
    ScreenHost* host = ScreenHost::get();
    PlayerProfile* profile = host ? host->getPlayerProfile() : nullptr;
    if (!profile)
        return;
    for (const RaceTooltips& row : kRaceTooltips) {
        if (row.race != profile->race)
            continue;
        setTooltip("ResIcon4", row.name4, row.description4);
        setTooltip("ResIcon5", row.name5, row.description5);
    }
    // The race resources' icons follow the race as their tooltips do.
    for (int type = 3; type <= 4; ++type) {
        const std::string icon = resourceTypeIcon(profile->race, type);
        Panel* panel = element(kResources + std::string("ResIcon") + intToString(type + 1));
        if (panel && !icon.empty())
            panel->setTexture(icon);
    }
}

// Marks the bar on hiding as well as on showing, so the first update after either redraws it from
// current data.
void MainBarControl::setActive(bool active)
{
    GuiControl::setActive(active);
    mDirty = true;
}

void MainBarControl::invalidate() { mDirty = true; }

// The base class sees the event first. The commands are exclusive: the first match ends the
// search, and an unknown command falls through without effect.
void MainBarControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    ScreenManager* screens = ScreenManager::getSingleton();
    if (command == "mainbar/menu") {
        screens->toggleScreen(kIngameMenu);
        return;
    }
    if (command == "mainbar/round") {
        sendReady();
        return;
    }
    for (const CommandScreen& row : kCommandScreens) {
        if (command == row.command) {
            toggleMainScreen(row.screen);
            return;
        }
    }
    if (command == "cmd_mainbar_log")
        screens->toggleScreen("BattleLog");
    else if (command == "cmd_mainbar_reportlog")
        screens->toggleScreen("ReportLog");
    else if (command == "cmd_researchbar_goto_techmanager")
        toggleMainScreen("Research");
}

void MainBarControl::sendReady()
{
    PlayerReadyMessage ready;
    actionSender.broadcast(ready, 0);
}

// The named screen is left out of the closing loop on purpose: if it were hidden first, the toggle
// would open it again and a second press could never close it. With Empire open, asking for
// Research hides Empire and opens Research; asking for Empire just closes it.
void MainBarControl::toggleMainScreen(const std::string& name)
{
    ScreenManager* screens = ScreenManager::getSingleton();
    hideNow(screens, "PlanetManagement");
    for (const char* screen : kMainScreens)
        if (name != screen)
            hideNow(screens, screen);
    screens->toggleScreen(name);
}

// Returns true when the key was used. Configured actions are tested before the two fixed keys, so
// a player who binds an action to the console key or Escape gets that action instead.
bool MainBarControl::keyUp(GameMessage& message)
{
    auto* key = dynamic_cast<KeyMessage*>(&message);
    if (!key)
        return false;
    const int action = KeyConfig::getSingleton()->findAction(key->keyCode);
    for (const KeyScreen& row : kKeyScreens) {
        if (action == row.action) {
            toggleMainScreen(row.screen);
            return true;
        }
    }
    if (action == kNextTurnAction) {
        sendReady();
        return true;
    }
    // The console has no key action of its own: its key is fixed.
    if (key->keyCode == ConsolePanel::TOGGLE_KEY) {
        ScreenManager::getSingleton()->toggleScreen(ConsolePanel::SCREEN);
        return true;
    }
    return key->keyCode == ESCAPE_KEY && handleEscape();
}

// One press undoes one layer, tried in a fixed order: the report log, then an open sub-panel of
// the menu, then the menu itself; with none of these open it opens the menu. False means the key
// was not used here, which is the answer while the tutorial or a visible transmission is up.
bool MainBarControl::handleEscape()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    if (screens->isScreenActive("ReportLog")) {
        screens->hideScreen("ReportLog");
        return true;
    }
    if (screens->isScreenActive("Tutorial"))
        return false;
    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay("GlassPane") : nullptr;
    if (Panel* glassElements = glass ? glass->getContentPanel() : nullptr) {
        for (VardaneContainer* child : glassElements->getChildren())
            if (child->isVisible() && child->getName().rfind(kTransmissionPrefix, 0) == 0)
                return false;
    }
    if (screens->isScreenActive(kIngameMenu)) {
        // If the screen is not an IngameMainMenuControl the cast gives null and the whole menu is
        // hidden, the same as when no sub-panel is open.
        auto* menu = dynamic_cast<IngameMainMenuControl*>(screens->getScreen(kIngameMenu));
        if (menu && menu->isSubPanelOpen())
            menu->closeSubPanel();
        else
            screens->hideScreen(kIngameMenu);
        return true;
    }
    screens->showScreen(kIngameMenu);
    return true;
}

// The countdown runs outside the dirty check because it changes without anyone calling invalidate.
// The flag is cleared last, so an invalidate raised while the parts are being redrawn is covered
// by this same pass.
bool MainBarControl::update(float)
{
    updateRemainingTime();
    if (mDirty) {
        ScreenHost* host = ScreenHost::get();
        GameData* data = host ? host->getClientGameData() : nullptr;
        if (TextArea* round = textArea(kRoundCounter); round && data)
            round->setTextUtf8(intToString(data->round));
        updateResearchBar();
        updateResources();
        buildPlayerInfo();
        mDirty = false;
    }
    return true;
}

// A mission shows "-" instead of a countdown. Both branches compare before writing, so the text is
// set only when it changes and not on every frame.
void MainBarControl::updateRemainingTime()
{
    TextArea* counter = textArea(kTimeCounter);
    if (!counter)
        return;
    if (MissionManager::getSingleton()->isMissionActive()) {
        if (counter->getSourceText() != L"-")
            counter->setText(L"-");
        return;
    }
    ScreenHost* host = ScreenHost::get();
    ServerBase* server = host ? host->getServerInterface() : nullptr;
    if (!server)
        return;
    const int seconds = std::max(0, server->getRoundTimeLeft());
    // The second test matters after a mission: the remembered seconds may equal the new ones while
    // the counter still reads "-", and the time has to be written anyway.
    if (seconds == mLastRemainingSeconds && counter->getSourceText() != L"-")
        return;
    counter->setTextUtf8(formatRemainingTime(seconds));
    mLastRemainingSeconds = seconds;
}

// 125 seconds give 2 minutes and 125 - 120 = 5 seconds, so "02:05". Minutes are not wrapped into
// hours: 6000 seconds read "100:00".
std::string MainBarControl::formatRemainingTime(int seconds)
{
    const int t = std::max(0, seconds);
    const int minutes = t / 60;
    return twoDigits(minutes) + ":" + twoDigits(t - 60 * minutes);
}

// Cuts toward zero, so 3.9 gives 3 and -3.9 gives -3. The range is tested in double, which holds
// both int limits exactly; converting an out-of-range or non-finite value straight to int would be
// undefined behaviour.
int MainBarControl::truncateAmount(float amount)
{
    if (!std::isfinite(amount))
        return 0;
    const double value = std::trunc(static_cast<double>(amount));
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Leaves the amounts as they are in the editor, and also while there is no local faction or it has
// no resources yet.
void MainBarControl::updateResources()
{
    if (StartupOptions::getSingleton()->editor)
        return;
    ScreenHost* host = ScreenHost::get();
    Faction* faction = host ? host->getLocalFaction() : nullptr;
    if (!faction || !faction->resources)
        return;
    // Ore (type 0) has no place on the bar: types 1 to 4 go to ResAmount2 to ResAmount5.
    for (int type = 1; type <= 4; ++type) {
        if (TextArea* amount = textArea(kResources + std::string("ResAmount") + intToString(type + 1)))
            amount->setTextUtf8(formatGrouped(truncateAmount(faction->resources->resources.get(type))));
    }
}

// Rounds up in whole numbers: 250 points at 100 per round give 2, plus 1 for the remainder of 50,
// so 3. Free research gives 0, but the rate is tested first, so a faction earning nothing gets -1
// even for that.
int MainBarControl::researchRoundsTotal(const Technology* technology) const
{
    ScreenHost* host = ScreenHost::get();
    Faction* faction = host ? host->getLocalFaction() : nullptr;
    if (!technology || !faction || !faction->resources)
        return -1;
    const int perRound = faction->resources->getResearchPointsPerRound();
    if (perRound <= 0)
        return -1;
    if (technology->researchPoints <= 0)
        return 0;
    return technology->researchPoints / perRound + (technology->researchPoints % perRound != 0 ? 1 : 0);
}

void MainBarControl::setResearchTechnology(Technology* technology)
{
    // The research screen's choice shows at once, before the server's confirmation sets the faction's.
    mResearchTechnology = technology;
    drawResearchBar();
}

// Takes the faction's current research as the truth and drops a choice made through
// setResearchTechnology if the two differ.
void MainBarControl::updateResearchBar()
{
    ScreenHost* host = ScreenHost::get();
    Faction* faction = host ? host->getLocalFaction() : nullptr;
    mResearchTechnology = faction ? faction->actualResearch : nullptr;
    drawResearchBar();
}

// Light shows what is done, dark reaches one round further. With a bar 200 wide inside and out, a
// cost of 250, progress of 100 and 100 points per round, light is 0.4 * 200 = 80; three rounds in
// all make a step of 200 / 3 = 66, so dark is 146 wide.
void MainBarControl::drawResearchBar()
{
    ScreenHost* host = ScreenHost::get();
    Faction* faction = host ? host->getLocalFaction() : nullptr;
    Panel* bar = element(kResearchBar);
    Panel* light = element(kFillLight);
    Panel* dark = element(kFillDark);
    TextArea* label = textArea(kResearchLabel);
    if (!bar || !light || !dark || !label)
        return;
    // Without a faction the technology counts as none, which also guarantees that the code after
    // the early return can use the faction pointer.
    Technology* technology = faction ? mResearchTechnology : nullptr;
    if (!technology) {
        light->setVisible(false, false);
        dark->setVisible(false, false);
        label->setTextUtf8("[no_research_project]");
        return;
    }
    const int left = faction->getResearchRoundsLeft(technology);
    label->setTextUtf8(technology->name + (left == -1 ? std::string(" (--)") : " (" + intToString(left) + ")"));

    const int contentWidth = bar->getContentSize().first;
    const int lightHeight = light->getSize().second;
    const int darkHeight = dark->getSize().second;
    const int cost = technology->researchPoints;
    // Has to come before the fraction is worked out, since that divides by the cost.
    if (cost <= 0) {
        // Nothing to research: the bar is full.
        light->setSize(contentWidth, lightHeight);
        dark->setSize(contentWidth, darkHeight);
        light->setVisible(true, false);
        dark->setVisible(true, false);
        return;
    }
    // A technology absent from the map has had nothing spent on it and counts as progress 0.
    auto found = faction->researchProgress.find(technology);
    const int progress = found == faction->researchProgress.end() ? 0 : found->second;
    const double fraction = static_cast<double>(progress) / cost;
    // Clamped at both ends, so progress beyond the cost fills the bar without overrunning it and
    // negative progress gives width 0.
    const int lightWidth = std::min(contentWidth, std::max(0, static_cast<int>(fraction * contentWidth)));
    const int total = researchRoundsTotal(technology);
    // Without research points the next round adds nothing.
    const int step = total < 0 ? 0 : bar->getOuterSize().first / (total == 0 ? 1 : total);
    // Nothing researched yet is no progress at all: "left equals total" also holds after a round of research
    // once the output per round has risen, and would hide the round that was done.
    if (progress <= 0 && total >= 0) {
        light->setVisible(false, false);
        dark->setSize(std::min(step, contentWidth), darkHeight);
        dark->setVisible(true, false);
        return;
    }
    light->setSize(lightWidth, lightHeight);
    light->setVisible(true, false);
    dark->setSize(std::min(lightWidth + step, contentWidth), darkHeight);
    dark->setVisible(true, false);
}

// One client that is not ready is enough for false. Client ids the server can no longer resolve
// are passed over, and without a server everyone counts as ready.
bool MainBarControl::isFactionReady(int factionId) const
{
    ScreenHost* host = ScreenHost::get();
    ServerBase* server = host ? host->getServerInterface() : nullptr;
    if (!server)
        return true;
    std::vector<int> clients;
    server->getClientsOfFaction(factionId, clients);
    for (int clientId : clients) {
        SessionPlayer* player = server->findClient(clientId);
        if (player && !player->mReady)
            return false;
    }
    return true;
}

void MainBarControl::setPlayers()
{
    applyRaceResourceTooltips();
    buildPlayerInfo();
}

// Rebuilds the whole list rather than updating rows, so factions that left or changed their ready
// state need no tracking. Only factions of playerType 0 get a row, and without game data the list
// ends up empty.
void MainBarControl::buildPlayerInfo()
{
    Panel* container = element(kPlayerInfo);
    if (!container)
        return;
    ScreenHost* host = ScreenHost::get();
    GameData* data = host ? host->getClientGameData() : nullptr;
    // Row height follows the GUI scale: 20 at scale 1, 30 at 1.5. The ready sign uses it for both
    // sides to stay square.
    const int h = static_cast<int>(20.0f * (mGuiManager ? mGuiManager->getScale() : 1.0f));
    container->removeAllChildren(true);
    if (data) {
        for (const auto& entry : data->getFactions()) {
            Faction* faction = entry.second;
            if (!faction || faction->playerType != 0)
                continue;
            const std::string id = intToString(faction->id);
            auto* row = new Panel("playerInfoBack/" + id, "playerInfoBack/" + id);
            row->setSize(1, h);
            row->setLayout(std::make_unique<BorderLayout>(false, true, false));
            auto* sign = new Panel("playerReadyStatus/" + id, "playerReadyStatus/" + id);
            sign->setSize(h, h);
            sign->setTexture(isFactionReady(faction->id) ? "Icon/Gamesettings/ReadySign/Ready"
                                                         : "Icon/Gamesettings/ReadySign/Off");
            row->add(sign, BorderLayout::EAST);
            auto* name = new TextArea("playernamereadyInfo/" + id, "playernamereadyinfo/" + id, "Default/Text");
            name->setModel("Default/TextXL/Right");
            // Another player's own words: shown as written, never translated.
            name->mLocalize = false;
            name->mPlainText = true;
            name->setSize(1, h);
            name->setText(faction->name);
            row->add(name, BorderLayout::CENTER);
            container->add(row, -1);
        }
    }
    // Packing must come before the size is read, because the position is worked out from it. A
    // list of 200 by 60 is offset by -200 and -105 from relative position 1, 1, which leaves 45
    // below it.
    container->pack(false, false);
    const auto size = container->getSize();
    container->setPosition(Ogre::Vector2(static_cast<float>(-size.first), static_cast<float>(-(45 + size.second))),
                           true);
    container->setRelativePosition(1.0f, 1.0f);
    if (auto* parent = dynamic_cast<Panel*>(container->getParent()))
        parent->invalidateLayout();
}
