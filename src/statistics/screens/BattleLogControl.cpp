/*
 * Builds the battle log's widgets from the local faction's battle table and takes them down again.
 * Activation runs buildLog, which makes a toggle button and a panel per star system; a button
 * press comes back through handleAction to selectSystem, which switches between panels that
 * already exist. A panel is a column of row labels followed by a column per faction, and they line
 * up because both builders walk the same KeySets in the same order. The button list and the panel
 * map hold plain pointers into the overlay, so reset has to empty them together with the overlay's
 * panels.
 */
#include "statistics/screens/BattleLogControl.h"

#include <cmath>
#include <memory>

#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipClass.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/ToggleButtonGroup.h"
#include "screens/ScreenHost.h"
#include "statistics/FactionStatistics.h"
#include "statistics/WeaponTypeName.h"

const char* const BattleLogControl::SCREEN_NAME = "BattleLog";
const char* const BattleLogControl::HEADLINE = "BattleLog/Background/Center/Headline";
const char* const BattleLogControl::SYSTEMS_HEADLINE = "BattleLog/Background/Center/WorkPanel/SystemsHeadline";
const char* const BattleLogControl::CONTENT = "BattleLog/Background/Center/WorkPanel/Frame/Content";
const char* const BattleLogControl::TEMPLATE = "BattleLog/WorkPanel/Subpanel";
// This name and the next are looked up inside the instantiated copy, which keeps the template's
// names for its children.
const char* const BattleLogControl::SCROLL_PANE = "BattleLog/WorkPanel/Subpanel/ScrollPane";
const char* const BattleLogControl::TEMPLATE_HEADLINE = "BattleLog/WorkPanel/Subpanel/HeadlinePanel/Headline";
const char* const BattleLogControl::BUTTON_GROUP = "BattleLog/Systems/ButtonGroup";
const char* const BattleLogControl::LOG_BUTTON = "MainBarAndButtons/Northpanel/ButtonBar/LogBtn";
const char* const BattleLogControl::NO_COUNT = "-";

namespace {

const Ogre::ColourValue kHighlight(0.56f, 0.93f, 0.56f, 1.0f);
const Ogre::ColourValue kUnseenBattles(0.168f, 0.282f, 0.058f, 1.0f);
const int kLabelWidth = 400;
const int kRowHeight = 25;
const int kColumnWidth = 100;

// Rounds to the nearest whole pixel: 40 at scale 0.79 is 31.6 and gives 32, where a plain cast
// would give 31.
int roundScaled(float base, float scale) { return static_cast<int>(std::floor(base * scale + 0.5f)); }

// Returns a new layout on each call because the panel that receives it takes ownership; two panels
// cannot share one.
std::unique_ptr<FlowLayout> verticalFlow(int spacing)
{
    return std::make_unique<FlowLayout>(1, spacing, true, true, false, 0.0f);
}

void logLine(const std::string& line) { writeLog("BattleLog: " + line, "log.txt"); }

// The log button's look: its state colours, and the texture tinted with the same colour so the player sees it.
void paintLogButton(Button* button, const Ogre::ColourValue& colour)
{
    button->setStateColours(colour, colour);
    // The qualified call runs Panel's own setColour even if Button has an override.
    button->Panel::setColour(colour, true);
}

// Null when the root is null, the name is not found, or the element found is not a panel, so
// callers need a single check.
Panel* findPanel(Panel* root, const std::string& name)
{
    VardaneContainer* found = root ? root->findByName(name) : nullptr;
    return found ? found->asPanel() : nullptr;
}

} // namespace

BattleLogControl::BattleLogControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

BattleLogControl::~BattleLogControl() = default;

// Looks up the two panels that the log is built into and keeps them for later activations. If one
// is missing the screen still initialises; buildLog then stops after setting the headline.
void BattleLogControl::init()
{
    if (mGuiManager) {
        mSystemsHeadline = mGuiManager->getElement(SYSTEMS_HEADLINE);
        mContent = mGuiManager->getElement(CONTENT);
    }
    if (!mSystemsHeadline || !mContent)
        logLine("the overlay lacks its systems headline or content panel; no battles can be listed");
    GuiControl::init();
}

