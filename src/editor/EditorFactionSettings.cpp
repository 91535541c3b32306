// The editor's faction settings: one panel per faction of the edited galaxy (player choice, name, race,
// team colours, technology levels, layout category, camera start view), the colour chooser and their
// commands. Every change goes straight into the factions of the edited game data.
#include <cmath>
#include <set>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/SceneType.h"
#include "core/ValueMessage.h"
#include "editor/Editor.h"
#include "editor/StarsystemEditorController.h"
#include "editor/StarsystemEditorPanel.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionColour.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/Panel.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "gui/ToggleButtonGroup.h"
#include "scene/CameraControl.h"
#include "scene/SceneController.h"
#include "screens/ScreenHost.h"
#include "shipdesigner/LayoutCategoryEditing.h"

namespace {

// The player types that the editor hands out: setPlayerFaction gives PLAYER to the chosen faction
// and AI_MEDIUM to the others.
const int PLAYER = 0;
const int AI_MEDIUM = 2;
const int RACE_HUMANS = 0;
const int FIRST_FREE_SECONDARY = 13;
// The highest id that addNewFaction gives out. Counting starts at 0, so it has 16 places to fill.
const int MAX_FACTION_ID = 15;
// Counted in wide characters, as storePlayerName cuts the name with substr.
const size_t MAX_FACTION_NAME = 32;
const char* const PLAYER_GROUP = "Editor/FactionPanel/PlayerSelection";
const char* const SCROLL_PANE = "Editor/FactionsSettings/ScrollPane";
const char* const PANEL_TEMPLATE = "FactionsSettings/FactionPanel";
const char* const CHOOSER = "Editor/ColorChooser";
const char* const NAME_EDITOR = "Editor/FactionSettings/EditName";
const char* const NAME_BOX = "FactionSettings/EditName/Textbox";
const char* const NAME_OK = "FactionSettings/EditName/OkBtn";
const char* const RACE_BUTTON = "FactionsSettings/FactionPanel/Race";
const char* const NAME_AREA = "FactionsSettings/FactionPanel/FactionName";

// One step of the race button. The caption belongs to race and not to next, so after a step the
// caption has to be looked up again for the new race.
struct RaceStep {
    int race;
    int next;
    const char* caption;
};
// The race button's cycle; a race outside it keeps its race.
const RaceStep kRaces[] = {
    {0, 1, "Human"},      {1, 2, "Xor"},        {2, 6, "Arthrox"},    {6, 5, "G-Krogul"},
    {5, 4, "G-Llell"},    {4, 7, "G-Mekmaran"}, {7, 0, "G-Xelshok"},
};

// Null for a race that is not in the table. Each next in the table is itself listed as a race,
// which lets cycleFactionRace look up the following step without a test: from 2 the cycle runs 6,
// 5, 4, 7, 0, 1 and back to 2.
const RaceStep* raceStep(int race)
{
    for (const RaceStep& step : kRaces)
        if (step.race == race)
            return &step;
    return nullptr;
}

// What differs between the two halves of the colour chooser, so that buildColourChooser can make
// both in one loop. The groups have to be separate, or a primary and a secondary colour could not
// be pressed at the same time.
struct ColourRow {
    const char* prefix;
    const char* command;
    const char* group;
    const char* container;
    const char* side;
};
const ColourRow kPrimaryRow{"primcolorbtn/", "cmd_color_chooser_prim_selected", "Editor/ColorChooser/PrimButtons",
                            "Editor/ColorChooser/PrimColor/Buttons", "Editor/ColorChooser/Center/Left"};
const ColourRow kSecondaryRow{"seccolorbtn/", "cmd_color_chooser_sec_selected", "Editor/ColorChooser/SecButtons",
                              "Editor/ColorChooser/SecColor/Buttons", "Editor/ColorChooser/Center/Right"};

// Null when the template table or the entry is missing. Both callers test for it: one logs and
// gives up, the other makes no buttons.
Panel* templatePanel(const std::string& id)
{
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    return templates ? templates->get(id) : nullptr;
}

// Searches below one given panel and not in the whole GUI, because the copies of a template have
// inner elements of the same names.
Panel* partOf(Panel* parent, const std::string& name)
{
    VardaneContainer* found = parent ? parent->findByName(name) : nullptr;
    return found ? found->asPanel() : nullptr;
}

// Null for a null parent, a missing element or an element of another type, so one test at the call
// covers the three cases.
template <class T>
T* partAs(Panel* parent, const std::string& name)
{
    return dynamic_cast<T*>(partOf(parent, name));
}

// A whole decimal number in range, nothing else: "3" but not "3x", " 3" or "-0".
std::optional<int> strictNumber(const std::string& text, int low, int high)
{
    // Nine digits give at most 999999999, which fits into 32 bits, so the sum below cannot
    // overflow before the range is tested.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Built digit by digit: 12 becomes 1 and then 1 * 10 + 2. Leading zeros are accepted, so
        // 007 reads as 7.
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

SceneController* currentController()
{
    ScreenHost* host = ScreenHost::get();
    return host ? host->getCurrentController() : nullptr;
}

void addDivider(ScrollPane* pane, const std::string& name, int height)
{
    Panel* inner = pane->getInnerPanel();
    if (!inner)
        return;
    auto* divider = new Panel(name, name);
    divider->setTexture("WhiteTrans33");
    divider->setSize(1, height);
    inner->add(divider, -1, true);
    // The content has changed, so the layout made before the divider was added no longer holds.
    pane->invalidateLayout();
}

} // namespace

int Editor::maxTechLevel()
{
    const float level = Globals::getSingleton()->getNumberOrZero("research", "technologies", "maxLevel");
    // Tested before the conversion, because casting a float that is not finite or too large for an
    // int is undefined. Infinity and values above 1000 give 1000. NaN and negative infinity are
    // not above 0 and give -1, with which the level boxes get no rows and strictNumber accepts no
    // level.
    if (!std::isfinite(level) || level > 1000.0f)
        return level > 0 ? 1000 : -1;
    return static_cast<int>(level);
}

// Null without game data as well as for an unknown id. A caller that gets a faction can therefore
// use mGameData without testing it again, as setPlayerFaction and removeFactionById do.
Faction* Editor::factionOf(int32_t id) const { return mGameData ? mGameData->getFaction(id) : nullptr; }

// ---- panels ----

void Editor::rebuildFactionPanels()
{
    // The group and the map still refer to the buttons and panels of the last build, so they are
    // emptied before the pane's content is cleared.
    ToggleButtonGroup::clearGroup(PLAYER_GROUP);
    mFactionPanels.clear();
    auto* pane = mGuiManager ? dynamic_cast<ScrollPane*>(mGuiManager->getElement(SCROLL_PANE)) : nullptr;
    if (!pane)
        return;
    pane->clearContent(true);
    addDivider(pane, "headline/DevideLine", 2);
    if (!mGameData)
        return;
    Panel* pattern = templatePanel(PANEL_TEMPLATE);
    if (!pattern) {
        writeLog("Editor: no faction panel template " + std::string(PANEL_TEMPLATE), "log.txt");
        return;
    }
    const int maxLevel = maxTechLevel();
    for (const auto& entry : mGameData->getFactions()) {
        Faction* faction = entry.second;
        if (!faction)
            continue;
        const std::string id = std::to_string(faction->id);
        // The id makes the outer panel's name unique. The elements inside keep the names from the
        // template, so they have to be searched for below their own panel.
        Panel* panel = pattern->instantiate("editorFactionPanel" + id, "editorFactionPanel" + id);
        fillFactionPanel(panel, *faction, maxLevel);
        if (Panel* inner = pane->getInnerPanel())
            inner->add(panel, panel->layoutConstraint, true);
        pane->invalidateLayout();
        // Lets cycleFactionRace and storePlayerName change a text in place without rebuilding the
        // panels.
        mFactionPanels[faction->id] = panel;
        addDivider(pane, "headline/DevideLine/Faction" + id, 1);
    }
}

// Connects one panel's controls to the editor and shows the faction's data in them. The faction is
// not changed here: changes arrive later as commands, which find it by the id put into
// mActionValue and so keep no pointer to it.
void Editor::fillFactionPanel(Panel* panel, const Faction& faction, int maxLevel)
{
    const int32_t id = faction.id;
    // The buttons fire their command with the faction's id.
    for (const char* name : {"FactionsSettings/FactionPanel/DeleteBtn", "FactionsSettings/FactionPanel/Player",
                             "FactionsSettings/FactionPanel/EditPlayerName", RACE_BUTTON, "FactionsSettings/ColorBtn",
                             "FactionsSettings/FactionPanel/CameraSet", "FactionsSettings/FactionPanel/CameraGet"})
        if (Button* button = partAs<Button>(panel, name)) {
            button->mActionValue = id;
            button->addActionListener(this);
        }
    if (TextArea* area = partAs<TextArea>(panel, "FactionsSettings/FactionPanel/Id"))
        area->setTextUtf8(std::to_string(id));
    if (Button* player = partAs<Button>(panel, "FactionsSettings/FactionPanel/Player")) {
        // One group spans the panels of all factions, so that pressing one player button can
        // release that of another faction.
        ToggleButtonGroup::addButton(PLAYER_GROUP, player, false);
        // The stored player type shows (the group presses its first member on its own); the rebuild sets none.
        if (player->isToggled() != (faction.playerType == PLAYER))
            player->toggle(false);
    }
    if (TextArea* name = partAs<TextArea>(panel, NAME_AREA))
        name->setText(faction.name);
    // A race outside the cycle has no caption here, so the button keeps the one from the template.
    if (Button* race = partAs<Button>(panel, RACE_BUTTON))
        if (const RaceStep* step = raceStep(faction.race))
            race->setText(step->caption);
    if (Panel* primary = partOf(panel, "FactionsSettings/ColorSelection/PrimaryColor"))
        primary->setColour(faction.getPrimaryTeamColor(), true);
    if (Panel* secondary = partOf(panel, "FactionsSettings/ColorSelection/SecondaryColor"))
        secondary->setColour(faction.getSecondaryTeamColor(), true);
    const std::pair<const char*, int> levels[] = {{"FactionsSettings/FactionPanel/TechlevelMin", faction.minTechlevel},
                                                  {"FactionsSettings/FactionPanel/TechlevelMax", faction.maxTechlevel}};
    for (const auto& level : levels)
        if (ComboBox* box = partAs<ComboBox>(panel, level.first)) {
            box->mActionValue = id;
            box->addActionListener(this);
            box->clear();
            // The highest level is included: a maxLevel of 3 gives the four rows 0 to 3. With -1
            // there are no rows, and the range test below then selects nothing.
            for (int i = 0; i <= maxLevel; ++i)
                box->addItem(std::to_string(i), std::to_string(i), -1, nullptr);
            // Inner elements of every panel share their ids: the box itself keeps its selection.
            if (level.second >= 0 && level.second <= maxLevel)
                box->selectItem(std::to_string(level.second));
        }
    if (ComboBox* box = partAs<ComboBox>(panel, "FactionsSettings/FactionPanel/LayoutCategory")) {
        box->mActionValue = id;
        box->addActionListener(this);
        box->clear();
        box->addItem("<none>", "<none>", -1, nullptr);
        for (const auto& category : mLayoutCategories.getCategories())
            box->addItem(category.first, category.first, -1, category.second);
        box->selectItem("<none>");
    }
}

// ---- factions ----

void Editor::setUpNewFactions()
{
    if (!mGameData)
        return;
    // The slot's id is the preferred colour; a dark one (black on space) or a taken one gives way.
    std::set<int> taken;
    for (const auto& entry : mGameCreationParameters.getFactionDefinitions()) {
        if (!entry.second)
            continue;
        // A copy, so the changes below do not reach the game creation parameters.
        FactionDefinition definition(*entry.second);
        // The new galaxy's local faction is faction 0; the rebuild no longer decides it.
        definition.playerType = definition.id == 0 ? PLAYER : AI_MEDIUM;
        definition.setRace(RACE_HUMANS);
        definition.primary = FactionDefinition::chooseReadablePrimary(definition.id, taken);
        // Recorded before the next slot chooses, otherwise two slots could end up with the same
        // colour. Earlier slots thus have the first choice.
        taken.insert(definition.primary);
        definition.teamID = definition.id;
        // The new match may have made the slot's faction already (with its home system): it takes the set-up.
        Faction* faction = mGameData->getFaction(definition.id);
        // An existing faction takes over player type, race, primary colour and team from the
        // definition; its home system is not touched here. A faction that does not exist yet is
        // created from the whole definition.
        if (faction) {
            faction->playerType = definition.playerType;
            faction->setRace(definition.race);
            faction->primary = definition.primary;
            faction->teamID = definition.teamID;
        } else {
            faction = mGameData->createFaction(definition, true);
        }
        // Comes after the race has been set, in the same order as in cycleFactionRace. The pointer
        // is still null if the faction could not be created.
        if (faction)
            grantStartTechnologies(*faction);
    }
    // Without a faction 0 the earlier player id is kept.
    if (mGameData->getFaction(0))
        mPlayerFactionId = 0;
}

// Starts the faction's research over. What it had is dropped, progress included, and the
// technologies of its own trees up to and including minTechlevel are granted: with a minimum of 2,
// a technology of level 2 is given and one of level 3 is not. Calling it again with the same
// values leads to the same set.
void Editor::grantStartTechnologies(Faction& faction)
{
    faction.technologies.clear();
    faction.researchProgress.clear();
    ResourceTable<Technology>* table = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    if (!table)
        return;
    // next() is given no position, so the table itself keeps the place. A second walk over the
    // same table inside this loop would disturb the first.
    for (Technology* technology = table->first(); technology; technology = table->next()) {
        const bool ownTree = std::find(faction.techTrees.begin(), faction.techTrees.end(), technology->techCore) !=
                             faction.techTrees.end();
        if (ownTree && technology->level <= faction.minTechlevel)
            faction.addTechnology(technology);
    }
}

// Leaves one faction as the player: the loop sets the others to AI_MEDIUM, whatever type they had
// before. An unknown id returns before the loop, so the present player is not lost.
void Editor::setPlayerFaction(int32_t id)
{
    if (!factionOf(id))
        return;
    mPlayerFactionId = id;
    for (const auto& entry : mGameData->getFactions())
        if (entry.second)
            entry.second->playerType = entry.first == id ? PLAYER : AI_MEDIUM;
}

void Editor::cycleFactionRace(int32_t id)
{
    Faction* faction = factionOf(id);
    if (!faction)
        return;
    if (const RaceStep* step = raceStep(faction->race)) {
        faction->setRace(step->next);
        // There may be no panel for this faction, for instance before the panels are built. The
        // race has changed all the same, and the next rebuild shows it.
        auto panel = mFactionPanels.find(id);
        if (panel != mFactionPanels.end())
            if (Button* race = partAs<Button>(panel->second, RACE_BUTTON))
                race->setText(raceStep(step->next)->caption);
    }
    // Technologies and layouts are both renewed after the race is set. This also happens for a
    // race outside the cycle, which itself stays as it is.
    grantStartTechnologies(*faction);
    faction->loadInitialLayouts();
}

// Gives back the new faction's id, or -1 if there is no game data, no free id or the faction could
// not be created.
int32_t Editor::addNewFaction()
{
    if (!mGameData)
        return -1;
    int32_t id = 0;
    // Finds the lowest free id, so gaps left by removed factions are filled first: with 0, 1 and 3
    // in use it stops at 2. With all places in use it stops at 16, which the next test catches.
    while (id <= MAX_FACTION_ID && mGameData->getFaction(id))
        ++id;
    if (id > MAX_FACTION_ID) {
        writeLog("Editor: No free faction id (0-15).", "log.txt");
        if (mGuiManager)
            mGuiManager->showMessage("No free faction id (0-15).");
        return -1;
    }
    // The id is the preferred colour; one readable against space and not worn by another faction wins.
    std::set<int> taken;
    for (const auto& entry : mGameData->getFactions())
        if (entry.second)
            taken.insert(entry.second->primary);
    FactionDefinition definition(id, id, L"Player" + std::to_wstring(id), RACE_HUMANS,
                                 FactionDefinition::chooseReadablePrimary(id, taken), FIRST_FREE_SECONDARY, -1,
                                 Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    definition.playerType = AI_MEDIUM;
    Faction* faction = mGameData->createFaction(definition, true);
    if (!faction)
        return -1;
    buildShipLayoutCategories(mGameData);
    grantStartTechnologies(*faction);
    // Comes last, because the panels list the layout categories and show the faction as it is at
    // that moment.
    rebuildFactionPanels();
    return id;
}

// Removes or resets what refers to the faction by its id and takes out the faction itself after
// that, since the category step still needs the object.
void Editor::removeFactionById(int32_t id)
{
    Faction* faction = factionOf(id);
    if (!faction)
        return;
    // The editor's category of the faction is the one named after its id; the layouts it shares with the
    // faction go with the faction.
    LayoutCategoryEditing::removeFactionLayoutCategory(mLayoutCategories, *faction);
    // The spawners that belong to the faction go. Those of other owners that just measure their
    // strength by it stay, and are reset to -1 below.
    removeFactionFleetSpawnObjects(id);
    if (GalaxyData* galaxy = mGameData->getGalaxy()) {
        std::map<int32_t, FleetSpawnObject*> spawners;
        // Collected after the removal above, so that the map holds no spawner that has just been
        // taken away.
        mGameData->collectFleetSpawnObjects(spawners);
        for (const auto& entry : spawners)
            if (entry.second->strengthFactionID == id)
                entry.second->strengthFactionID = -1;
        // Its planets stay and lose their owner. If they kept the id, they would pass to the next
        // faction made by addNewFaction, which gives out the lowest free id again.
        for (Starsystem* system : galaxy->getStarsystems())
            if (system)
                for (Planet* planet : system->planets)
                    if (planet && planet->factionID == id)
                        planet->factionID = -1;
    }
    mGameData->removeFaction(id);
    // No other faction is made the player in its place.
    if (mPlayerFactionId == id)
        mPlayerFactionId = -1;
    // Marks the panels for a later rebuild, whereas addNewFaction rebuilds them at once.
    mFactionPanelDirty = true;
}

// isNaN lets infinity through, so the squared lengths are tested as well; this also refuses a
// component so large that its square overflows. If one of the two vectors fails, neither is
// stored, so position and pivot stay a matching pair.
void Editor::setFactionCamera(Faction& faction, const Ogre::Vector3& position, const Ogre::Vector3& pivot)
{
    // A view that is not finite would be written into the galaxy file as garbage.
    if (!position.isNaN() && !pivot.isNaN() && std::isfinite(position.squaredLength()) &&
        std::isfinite(pivot.squaredLength())) {
        faction.position = position;
        faction.pivot = pivot;
    } else {
        writeLog("Editor: camera start view not finite, not stored", "log.txt");
    }
}

// ---- colour chooser ----

void Editor::buildColourChooser()
{
    mColourChooser = mGuiManager ? mGuiManager->getElement(CHOOSER) : nullptr;
    if (!mColourChooser)
        return;
    if (Button* ok = partAs<Button>(mColourChooser, "Editor/ColorChooser/OkButton"))
        ok->addActionListener(this);
    Panel* pattern = templatePanel("Lobby/ColorBtn");
    // The address of the row decides which of the two button maps is filled; the maps are keyed by
    // colour index.
    for (const ColourRow* row : {&kPrimaryRow, &kSecondaryRow}) {
        auto& buttons = row == &kPrimaryRow ? mPrimaryColourButtons : mSecondaryColourButtons;
        Panel* container = partOf(mColourChooser, row->container);
        if (pattern && container)
            for (int i = 0; i < FACTION_COLOUR_COUNT; ++i) {
                const std::string name = row->prefix + factionColourToString(i);
                Panel* clone = pattern->instantiate(name, name);
                if (Panel* colour = partOf(clone, "Lobby/ColorBtn/Color"))
                    colour->setColour(getFactionColourValue(i), true);
                if (Button* button = partAs<Button>(clone, "Lobby/ColorBtn/Button")) {
                    button->addActionListener(this);
                    button->mActionCommand = row->command;
                    // No faction is known yet. openColourChooser puts in the id before it shows
                    // the chooser, while the colour in mActionText stays as set here.
                    button->mActionValue = -1;
                    // The colour travels as text because mActionValue is needed for the faction.
                    // setPrimaryColour and setSecondaryColour turn it back into a number with
                    // strictNumber.
                    button->mActionText = std::to_string(i);
                    ToggleButtonGroup::addButton(row->group, button, false);
                    buttons[i] = button;
                }
                container->add(clone, clone->layoutConstraint, true);
            }
        // Packed in steps, first the button container, then its side and at the end the whole
        // chooser, so that a size is worked out from parts that are already finished.
        if (container)
            container->pack(false, false);
        if (Panel* side = partOf(mColourChooser, row->side))
            side->pack(false, false);
    }
    mColourChooser->pack(false, false);
}

void Editor::openColourChooser(int32_t id)
{
    Faction* faction = factionOf(id);
    if (!faction)
        return;
    // Has to come before the presses below: the colour commands read the faction from the button's
    // value, which may still be that of the faction opened last.
    for (auto* buttons : {&mPrimaryColourButtons, &mSecondaryColourButtons})
        for (auto& entry : *buttons)
            if (auto* button = dynamic_cast<Button*>(entry.second))
                button->mActionValue = id;
    const std::pair<std::map<int, Panel*>*, int> presses[] = {{&mPrimaryColourButtons, faction->primary},
                                                              {&mSecondaryColourButtons, faction->secondary}};
    for (const auto& press : presses) {
        // The row shows only the faction's colour (its group presses a first member on its own), and a press
        // of a pressed toggle would release it.
        for (auto& entry : *press.first)
            if (auto* button = dynamic_cast<Button*>(entry.second); button && button->isToggled())
                button->toggle(false);
        // A stored colour that has no button leaves its row without a pressed one.
        auto found = press.first->find(press.second);
        if (found == press.first->end())
            continue;
        // The click names the colour the faction already has, so storing it again changes nothing.
        if (auto* button = dynamic_cast<Button*>(found->second))
            button->click();
    }
    if (mColourChooser)
        mColourChooser->showAsPopup(false);
}

// ---- commands ----

void Editor::openFactionPanels(ActionEvent&) { showPanel("Editor/FactionsSettings", true); }

void Editor::closeFactionPanels(ActionEvent&)
{
    // The ship icons take their owners' colours again.
    if (mStarsystemEditorController)
        if (StarsystemEditorPanel* panel = mStarsystemEditorController->getScenePanel())
            panel->recolourShipIcons();
    showPanel("Editor/FactionsSettings", false);
}

void Editor::selectPlayerFaction(ActionEvent& event) { setPlayerFaction(event.mValue); }

void Editor::addFaction(ActionEvent&) { addNewFaction(); }

void Editor::removeFaction(ActionEvent& event) { removeFactionById(event.mValue); }

void Editor::setFactionLayoutCategory(ActionEvent&) {}

void Editor::openColourChooser(ActionEvent& event) { openColourChooser(event.mValue); }

// Stores nothing, as the colour commands have already written to the faction. The rebuild makes
// the faction panels show the new colours.
void Editor::closeColourChooser(ActionEvent&)
{
    if (mColourChooser)
        mColourChooser->setVisible(false, true);
    rebuildFactionPanels();
}

void Editor::setPrimaryColour(ActionEvent& event)
{
    Faction* faction = factionOf(event.mValue);
    // The text has to be a valid colour index from 0 to FACTION_COLOUR_COUNT - 1; otherwise the
    // faction keeps its colour.
    if (const std::optional<int> colour = strictNumber(event.mText, 0, FACTION_COLOUR_COUNT - 1))
        if (faction)
            faction->primary = *colour;
}

void Editor::setSecondaryColour(ActionEvent& event)
{
    Faction* faction = factionOf(event.mValue);
    if (const std::optional<int> colour = strictNumber(event.mText, 0, FACTION_COLOUR_COUNT - 1))
        if (faction)
            faction->secondary = *colour;
}

void Editor::cameraToFactionView(ActionEvent& event)
{
    Faction* faction = factionOf(event.mValue);
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    // A faction without a stored view has a negative id here, and the stored system may have been
    // removed since. Neither case leads to a scene change.
    if (!faction || !galaxy || faction->cameraStarsystemID < 0 || !galaxy->getStarsystem(faction->cameraStarsystemID))
        return;
    ValueMessage change = makeSceneChangeMessage(STARSYSTEM, faction->cameraStarsystemID);
    // Sent before the controller is fetched, because the camera to be moved is that of the scene
    // being changed to.
    mEventSource.broadcast(change, 0);
    if (SceneController* controller = currentController())
        if (CameraControl* camera = controller->getCameraControl())
            camera->setPositionAndLookAt(faction->position, faction->pivot);
}

void Editor::storeFactionView(ActionEvent& event)
{
    Faction* faction = factionOf(event.mValue);
    if (!faction)
        return;
    SceneController* controller = currentController();
    CameraControl* camera = controller ? controller->getCameraControl() : nullptr;
    if (!camera)
        return;
    // Without a selected star system this becomes -1, which cameraToFactionView takes as having no
    // view to go to.
    faction->cameraStarsystemID = mSelectedStarsystem ? mSelectedStarsystem->id : -1;
    setFactionCamera(*faction, camera->getPosition(), camera->getLookAtPoint());
}

void Editor::cycleFactionRace(ActionEvent& event) { cycleFactionRace(event.mValue); }

void Editor::openPlayerNameEditor(ActionEvent& event)
{
    Faction* faction = factionOf(event.mValue);
    if (!faction || !mGuiManager)
        return;
    // The OK button carries the faction's id to storePlayerName, which reads it from the event. It
    // is set at each opening, since the one name editor serves all factions.
    if (Button* ok = mGuiManager->getButton(NAME_OK))
        ok->mActionValue = event.mValue;
    if (TextBox* box = mGuiManager->getTextBox(NAME_BOX))
        box->setTextWide(faction->name);
    if (Panel* editor = mGuiManager->getElement(NAME_EDITOR))
        editor->showAsPopup(false);
}

void Editor::storePlayerName(ActionEvent& event)
{
    Faction* faction = factionOf(event.mValue);
    if (!faction || !mGuiManager)
        return;
    if (TextBox* box = mGuiManager->getTextBox(NAME_BOX)) {
        const std::wstring& typed = box->getText();
        // An empty name keeps the old one; a long one is cut to what the panels and files expect.
        if (!typed.empty())
            faction->name = typed.substr(0, MAX_FACTION_NAME);
    }
    // Closed in any case, also when nothing was typed and the old name stays.
    showPanel(NAME_EDITOR, false);
    // Renews this faction's label alone; if no panel exists for it, the name is stored all the
    // same.
    auto panel = mFactionPanels.find(faction->id);
    if (panel != mFactionPanels.end())
        if (TextArea* name = partAs<TextArea>(panel->second, NAME_AREA))
            name->setText(faction->name);
}

void Editor::setMinTechLevel(ActionEvent& event)
{
    Faction* faction = factionOf(event.mValue);
    // The pick's row name: the panels' combo boxes share their element ids.
    ComboBox* box = asComboBox(event.mSource);
    // The text has to be the name of a row in the very box that sent the event, so a text from
    // elsewhere is refused before it is read as a number.
    if (!faction || !box || !box->getList() || !box->getList()->findItem(event.mText))
        return;
    const std::optional<std::string> name = event.mText;
    if (const std::optional<int> level = strictNumber(*name, 0, maxTechLevel())) {
        faction->minTechlevel = *level;
        // The start technologies depend on the minimum level and are granted anew. setMaxTechLevel
        // has no such step, because grantStartTechnologies does not look at the maximum.
        grantStartTechnologies(*faction);
    }
}

void Editor::setMaxTechLevel(ActionEvent& event)
{
    Faction* faction = factionOf(event.mValue);
    // The pick's row name: the panels' combo boxes share their element ids.
    ComboBox* box = asComboBox(event.mSource);
    if (!faction || !box || !box->getList() || !box->getList()->findItem(event.mText))
        return;
    const std::optional<std::string> name = event.mText;
    if (const std::optional<int> level = strictNumber(*name, 0, maxTechLevel()))
        faction->maxTechlevel = *level;
}
