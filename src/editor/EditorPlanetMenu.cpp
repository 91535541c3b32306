// The editor's planet context menu: alias, owner, the planet model's values and the populations of one planet
// of the shown star system, populating it for an owner, focus and technology range, a new look, and the hand
// over to the planet management screen. The sliders report through the editor's slider listener.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "editor/Editor.h"
#include "editor/StarsystemEditorController.h"
#include "editor/StarsystemEditorPanel.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetAppearance.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SaturatingTruncate.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ActionEvent.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/ListRow.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "scene/SceneController.h"
#include "screens/PlanetManagementControl.h"
#include "screens/ScreenHost.h"
#include "starsystem/PlanetVisual.h"

namespace {

const char* const MENU = "PlanetContextMenu";
const char* const ALIAS = "PlanetContextMenu/AliasName";
const char* const OWNER = "PlanetContextMenu/Faction/cb";
const char* const FOCUS = "PlanetContextMenu/Focus/cb";
const char* const FILL = "PlanetContextMenu/Fill/Slider";
const char* const TECH_MIN = "PlanetContextMenu/TechLevelMin/Cb";
const char* const TECH_MAX = "PlanetContextMenu/TechLevelMax/Cb";
const char* const OWN_MIN = "PlanetContextMenu/FactionMinTechLevel";
const char* const OWN_MAX = "PlanetContextMenu/FactionMaxTechLevel";
const char* const WATER = "PlanetContextMenu/Water/Slider";
const char* const TEMPERATURE = "PlanetContextMenu/Temperatur/Slider";
const char* const VEGETATION = "PlanetContextMenu/Vegetation/Slider";
const char* const ICE = "PlanetContextMenu/Ice/Slider";
const char* const POPULATION = "PlanetContextMenu/PopulationHuman/Slider";
const char* const NATIVES = "PlanetContextMenu/NativePopulation/Slider";
const char* const SIZE = "PlanetContextMenu/Size/Slider";
// The focus values run from 0 to 4. The same count fills the focus box and bounds the check in
// createPlanetContext.
const int FOCUS_COUNT = 5;
// Humans, xor and arthrox: the races that own planets.
const int OWNER_RACES = 3;

// Reads a number from the planet section of the galaxy parameters and cuts it to an integer. The
// result is zero when the lookup yields none.
int planetGlobal(const char* key)
{
    return truncateTo<int32_t>(Globals::getSingleton()->getNumberOrZero("galaxyParameters", "planet", key));
}

// The size range of a consistency; gas for anything but solid, as the size slider writes it.
std::pair<int, int> sizeRange(int32_t consistency)
{
    // The slider and the model must use the same range, because the slider holds only the offset
    // from the smallest size.
    if (consistency == PLANET_SOLID)
        return {planetGlobal("minSizeSolid"), planetGlobal("maxSizeSolid")};
    return {planetGlobal("minSizeGas"), planetGlobal("maxSizeGas")};
}

std::string oneDecimal(float value) { return floatToStringPrecision(value, 1); }

} // namespace

// Does nothing without a GUI or a text area of that name, so callers need not check for either.
static void setLabel(GuiManager* gui, const std::string& name, const std::string& text)
{
    if (TextArea* area = gui ? gui->getTextArea(name) : nullptr)
        area->setTextUtf8(text);
}

// Stepped with n steps (indices 0 ... n - 1) at the index, carrying the planet id.
static void setStepped(GuiManager* gui, const char* name, int32_t planetId, int64_t steps, int64_t index,
                       const std::string& label)
{
    Slider* slider = gui ? gui->getSlider(name) : nullptr;
    if (slider) {
        // The slider carries the planet id, and onPlanetSlider looks up the planet to change by
        // it. A slider that is not refreshed for a new planet would still write to the earlier
        // one.
        slider->mActionValue = planetId;
        // The count comes in 64 bits so that callers can add and subtract without overflow; it is
        // then forced into the range of int, a negative count becoming 0. The steps are set before
        // the value, which is an index into them.
        slider->setSteps(static_cast<int>(std::clamp<int64_t>(steps, 0, std::numeric_limits<int>::max())));
        slider->setValue(static_cast<float>(index));
    }
    setLabel(gui, std::string(name) + "/Label", label);
}

