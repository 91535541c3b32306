/*
 * Shows one panel per battle by copying templates into a scroll pane, with a row for each known
 * faction on the player's or the enemy's side. init finds the scroll pane, which buildBattlePanels
 * needs before it can add anything. The map from battle id to panel prevents duplicates, bounds
 * the number of panels and serves getBattlePanel; reset empties it together with the pane. A press
 * of a Ready button returns to handleAction, which broadcasts the battle's id through the battle
 * dispatcher.
 */
#include "screens/PreBattleControl.h"

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/ValueMessage.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/ActionSource.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "screens/ScreenHost.h"
#include "ships/BattleRecord.h"

namespace {

const char* const kScrollPane = "PreBattle/Background/ScrollPane";
const char* const kMatte = "PreBattle/BlackMatte";
const char* const kBackground = "PreBattle/Background";
const char* const kBattleTemplate = "BattleTemplate";
// Serves both as the row template's id and as the prefix of each row's name.
const char* const kRowTemplate = "BattleFactionStatsPanel";
const char* const kReadyCommand = "ready";
// The battle listener channel on which a client declares itself ready for a battle.
const int32_t kReadyChannel = 2;

// Process-wide, never reset: panel names stay unique across rounds and matches.
int battlePanelCounter = 1;

Panel* templatePanel(const char* id)
{
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    return templates ? templates->get(id) : nullptr;
}

Panel* panelIn(Panel* root, const char* id)
{
    // A null root is accepted, so a lookup in a panel that was itself not found gives null again
    // and callers need only one check.
    VardaneContainer* found = root ? root->findByName(id) : nullptr;
    return found ? found->asPanel() : nullptr;
}

// A name from a player or the host: shown as written, never as a key or mark-up, and cut.
void showPlainText(Panel* root, const char* id, const std::wstring& text)
{
    auto* area = dynamic_cast<TextArea*>(panelIn(root, id));
    if (!area)
        return;
    // The flags precede setText so that they are already in force when the text is handed over.
    area->mLocalize = false;
    area->mPlainText = true;
    area->setText(text);
}

std::wstring cut(const std::wstring& text)
{
    // The cut adds no mark: a name of 64 characters stays whole, and one of 65 just loses its
    // last.
    return text.size() <= PreBattleControl::MAX_NAME_LENGTH ? text : text.substr(0, PreBattleControl::MAX_NAME_LENGTH);
}

std::wstring decimal(long long value)
{
    const std::string digits = std::to_string(value);
    // Copying char by char into wide characters is enough here, since std::to_string of an integer
    // yields only digits and perhaps a minus sign.
    return std::wstring(digits.begin(), digits.end());
}

// Missing game data, a missing galaxy and an unknown id all end in the same fallback, so the panel
// still has a heading: system 17 is then shown as "17".
std::wstring systemName(const GameData* data, int32_t systemId)
{
    const GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    const Starsystem* system = galaxy ? galaxy->getStarsystem(systemId) : nullptr;
    if (system)
        return cut(system->name);
    logGui("PreBattle: star system " + std::to_string(systemId) + " unknown; its id is shown");
    return decimal(systemId);
}

} // namespace

PreBattleControl::PreBattleControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

void PreBattleControl::init()
{
    GuiControl::init();
    // The cast also gives null when the element exists but is no ScrollPane. The other methods
    // check for that, so the screen still opens, only without battles.
    mScrollPane = mGuiManager ? dynamic_cast<ScrollPane*>(mGuiManager->getElement(kScrollPane)) : nullptr;
    if (!mScrollPane)
        logGui("PreBattle: no scroll pane '" + std::string(kScrollPane) + "'; no battle panels can be shown");
}

void PreBattleControl::setActive(bool active)
{
    GuiControl::setActive(active);
    // The matte is modal: while it is up only its own subtree (the battle list) takes clicks.
    Panel* matte = mGuiManager ? mGuiManager->getElement(kMatte) : nullptr;
    if (!matte)
        return;
    if (active)
        matte->showAsPopup(false);
    else
        matte->hide();
}

void PreBattleControl::reset()
{
    // The map is cleared before the panels leave the content, so no lookup can return a panel that
    // has been removed. Clearing mLimitReported lets the limit be logged again for the next set of
    // battles.
    mBattlePanels.clear();
    mLimitReported = false;
    if (Panel* content = mScrollPane ? mScrollPane->getInnerPanel() : nullptr)
        content->removeAllChildren(true);
    if (mScrollPane)
        mScrollPane->layout();
    if (Panel* background = mGuiManager ? mGuiManager->getElement(kBackground) : nullptr)
        background->invalidateLayout();
}

void PreBattleControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    if (event.mCommand != kReadyCommand)
        return;
    // The event's value is the battle id that buildBattlePanels put on the button. Only the
    // message is sent here; the ready signs keep the state buildFactionRow gave them.
    ValueMessage ready(MSG_BATTLE_VALUE, -1, 0, -1, event.mValue);
    mBattleDispatcher.broadcast(ready, kReadyChannel);
}

bool PreBattleControl::update(float) { return true; }

Panel* PreBattleControl::getBattlePanel(int32_t battleId) const
{
    auto found = mBattlePanels.find(battleId);
    return found == mBattlePanels.end() ? nullptr : found->second;
}