void BattleLogControl::release()
{
    // Runs before the base class's release because it works through the cached overlay panels.
    reset();
    GuiControl::release();
}

void BattleLogControl::setActive(bool active)
{
    // A second activation while open builds the log afresh rather than stacking a second copy.
    const bool rebuild = active && mActive;
    // The rebuild flag is worked out before this call, since it needs the active state from before
    // the change.
    GuiControl::setActive(active);
    // A first activation skips this, as there is nothing to tear down yet. Reset must come before
    // buildLog, which appends to the button list and the panels without clearing them.
    if (rebuild || !active)
        reset();
    if (active)
        buildLog();
}

void BattleLogControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    if (command == "close_overlay") {
        ScreenManager* screens = ScreenManager::getSingletonPtr();
        GuiControl* screen = screens ? screens->getScreen(SCREEN_NAME) : nullptr;
        if (screen && screen->isActive())
            screens->hideScreen(SCREEN_NAME);
    } else if (command == "switch_system") {
        // The value is the star system id that buildLog stored in the button's mActionValue.
        selectSystem(event.mValue);
    }
}

// Takes the whole log down and may be called repeatedly or before anything was built: missing
// groups, missing panels and empty lists are all tolerated.
void BattleLogControl::reset()
{
    ResourceTable<ToggleButtonGroup>* groups =
        ResourceMananger::getSingleton()->getTable<ToggleButtonGroup>(ToggleButtonGroup::CATEGORY);
    ToggleButtonGroup* group = groups ? groups->get(BUTTON_GROUP) : nullptr;
    // The group is looked up by name in a shared table and not owned here, so the buttons leave it
    // before their parent panel drops them. Otherwise the group would keep pointers to buttons
    // that are gone.
    if (group)
        for (Button* button : mSystemButtons)
            group->removeButton(button);
    mSystemButtons.clear();
    if (mSystemsHeadline)
        mSystemsHeadline->removeAllChildren(true);
    if (mContent)
        mContent->removeAllChildren(true);
    // The map does not own its panels; once the content panel has removed its children these
    // pointers must not be used again.
    mSystemPanels.clear();
}

// Walks all the panels, so an id without a panel hides every one of them and leaves the content
// area blank.
void BattleLogControl::selectSystem(int32_t starsystemId)
{
    for (const auto& entry : mSystemPanels)
        if (entry.second)
            entry.second->setVisible(entry.first == starsystemId, false);
}

// Null for a system that has no battle in the log or whose panel could not be built.
Panel* BattleLogControl::getSystemPanel(int32_t starsystemId) const
{
    auto found = mSystemPanels.find(starsystemId);
    return found == mSystemPanels.end() ? nullptr : found->second;
}

// The button belongs to the main bar and not to this overlay, so it is looked up afresh on each
// use. Null when there is no manager, no such element, or the element is not a Button.
Button* BattleLogControl::logButton() const
{
    return mGuiManager ? dynamic_cast<Button*>(mGuiManager->getElement(LOG_BUTTON)) : nullptr;
}

// The tint stays until buildLog paints the button white again. Without a main bar button this does
// nothing.
void BattleLogControl::showBattleLogButton()
{
    if (Button* button = logButton())
        paintLogButton(button, kUnseenBattles);
}

std::wstring BattleLogControl::systemName(int32_t starsystemId) const
{
    ScreenHost* host = ScreenHost::get();
    GameData* data = host ? host->getClientGameData() : nullptr;
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    Starsystem* system = galaxy ? galaxy->getStarsystem(starsystemId) : nullptr;
    if (system)
        return system->getDisplayName();
    // A battle in a system this client does not know: its number stands in for the name.
    return std::to_wstring(starsystemId);
}

