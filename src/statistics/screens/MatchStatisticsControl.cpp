/*
 * Fills the closing screen of a match with a table, one column per faction and one row per
 * counter. Activation clears the old table, loads the factions, builds five value columns for each
 * of them and then shows the general tab. The military, economy, research and diplomacy builders
 * add cells and also sum a score per faction; ranking needs those sums, and the general column
 * prints both, so this order must stay. Later tab switches show and hide the finished value
 * columns, while the label column and the row backdrop are rebuilt. init() has to run first,
 * because it looks up the overlay panels and fills the label slots.
 */
#include "statistics/screens/MatchStatisticsControl.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <memory>

#include "core/RaceTypes.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gui/ActionEvent.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "screens/ScreenHost.h"
#include "statistics/LayoutStatistics.h"

// Marks an unused label slot; buildCategoryColumn() compares against this text and makes no row
// for it.
const char* const MatchStatisticsControl::EMPTY_LABEL = "[empty]";

namespace {

const char* const kScreenName = "MatchStatistics";
// Paths of overlay elements that init() looks up. An element that is not found leaves a null
// pointer, and the code that uses it is skipped.
const char* const kHeadline = "MatchStatistics/TopPanel/HeadLine";
const char* const kSubHeadline = "MatchStatistics/TopPanel/SubHeadLine";
const char* const kFactionsPanel = "MatchStatistics/MainPanel/Center/Factions";
const char* const kContentPanel = "MatchStatistics/MainPanel/Center/ScrollPane/Content";
// Height given to the category and value columns, not multiplied by the GUI scale. At scale 1,
// fifteen rows of 50 with gaps of 10 take 890 of it.
const int kColumnHeight = 3000;
// Floats turned into counters stay inside the int32 range.
const float kBound = 2.0e9f;

// Text colour for the name, race and value cells of the faction played on this machine.
const Ogre::ColourValue kHighlight(0.56f, 0.93f, 0.56f, 1.0f);

// Per tab: the sub-headline key and the category name of its labels.
const char* const kTabHeadlines[] = {"[military_stats_headline]", "[diplomatic_stats_headline]",
                                     "[economy_stats_headline]", "[research_stats_headline]",
                                     "[general_stats_headline]"};
// Indexed by StatisticsTab, like kTabHeadlines and labelTables(), so diplomacy comes second here.
const char* const kCategoryNames[] = {"MilitaryCategory", "DiplomacyCategory", "EconomyCategory", "ResearchCategory",
                                      "GeneralCategory"};
// Indexed by ValueColumn, whose order differs from StatisticsTab: diplomacy is 1 as a tab but 4 as
// a column. An index of one kind must not be used for the other.
const char* const kColumnNames[] = {"PanelMilitaryValues", "PanelEconomyValues", "PanelResearchValues",
                                    "PanelGeneralValues", "PanelDiplomacyValues"};

// Row labels per tab, indexed by StatisticsTab. Labels and values are matched by position alone:
// the nth label stands beside the nth cell added by the builder of that tab. A row added, removed
// or moved here needs the same change in the builder, and a tab may hold at most LABEL_SLOTS
// labels.
const std::vector<std::vector<const char*>>& labelTables()
{
    // Built once, on the first call, and shared afterwards.
    static const std::vector<std::vector<const char*>> tables = {
        {"[won_battles]", "[lost_battles]", "[ceased_battles]", "[fled_from_battle]", "[seized_planets]",
         "[lost_planets]", "[repelled_invasion]", "[bombarded_planets]", "[built_ships]", "[lost_ships]",
         "[destroyed_ships]", "[max_fleet_strength]", "[built_structures]", "[lost_structures]",
         "[destroyed_structures]"},
        {"[war]", "[peace]", "[armistice]", "[mekmeran_payed_choxid]", "[krogul_payed_choxid]",
         "[llell_payed_choxid]", "[xelshok_payed_choxid]", "[mekmeran_max_reputation]", "[krogul_max_reputation]",
         "[llell_max_reputation]", "[xelshok_max_reputation]", "[mekmeran_used_bonus]", "[krogul_used_bonus]",
         "[llell_used_bonus]", "[xelshok_used_bonus]"},
        {"[farmed_tax]", "[farmed_choxid]", "[farmed_boronium]", "[used_tax]", "[used_choxid]", "[used_boronium]",
         "[max_tax_difference]", "[max_officers]", "[military_buildings]", "[economy_buildings]",
         "[research_buildings]", "[max_population]", "[colonized_starsystems]", "[explored_starsystems]",
         "[colonized_planets]"},
        {"[max_research_output]", "[main_techs]", "[extra_techs]", "[xeno_techs]", "[overall_techs]"},
        {"[played_time]", "[played_round]", "[player_count]", "[military_value]", "[economy_value]",
         "[research_value]", "[diplomacy_value]", "[overall_value]", "[player_placement]"},
    };
    return tables;
}

// Rounds to the nearest whole pixel, halves upward: 175 at scale 1.5 is 262.5 and becomes 263.
int roundScaled(float base, float scale) { return static_cast<int>(std::floor(base * scale + 0.5f)); }

// Counters come from the host or a file and may be anything: the values are worked out wide and clamped.
int clamped(int64_t value)
{
    return static_cast<int>(std::max<int64_t>(std::numeric_limits<int32_t>::min(),
                                              std::min<int64_t>(std::numeric_limits<int32_t>::max(), value)));
}

// Sums in 64 bits, so many large counters do not wrap; the row helpers clamp the total before it
// is shown or weighted.
int64_t sumOf(const FactionStatistics::CountMap& map)
{
    int64_t sum = 0;
    for (const auto& entry : map)
        sum += entry.second;
    return sum;
}

// Adds up the listed categories; one that is missing from the map counts as 0.
int64_t categoryCount(const FactionStatistics::CountMap& map, std::initializer_list<int32_t> categories)
{
    int64_t sum = 0;
    for (int32_t category : categories) {
        auto found = map.find(category);
        if (found != map.end())
            sum += found->second;
    }
    return sum;
}

std::unique_ptr<FlowLayout> verticalFlow(int spacing, bool centred)
{
    return std::make_unique<FlowLayout>(1, spacing, centred, centred, false, 0.0f);
}

} // namespace