// For values the model holds as plain numbers: the value itself is the slider position, with no
// steps and no offset. The id is stored for onPlanetSlider as in setStepped.
static void setFraction(GuiManager* gui, const char* name, int32_t planetId, float value)
{
    if (Slider* slider = gui ? gui->getSlider(name) : nullptr) {
        slider->mActionValue = planetId;
        slider->setValue(value);
    }
    setLabel(gui, std::string(name) + "/Label", floatToString(value));
}

// Fills the whole menu from the planet and shows it beside x. The vertical click position is not
// used, as placePlanetContext centres the menu. An unknown planet leaves the menu and the
// selection as they were.
void Editor::openPlanetContext(int32_t planetId, int x, int)
{
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    Planet* planet = galaxy ? galaxy->findPlanet(planetId) : nullptr;
    if (!planet)
        return;
    // Set before anything is filled, because refreshPlanetSliders puts this id into the sliders
    // and the menu's commands find their planet by it.
    mSelectedPlanetId = planetId;
    if (!mGuiManager)
        return;
    if (TextBox* alias = mGuiManager->getTextBox(ALIAS)) {
        alias->setTextWide(planet->aliasName);
        alias->moveCaretToEnd();
    }
    Panel* menu = mGuiManager->getElement(MENU);
    // The owner box is looked for inside the menu first and by its full name in the GUI only if
    // that fails.
    auto* owners = menu ? dynamic_cast<ComboBox*>(menu->findChild(OWNER, true)) : nullptr;
    if (!owners)
        owners = mGuiManager->getComboBox(OWNER);
    if (owners) {
        clearCombo(owners);
        owners->addItem("<none>", "<none>", -1, nullptr);
        std::string ownerRow = planet->factionID == -1 ? "<none>" : std::string();
        for (const auto& entry : mGameData->getFactions()) {
            const Faction* faction = entry.second;
            if (!faction || faction->race < 0 || faction->race >= OWNER_RACES)
                continue;
            const std::string name = wideToUtf8(faction->name);
            // The row is named after the faction, shows for example "(Id:7) Name", and carries the
            // faction id as its value. That value is what createPlanetContext takes as the new
            // owner.
            owners->addItemWide(name, L"(Id:" + std::to_wstring(entry.first) + L") " + faction->name, entry.first);
            if (entry.first == planet->factionID)
                ownerRow = name;
        }
        selectComboRow(owners, ownerRow);
    }
    if (ComboBox* focus = mGuiManager->getComboBox(FOCUS)) {
        // Refilled without selecting a row. createPlanetContext treats a missing focus as a change
        // of owner without populating.
        clearCombo(focus);
        for (int value = 0; value < FOCUS_COUNT; ++value) {
            const std::string name = planetFocusToString(value);
            focus->addItem(name, name, value, nullptr);
        }
    }
    // The fill slider belongs to no planet, so its position is kept from the last use and only its
    // label is brought up to date.
    if (Slider* fill = mGuiManager->getSlider(FILL))
        setLabel(mGuiManager, std::string(FILL) + "/Label", oneDecimal(fill->getValue()));
    // Without an owner the technology rows keep what they showed.
    if (const Faction* owner = planet->factionID != -1 ? mGameData->getFaction(planet->factionID) : nullptr)
        fillTechLevelCombos(owner);
    refreshPlanetSliders(planet);
    if (menu) {
        // Placed while still hidden, so the menu does not appear at its old position first.
        placePlanetContext(menu, x);
        menu->setVisible(true, true);
    }
}

// Puts the menu to the right of x, or to its left where it would not fit, and centres it
// vertically.
void Editor::placePlanetContext(Panel* menu, int x)
{
    if (!menu)
        return;
    const auto outer = menu->getOuterSize();
    const std::pair<int, int> viewport = getRenderViewportSize();
    // With a viewport 1280 wide and a menu 400 wide, x = 1000 would end at 1400, so the menu moves
    // to 600 and its right edge meets the click.
    if (x + outer.first > viewport.first)
        x -= outer.first;
    menu->setPosition(x, viewport.second / 2 - outer.second / 2);
}