// Fills the overlay from the local faction's battles and expects the previous log to have been
// reset. Without a local faction it returns before changing the headline or the log button.
void BattleLogControl::buildLog()
{
    ScreenHost* host = ScreenHost::get();
    Faction* local = host ? host->getLocalFaction() : nullptr;
    if (!local)
        return;
    TextArea* headline = mGuiManager ? mGuiManager->getTextArea(HEADLINE) : nullptr;
    // Opening the log counts as having seen the battles, so the tint goes even when the list turns
    // out to be empty.
    if (Button* button = logButton())
        paintLogButton(button, Ogre::ColourValue::White);
    if (local->battleStatistics.empty()) {
        if (headline)
            headline->setTextUtf8("[battlelog_headline_no_battles]");
        return;
    }
    if (headline)
        headline->setTextUtf8("[battlelog_headline]");
    // Checked after the headline is set, so an overlay without these panels still tells the player
    // whether there were battles.
    if (!mSystemsHeadline || !mContent)
        return;

    // The table is a hash table; the systems are listed by ascending id so the order stays the same.
    const std::map<int32_t, BattleRecords> battles(local->battleStatistics.begin(), local->battleStatistics.end());
    const float scale = mGuiManager ? mGuiManager->getScale() : 1.0f;
    const int width = roundScaled(128.0f, scale);
    const int height = roundScaled(40.0f, scale);
    bool first = true;
    for (const auto& battle : battles) {
        const int32_t id = battle.first;
        // The system id makes the widget name unique within the headline panel; system 7 gets a
        // name ending in "/HeadlineButton/7".
        const std::string name = mSystemsHeadline->getName() + "/HeadlineButton/" + std::to_string(id);
        auto* button = new Button(name, name);
        // A system's name is generated or typed: shown as written, never read as a key or mark-up.
        if (TextArea* caption = button->getCaption()) {
            caption->mLocalize = false;
            caption->mPlainText = true;
            caption->setText(systemName(id));
        }
        button->useToggleLayout(true);
        button->setTexture("Default/Button2/Toggle");
        button->setSize(width, height);
        // Command and value travel with the press to handleAction, which passes the value to
        // selectSystem.
        button->mActionCommand = "switch_system";
        button->mActionValue = id;
        button->addActionListener(this);
        mSystemsHeadline->add(button);
        // The flag is true for the first button alone, which has the lowest id, and so agrees with
        // the panel that selectSystem shows at the end.
        ToggleButtonGroup::addButton(BUTTON_GROUP, button, first);
        // Remembered so that reset can take the button out of the group again.
        mSystemButtons.push_back(button);
        first = false;

        Panel* panel = buildSystemPanel(id, battle.second);
        // The button stays in the list without a panel; pressing it hides the other panels and
        // shows none.
        if (!panel)
            continue;
        panel->setVisible(true, false);
        mSystemPanels[id] = panel;
        mContent->add(panel);
        // Panels stay hidden once added, until selectSystem makes one visible.
        panel->setVisible(false, false);
    }
    // The empty table was handled above, so there is a first battle here.
    selectSystem(battles.begin()->first);
}

// Merges the keys of all factions in the battle, so that a row exists for a class as soon as one
// faction has it. If one faction destroyed classes 2 and 5 and another class 3, the result is 2,
// 3, 5 and both columns get three rows. Factions with a null record add nothing.
BattleLogControl::KeySets BattleLogControl::gatherKeys(const BattleRecords& records)
{
    KeySets keys;
    auto collect = [](std::set<int32_t>& into, const FactionStatistics::CountMap& from) {
        for (const auto& entry : from)
            into.insert(entry.first);
    };
    for (const auto& entry : records) {
        if (!entry.second)
            continue;
        const FactionStatistics& record = *entry.second;
        collect(keys.shipKills, record.shipKills);
        collect(keys.structureKills, record.deepspaceKills);
        collect(keys.shipLosses, record.shipLosses);
        collect(keys.structureLosses, record.deepspaceLosses);
        collect(keys.weaponTypes, record.weaponShots);
    }
    return keys;
}

// Uses find because the map is const and most rows come from other factions' keys, so a missing
// key is normal here.
std::string BattleLogControl::countText(const std::map<int32_t, int32_t>& counts, int32_t key)
{
    auto found = counts.find(key);
    if (found == counts.end() || found->second == 0)
        return NO_COUNT;
    return std::to_string(found->second);
}

