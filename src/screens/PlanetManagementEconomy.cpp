// PlanetManagementControl: the economy panel. Every figure is computed from the preview, a copy of the planet's
// state that the shift sliders edit; the live state changes only when the server's confirmation arrives. The
// preview's planet pointer still names the live planet: only const reads go through it, every result stays
// in the copy, and the faction is read only.
#include "screens/PlanetManagementControl.h"

#include <cmath>
#include <cstdio>

#include "core/Utilities.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/SlidingPanel.h"
#include "gui/TextArea.h"

namespace {

// The shift sliders: command, the preview's field, the value label and the slider channel.
struct ShiftSlider {
    const char* slider;
    const char* command;
    // A pointer to member, so one loop can write whichever shift of the preview belongs to the
    // moved slider.
    float PlanetDynamics::*field;
    const char* label;
    // Passed to the broadcast in sendShift. Channels 7 and 9 also make onSliderValueChanged redraw
    // the queue and component previews.
    int32_t channel;
};
// The order matters: refreshEconomyPanel picks rows by index, 0 for tax, 1 culture, 2 research, 3
// industry and 4 military. A row inserted or moved here needs the same change there.
const ShiftSlider kShifts[] = {
    {"SlidingPanel/Finances/Big/TaxrateShift/Slider", "cmd_finances_taxrateshift", &PlanetDynamics::taxrateShift,
     "SlidingPanel/Finances/Big/TaxrateShift/Value", 10},
    {"SlidingPanel/Culture/Big/CultureBudgetShift/Slider", "cmd_culture_budgetshift",
     &PlanetDynamics::cultureBudgetShift, "SlidingPanel/Culture/Big/CultureBudgetShift/Value", 8},
    {"SlidingPanel/Research/Big/ResearchBudgetShift/Slider", "cmd_research_budgetshift",
     &PlanetDynamics::researchBudgetShift, "SlidingPanel/Research/Big/ResearchBudgetShift/Value", 6},
    {"SlidingPanel/Industry/Big/IndustryBudgetShift/Slider", "cmd_industry_budgetshift",
     &PlanetDynamics::industryBudgetShift, "SlidingPanel/Industry/Big/IndustryBudgetShift/Value", 7},
    {"SlidingPanel/Defense/Big/MilitaryBudgetShift/Slider", "cmd_defense_budgetshift",
     &PlanetDynamics::militaryBudgetShift, "SlidingPanel/Defense/Big/MilitaryBudgetShift/Value", 9},
};

// closeOtherPanels compares these paths by content with the id of the opened panel, so an id
// spelled differently would get the opened panel closed as well.
const char* const kOverviewPanels[] = {
    "PlanetInfo/PlanetaryOverview/Moral/Background",    "PlanetInfo/PlanetaryOverview/Culture/Background",
    "PlanetInfo/PlanetaryOverview/Research/Background", "PlanetInfo/PlanetaryOverview/Industry/Background",
    "PlanetInfo/PlanetaryOverview/Finances/Background", "PlanetInfo/PlanetaryOverview/Defense/Background"};

std::wstring wide(const std::string& text) { return utf8ToWide(text); }

std::string percentLabel(int step)
{
    // Step 0 reads -20%, step 4 reads 0% and step 8 reads 20%. A step off the scale reads 0%, in
    // line with sliderStepToShift, which answers no shift for it.
    const int percent = step >= 0 && step < PlanetManagementControl::SHIFT_STEPS ? step * 5 - 20 : 0;
    return intToString(percent) + "%";
}

} // namespace

// ---- the names the panel's figures come from, in one place ----
// morale: updateMorale without moving it; pollution factor: getPollutionLevel; culture level and the
// other levels: the effective budgets ((budget + shift) x productivity); base points: baseResearch and
// baseProduction; planet bonus: the computed points less the base; the production grant:
// computeProductionBoost; the system bonus: computeSystemBonus; troops: updateDefence then defensePoints;
// the defence shown: getDefenceStrength.

float PlanetManagementControl::sliderStepToShift(int step)
{
    if (step < 0 || step >= SHIFT_STEPS)
        return 0.0f;
    // Step 6 gives (30 - 20) * 0.01 = 0.1. Keep this float expression the same as the one in
    // onSliderValueChanged, because shiftToSliderStep compares the results exactly.
    return static_cast<float>(step * 5 - 20) * 0.01f;
}

int PlanetManagementControl::shiftToSliderStep(float shift)
{
    // The inverse is found by trying each step with an exact float comparison. That works for
    // shifts produced by the same multiplication: -0.05f matches step 3. A value between two
    // steps, such as 0.07, matches none.
    for (int step = 0; step < SHIFT_STEPS; ++step)
        if (shift == sliderStepToShift(step))
            return step;
    // A shift that is not on the scale shows as the neutral middle step.
    return 4;
}