// Offers the levels for populating and shows the faction's own range beside them. A null faction
// leaves both boxes and both labels empty, so no levels of a previous owner remain.
void Editor::fillTechLevelCombos(const Faction* faction)
{
    if (!mGuiManager)
        return;
    ComboBox* highest = mGuiManager->getComboBox(TECH_MAX);
    ComboBox* lowest = mGuiManager->getComboBox(TECH_MIN);
    for (ComboBox* box : {highest, lowest})
        if (box)
            clearCombo(box);
    setLabel(mGuiManager, OWN_MIN, "");
    setLabel(mGuiManager, OWN_MAX, "");
    if (!faction)
        return;
    const int maxLevel = maxTechLevel();
    // The highest level is included: a maximum of 10 gives eleven rows, "0" to "10", each with its
    // level as the value.
    for (int level = 0; level <= maxLevel; ++level) {
        const std::string name = std::to_string(level);
        for (ComboBox* box : {highest, lowest})
            if (box)
                box->addItem(name, name, level, nullptr);
    }
    // The highest level to populate with starts at the owner's start level.
    if (highest)
        selectComboRow(highest, std::to_string(faction->minTechlevel));
    // Together with the line above this makes the untouched range run from 0 to the owner's start
    // level, for example 0 to 3 for a start level of 3.
    if (lowest)
        selectComboRow(lowest, "0");
    setLabel(mGuiManager, OWN_MIN, "(" + std::to_string(faction->minTechlevel) + ")");
    setLabel(mGuiManager, OWN_MAX, "(" + std::to_string(faction->maxTechlevel) + ")");
}

// Writes the planet's values into the sliders. Solid planets get the surface values, populations
// and size, gas planets the size alone. Run it after each change that alters several values at
// once, as alterPlanetMood does.
void Editor::refreshPlanetSliders(Planet* planet)
{
    if (!planet || !mGuiManager)
        return;
    // The id stored in the sliders is the selected one and not read from the planet, so the planet
    // passed in must be the selected planet.
    const int32_t id = mSelectedPlanetId;
    PlanetDynamics* state = planet->getDynamics();
    if (planet->consistency == PLANET_SOLID) {
        if (const auto* model = dynamic_cast<const PlanetModelSolid*>(planet->getModel())) {
            setFraction(mGuiManager, WATER, id, model->water);
            setFraction(mGuiManager, TEMPERATURE, id, model->temperature);
            setFraction(mGuiManager, VEGETATION, id, model->vegetation);
            setFraction(mGuiManager, ICE, id, model->ice);
        }
        // The populations belong to the dynamics and not to the model, so they are shown even if
        // the model is of another kind. With a free capacity of 10 the slider has 11 steps, 0 to
        // 10; its position is the added population, while the label shows the figure from
        // getPopulation.
        if (state) {
            // The free capacity itself is a choice too: one step more than the capacity.
            setStepped(mGuiManager, POPULATION, id, static_cast<int64_t>(state->getFreeCapacity()) + 1,
                       state->additionalPopulation, std::to_string(state->getPopulation()));
            // Used directly as the number of steps, so a maximum of 5 gives the positions 0 to 4.
            const int natives = truncateTo<int32_t>(Globals::getSingleton()->getNumberOrZero(
                "galaxyParameters", "planetCharacteristicsDistribution", "nativeMaxPopulation"));
            setStepped(mGuiManager, NATIVES, id, natives, state->nativePopulation,
                       std::to_string(state->nativePopulation));
        }
    }
    if (planet->consistency == PLANET_SOLID || planet->consistency == PLANET_GAS) {
        const auto [low, high] = sizeRange(planet->consistency);
        // A planet without a model is shown at the smallest size. For a range of 3 to 8 the slider
        // has 6 steps, and size 5 lies at index 2; onPlanetSlider adds the 3 again.
        const int size = planet->getModel() ? planet->getModel()->size : low;
        // Both ends are sizes a planet may have.
        setStepped(mGuiManager, SIZE, id, static_cast<int64_t>(high) - low + 1, static_cast<int64_t>(size) - low,
                   std::to_string(size));
        return;
    }
    // Reached only by planets that are neither solid nor gas. Their labels are blanked, while the
    // sliders keep their positions.
    for (const char* name : {WATER, TEMPERATURE, VEGETATION, ICE, POPULATION, SIZE})
        setLabel(mGuiManager, std::string(name) + "/Label", "");
}