// Makes a copy of the template panel for one battle and fills it with the label column and the
// faction columns. Returns null when the template or a part of it is missing. The finished panel
// has no parent yet; buildLog adds it to the content panel.
Panel* BattleLogControl::buildSystemPanel(int32_t starsystemId, const BattleRecords& records)
{
    Panel* pattern = ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates", TEMPLATE);
    if (!pattern)
        return nullptr;
    // The id keeps the copies of different systems apart, as several exist in the overlay at once.
    const std::string copyName = std::string(TEMPLATE) + "/" + std::to_string(starsystemId) + "/copy";
    Panel* copy = pattern->instantiate(copyName, copyName);
    auto* scroll = dynamic_cast<ScrollPane*>(findPanel(copy, SCROLL_PANE));
    Panel* headline = findPanel(copy, TEMPLATE_HEADLINE);
    Panel* content = scroll ? scroll->getInnerPanel() : nullptr;
    if (!content || !headline) {
        logLine("the template " + std::string(TEMPLATE) + " lacks its scroll pane or headline");
        // The copy has not been given to a parent yet, so nobody else would delete it.
        delete copy;
        return nullptr;
    }
    // Gathered once and handed to each column, which keeps the labels and the counts on the same
    // rows.
    const KeySets keys = gatherKeys(records);

    const std::string label = copyName + "BattleLog/TabbedPanel/Subpanel/ScrollPane/leftSide/copy";
    auto* labels = new Panel(label, label);
    labels->setSize(kLabelWidth, kRowHeight);
    labels->setLayout(verticalFlow(5));

    // This caption heads the label column and goes into the headline panel, beside the name and
    // race blocks that the faction columns add there.
    auto* factionText = new TextArea(label + "/FactionText", label + "/FactionText", "Default/Caption2/Left");
    factionText->setSize(kLabelWidth, kRowHeight);
    factionText->setTextUtf8("[Faction]");
    factionText->mHorizontalAlignment = 0;
    factionText->mVerticalAlignment = 0;
    factionText->relayout();
    headline->add(factionText);

    auto row = [&](const std::string& name, const std::string& text) {
        labels->add(createRowText(name, text, kLabelWidth, kRowHeight, false));
    };
    // From here to the strength rows the order must match buildFactionColumn row for row, blank
    // rows included. With two ship classes and one structure class destroyed, one ship class lost
    // and two weapon types, both sides have 3 + 1 + 1 + 1 + 2 + 1 + 2 = 11 rows. A row added on
    // one side alone would shift all the counts below it against their labels.
    for (int32_t c : keys.shipKills)
        row(label + "shipkills/" + shipClassToString(c), "[count_destroyed_" + shipClassToString(c) + "]");
    for (int32_t c : keys.structureKills)
        row(label + "structureKills/" + shipClassToString(c), "[count_destroyed_" + shipClassToString(c) + "]");
    // An empty row separates the groups. It is added even when a group has no keys, on both sides
    // alike.
    row(label + "stop1", "");
    for (int32_t c : keys.shipLosses)
        row(label + "shiplosses/" + shipClassToString(c), "[count_lost_" + shipClassToString(c) + "]");
    for (int32_t c : keys.structureLosses)
        row(label + "structureLosses/" + shipClassToString(c), "[count_lost_" + shipClassToString(c) + "]");
    row(label + "stop2", "");
    for (int32_t w : keys.weaponTypes)
        row(label + "weaponTypes/" + weaponTypeName(w), "[count_fired_" + weaponTypeName(w) + "]");
    row(label + "stop3", "");
    row(label + "preBattleStrength", "[preBattleStrength]");
    row(label + "PostBattleStrength", "[postBattleStrength]");
    labels->pack(false, false);
    content->add(labels);
    // Laid out again after each column is added, here and in the loop below.
    scroll->layout();

    ScreenHost* host = ScreenHost::get();
    const Faction* local = host ? host->getLocalFaction() : nullptr;
    // The map is ordered by faction id, so the columns run from the lowest id to the highest.
    for (const auto& entry : records) {
        if (!entry.second)
            continue;
        // The player's own column stands out, whatever id the player's faction has.
        const bool highlighted = local && entry.second->factionID == local->id;
        content->add(buildFactionColumn(*entry.second, headline, kColumnWidth, kRowHeight, keys, highlighted));
        scroll->layout();
    }
    // Packed last because buildFactionColumn adds a block to the headline for each faction.
    headline->pack(false, false);
    return copy;
}