int PlanetManagementControl::draggedStep(float value)
{
    // 3.5 becomes 4 and 3.4 becomes 3. NaN and infinity are caught first, since converting them to
    // int is undefined, and count as the neutral step.
    return std::isfinite(value) ? static_cast<int>(std::floor(value + 0.5f)) : 4;
}

int PlanetManagementControl::releasedStep(float value)
{
    // Truncation drops the fraction, so 3.9 gives 3, where draggedStep gives 4. As there, a value
    // that is not finite counts as the neutral step.
    return std::isfinite(value) ? static_cast<int>(std::trunc(value)) : 4;
}

std::string PlanetManagementControl::formatPopulation(uint32_t thousands)
{
    char buffer[64];
    // The count is already in thousands, so a million of them is a billion people: 2500000 gives
    // "2.50" with the billion key, while 2500 falls through to the next branch and gives "2.50"
    // with the million key.
    if (thousands > 999999u) {
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(thousands) * 0.000001);
        return std::string(buffer) + " [abbreviation_billion]";
    }
    if (thousands > 999u) {
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(thousands) * 0.001);
        return std::string(buffer) + " [abbreviation_million]";
    }
    return std::to_string(thousands);
}

void PlanetManagementControl::setTrendIcon(Panel* element, int trend)
{
    if (!element)
        return;
    // A trend other than 1, 0 or -1 leaves the icon as it was.
    if (trend == 1)
        element->setTexture("Icon/Trend/Up");
    else if (trend == 0)
        element->setTexture("Icon/Trend/Hold");
    else if (trend == -1)
        element->setTexture("Icon/Trend/Down");
}

void PlanetManagementControl::setCreditsValue(int32_t current, int32_t preview, const std::string& id)
{
    std::string text = formatGrouped(preview) + " [abbreviation_credits] ";
    // A current value of 200 with a preview of 300 ends in "(200)"; equal values show a single
    // figure.
    if (current != preview)
        text += "(" + formatGrouped(current) + ")";
    setText(id, wide(text));
}

// ---- sliders ----

void PlanetManagementControl::onSliderValueChanged(SliderEvent& event)
{
    // Without a preview there is nothing to edit, and without a source there is no command to look
    // up.
    if (!mPreviewState || !event.source)
        return;
    const int step = draggedStep(event.value);
    // A step off the scale counts as no shift, the same rule percentLabel applies, so the stored
    // value and its label agree.
    const int percent = step >= 0 && step < SHIFT_STEPS ? step * 5 - 20 : 0;
    for (const ShiftSlider& row : kShifts) {
        if (event.source->mActionCommand != row.command)
            continue;
        (*mPreviewState).*row.field = static_cast<float>(percent) * 0.01f;
        setText(row.label, wide(percentLabel(step)));
        // One shift feeds several figures, for instance a spending row, the net income and a level
        // slider, so the whole panel is recomputed from the edited preview.
        refreshEconomyPanel();
        // The industry and military rows. Only these two shifts refresh the rounds to build shown
        // in the queue and the component list.
        if (row.channel == 7 || row.channel == 9) {
            previewQueueViews();
            previewInfoPanels();
        }
        return;
    }
}

void PlanetManagementControl::sendShift(const std::string& command)
{
    if (!mPlanet)
        return;
    for (const ShiftSlider& row : kShifts) {
        if (command != row.command)
            continue;
        // The value sent is read from the slider itself, not from the preview.
        Slider* slider = mGuiManager ? mGuiManager->getSlider(row.slider) : nullptr;
        if (!slider)
            return;
        // In editor mode the order is only logged, so nothing may be broadcast after this answers
        // true.
        if (keptFromServer("the budget shift on channel " + std::to_string(row.channel)))
            return;
        // The message carries the shift as a fraction, not the step: a slider at 6.0 sends 0.1.
        // Neither the live state nor the preview is touched here.
        PlanetSliderChangeMessage change(0, sliderStepToShift(releasedStep(slider->getValue())), mPlanetId);
        mSliderSource.broadcast(change, row.channel);
        return;
    }
}

// ---- overview panels ----

void PlanetManagementControl::onOverviewPanelOpened(const std::string& opened) { closeOtherPanels(opened); }

void PlanetManagementControl::closeOtherPanels(const std::string& opened)
{
    for (const char* id : kOverviewPanels) {
        if (opened == id)
            continue;
        // A path that is missing or names another kind of element gives null and is skipped.
        auto* panel = dynamic_cast<SlidingPanel*>(element(id));
        // onToggle flips the state, so calling it on a collapsed panel would open it.
        if (panel && panel->isExpanded())
            panel->onToggle();
    }
}