// The id only has to name a planet of the galaxy. The visual that is refreshed is the object
// hovered in the current scene, and nothing happens if that is not a planet.
void Editor::refreshPlanetObject(int32_t planetId)
{
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    ScreenHost* host = ScreenHost::get();
    SceneController* controller = host ? host->getCurrentController() : nullptr;
    if (!galaxy || !galaxy->findPlanet(planetId) || !controller)
        return;
    if (auto* visual = dynamic_cast<PlanetVisual*>(controller->getHoveredObject()))
        visual->refreshAppearance();
}

// Takes the position of the population slider as the added population of the selected planet. It
// reads the slider itself, so it needs no event value.
void Editor::applyHumanPopulation()
{
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    Planet* planet = galaxy ? galaxy->findPlanet(mSelectedPlanetId) : nullptr;
    Slider* slider = mGuiManager ? mGuiManager->getSlider(POPULATION) : nullptr;
    if (!planet || !slider || !planet->getDynamics())
        return;
    // Population is counted in whole units: a position of 4.9 adds 4.
    const uint32_t added = truncateTo<uint32_t>(slider->getValue());
    planet->getDynamics()->setAddedPopulation(added);
    setLabel(mGuiManager, std::string(POPULATION) + "/Label", std::to_string(added));
    refreshPlanetObject(mSelectedPlanetId);
}

// Returns true for each command of this menu, also when the planet is gone or lacks the value, and
// false only for commands it does not know. Most rows follow one path: find the planet by the
// slider's id, write the value, then renew the label and the visual.
bool Editor::onPlanetSlider(Slider* slider, float value)
{
    const std::string& command = slider->mActionCommand;
    // The same naming that setStepped and setFraction use, so the label they filled is the one
    // updated here.
    const std::string label = slider->getId() + "/Label";
    if (command == "cmd_planetcontext_fill") {
        setLabel(mGuiManager, label, oneDecimal(value));
        return true;
    }
    if (command == "cmd_planetcontext_population_human") {
        applyHumanPopulation();
        return true;
    }
    static const char* const kRows[] = {"cmd_planetcontext_temperatur", "cmd_planetcontext_water",
                                        "cmd_planetcontext_vegetation", "cmd_planetcontext_ice",
                                        "cmd_planetcontext_native_population", "cmd_planetcontext_size"};
    // Foreign commands have to leave here, before mActionValue is read, since only this menu's
    // sliders are known to hold a planet id in it.
    if (std::find_if(std::begin(kRows), std::end(kRows), [&](const char* row) { return command == row; }) ==
        std::end(kRows))
        return false;
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    Planet* planet = galaxy ? galaxy->findPlanet(slider->mActionValue) : nullptr;
    // An infinite or undefined value would spoil the model for good, so the command counts as
    // handled and changes nothing.
    if (!planet || !std::isfinite(value))
        return true;
    // Null for planets without a solid surface. Water, vegetation and ice need it, whereas
    // temperature and size belong to the common model and also work for gas planets.
    auto* solid = dynamic_cast<PlanetModelSolid*>(planet->getModel());
    std::string text;
    if (command == "cmd_planetcontext_temperatur" && planet->getModel()) {
        planet->getModel()->temperature = value;
        text = floatToString(value);
    } else if (command == "cmd_planetcontext_water" && solid) {
        solid->water = value;
        text = floatToString(value);
    } else if (command == "cmd_planetcontext_vegetation" && solid) {
        solid->vegetation = value;
        text = floatToString(value);
    } else if (command == "cmd_planetcontext_ice" && solid) {
        solid->ice = value;
        text = floatToString(value);
    } else if (command == "cmd_planetcontext_native_population" && planet->getDynamics()) {
        planet->getDynamics()->nativePopulation = truncateTo<int32_t>(value);
        text = std::to_string(planet->getDynamics()->nativePopulation);
    } else if (command == "cmd_planetcontext_size" && planet->getModel()) {
        // Turns the slider index back into a size: with a smallest size of 3, index 2 becomes 5.
        // The range must be chosen as in sizeRange, or the planet would change size as soon as the
        // slider is touched.
        const int low = sizeRange(planet->consistency == PLANET_SOLID ? PLANET_SOLID : PLANET_GAS).first;
        // The sum is formed as a double, so a large index plus the offset cannot overflow an
        // integer before it is cut to 32 bits.
        planet->getModel()->size = truncateTo<int32_t>(static_cast<double>(truncateTo<int32_t>(value)) + low);
        text = std::to_string(planet->getModel()->size);
    } else {
        // A known command for a value this planet does not have: label and visual stay as they
        // are.
        return true;
    }
    setLabel(mGuiManager, label, text);
    refreshPlanetObject(planet->id);
    return true;
}