MatchStatisticsControl::MatchStatisticsControl(GuiManager* manager, ContentPane* overlay)
    : GuiControl(manager, overlay)
{
}

MatchStatisticsControl::~MatchStatisticsControl() = default;

// Sizes are scaled once here, so columns built later use the scale in force at this moment.
// Without a manager the scale is 1 and the element pointers stay null.
void MatchStatisticsControl::init()
{
    GuiControl::init();
    const float scale = mGuiManager ? mGuiManager->getScale() : 1.0f;
    mColumnWidth = roundScaled(175.0f, scale);
    mRowHeight = roundScaled(50.0f, scale);
    if (mGuiManager) {
        // The cast gives null when the element exists but is no TextArea, which the later null
        // checks treat like a missing one.
        mHeadline = dynamic_cast<TextArea*>(mGuiManager->getElement(kHeadline));
        mSubHeadline = dynamic_cast<TextArea*>(mGuiManager->getElement(kSubHeadline));
        mFactionsPanel = mGuiManager->getElement(kFactionsPanel);
        mContentPanel = mGuiManager->getElement(kContentPanel);
    }
    initCategoryLabels();
}

// Copies the label tables into slots of fixed size and fills the rest with EMPTY_LABEL. Research
// has 5 labels, so its slots 5 to 19 are empty.
void MatchStatisticsControl::initCategoryLabels()
{
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        const auto& labels = labelTables()[tab];
        for (int slot = 0; slot < LABEL_SLOTS; ++slot)
            mLabels[tab][slot] = slot < static_cast<int>(labels.size()) ? labels[slot] : EMPTY_LABEL;
    }
}

// Both directions start with reset(), so leaving the screen frees the table and entering it starts
// from nothing. Factions must be loaded before their panels are built, and mCurrentTab must be set
// before showTab(), which reads it to choose the labels.
void MatchStatisticsControl::setActive(bool active)
{
    GuiControl::setActive(active);
    reset();
    if (!active)
        return;
    loadFactions();
    buildFactionPanels();
    mCurrentTab = GENERAL;
    showTab(GENERAL_VALUES);
    buildCategoryColumn();
}

