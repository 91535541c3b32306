// EmpireControl: life cycle, the six sliders with their messages, and the finance panel (the planet list is in
// EmpireControlList.cpp).
#include "screens/EmpireControl.h"

#include <algorithm>
#include <climits>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "core/Utilities.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/Layout.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/TextArea.h"
#include "screens/PlanetViewPanel.h"
#include "screens/ScreenHost.h"

const Ogre::ColourValue EmpireControl::greyColour(0.38f, 0.38f, 0.38f, 1.0f);
const Ogre::ColourValue EmpireControl::greenColour(0.56f, 0.93f, 0.56f, 1.0f);
const Ogre::ColourValue EmpireControl::redColour(0.525f, 0.047f, 0.0f, 1.0f);
const char* const EmpireControl::OVERVIEW_PANE = "EastPanel/CenterFrame/Overview/ScrollPane";
const char* const EmpireControl::CHARACTERISTICS_PANE = "EastPanel/CenterFrame/Characteristics/ScrollPane";
const char* const EmpireControl::SORT_BOX = "SouthPanel/FilterOptions/SortBox";
const char* const EmpireControl::SELECTION_OVERVIEW = "empire_selection_overview";
const char* const EmpireControl::SELECTION_CHARACTERISTICS = "empire_selection_characteristics";

namespace {

const char* const kScreenName = "Empire";

// The six sliders: element, command, the economy setting and the channel of its message.
struct SliderRow {
    const char* slider;
    const char* command;
    // A pointer to member, so that one loop can read or write the right Economy field without a
    // branch per slider.
    float Economy::*setting;
    int32_t channel;
    bool income;  // tax and trade: projections before finances
};
// Slider registration, live changes, sending, resetting and command handling all loop over this
// table. A row's command must equal the action command of its slider, or neither sliderChanged nor
// handleAction will match it.
const SliderRow kSliders[] = {
    {"Empire/Income/Tax/Slider", "empire_income_globaltax", &Economy::globalTaxRate, 0, true},
    {"Empire/Income/Trade/Slider", "empire_income_globaltrade", &Economy::globalTradeDuty, 1, true},
    {"Empire/Expenses/Military/Slider", "empire_expense_military", &Economy::militaryBudget, 2, false},
    {"Empire/Expenses/Research/Slider", "empire_expense_research", &Economy::researchBudget, 3, false},
    {"Empire/Expenses/Culture/Slider", "empire_expense_culture", &Economy::cultureBudget, 4, false},
    {"Empire/Expenses/Industry/Slider", "empire_expense_industry", &Economy::industryBudget, 5, false},
};

// The trade income: trade brings nothing yet.
const int64_t kTradeIncome = 0;

int64_t expensesOf(const Economy& economy)
{
    // The first operand is widened to 64 bits and the sum runs from left to right, so each
    // addition is done in 64 bits and five large int32 amounts cannot overflow.
    return int64_t{economy.getIndustryExpenses()} + economy.getResearchExpenses() + economy.getCultureExpenses() +
           economy.getMilitaryExpenses() + economy.getUpkeepExpenses();
}

// Amounts are int32 each; sums and differences are held to that range for the grouping.
std::string grouped(int64_t value)
{
    // Clamped before the cast to int: 3000000000 becomes 2147483647 instead of wrapping to a
    // negative amount.
    const int64_t held = std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value));
    return formatGrouped(static_cast<int>(held));
}

} // namespace

// mEconomy is the screen's working economy. It exists from the start, so the code need not check
// it for null, but it holds the faction's values only after bind.
EmpireControl::EmpireControl(GuiManager* manager, ContentPane* overlay)
    : GuiControl(manager, overlay), mEconomy(std::make_unique<Economy>(nullptr, nullptr))
{
}

EmpireControl::~EmpireControl()
{
    // The screen manager releases every screen (which empties the panes) before the overlays go.
    if (mOverlay)
        emptyPanes();
    // Runs even when there is no overlay, since the rows in the caches are deleted by this class
    // and not by the panes.
    deleteRows();
}

// ---- elements ----

TextArea* EmpireControl::textArea(const std::string& id) const
{
    return mGuiManager ? mGuiManager->getTextArea(id) : nullptr;
}