// ---- commands ----

static Planet* selectedPlanet(const Editor& editor)
{
    // Looked up by id on each use, so a planet that has left the galaxy gives null and not a stale
    // pointer.
    GalaxyData* galaxy = editor.mGameData ? editor.mGameData->getGalaxy() : nullptr;
    return galaxy ? galaxy->findPlanet(editor.mSelectedPlanetId) : nullptr;
}

// Call this after a change of owner or alias so that the plates beside the objects are built anew.
// Without a star system panel there are none and the call does nothing.
static void rebuildPlates(const Editor& editor)
{
    if (editor.mStarsystemEditorController)
        if (StarsystemEditorPanel* panel = editor.mStarsystemEditorController->getScenePanel())
            panel->rebuildObjectPlates();
}

// Populates the selected planet anew for the chosen owner, focus and technology range. What can
// fail without a trace is checked first; once the components are cleared, the earlier content of
// the planet is gone.
void Editor::createPlanetContext(ActionEvent&)
{
    if (!mGuiManager || !mGameData)
        return;
    const std::optional<int32_t> chosen = comboValue(mGuiManager->getComboBox(OWNER));
    Planet* planet = selectedPlanet(*this);
    // Without a chosen owner row there is nothing to populate for.
    if (!planet || !chosen)
        return;
    const int32_t owner = *chosen;
    const Faction* faction = owner == -1 ? nullptr : mGameData->getFaction(owner);
    if (owner != -1 && !faction)
        return;
    planet->clearComponents();
    planet->factionID = owner;
    const std::optional<int32_t> focus = comboValue(mGuiManager->getComboBox(FOCUS));
    // Without a faction or a valid focus the work ends here: the planet is emptied and has its new
    // owner, but receives no components. The plates still have to show that.
    if (!faction || !focus || *focus < 0 || *focus >= FOCUS_COUNT) {
        rebuildPlates(*this);
        return;
    }
    Slider* fill = mGuiManager->getSlider(FILL);
    const std::optional<int32_t> lowest = comboValue(mGuiManager->getComboBox(TECH_MIN));
    const std::optional<int32_t> highest = comboValue(mGuiManager->getComboBox(TECH_MAX));
    // A missing slider counts as a fill of 0, and a level without a selection counts as 0.
    planet->fillWithComponents(faction, *focus, fill ? fill->getValue() : 0.0f, lowest.value_or(0),
                               highest.value_or(0));
    // The alias is taken over only within the length limit; a longer one is dropped and the planet
    // keeps its name, but it is still populated.
    if (TextBox* alias = mGuiManager->getTextBox(ALIAS))
        if (alias->getText().size() <= MAX_ALIAS_LENGTH)
            planet->aliasName = alias->getText();
    rebuildPlates(*this);
}