// Sets the headline alone. It has no effect before init() has found the element, and reset() does
// not touch the text.
void MatchStatisticsControl::showResult(bool won)
{
    if (mHeadline)
        mHeadline->setTextUtf8(won ? "[player_win]" : "[player_lose]");
}

// The base class handles the event first. Each tab command sets mCurrentTab, which selects labels
// and sub-headline, before it calls showTab() with the matching value column; the other order
// would put the previous tab's labels beside the new values. Unknown commands change nothing here.
void MatchStatisticsControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    if (command == "stats_quit") {
        ScreenManager* screens = ScreenManager::getSingletonPtr();
        GuiControl* screen = screens ? screens->getScreen(kScreenName) : nullptr;
        // The screen is hidden just when the manager knows it and it is active, so a repeated quit
        // command does nothing more.
        if (screen && screen->isActive())
            screens->hideScreen(kScreenName);
    } else if (command == "stats_military") {
        mCurrentTab = MILITARY;
        showTab(MILITARY_VALUES);
        buildRowBackdrop();
    } else if (command == "stats_diplomatic") {
        mCurrentTab = DIPLOMACY;
        showTab(DIPLOMACY_VALUES);
    } else if (command == "stats_economy") {
        mCurrentTab = ECONOMY;
        showTab(ECONOMY_VALUES);
    } else if (command == "stats_general") {
        mCurrentTab = GENERAL;
        showTab(GENERAL_VALUES);
    } else if (command == "stats_research") {
        mCurrentTab = RESEARCH;
        showTab(RESEARCH_VALUES);
    }
}

// Work asked for through mDirty is done here once. buildCategoryColumn() sets the sub-headline
// again, but rebuilds the labels just when mLabelsDirty is set as well.
bool MatchStatisticsControl::update(float)
{
    if (mDirty) {
        mDirty = false;
        buildCategoryColumn();
    }
    return true;
}

void MatchStatisticsControl::reset()
{
    // Deleting the children deletes the category column, the value columns and the row backdrop.
    if (mFactionsPanel)
        mFactionsPanel->removeAllChildren(true);
    if (mContentPanel)
        mContentPanel->removeAllChildren(true);
    // These pointers now refer to deleted panels. Null tells showTab() that there is no label
    // column to empty and makes buildRowBackdrop() create a new panel.
    mCategoryColumn = nullptr;
    mRowBackdrop = nullptr;
    mFactions.clear();
    mValues.clear();
    mValuePanels.clear();
    // Restarts the position at which buildFactionPanels() stores its columns, to stay in step with
    // the emptied mFactions.
    mPanelIndex = 0;
}

GameData* MatchStatisticsControl::matchData() const
{
    // A process that joined another host has no server of its own: its copy of the match is all it holds.
    ScreenHost* host = ScreenHost::get();
    if (!host)
        return nullptr;
    GameData* served = host->getServerGameData();
    return served ? served : host->getClientGameData();
}

// Returns -1 when there is no host or no local faction. The result is compared with the factionID
// of a record to decide which cells are highlighted.
int MatchStatisticsControl::localFactionId() const
{
    ScreenHost* host = ScreenHost::get();
    Faction* local = host ? host->getLocalFaction() : nullptr;
    return local ? local->id : -1;
}

// Keeps pointers to the factions of the match without owning them. Null entries are skipped, so an
// index into mFactions, mValues and mValuePanels is a position in this list and not a faction id.
void MatchStatisticsControl::loadFactions()
{
    GameData* data = matchData();
    if (!data)
        return;
    for (const auto& entry : data->getFactions())
        if (entry.second)
            mFactions.emplace_back(entry.first, entry.second);
    mValues.assign(mFactions.size(), FactionValues());
    // Until rankFactions() runs, everyone stands on the last place, for example 4 in a match of
    // four.
    for (FactionValues& values : mValues)
        values.placement = static_cast<int>(mFactions.size());
}