ScrollPane* EmpireControl::pane(const char* id) const
{
    // Null when the id is unknown or names an element that is not a ScrollPane.
    return mGuiManager ? dynamic_cast<ScrollPane*>(mGuiManager->getElement(id)) : nullptr;
}

void EmpireControl::setText(const std::string& id, const std::string& utf8)
{
    if (TextArea* area = textArea(id))
        area->setText(utf8ToWide(utf8));
}

void EmpireControl::setColouredText(const std::string& id, const std::string& utf8, const Ogre::ColourValue& colour)
{
    if (TextArea* area = textArea(id)) {
        area->setColour(colour, true);
        area->setText(utf8ToWide(utf8));
    }
}

// ---- life cycle ----

void EmpireControl::init()
{
    GuiControl::init();
    // Sliders absent from the overlay are skipped; the others still report to sliderChanged.
    for (const SliderRow& row : kSliders)
        if (Slider* slider = mGuiManager ? mGuiManager->getSlider(row.slider) : nullptr)
            slider->addSliderListener(this);
}

// Connects the screen to the local faction and the client's game data. It either completes or
// returns before changing a member, so a failed try leaves mBound false and can simply be
// repeated.
void EmpireControl::bind()
{
    ScreenHost* host = ScreenHost::get();
    Faction* local = host ? host->getLocalFaction() : nullptr;
    GameData* data = host ? host->getClientGameData() : nullptr;
    // Before a match, or on a client without a faction: nothing to show; the next activation tries again.
    if (!local || !data || !local->resources)
        return;
    mGameData = data;
    mLocalFaction = local;
    mEconomy->assign(*local->resources);
    fillSortBox();
    updateSliders();
    // Set last, once both pointers are in place. Other methods take mBound as proof that
    // mLocalFaction may be dereferenced.
    mBound = true;
}

// Switches the screen's music and, on opening, fills it with current values. The music receiver is
// attached only between opening and closing, so the order of broadcast and attach or detach
// matters in both branches.
void EmpireControl::setActive(bool active)
{
    GuiControl::setActive(active);
    MessageReceiver* music = getMusicManagerReceiver();
    if (!active) {
        MusicMessage back(static_cast<int32_t>(0));
        // Sent while the receiver is still attached; after removeReceiver the message would no
        // longer reach it.
        mMusicDispatcher.broadcast(back, MusicMessage::RETURN_TO_RACE_THEME);
        if (music)
            mMusicDispatcher.removeReceiver(music);
        return;
    }
    // A screen opened before the match data was there gets another chance at each activation.
    if (!mBound)
        bind();
    if (mBound) {
        rebuildPlanetList();
        updateBuildQueues();
        updateFinances();
        updateProjections();
    }
    // Attached before the broadcast below, which would otherwise miss the music manager.
    if (music)
        mMusicDispatcher.addReceiver(music, false);
    MusicMessage theme;
    theme.name = kScreenName;
    mMusicDispatcher.broadcast(theme, MusicMessage::TRIGGER_EVENT);
}

// Does a full rebuild at once, whether or not the screen is active, and binds first if that has
// not happened yet. The sliders are not moved here; refresh does that.
void EmpireControl::invalidate()
{
    if (!mBound)
        bind();
    // The faction's resources are checked again, because bind tested them only at the time it ran.
    if (mBound && mLocalFaction->resources) {
        mEconomy->assign(*mLocalFaction->resources);
        rebuildPlanetList();
        updateBuildQueues();
        updateProjections();
        updateFinances();
    }
    mDirty = true;
}

// The lighter update for an open screen: sliders and figures are read again, while the planet list
// and build queues stay as they are. The faction's values replace whatever the sliders had changed
// in mEconomy.
void EmpireControl::refresh()
{
    if (!mActive || !mBound || !mLocalFaction->resources)
        return;
    mEconomy->assign(*mLocalFaction->resources);
    updateSliders();
    updateFinances();
    updateProjections();
}

bool EmpireControl::update(float)
{
    mDirty = false;
    return true;
}