// Refills the technology boxes for the newly picked owner. The planet itself is not changed until
// createPlanetContext runs.
void Editor::onPlanetContextFaction(ActionEvent& event)
{
    const std::optional<int32_t> owner = comboValue(event.mSource);
    fillTechLevelCombos(owner && mGameData ? mGameData->getFaction(*owner) : nullptr);
}

void Editor::cancelPlanetContext(ActionEvent&)
{
    // Only hides the menu. The selected planet stays set, which openPlanetManagement relies on, as
    // it closes the menu before it looks the planet up.
    if (Panel* menu = mGuiManager ? mGuiManager->getElement(MENU) : nullptr)
        menu->setVisible(false, true);
}

void Editor::setPlanetAlias(ActionEvent&)
{
    Planet* planet = selectedPlanet(*this);
    TextBox* alias = mGuiManager ? mGuiManager->getTextBox(ALIAS) : nullptr;
    // A text over the limit is refused as a whole and not shortened.
    if (!planet || !alias || alias->getText().size() > MAX_ALIAS_LENGTH)
        return;
    planet->aliasName = alias->getText();
    rebuildPlates(*this);
}

// Hands the selected planet to the planet screen. It needs a shown star system as well, because
// showPlanet takes both. Each way out before the screen is shown leaves the editor's overlays in
// place.
void Editor::openPlanetManagement(ActionEvent& event)
{
    cancelPlanetContext(event);
    Planet* planet = selectedPlanet(*this);
    if (!planet || !mGuiManager || !mSelectedStarsystem) {
        writeLog("Editor: no planet of a shown star system is chosen, the planet screen does not open", "log.txt");
        return;
    }
    // A planet without an owner takes the one chosen in the menu, even though createPlanetContext
    // was not run. An owned planet keeps its owner whatever the box shows.
    if (planet->factionID == -1)
        if (const std::optional<int32_t> owner = comboValue(mGuiManager->getComboBox(OWNER)))
            if (*owner == -1 || mGameData->getFaction(*owner))
                planet->factionID = *owner;
    const char* const name = PlanetManagementControl::SCREEN_NAME;
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    auto* management = screens ? dynamic_cast<PlanetManagementControl*>(screens->getScreen(name)) : nullptr;
    if (!management) {
        writeLog("Editor: no \"PlanetManagement\" screen, the planet screen cannot open", "log.txt");
        return;
    }
    // The planet screen takes the place of the editor's overlays until it is closed (see update).
    setEditorOverlaysShown(false);
    screens->showScreen(name);
    // The screen is already up when it is asked to take the planet, so a refusal has to undo both
    // steps: hide the screen and bring the overlays back.
    if (!management->showPlanet(mSelectedPlanetId, mSelectedStarsystem)) {
        writeLog("Editor: the planet screen refused planet " + std::to_string(mSelectedPlanetId), "log.txt");
        screens->hideScreen(name);
        setEditorOverlaysShown(true);
        return;
    }
    // Set only once the screen has accepted the planet, so a refused attempt does not count as an
    // open planet screen.
    mPlanetScreenOpen = true;
}

void Editor::alterPlanetMood(ActionEvent&)
{
    Planet* planet = selectedPlanet(*this);
    Slider* temperature = mGuiManager ? mGuiManager->getSlider(TEMPERATURE) : nullptr;
    if (!planet || !temperature || !planet->getModel())
        return;
    // Generates the model's values from the temperature on the slider. The sliders are refreshed
    // afterwards because they would otherwise show the values from before.
    planet->getModel()->generate(temperature->getValue());
    refreshPlanetObject(planet->id);
    refreshPlanetSliders(planet);
}

void Editor::changePlanetScheme(ActionEvent&)
{
    Planet* planet = selectedPlanet(*this);
    PlanetAppearance* appearance = PlanetAppearance::getActive();
    if (!planet || !appearance || !planet->getSurfaceSet())
        return;
    // The surfaces are picked for the planet's consistency; without an active appearance or a
    // surface set there is nothing to pick from or into, and the look stays.
    appearance->pickSurfaces(*planet->getSurfaceSet(), planet->consistency);
    refreshPlanetObject(planet->id);
    refreshPlanetSliders(planet);
}