// Gives null for an index outside the table, which also covers the time before the panels are
// built. The builders rely on this when they look up their column.
Panel* MatchStatisticsControl::getValuePanel(int faction, int column) const
{
    if (faction < 0 || faction >= static_cast<int>(mValuePanels.size()) || column < 0 || column >= COLUMN_COUNT)
        return nullptr;
    return mValuePanels[faction][column];
}

// Builds the whole table in passes: label column and headline, then a name panel and five empty
// columns per faction, then the cells. The new panels are handed to mFactionsPanel and
// mContentPanel, whose clearing in reset() deletes them.
void MatchStatisticsControl::buildFactionPanels()
{
    // Without a match, or without the two panels of the overlay, the screen shows its headline alone.
    if (!mFactionsPanel || !mContentPanel || !matchData())
        return;
    mCategoryColumn = new Panel("Category", "Category");
    // Laid out as the value columns are, so each label starts on its values' line (a centred flow starts
    // lower, by half of what the frame adds).
    mCategoryColumn->setLayout(verticalFlow(10, false));
    mCategoryColumn->setSize(mColumnWidth, kColumnHeight);
    mCategoryColumn->setTexture("Blue");
    mContentPanel->add(mCategoryColumn);

    auto* headlinePanel = new Panel("FactionHeadlinePanel", "FactionHeadlinePanel");
    headlinePanel->setLayout(verticalFlow(5, false));
    headlinePanel->setSize(mColumnWidth, mRowHeight);
    auto* headline = new TextArea("FactionHeadline", "FactionHeadline", "Default/Text");
    headline->setSize(mColumnWidth, mRowHeight);
    // The column's headline in the player's language.
    headline->setTextUtf8("[matchstats_factions]");
    headline->setModel("Default/Caption2");
    headlinePanel->add(headline);
    mFactionsPanel->add(headlinePanel);

    const int local = localFactionId();
    // One array of null pointers per faction, filled below. Its size must equal that of mFactions,
    // since both are read with the same index.
    mValuePanels.assign(mFactions.size(), {});
    for (const auto& entry : mFactions) {
        const LayoutStatistics* record = entry.second->getStatistics();
        // The running number keeps element names apart: the first faction built at counter 0 gets
        // "ListID1Factions" as the base of its names, the next "ListID2Factions".
        ++mNameCounter;
        const std::string base = "ListID" + std::to_string(mNameCounter) + "Factions";
        auto* panel = new Panel(base + "Panelf", base + "Panelf");
        panel->setLayout(verticalFlow(5, false));
        panel->setSize(mColumnWidth, mRowHeight);
        auto* name = new TextArea(base + "Panelf1", base + "Panelf1", "Default/Text");
        // A faction's name is a player's words: shown as written, never read as a key or mark-up.
        name->mLocalize = false;
        name->mPlainText = true;
        name->setText(record->factionName);
        auto* race = new TextArea(base + "Panelf2", base + "Panelf2", "Default/Text");
        race->setTextUtf8("[" + raceTypeToString(entry.second->race) + "]");
        for (TextArea* text : {name, race}) {
            text->setModel("Default/Caption2");
            text->mHorizontalAlignment = 1;
            text->mVerticalAlignment = 0;
            text->setSize(128, 25);
            if (record->factionID == local)
                text->setColour(kHighlight, true);
            panel->add(text);
        }
        mFactionsPanel->add(panel);
        for (int column = 0; column < COLUMN_COUNT; ++column) {
            auto* values = new Panel(base + kColumnNames[column], base + kColumnNames[column]);
            values->setLayout(verticalFlow(10, false));
            values->setSize(mColumnWidth, kColumnHeight);
            values->setTexture("Blue");
            mContentPanel->add(values);
            // mPanelIndex moves on once per faction, so row n of mValuePanels belongs to entry n
            // of mFactions.
            mValuePanels[mPanelIndex][column] = values;
        }
        ++mPanelIndex;
    }

    using Builder = void (MatchStatisticsControl::*)(int, const LayoutStatistics&, bool);
    // Runs each category for every faction before going on to the next. Each builder adds its
    // score to FactionValues::overall, and all four must be finished for all factions before any
    // placement can be worked out.
    for (Builder build : {&MatchStatisticsControl::buildMilitaryValues, &MatchStatisticsControl::buildEconomyValues,
                          &MatchStatisticsControl::buildResearchValues, &MatchStatisticsControl::buildDiplomacyValues})
        for (size_t index = 0; index < mFactions.size(); ++index) {
            const LayoutStatistics& record = *mFactions[index].second->getStatistics();
            (this->*build)(static_cast<int>(index), record, record.factionID == local);
        }
    // Must stand between the two passes: it compares the finished overall values, and the general
    // cells below print the placement it stores.
    rankFactions();
    for (size_t index = 0; index < mFactions.size(); ++index) {
        const LayoutStatistics& record = *mFactions[index].second->getStatistics();
        buildGeneralValues(static_cast<int>(index), record, record.factionID == local);
    }
    // Every column starts hidden; showTab() then shows the one that belongs to the tab.
    hideValuePanels();
}