bool PlanetManagementControl::isOverviewPanelOpen() const
{
    for (const char* id : kOverviewPanels) {
        auto* panel = dynamic_cast<SlidingPanel*>(element(id));
        if (panel && panel->isExpanded())
            return true;
    }
    return false;
}

// ---- the panel ----

void PlanetManagementControl::refreshEconomyPanel()
{
    // All three are needed: the planet names the owner, the live state supplies the bracketed
    // values, and the preview supplies nearly everything else.
    if (!mPlanet || !mPlanetState || !mPreviewState)
        return;
    // Deliberately not const: the update and compute calls below write into the copy. The live
    // state beside it is const, so this method cannot change it by accident.
    PlanetDynamics& preview = *mPreviewState;
    const PlanetDynamics& live = *mPlanetState;
    GameData* data = matchData();
    // A factionID of -1 means no owner. Owner and economy are then both null and are handed to the
    // calculations that way.
    const Faction* owner = data && mPlanet->factionID != -1 ? data->getFaction(mPlanet->factionID) : nullptr;
    const Economy* economy = owner ? owner->resources : nullptr;
    auto sliderTo = [this](const std::string& id, float value) {
        if (Slider* slider = mGuiManager ? mGuiManager->getSlider(id) : nullptr)
            slider->setValue(value);
    };
    // Sets a shift slider and its label from the preview, so after a drag the slider rests on the
    // whole step that was stored.
    auto shiftSlider = [this, &preview](int index) {
        const ShiftSlider& row = kShifts[index];
        const int step = shiftToSliderStep(preview.*row.field);
        if (Slider* slider = mGuiManager ? mGuiManager->getSlider(row.slider) : nullptr)
            slider->setValue(static_cast<float>(step));
        setText(row.label, wide(percentLabel(step)));
    };

    // 1. Morale, without moving it.
    const float morale = preview.updateMorale(economy, owner, false);
    sliderTo("SlidingPanel/Moral/Small/Slider", morale);
    sliderTo("SlidingPanel/Moral/Big/Slider", morale);
    setTrendIcon(element("SlidingPanel/Moral/Small/Trend"), preview.compareMorale());
    setTrendIcon(element("SlidingPanel/Moral/Big/Trend"), preview.compareMorale());
    // 2. Productivity.
    sliderTo("SlidingPanel/Productivity/Small/Slider", preview.updateProductivity());
    // 3. Environment.
    sliderTo("SlidingPanel/Moral/Big/Environment/Slider", 1.0f - preview.getPollutionLevel());
    setTrendIcon(element("SlidingPanel/Moral/Big/Environment/Trend"), preview.pollutionTrend);
    // 4. Net income; trade brings nothing yet.
    const int64_t net = int64_t{preview.getIncome(economy, owner)} - preview.getIndustrySpending(economy, owner) -
                        preview.getCultureSpending(economy, owner) - preview.getResearchSpending(economy, owner) -
                        preview.getMilitarySpending(economy, owner) - preview.getUpkeep();
    // The chain starts from an int64_t, so each subtraction runs in 64 bits and only the final sum
    // is narrowed for formatting. Income 500, four spendings of 100 and upkeep 50 leave 50.
    const auto netIncome = static_cast<int32_t>(net);
    for (const char* id : {"SlidingPanel/Finances/Small/Value", "SlidingPanel/Finances/Big/Value"}) {
        setText(id, wide(formatGrouped(netIncome) + " [abbreviation_credits]"));
        // Zero takes the positive colour.
        if (TextArea* area = textArea(id))
            area->setColour(netIncome >= 0 ? positiveValueColour : negativeValueColour, true);
    }
    // 5. The tax shift.
    shiftSlider(0);
    // 6. Finance rows: the preview, the value in force in brackets.
    setCreditsValue(live.getIncome(economy, owner), preview.getIncome(economy, owner),
                    "SlidingPanel/Finances/Income/Tax/Value");
    setCreditsValue(0, 0, "SlidingPanel/Finances/Income/Trade/Value");
    // Both sides get the same economy and owner, so a bracket appears only where the two planet
    // states lead to different amounts.
    setCreditsValue(live.getIndustrySpending(economy, owner), preview.getIndustrySpending(economy, owner),
                    "SlidingPanel/Finances/Outcome/Industry/Value");
    setCreditsValue(live.getResearchSpending(economy, owner), preview.getResearchSpending(economy, owner),
                    "SlidingPanel/Finances/Outcome/Research/Value");
    setCreditsValue(live.getCultureSpending(economy, owner), preview.getCultureSpending(economy, owner),
                    "SlidingPanel/Finances/Outcome/Culture/Value");
    setCreditsValue(live.getMilitarySpending(economy, owner), preview.getMilitarySpending(economy, owner),
                    "SlidingPanel/Finances/Outcome/Defense/Value");
    setCreditsValue(live.getUpkeep(), preview.getUpkeep(), "SlidingPanel/Finances/Outcome/Other/Value");
    // 7. Culture.
    const uint32_t capacity = preview.computePopulationCapacity(true);
    // The results of these three calls are dropped; they run for what they store in the preview.
    // Keep them ahead of computePopulationGrowth below, which works on the same object.
    preview.updateUrbanDensity();
    preview.computeCulturePoints(economy, owner);
    preview.computeCultureNeed();
    const float cultureLevel = preview.getEffectiveCultureBudget(economy);
    sliderTo("SlidingPanel/Culture/Small/Slider", cultureLevel);
    sliderTo("SlidingPanel/Culture/Big/Slider", cultureLevel);
    shiftSlider(1);
    setText("SlidingPanel/Culture/Big/Population/Value", wide(formatPopulation(preview.getPopulation())));
    setText("SlidingPanel/Culture/Big/MaxPopulation/Value", wide(formatPopulation(capacity)));
    setText("SlidingPanel/Culture/Big/PopulationGrowth/Value",
            wide(floatToString(preview.computePopulationGrowth(owner) * 100.0f) + " [abbreviation_percent]"));
    setText("SlidingPanel/Culture/Big/NativePopulation/Value", wide(intToString(preview.nativePopulation)));
    // 8. Research.
    const uint32_t basic = preview.baseResearch(economy, owner);
    // The calculated points already contain the base: 130 points on a base of 100 make a planet
    // bonus of 30.
    const uint32_t planetBonus = preview.computeResearchPoints(economy, owner, 0.0f) - basic;
    // The system bonus applies to base and planet bonus together and loses its fraction in the
    // cast: 130 points at a factor of 0.25 give 32, for an overall 162.
    const auto systemBonus = static_cast<int64_t>(static_cast<float>(basic + planetBonus) *
                                                  preview.computeSystemBonus(data));
    const int64_t research = int64_t{basic} + planetBonus + systemBonus;
    const float researchLevel = preview.getEffectiveResearchBudget(economy);
    sliderTo("SlidingPanel/Research/Small/Slider", researchLevel);
    sliderTo("SlidingPanel/Research/Big/Slider", researchLevel);
    shiftSlider(2);
    setText("SlidingPanel/Research/Big/Basic/Value", wide(formatGrouped(static_cast<int>(basic))));
    setText("SlidingPanel/Research/Big/PlanetBonus/Value", wide(formatGrouped(static_cast<int>(planetBonus))));
    setText("SlidingPanel/Research/Big/SystemBonus/Value", wide(formatGrouped(static_cast<int>(systemBonus))));
    setText("SlidingPanel/Research/Big/Overall/Value", wide(formatGrouped(static_cast<int>(research))));
    // 9. Industry.
    const uint32_t base = preview.baseProduction(economy, owner);
    // As with research, the base is taken out of the total so that the two rows add up to it. The
    // grant is worked out separately and comes on top in the overall row.
    const uint32_t bonus = preview.computeProductionPoints(economy, owner) - base;
    const uint32_t grant = preview.computeProductionBoost(owner);
    const float industryLevel = preview.getEffectiveIndustryBudget(economy);
    sliderTo("SlidingPanel/Industry/Small/Slider", industryLevel);
    sliderTo("SlidingPanel/Industry/Big/Slider", industryLevel);
    shiftSlider(3);
    setText("SlidingPanel/Industry/Big/BaseProductionPoints/Value", wide(formatGrouped(static_cast<int>(base))));
    setText("SlidingPanel/Industry/Big/BonusProductionPoints/Value", wide(formatGrouped(static_cast<int>(bonus))));
    setText("SlidingPanel/Industry/Big/Grant/Value", wide(formatGrouped(static_cast<int>(grant))));
    setText("SlidingPanel/Industry/Big/Overall/Value",
            wide(formatGrouped(static_cast<int>(int64_t{base} + bonus + grant))));
    // 10. Defence.
    const float militaryLevel = preview.getEffectiveMilitaryBudget(economy);
    sliderTo("SlidingPanel/Defense/Small/Slider", militaryLevel);
    sliderTo("SlidingPanel/Defense/Big/Slider", militaryLevel);
    shiftSlider(4);
    // Must run before defensePoints is read on the next line, or the troop count would show the
    // value from before this update.
    preview.updateDefence(owner);
    setText("SlidingPanel/Defense/Big/TroopCount/Value", wide(formatGrouped(static_cast<int>(preview.defensePoints))));
    // Taken from the live state, unlike the troop count above, so this figure in the west panel
    // does not follow a shift that is still being previewed.
    setText("PlanetManagement/WestPanel/PlanetInfo/Main/Defense/Value",
            wide(intToString(live.getDefenceStrength(owner))));
}
