// EmpireControl: the planet register. The planets of the known systems are collected in id order, filtered by
// owner and sorted (stable, descending); each is shown by its cached row of the selected form.
#include "screens/EmpireControl.h"

#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/Starsystem.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/ScrollPane.h"
#include "screens/PlanetViewPanel.h"

namespace {

struct SortItem {
    const char* text;
    const char* name;
};
const SortItem kOverviewItems[] = {{"[productivity]", "planetsort_productivity"},
                                   {"[research]", "planetsort_research"},
                                   {"[production]", "planetsort_production"}};
const SortItem kCharacteristicsItems[] = {{"[xeno_ruins]", "xeno_ruins"}};
const char* const kOverviewPreselected = "planetsort_production";
const char* const kCharacteristicsPreselected = "xeno_ruins";

const char* const kUnsettled = "SouthPanel/FilterOptions/Unsettled";
const char* const kOwn = "SouthPanel/FilterOptions/Own";
const char* const kHostile = "SouthPanel/FilterOptions/Hostile";

} // namespace

bool EmpireControl::isChecked(const std::string& id) const
{
    auto* box = mGuiManager ? dynamic_cast<CheckBox*>(mGuiManager->getElement(id)) : nullptr;
    return box && box->isChecked();
}

bool EmpireControl::passesFilter(const Planet& planet) const
{
    const int32_t local = mLocalFaction ? mLocalFaction->id : -1;
    if (planet.factionID == -1)
        return isChecked(kUnsettled);
    if (planet.factionID == local)
        return isChecked(kOwn);
    return isChecked(kHostile);
}

void EmpireControl::fillSortBox()
{
    const bool overview = mSelection == SELECTION_OVERVIEW;
    const std::string preselected = overview ? kOverviewPreselected : kCharacteristicsPreselected;
    mSortKey = preselected;
    ComboBox* box = mGuiManager ? mGuiManager->getComboBox(SORT_BOX) : nullptr;
    if (!box)
        return;
    box->clear();
    if (overview)
        for (const SortItem& item : kOverviewItems)
            box->addItem(item.name, item.text, -1, nullptr);
    else
        for (const SortItem& item : kCharacteristicsItems)
            box->addItem(item.name, item.text, -1, nullptr);
    box->selectItem(preselected);
}

void EmpireControl::showSelectedPane()
{
    const bool overview = mSelection == SELECTION_OVERVIEW;
    if (ScrollPane* shown = pane(overview ? OVERVIEW_PANE : CHARACTERISTICS_PANE))
        shown->setVisible(true, false);
    if (ScrollPane* hidden = pane(overview ? CHARACTERISTICS_PANE : OVERVIEW_PANE))
        hidden->setVisible(false, false);
}

uint64_t EmpireControl::sortValue(const Planet& planet) const
{
    const PlanetDynamics* live = planet.getDynamics();
    if (!live)
        return 0;
    if (mSortKey == "planetsort_production")
        return uint64_t{live->productionPoints} + live->productionBoost;
    if (mSortKey == "planetsort_research") {
        // Computed on a copy: the figure is the screen's, the client's planet state stays as the server sent it.
        PlanetDynamics state(*live);
        return state.computeResearchPoints(nullptr, mLocalFaction, state.computeSystemBonus(mGameData));
    }
    // Productivity is a fraction: compared in steps of a millionth, as a non-negative count.
    if (mSortKey == "planetsort_productivity")
        return live->productivity > 0.0f ? static_cast<uint64_t>(static_cast<double>(live->productivity) * 1e6) : 0;
    if (mSortKey == "xeno_ruins")
        return planet.hasXenoRuin() ? 1 : 0;
    return 0;
}

void EmpireControl::insertSorted(std::vector<Planet*>& sorted, std::vector<uint64_t>& values, Planet* planet) const
{
    const uint64_t value = sortValue(*planet);
    size_t at = 0;
    while (at < values.size() && values[at] >= value)
        ++at;
    sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), planet);
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(at), value);
}

PlanetViewPanel* EmpireControl::cachedRow(RowCache& cache, Planet* planet, int form)
{
    PlanetViewPanel*& row = cache[planet->id];
    // A planet object that replaced the one the row was built for (a reloaded match) gets a row of its own.
    if (row && row->getPlanet() != planet) {
        delete row;
        row = nullptr;
    }
    if (!row)
        row = new PlanetViewPanel(planet, form, mGameData, mLocalFaction);
    return row;
}

bool EmpireControl::ownRow(const PlanetViewPanel* row) const
{
    return row && row->getPlanet() && mLocalFaction && row->getPlanet()->factionID == mLocalFaction->id;
}

void EmpireControl::rebuildPlanetList()
{
    if (!mBound)
        return;
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    // 1. Collect: known systems in ascending id (the set is ordered), planets in the system's order.
    std::vector<Planet*> collected;
    if (galaxy)
        for (int32_t systemId : mLocalFaction->exploredStarsystems)
            if (Starsystem* system = galaxy->getStarsystem(systemId))
                for (Planet* planet : system->planets)
                    if (planet)
                        collected.push_back(planet);
    // 2. Filter.
    std::vector<Planet*> filtered;
    for (Planet* planet : collected)
        if (passesFilter(*planet))
            filtered.push_back(planet);
    // 3. Sort.
    std::vector<Planet*> sorted;
    std::vector<uint64_t> values;
    sorted.reserve(filtered.size());
    values.reserve(filtered.size());
    for (Planet* planet : filtered)
        insertSorted(sorted, values, planet);
    // 4.-6. The shown rows from the caches of the selected form, each form in its key's order.
    mShownRows.clear();
    const bool overview = mSelection == SELECTION_OVERVIEW;
    for (Planet* planet : sorted)
        mShownRows.push_back(overview ? cachedRow(mOverviewRows, planet, PlanetViewPanel::FORM_OVERVIEW)
                                      : cachedRow(mCharacteristicsRows, planet, PlanetViewPanel::FORM_CHARACTERISTICS));
    // 7. The pane emptied (the caches keep the rows) and refilled.
    ScrollPane* target = pane(overview ? OVERVIEW_PANE : CHARACTERISTICS_PANE);
    if (!target)
        return;
    emptyPane(*target);
    std::vector<Panel*> rows(mShownRows.begin(), mShownRows.end());
    target->addPanels(rows);
}

void EmpireControl::updateProjections()
{
    if (mSelection != SELECTION_OVERVIEW)
        return;
    for (PlanetViewPanel* row : mShownRows)
        if (ownRow(row))
            row->updateWithEconomy(mEconomy.get());
}

void EmpireControl::updateBuildQueues()
{
    if (mSelection != SELECTION_OVERVIEW)
        return;
    for (PlanetViewPanel* row : mShownRows)
        if (ownRow(row))
            row->updateBuildQueue();
}