// ---- the value cells ----

// The width inside a column's frame (its texture's border), where its cells are drawn.
int MatchStatisticsControl::innerWidth(const Panel& column) const
{
    // With a width of 175 and insets of 5 on either side, 165 is left. The lower bound of 1 keeps
    // a wide frame from giving a zero or negative width.
    return std::max(1, column.getSize().first - column.insets[0] - column.insets[2]);
}

// The caller owns the returned cell until it adds it to a panel. The text is set before relayout()
// so that the layout is worked out for the final text.
TextArea* MatchStatisticsControl::createValueText(const std::string& name, const std::string& text, bool local)
{
    auto* cell = new TextArea(name, name, "Default/Caption2");
    // Every cell keeps the row height, so the rows of the columns and the backdrop line up.
    cell->mAutoSize = false;
    cell->setSize(mColumnWidth, mRowHeight);
    cell->mHorizontalAlignment = 0;
    // Centred in the row like its label, so a row reads as one line across the table.
    cell->mVerticalAlignment = 1;
    cell->setTextUtf8(text);
    cell->relayout();
    if (local)
        cell->setColour(kHighlight, true);
    return cell;
}

// Appends one cell to the column, so the order of the calls is the order of the rows. The counter
// is raised after use, which gives the next cell another name.
void MatchStatisticsControl::addValueText(int column, int index, const char* tabName, const std::string& text,
                                          bool local)
{
    TextArea* cell = createValueText(tabName + std::to_string(mNameCounter), text, local);
    ++mNameCounter;
    if (Panel* panel = getValuePanel(index, column)) {
        // Narrows the cell from the full column width to the space inside the frame, as is done
        // for the labels.
        cell->setSize(innerWidth(*panel), mRowHeight);
        panel->add(cell);
    }
    else
        delete cell;
}

// Writes a console line such as "Military Spieler 0 : 120". The number after the name is the
// position in mFactions, not the faction id.
void MatchStatisticsControl::traceValue(const char* tab, int index, int value) const
{
    std::cout << tab << " Spieler " << index << " : " << value << std::endl;
}