void EmpireControl::emptyPane(ScrollPane& scroll)
{
    // Removed one by one, the rows would be laid out again after each removal (quadratic in the rows): the
    // rows' panel first gets a fresh copy of its layout that holds none of them.
    Panel* rows = scroll.getInnerPanel();
    // The clone gets an empty mapping, and with it none of the present rows. This must happen
    // before clearContent, which would otherwise work against the full layout.
    if (rows && rows->getLayout())
        rows->setLayout(rows->getLayout()->clone(VardaneContainer::CopyMapping(), rows));
    scroll.clearContent(false);
    scroll.layout();
}

void EmpireControl::emptyPanes()
{
    for (const char* id : {OVERVIEW_PANE, CHARACTERISTICS_PANE})
        if (ScrollPane* scroll = pane(id))
            emptyPane(*scroll);
    // No row is in a pane any more, so the record of the shown ones has to go too.
    mShownRows.clear();
}

// Deletes the row objects of both caches. Empty the panes first, as reset and release do, or they
// would still refer to deleted rows.
void EmpireControl::deleteRows()
{
    for (RowCache* cache : {&mOverviewRows, &mCharacteristicsRows}) {
        for (auto& entry : *cache)
            delete entry.second;
        // Swapping with a temporary drops the deleted pointers and also frees the cache's storage,
        // so a second call finds nothing to delete.
        RowCache().swap(*cache);
    }
}

void EmpireControl::reset()
{
    GuiControl::reset();
    // Clearing mBound along with the pointers makes the next activation or invalidate bind to the
    // new match instead of using the old faction.
    mBound = false;
    mGameData = nullptr;
    mLocalFaction = nullptr;
    emptyPanes();
    deleteRows();
}

void EmpireControl::release()
{
    // A screen can be released while still open, in which case setActive(false) has not detached
    // the music receiver.
    if (MessageReceiver* music = getMusicManagerReceiver())
        mMusicDispatcher.removeReceiver(music);
    GuiControl::release();
    emptyPanes();
    deleteRows();
}

// ---- sliders ----

void EmpireControl::sliderChanged(SliderEvent& event)
{
    // The rows are matched by the source's action command, so an event without a source cannot be
    // assigned to a slider.
    if (!event.source)
        return;
    for (const SliderRow& row : kSliders) {
        if (event.source->mActionCommand != row.command)
            continue;
        (*mEconomy).*row.setting = event.value;
        // Only the working economy has changed at this point, so the figures preview the new
        // setting. Nothing is sent from here; the message leaves through sendSlider when the
        // slider's command arrives.
        if (row.income) {
            updateProjections();
            updateFinances();
        } else {
            updateFinances();
            updateProjections();
        }
        return;
    }
}

// Sends the slider's present value on the channel of its row: empire_expense_military goes out on
// channel 2. The value is read from the slider itself, not from mEconomy.
void EmpireControl::sendSlider(const std::string& command)
{
    for (const SliderRow& row : kSliders) {
        if (command != row.command)
            continue;
        Slider* slider = mGuiManager ? mGuiManager->getSlider(row.slider) : nullptr;
        if (!slider)
            return;
        PlanetSliderChangeMessage change(slider->getValue());
        mEventSource.broadcast(change, row.channel);
        return;
    }
}

void EmpireControl::updateSliders()
{
    // Reads the faction's own settings and not mEconomy, so a slider goes back to the value the
    // client's data holds.
    const Economy* economy = mLocalFaction ? mLocalFaction->resources : nullptr;
    if (!economy)
        return;
    for (const SliderRow& row : kSliders)
        if (Slider* slider = mGuiManager ? mGuiManager->getSlider(row.slider) : nullptr)
            slider->setValue(economy->*row.setting);
}

// ---- commands ----

void EmpireControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    if (command == "close_overlay") {
        // Only an active screen closes, so a repeated command does not send the closing music
        // message again.
        if (mActive) {
            setActive(false);
            if (mGuiManager)
                mGuiManager->hide(kScreenName);
        }
        return;
    }
    // The table is searched before the fixed commands below, and a hit ends the handling.
    for (const SliderRow& row : kSliders)
        if (command == row.command) {
            sendSlider(command);
            return;
        }
    if (command == SELECTION_OVERVIEW || command == SELECTION_CHARACTERISTICS) {
        // Stored before the calls below, since the sort box, the visible pane and the list depend
        // on which form is selected.
        mSelection = command;
        // Each form offers its own sort keys.
        fillSortBox();
        showSelectedPane();
        rebuildPlanetList();
    } else if (command == "cmd_sortbox") {
        mSortKey = event.mText;
        rebuildPlanetList();
    } else if (command == "filteroption_unsettled" || command == "filteroption_own" ||
               command == "filteroption_hostile") {
        // The event's content is not used for the filters; the command only triggers a rebuild of
        // the list.
        rebuildPlanetList();
    }
}