// All checks come before the first copy is made, so an early return leaves nothing to release and
// the map unchanged. A battle refused for a missing pane or template can therefore be tried again
// later.
void PreBattleControl::buildBattlePanels(BattleRecord* record)
{
    if (!record) {
        logGui("PreBattle: a new battle without a record; no panel");
        return;
    }
    if (mBattlePanels.count(record->id)) {
        logGui("PreBattle: battle " + std::to_string(record->id) + " has its panel already; kept");
        return;
    }
    // With 256 panels present, the next battle gets none. The flag keeps the log to one line
    // however many more follow.
    if (mBattlePanels.size() >= MAX_BATTLE_PANELS) {
        if (!mLimitReported)
            logGui("PreBattle: " + std::to_string(MAX_BATTLE_PANELS) + " battle panels shown; further battles get none");
        mLimitReported = true;
        return;
    }
    Panel* content = mScrollPane ? mScrollPane->getInnerPanel() : nullptr;
    Panel* pattern = templatePanel(kBattleTemplate);
    Panel* rowPattern = templatePanel(kRowTemplate);
    if (!content || !pattern || !rowPattern) {
        logGui("PreBattle: no scroll pane or no template '" + std::string(kBattleTemplate) + "'/'" + kRowTemplate +
               "'; no panel for battle " + std::to_string(record->id));
        return;
    }
    ScreenHost* host = ScreenHost::get();
    GameData* data = host ? host->getClientGameData() : nullptr;
    const Faction* local = host ? host->getLocalFaction() : nullptr;

    // The counter keeps the names apart even if a battle id returns after a reset: battle 12 may
    // be "7Battle 12" first and "9Battle 12" later.
    const std::string name = std::to_string(battlePanelCounter) + "Battle " + std::to_string(record->id);
    ++battlePanelCounter;
    Panel* panel = pattern->instantiate(name, name);
    showPlainText(panel, "BattleTemplate/SystemName", systemName(data, record->starsystemId));
    Panel* ownSide = panelIn(panel, "BattleTemplate/PlayerBackground/Center");
    Panel* enemySide = panelIn(panel, "BattleTemplate/EnemyBackground/Center");
    for (int32_t factionId : record->factions) {
        const Faction* faction = data ? data->getFaction(factionId) : nullptr;
        if (!faction) {
            logGui("PreBattle: faction " + std::to_string(factionId) + " of battle " + std::to_string(record->id) +
                   " unknown; no row");
            continue;
        }
        Panel* row = buildFactionRow(rowPattern, factionId, *record);
        // Own faction and allies go to the player's side. Without a local faction nobody counts as
        // friendly, and every row goes to the enemy side.
        const bool friendly =
            local && (faction->id == local->id || local->getDiplomacyStatusTo(faction->id) == DIPLOMACY_ALLIANCE);
        Panel* side = friendly ? ownSide : enemySide;
        // The side takes over the row it is given. If the template lacks that side, nothing else
        // holds the row, so it is deleted here.
        if (side)
            side->add(row, row->layoutConstraint, true);
        else
            delete row;
    }
    // Template copies are not bound by init: the screen listens to this button itself.
    if (VardaneContainer* found = panel->findByName("BattleTemplate/Buttons/Ready")) {
        if (ActionSource* ready = found->getActionSource()) {
            ready->addActionListener(this);
            ready->mActionCommand = kReadyCommand;
            ready->mActionValue = record->id;
        }
    }
    content->add(panel, panel->layoutConstraint, true);
    // The scroll pane needs no check at this point, because content was obtained from it and is
    // not null.
    mScrollPane->layout();
    // The battle is recorded only once its panel is in the list, so an entry in the map always
    // stands for a panel that was added.
    mBattlePanels[record->id] = panel;
}

// The returned row has no parent yet; the caller must add it to a side or delete it.
Panel* PreBattleControl::buildFactionRow(Panel* pattern, int32_t factionId, const BattleRecord& record) const
{
    ScreenHost* host = ScreenHost::get();
    GameData* data = host ? host->getClientGameData() : nullptr;
    const Faction* faction = data ? data->getFaction(factionId) : nullptr;
    const std::string name = std::string(kRowTemplate) + std::to_string(factionId);
    Panel* row = pattern->instantiate(name, name);
    // Only the name is cut, so the id after it remains visible and tells apart factions whose
    // names agree in the first 64 characters.
    const std::wstring label = cut(faction ? faction->name : std::wstring()) + L" (id: " + decimal(factionId) + L")";
    showPlainText(row, "BattleFactionStatsPanel/FactionName", label);
    // The map starts empty, so without game data the row shows 0 ships.
    GameData::UnitMap ships;
    if (data)
        data->getFactionShipsInStarsystem(ships, factionId, record.starsystemId);
    showPlainText(row, "BattleFactionStatsPanel/ShipsValue", decimal(static_cast<long long>(ships.size())));
    if (Panel* sign = panelIn(row, "BattleFactionStatsPanel/ReadySign"))
        sign->setTexture(record.isReady(factionId) ? "Icon/Gamesettings/ReadySign/Ready"
                                                   : "Icon/Gamesettings/ReadySign/NotReady");
    return row;
}