// Adds the fifteen military rows in the order of their labels and sums the score: successes count
// ten points, losses and flights take ten away. With 3 battles won and 1 lost the score so far is
// 30 - 10 = 20.
void MatchStatisticsControl::buildMilitaryValues(int index, const LayoutStatistics& r, bool local)
{
    const char* const tab = "MilitaryStatistic";
    int64_t value = 0;
    // The cell shows the clamped number and the score uses the same one, so the two agree. The
    // product is taken in 64 bits and cannot overflow.
    auto row = [&](int64_t shown, int weight) {
        addValueText(MILITARY_VALUES, index, tab, std::to_string(clamped(shown)), local);
        value += weight * static_cast<int64_t>(clamped(shown));
    };
    row(r.wonBattles, 10);
    row(r.lostBattles, -10);
    row(r.ceasedBattles, 10);
    row(r.fledFromBattle, -10);
    row(r.seizedPlanets, 10);
    row(r.lostPlanets, -10);
    row(r.repelledInvasions, 10);
    row(r.bombardedPlanets, 10);
    row(sumOf(r.constructedShips), 10);
    row(sumOf(r.shipLosses), -10);
    row(sumOf(r.shipKills), 10);
    // The strength row: its float times ten joins the value in floating point, then the sum is truncated.
    // A strength from the host may be anything: bounded, and not a number counts as 0.
    const float strength =
        std::isfinite(r.bestBattleStrength) ? std::max(-kBound, std::min(kBound, r.bestBattleStrength)) : 0.0f;
    addValueText(MILITARY_VALUES, index, tab, std::to_string(static_cast<int>(strength)), local);
    // The cell drops the fraction, but the score keeps it until here: with 20 points so far, a
    // strength of 12.34 shows as 12 and gives 123.4 + 20 = 143.4, stored as 143.
    const float mixed = strength * 10.0f + static_cast<float>(clamped(value));
    // Bounded before the cast, because converting a float that does not fit the integer type is
    // undefined.
    value = static_cast<int64_t>(std::max(-kBound, std::min(kBound, mixed)));
    row(sumOf(r.constructedDeepspaceStructures), 10);
    row(sumOf(r.deepspaceLosses), -10);
    row(sumOf(r.deepspaceKills), 10);
    if (Panel* panel = getValuePanel(index, MILITARY_VALUES))
        panel->pack(true, false);
    FactionValues& values = mValues[index];
    values.military = clamped(value);
    // Widened before adding and clamped afterwards, so the running total stops at the int32 limits
    // and does not wrap. The other three categories do the same.
    values.overall = clamped(static_cast<int64_t>(values.overall) + values.military);
    traceValue("Military", index, values.military);
}

// Adds the fifteen economy rows in label order. Large amounts are divided to bring them near the
// scale of the small counters, and used resources raise the score just as farmed ones do.
void MatchStatisticsControl::buildEconomyValues(int index, const LayoutStatistics& r, bool local)
{
    const char* const tab = "EconomyStatistic";
    int64_t value = 0;
    // A positive weight multiplies, a negative one divides (toward zero).
    auto row = [&](int64_t shown, int weight) {
        const int number = clamped(shown);
        addValueText(ECONOMY_VALUES, index, tab, std::to_string(number), local);
        // Weight -100 turns 250 tax into 2 points and -250 into -2; weight 10 turns 3 planets into
        // 30. Each row is divided by itself, so remainders of different rows do not add up.
        value += weight > 0 ? static_cast<int64_t>(number) * weight : number / -weight;
    };
    row(r.farmedTax, -100);
    row(r.farmedChoxid, -10);
    row(r.farmedBoronium, -10);
    row(r.usedTax, -100);
    row(r.usedChoxid, -10);
    row(r.usedBoronium, -10);
    row(r.maxTaxDifference, -10);
    row(r.maxOfficers, 1);
    // Categories 0, 4 and 8 together fill the row labelled [military_buildings], 2 fills
    // [economy_buildings] and 1 fills [research_buildings]. Components of other categories appear
    // in none of these rows.
    row(categoryCount(r.constructedPlanetComponents, {0, 4, 8}), 10);
    row(categoryCount(r.constructedPlanetComponents, {2}), 10);
    row(categoryCount(r.constructedPlanetComponents, {1}), 10);
    row(r.maxEmpirePopulation, -1000);
    row(r.colonizedStarsystems, 10);
    row(r.exploredStarsystems, 10);
    row(r.constructedColonies, 10);
    if (Panel* panel = getValuePanel(index, ECONOMY_VALUES))
        panel->pack(true, false);
    FactionValues& values = mValues[index];
    values.economy = clamped(value);
    values.overall = clamped(static_cast<int64_t>(values.overall) + values.economy);
    traceValue("Economy", index, values.economy);
}