// ---- finances ----

int64_t EmpireControl::economyBalance(const Economy& economy)
{
    // Widened to 64 bits first, so income minus expenses cannot overflow even when both are near
    // the int32 limits.
    return int64_t{economy.getIncome()} + kTradeIncome - expensesOf(economy);
}

void EmpireControl::setPercentRow(const std::string& prefix, float current, float previous)
{
    setText(prefix + "/Percent", formatPercent(current));
    // The earlier value appears in brackets only if it differs. Otherwise an empty text is
    // written, which removes the brackets left from a previous update.
    setColouredText(prefix + "/LastPercent", current != previous ? " (" + formatPercent(previous) + ")" : "",
                    greyColour);
}

void EmpireControl::setDifference(const std::string& id, int64_t difference, bool riseIsGood)
{
    // No change shows nothing, and writing the empty text clears an older difference.
    if (difference == 0) {
        setText(id, "");
        return;
    }
    // Whether a change is good depends on the row: +50 is green for income (riseIsGood true) and
    // red for expenses (false), while -50 is the reverse.
    const bool good = (difference > 0) == riseIsGood;
    setColouredText(id, grouped(difference), good ? greenColour : redColour);
}

void EmpireControl::updateFinances()
{
    if (!mBound)
        return;
    // This is the working economy, so slider movements that have not been sent yet already show in
    // the figures.
    const Economy& now = *mEconomy;
    // Before the first round's start the faction has no copy of its own: the current settings stand in.
    const Economy& before = mLocalFaction->resources_on_round_start ? *mLocalFaction->resources_on_round_start : now;

    setPercentRow("Empire/Income/Tax", now.globalTaxRate, before.globalTaxRate);
    setText("Empire/Income/Tax/Value", grouped(now.getIncome()));
    setPercentRow("Empire/Income/Trade", now.globalTradeDuty, before.globalTradeDuty);
    setText("Empire/Income/Trade/Value", grouped(kTradeIncome));
    const int64_t income = int64_t{now.getIncome()} + kTradeIncome;
    setText("Empire/Income/Overall/Value", grouped(income));
    // Both sides are 64-bit sums, and grouped clamps the result for display only after the
    // subtraction.
    setDifference("Empire/Income/Overall/Difference/Value", income - (int64_t{before.getIncome()} + kTradeIncome),
                  true);

    setPercentRow("Empire/Expenses/Industry", now.industryBudget, before.industryBudget);
    setText("Empire/Expenses/Industry/Value", grouped(now.getIndustryExpenses()));
    setPercentRow("Empire/Expenses/Research", now.researchBudget, before.researchBudget);
    setText("Empire/Expenses/Research/Value", grouped(now.getResearchExpenses()));
    setPercentRow("Empire/Expenses/Culture", now.cultureBudget, before.cultureBudget);
    setText("Empire/Expenses/Culture/Value", grouped(now.getCultureExpenses()));
    setPercentRow("Empire/Expenses/Military", now.militaryBudget, before.militaryBudget);
    setText("Empire/Expenses/Military/Value", grouped(now.getMilitaryExpenses()));
    setText("Empire/Expenses/Other/Value", grouped(now.getUpkeepExpenses()));
    const int64_t expenses = expensesOf(now);
    setText("Empire/Expenses/Overall/Value", grouped(expenses));
    // Passed as false because higher expenses are bad: 1200 now against 1000 before shows 200 in
    // red.
    setDifference("Empire/Expenses/Overall/Difference/Value", expenses - expensesOf(before), false);

    const int64_t balance = economyBalance(now);
    // A balance of exactly zero counts as good and is shown in green.
    setColouredText("Empire/Saldo/Value", grouped(balance), balance >= 0 ? greenColour : redColour);
}