// Makes two pieces: the name and race block, which it adds to the headline panel itself, and the
// column of counts, which it returns for the caller to add to the scrolled content. Both take the
// same width, so the block matches its column.
Panel* BattleLogControl::buildFactionColumn(const FactionStatistics& record, Panel* headline, int width, int height,
                                            const KeySets& keys, bool highlighted)
{
    const std::string base = headline->getName() + "/ScrollPane/FactionPanel/" + std::to_string(record.factionID);

    auto* top = new Panel(base + "/headline", base + "/headline");
    // Twice the row height, for the name and the race below it.
    top->setSize(width, 2 * height);
    top->setLayout(verticalFlow(5));
    auto* name = new TextArea(base + "/headline/Name", base + "/headline/Name", "Default/Caption2/Left");
    // A faction's name is a player's words: shown as written, never read as a key or mark-up.
    name->mLocalize = false;
    name->mPlainText = true;
    name->setText(record.factionName);
    auto* race = new TextArea(base + "/headline/Race", base + "/headline/Race", "Default/Caption2/Left");
    // Unlike the name, the race is a text key in brackets and is meant to be translated.
    race->setTextUtf8("[" + raceTypeToString(record.racetype) + "]");
    for (TextArea* text : {name, race}) {
        text->setSize(width, height);
        text->mHorizontalAlignment = 1;
        text->relayout();
        if (highlighted)
            text->setColour(kHighlight, true);
        top->add(text);
    }
    headline->add(top);

    auto* column = new Panel(base, base);
    column->setSize(width, height);
    column->setLayout(verticalFlow(5));
    auto row = [&](const std::string& rowName, const std::string& text) {
        column->add(createRowText(rowName, text, width, height, highlighted));
    };
    // The keys come from the whole battle and not from this record; countText puts "-" where this
    // faction has no count.
    for (int32_t c : keys.shipKills)
        row(base + "/shipkills/" + shipClassToString(c), countText(record.shipKills, c));
    for (int32_t c : keys.structureKills)
        row(base + "/structurekills/" + shipClassToString(c), countText(record.deepspaceKills, c));
    row(base + "stop1", "");
    for (int32_t c : keys.shipLosses)
        row(base + "/shiplosses/" + shipClassToString(c), countText(record.shipLosses, c));
    for (int32_t c : keys.structureLosses)
        row(base + "/structurelosses/" + shipClassToString(c), countText(record.deepspaceLosses, c));
    row(base + "stop2", "");
    for (int32_t w : keys.weaponTypes)
        row(base + "/weaponTypes/" + weaponTypeName(w), countText(record.weaponShots, w));
    row(base + "stop3", "");
    // The strengths are shown as numbers even when they are 0; the dash is for counts.
    row(base + "preBattleStrength", floatToString(record.lastBattleStrengthStart));
    row(base + "postBattleStrength", floatToString(record.lastBattleStrengthEnd));
    column->pack(false, false);
    return column;
}

// Makes one cell, used for labels and counts alike so that both columns have the same row height.
// The caller adds it to a panel, which then owns it.
TextArea* BattleLogControl::createRowText(const std::string& name, const std::string& text, int width, int height,
                                          bool highlighted)
{
    auto* cell = new TextArea(name, name, "Default/Caption3/Left");
    // With automatic sizing off, a cell keeps the given height whatever its text, so the empty
    // separator rows take up a full row.
    cell->mAutoSize = false;
    cell->setSize(width, height);
    cell->mHorizontalAlignment = 0;
    cell->mVerticalAlignment = 0;
    cell->setTextUtf8(text);
    // Comes after size, alignment and text are set, so that the layout takes all of them into
    // account.
    cell->relayout();
    if (highlighted)
        cell->setColour(kHighlight, true);
    return cell;
}