// Shows five counters and scores ten points for each unit: 4, 3, 2, 1 and 6 give 160. The list
// must keep the order of the research labels.
void MatchStatisticsControl::buildResearchValues(int index, const LayoutStatistics& r, bool local)
{
    int64_t value = 0;
    // The xeno row counts like the other four: ten times the ruins it shows.
    for (int32_t shown : {r.maxResearchOutput, r.mainTechs, r.extraTechs, r.investigatedXenoRuins, r.overallTechs}) {
        addValueText(RESEARCH_VALUES, index, "ResearchStatistic", std::to_string(shown), local);
        value += 10 * static_cast<int64_t>(shown);
    }
    if (Panel* panel = getValuePanel(index, RESEARCH_VALUES))
        panel->pack(true, false);
    FactionValues& values = mValues[index];
    values.research = clamped(value);
    values.overall = clamped(static_cast<int64_t>(values.overall) + values.research);
    traceValue("Research", index, values.research);
}

// Every row counts ten points per unit, wars as well as peace treaties: 2 wars and 1 peace give
// 30. The fifteen fields follow the order of the diplomacy labels.
void MatchStatisticsControl::buildDiplomacyValues(int index, const LayoutStatistics& r, bool local)
{
    int64_t value = 0;
    for (int32_t shown :
         {r.war, r.peace, r.armistice, r.mekmeran_payed_choxid, r.krogul_payed_choxid, r.llell_payed_choxid,
          r.xelshok_payed_choxid, r.mekmeran_max_reputation, r.krogul_max_reputation, r.llell_max_reputation,
          r.xelshok_max_reputation, r.mekmeran_used_bonus, r.krogul_used_bonus, r.llell_used_bonus,
          r.xelshok_used_bonus}) {
        addValueText(DIPLOMACY_VALUES, index, "DiplomacyStatistic", std::to_string(shown), local);
        value += 10 * static_cast<int64_t>(shown);
    }
    if (Panel* panel = getValuePanel(index, DIPLOMACY_VALUES))
        panel->pack(true, false);
    FactionValues& values = mValues[index];
    values.diplomacy = clamped(value);
    values.overall = clamped(static_cast<int64_t>(values.overall) + values.diplomacy);
    traceValue("Diplomacy", index, values.diplomacy);
}

// Prints nine rows from the record and from the finished scores, and adds nothing to them. It must
// run after rankFactions(), or the last row would still show the starting placement.
void MatchStatisticsControl::buildGeneralValues(int index, const LayoutStatistics& r, bool local)
{
    const FactionValues& values = mValues[index];
    const char* const tab = "GeneralStatistic";
    addValueText(GENERAL_VALUES, index, tab, formatPlayedTime(r.timePlayed), local);
    for (int shown : {r.playedRounds, getFactionCount(), values.military, values.economy, values.research,
                      values.diplomacy, values.overall, values.placement})
        addValueText(GENERAL_VALUES, index, tab, std::to_string(shown), local);
    if (Panel* panel = getValuePanel(index, GENERAL_VALUES))
        panel->pack(true, false);
    traceValue("General", index, values.overall);
}

std::string MatchStatisticsControl::formatPlayedTime(int seconds)
{
    // Read as a clock: the minutes always take two digits ("1:02", not "1:2").
    const int whole = std::max(0, seconds);
    // The hours are not limited to a day: 36300 s gives "10:05" and 90000 s gives "25:00".
    // Negative input was raised to 0 above.
    const int minutes = (whole / 60) % 60;
    return std::to_string(whole / 3600) + (minutes < 10 ? ":0" : ":") + std::to_string(minutes);
}

// Overall values 30, 10 and 20 give the places 1, 3 and 2. Equal values share the lower place: 20,
// 20 and 10 give 2, 2 and 3. The result keeps the order of the input.
std::vector<int> MatchStatisticsControl::placements(const std::vector<int>& overall)
{
    std::vector<int> placed(overall.size(), static_cast<int>(overall.size()));
    for (size_t i = 0; i < overall.size(); ++i)
        for (size_t j = 0; j < overall.size(); ++j)
            if (i != j && overall[j] < overall[i])
                --placed[i];
    return placed;
}

// Copies the overall values out in faction order, so place i can be written straight back to
// faction i.
void MatchStatisticsControl::rankFactions()
{
    std::vector<int> overall;
    for (const FactionValues& values : mValues)
        overall.push_back(values.overall);
    const std::vector<int> placed = placements(overall);
    for (size_t i = 0; i < mValues.size(); ++i)
        mValues[i].placement = placed[i];
}

// ---- tabs ----

void MatchStatisticsControl::hideValuePanels()
{
    for (const auto& columns : mValuePanels)
        for (Panel* column : columns)
            if (column)
                column->hide();
}

// Switches the visible column. The caller sets mCurrentTab first, since the labels come from that
// tab and not from the argument, which must be a valid ValueColumn because it indexes the array
// unchecked.
void MatchStatisticsControl::showTab(int column)
{
    if (mCategoryColumn)
        mCategoryColumn->removeAllChildren(true);
    // Label names start again at "ListID1"; the labels that held those names were deleted just
    // above.
    mNameCounter = 0;
    // Without this flag buildCategoryColumn() would set the sub-headline and leave the emptied
    // label column as it is.
    mLabelsDirty = true;
    buildRowBackdrop();
    hideValuePanels();
    for (size_t index = 0; index < mValuePanels.size(); ++index)
        if (Panel* panel = mValuePanels[index][column])
            panel->show();
    buildCategoryColumn();
}

// Safe to call repeatedly: the sub-headline is set on each call, the labels are added just when
// they are marked dirty. Without a label column the flag stays set.
void MatchStatisticsControl::buildCategoryColumn()
{
    if (mSubHeadline)
        mSubHeadline->setTextUtf8(kTabHeadlines[mCurrentTab]);
    if (!mLabelsDirty || !mCategoryColumn)
        return;
    for (const std::string& label : mLabels[mCurrentTab]) {
        if (label == EMPTY_LABEL)
            continue;
        ++mNameCounter;
        const std::string name = "ListID" + std::to_string(mNameCounter) + kCategoryNames[mCurrentTab];
        auto* text = new TextArea(name, name, "Default/Text");
        // Right-aligned inside the column's frame: a label as wide as the whole column would end under it.
        const int width = innerWidth(*mCategoryColumn);
        text->mAutoSize = false;
        text->setSize(width, mRowHeight);
        text->mMultiLine = true;
        text->setTextUtf8(label);
        text->setModel("Default/Caption2");
        // The model's text measure leaves the label one line high: it takes the row height again, and the
        // model's bottom alignment gives way to the row's centre, where the values stand.
        text->setSize(width, mRowHeight);
        text->mVerticalAlignment = 1;
        text->relayout();
        mCategoryColumn->add(text);
    }
    mCategoryColumn->pack(true, false);
    if (mContentPanel)
        mContentPanel->pack(true, false);
    // The backdrop takes its size from the content panel, which has just been packed, so for this
    // tab it is built again with the new size.
    if (mCurrentTab == MILITARY)
        buildRowBackdrop();
    mLabelsDirty = false;
}

// Draws the row stripes behind the table. The panel is created once per activation and reused
// afterwards, with its old rows deleted before the new ones take the same names.
void MatchStatisticsControl::buildRowBackdrop()
{
    if (!mContentPanel)
        return;
    if (!mRowBackdrop) {
        mRowBackdrop = new Panel("DesignPanel", "DesignPanel");
        mRowBackdrop->setLayout(verticalFlow(10, false));
        mRowBackdrop->setTexture("Red");
        // Out of the content's flow: it lies beneath the columns and fills their panel.
        mContentPanel->add(mRowBackdrop, 0);
        mRowBackdrop->setPosition(0, 0);
        mRowBackdrop->setRelativeSize(1.0f, 1.0f);
        mRowBackdrop->setZOrder(0);
    } else {
        mRowBackdrop->removeAllChildren(true);
    }
    const int width = mContentPanel->getOuterSize().first;
    mRowBackdrop->setSize(width, mContentPanel->getOuterSize().second);
    // Fifteen rows match the longest label tables. They use the row height and the spacing of 10
    // of the value columns, so a change to either must be made in both places.
    for (int row = 1; row <= BACKDROP_ROWS; ++row) {
        const std::string name = "DesignPanel" + std::to_string(row);
        auto* panel = new Panel(name, name);
        panel->setSize(width, mRowHeight);
        panel->setTexture("Blue");
        mRowBackdrop->add(panel);
    }
}
