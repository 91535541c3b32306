// PlanetManagementControl: life cycle, the shown planet, the action table, renaming, previous and next planet,
// the back request and the ambient sounds (the information panel is in PlanetManagementInfo.cpp, the economy
// panel in PlanetManagementEconomy.cpp).
#include "screens/PlanetManagementControl.h"

#include <cstdlib>

#include "audio/AudioManagers.h"
#include "audio/ComplexSoundMessage.h"
#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/SceneType.h"
#include "core/StartupOptions.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/OrbitComponentDefinition.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/MessageDialog.h"
#include "gui/MouseCursor.h"
#include "gui/Panel.h"
#include "gui/PositionListLayout.h"
#include "gui/ScreenManager.h"
#include "gui/Slider.h"
#include "gui/TabbedPanel.h"
#include "gui/TextArea.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "screens/ComponentInfoPanel.h"
#include "screens/PlanetManagementView.h"
#include "screens/PlanetSlotPanel.h"
#include "screens/ScreenHost.h"

namespace {

// This is both the dialog's id and the command it sends: handleAction() takes an event with this
// text as the dialog's answer and passes it to answerRename().
const char* const kEditNameDialog = "EditPlanetNameDialog";
const char* const kPlanetName = "PlanetManagement/WestPanel/PlanetInfo/Main/PlanetName/Label";
const char* const kBackButton = "PlanetManagement/EastPanel/BackButton";
const char* const kTabbedPanel = "PlanetManagement/Components/TabbedPanel";
const char* const kSlotsBackground = "PlanetManagement/CenterPanel/PlanetSlots/Background";
const char* const kPlanetsBank = "planets";

// The five shift sliders, with their commands, in the order the screen registers with them.
const char* const kShiftSliders[] = {"SlidingPanel/Finances/Big/TaxrateShift/Slider",
                                     "SlidingPanel/Culture/Big/CultureBudgetShift/Slider",
                                     "SlidingPanel/Industry/Big/IndustryBudgetShift/Slider",
                                     "SlidingPanel/Research/Big/ResearchBudgetShift/Slider",
                                     "SlidingPanel/Defense/Big/MilitaryBudgetShift/Slider"};

// handleAction() hands a command to applyPropertyCommand() only if it stands in this list, so a
// new property command needs an entry here as well.
const char* const kPropertyCommands[] = {
    "cmd_properties_mekmeran",      "cmd_properties_krogul",         "cmd_properties_llell",
    "cmd_properties_xelshok",       "cmd_properties_gravitation",    "cmd_properties_magnetic",
    "cmd_properties_toxic",         "cmd_properties_seismic",        "cmd_properties_add_orbitslot",
    "cmd_properties_del_orbitslot", "cmd_properties_add_planetslot", "cmd_properties_del_planetslot"};

bool editorMode() { return StartupOptions::getSingleton()->editor; }

} // namespace

// Null while there is no screen host, so callers have to check the result.
Faction* getLocalFactionOfApp()
{
    ScreenHost* host = ScreenHost::get();
    return host ? host->getLocalFaction() : nullptr;
}

const char* const PlanetManagementControl::SCREEN_NAME = "PlanetManagement";
const Ogre::ColourValue PlanetManagementControl::positiveValueColour(0.56f, 0.93f, 0.56f, 1.0f);
const Ogre::ColourValue PlanetManagementControl::negativeValueColour(0.768f, 0.266f, 0.0f, 1.0f);

// The emitter number goes into this screen's sound messages, so that stopObjectSounds() can end
// them as a group without naming each one.
PlanetManagementControl::PlanetManagementControl(GuiManager* manager, ContentPane* overlay)
    : GuiControl(manager, overlay), mSoundObjectId(nextEmitterNumber())
{
}

PlanetManagementControl::~PlanetManagementControl()
{
    // Slot panels the GUI still holds must not call back a freed screen.
    for (const auto* list : {&mSlotPanels, &mOrbitSlotPanels})
        for (PlanetSlotPanel* panel : *list)
            panel->detachScreen();
}

// ---- elements ----

Panel* PlanetManagementControl::element(const std::string& id) const
{
    // Gives null without a GUI manager. The helpers below test for a missing element and then do
    // nothing, so callers can name elements without checks of their own.
    return mGuiManager ? mGuiManager->getElement(id) : nullptr;
}

TextArea* PlanetManagementControl::textArea(const std::string& id) const
{
    return mGuiManager ? mGuiManager->getTextArea(id) : nullptr;
}

void PlanetManagementControl::setText(const std::string& id, const std::wstring& text)
{
    if (TextArea* area = textArea(id))
        area->setText(text);
}

void PlanetManagementControl::setPlainText(const std::string& id, const std::wstring& text)
{
    TextArea* area = textArea(id);
    if (!area)
        return;
    // Both flags are set before the text, so that a name given by a player is shown as written and
    // not taken for a localization key.
    area->mLocalize = false;
    area->mPlainText = true;
    area->setText(text);
}

void PlanetManagementControl::setShown(const std::string& id, bool shown)
{
    Panel* panel = element(id);
    if (!panel)
        return;
    if (shown)
        panel->show();
    else
        panel->hide();
}

void PlanetManagementControl::setButtonEnabled(const std::string& id, bool enabled)
{
    if (Button* button = mGuiManager ? mGuiManager->getButton(id) : nullptr)
        button->setEnabled(enabled);
}

bool PlanetManagementControl::isChecked(const std::string& id) const
{
    // A missing element, or one that is no check box, reads as unchecked.
    auto* box = dynamic_cast<CheckBox*>(element(id));
    return box && box->isChecked();
}

void PlanetManagementControl::setChecked(const std::string& id, bool checked)
{
    if (auto* box = dynamic_cast<CheckBox*>(element(id)))
        box->setChecked(checked);
}

GameData* PlanetManagementControl::matchData() const
{
    // setActive(true) stores the data for the time the screen is open. Before that the same choice
    // is made on each call: server data in the editor, client data in a match.
    if (mGameData)
        return mGameData;
    ScreenHost* host = ScreenHost::get();
    if (!host)
        return nullptr;
    return editorMode() ? host->getServerGameData() : host->getClientGameData();
}

Faction* PlanetManagementControl::ownerFaction() const
{
    // A factionID of -1 means that the planet has no owner; the result is then null, as it is with
    // no planet or no match data.
    GameData* data = matchData();
    return data && mPlanet && mPlanet->factionID != -1 ? data->getFaction(mPlanet->factionID) : nullptr;
}

// ---- life cycle ----

void PlanetManagementControl::init()
{
    GuiControl::init();
    const float scale = mGuiManager ? mGuiManager->getScale() : 1.0f;
    // The fraction is cut off. Example: a scale of 1.25 gives 111.25 and so 111 pixels. The slot
    // layout below and the entries of the component list use this value, so it has to be set
    // first.
    slotCellSize = static_cast<int>(89.0f * scale);
    for (const char* id : kShiftSliders)
        if (Slider* slider = mGuiManager ? mGuiManager->getSlider(id) : nullptr)
            slider->addSliderListener(this);

    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay(GuiManager::GLASS_PANE) : nullptr;
    // A second init() keeps the dialog that is there. release() sets the pointer to null, after
    // which init() makes a new one.
    if (glass && !mEditNameDialog) {
        mEditNameDialog = new MessageDialog(kEditNameDialog, kEditNameDialog, this, L"", MessageDialog::INPUT_OK_CANCEL,
                                            L"[edit_planet_name]", 300, 300, -1);
        mEditNameDialog->setVisible(false, false);
        glass->getContentPanel()->add(mEditNameDialog, mEditNameDialog->layoutConstraint, true);
    }
    if (TabbedPanel* tabs = mGuiManager ? mGuiManager->getTabbedPanel(kTabbedPanel) : nullptr)
        tabs->addActionListener(this);
    // The cells take slotCellSize, and the two offsets are scaled in the same way, so the slots
    // keep their places relative to the background at any GUI scale.
    if (Panel* slots = element(kSlotsBackground))
        slots->setLayout(std::make_unique<PositionListLayout>(slots, slotCellSize, slotCellSize,
                                                              static_cast<int>(-3.0f * scale),
                                                              static_cast<int>(-19.0f * scale)));
    // The flag keeps a repeated init() from adding the receivers twice. release() removes them and
    // clears it again.
    if (!mSoundsAttached) {
        if (MessageReceiver* sound = getSoundManagerReceiver())
            mSoundDispatcher.addReceiver(sound, false);
        if (MessageReceiver* complex = getComplexSoundManagerReceiver())
            mComplexSoundDispatcher.addReceiver(complex, false);
        if (MessageReceiver* music = getMusicManagerReceiver())
            mMusicDispatcher.addReceiver(music, false);
        mSoundsAttached = true;
    }
}

void PlanetManagementControl::release()
{
    // Must come before the receivers are removed below, as the stop message would otherwise reach
    // nobody and the sounds would go on.
    stopObjectSounds(4.0f);
    mAmbientTime = 0.0f;
    mAmbientPlaying = false;
    for (MessageReceiver* receiver :
         {getSoundManagerReceiver(), getComplexSoundManagerReceiver(), getMusicManagerReceiver()}) {
        if (!receiver)
            continue;
        mSoundDispatcher.removeReceiver(receiver);
        mComplexSoundDispatcher.removeReceiver(receiver);
        mMusicDispatcher.removeReceiver(receiver);
    }
    mSoundsAttached = false;
    ScreenHost* host = ScreenHost::get();
    // The host holds a bare pointer to the view's frame listener, so it is taken back here.
    if (mView && host && mView->getFrameListener())
        host->removeFrameListener(mView->getFrameListener());
    // The GUI's release takes the entries with it; the slots and tiles go first, while the screen exists.
    clearSlotViews();
    mInfoPanels.clear();
    GuiControl::release();
    // Comes after the base's release, because the module entries that are freed there point at
    // these definitions.
    mOrbitDefinitions.clear();
    if (mEditNameDialog) {
        // The dialog sits on the glass pane and not in this screen's overlay, so it is handed to
        // the GUI manager separately.
        mEditNameDialog->setVisible(false, false);
        if (mGuiManager)
            mGuiManager->removeLater(mEditNameDialog);
        mEditNameDialog = nullptr;
    }
}

void PlanetManagementControl::reset()
{
    GuiControl::reset();
    // With mPlanet null, stepPlanet(), onPlanetChanged() and the refresh in update() do nothing,
    // and the next showPlanet() treats its planet as a new one.
    mPlanet = nullptr;
    mPlanetId = -1;
    mPlanetState = nullptr;
    mStarsystem = nullptr;
    mSystemPlanets.clear();
    mPlanetObject = nullptr;
    mFaction = nullptr;
}

void PlanetManagementControl::setActive(bool active)
{
    ScreenHost* host = ScreenHost::get();
    SceneController* controller = host ? host->getCurrentController() : nullptr;
    if (active) {
        // While the screen is open the scene's controller gets no input, so a click on the panel
        // does not also act on the scene behind it. The closing branch gives it back.
        if (host)
            host->setControllerListeners(false);
        if (controller)
            controller->setActive(false);
        leaveTearDownMode();
        // The base is told only of a real change, but the rest of the branch also runs on a
        // repeated call and fetches data, scene and view anew.
        if (active != mActive)
            GuiControl::setActive(true);
        // Data and scene are stored before the view is created, as the view is built for that
        // scene.
        mGameData = host ? (editorMode() ? host->getServerGameData() : host->getClientGameData()) : nullptr;
        mScene = host ? host->getCurrentScene() : nullptr;
        mView = host ? host->createPlanetManagementView(mScene, this) : nullptr;
        if (mView) {
            host->attachViewInput(mView->getMouseListener(), mView->getKeyListener(), true);
            if (mView->getFrameListener())
                host->addFrameListener(mView->getFrameListener());
        }
        if (MouseCursor* cursor = mGuiManager ? mGuiManager->getCursor() : nullptr)
            cursor->setCursor("Default");
        MusicMessage music;
        mMusicDispatcher.broadcast(music, 0);
        return;
    }

    if (controller)
        controller->setActive(true);
    if (host)
        host->setControllerListeners(true);
    leaveTearDownMode();
    if (active != mActive)
        GuiControl::setActive(false);
    // The host gives up the listeners while the view still exists; after reset() it would be left
    // with pointers into a view that is gone.
    if (mView) {
        if (mView->getFrameListener())
            host->removeFrameListener(mView->getFrameListener());
        host->attachViewInput(mView->getMouseListener(), mView->getKeyListener(), false);
        mView.reset();
    }
    // The stop goes out before the closing sound, because both use the same emitter number and the
    // reverse order would cut the closing sound off.
    stopObjectSounds(5.0f);
    mAmbientTime = 0.0f;
    mAmbientPlaying = false;
    SoundMessage close(mSoundObjectId, "gui", "planet_management_close", 44);
    mSoundDispatcher.broadcast(close, SoundMessage::PLAY_CUE);
    // Forgets the look of the last planet. Otherwise startAmbientSounds() would find the same
    // values when that planet is opened again and leave it silent.
    mAppearanceParams.clear();
    Scene* scene = host ? host->getCurrentScene() : nullptr;
    // The star-system screen follows only in a normal match. After a battle scene or in the editor
    // no other screen is called up here.
    const bool battle = scene && scene->getViewType() == BATTLE;
    if (!battle && !editorMode())
        ScreenManager::getSingleton()->showScreen("StrategyStarsystem");
}

// Until the star-system view opens this screen, the window tests reach it through this switch: at the first
// refresh of a match the screen opens for the local faction's home planet.
void PlanetManagementControl::openHomePlanetOnRequest()
{
    // Static, so the switch works once per program run, even if the screen is made anew for
    // another match.
    static bool opened = false;
    const char* request = std::getenv("VARDANE_OPEN_HOME_PLANET");
    if (opened || mPlanet || !request || std::string(request) != "1")
        return;
    Faction* local = getLocalFactionOfApp();
    GameData* data = matchData();
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    if (!local || !galaxy)
        return;
    Planet* home = nullptr;
    Starsystem* homeSystem = nullptr;
    for (Starsystem* system : galaxy->getStarsystems()) {
        if (!system)
            continue;
        for (Planet* planet : system->planets) {
            const bool own = planet && planet->factionID == local->id;
            // The first own planet is kept as a fallback and a main planet replaces it. Example:
            // with own planets A, B and C, where B is the main planet, A is taken first, then B,
            // and C changes nothing.
            if (own && (!home || (planet->getDynamics() && planet->getDynamics()->mainPlanet))) {
                home = planet;
                homeSystem = system;
            }
        }
    }
    if (!home)
        return;
    // Set before the screen is shown, so that an invalidate() during the opening does not start it
    // a second time.
    opened = true;
    ScreenManager::getSingleton()->showScreen(SCREEN_NAME);
    showPlanet(home->id, homeSystem);
    logGui("PlanetManagement: opened for the home planet " + std::to_string(home->id));
}

void PlanetManagementControl::invalidate()
{
    openHomePlanetOnRequest();
    leaveTearDownMode();
    // The preview goes back to the planet's real state, which drops changes tried out on the copy.
    // A set mPlanet means that showPlanet() has already created that copy.
    if (mPlanet && mPlanetState) {
        *mPreviewState = *mPlanetState;
        if (mPlanet->invasionInProgress)
            showInvasionTroops();
    }
    // The rebuild itself waits for update(). Several calls between two frames thus cost one
    // rebuild, and it does not run inside the caller's code.
    mDirty = true;
}

bool PlanetManagementControl::update(float dt)
{
    // The time runs only while ambient sound is marked as playing. Once it is over, the whole
    // planet sound bank is stopped for this emitter.
    if (mAmbientPlaying) {
        mAmbientTime += dt;
        if (mAmbientTime > AMBIENT_SECONDS) {
            mAmbientPlaying = false;
            SoundMessage stop(mSoundObjectId, kPlanetsBank, "", SOUND_CATEGORY_ATMO);
            mSoundDispatcher.broadcast(stop, SoundMessage::STOP_SOUNDBANK);
        }
    }
    // A back request is answered as if the back button had been clicked, by sending the button's
    // own command to its listeners. It goes before a pending refresh, and mDirty stays set for a
    // later frame.
    if (mBackRequested) {
        // Cleared before the listeners run, since one of them may close the screen and the request
        // must not be repeated in the next frame.
        mBackRequested = false;
        if (Button* back = mGuiManager ? mGuiManager->getButton(kBackButton) : nullptr) {
            ActionEvent event(back->mActionCommand, back, back->mActionText, back->mActionValue);
            // A copy: a listener may leave the list while the event runs.
            const std::vector<ActionListener*> listeners = back->getActionListeners();
            for (ActionListener* listener : listeners)
                listener->handleAction(event);
        }
    } else if (mDirty) {
        mDirty = false;
        // The planet is looked up again by its number, so the screen picks up a new object if the
        // match data has replaced the old one.
        if (mPlanet)
            showPlanet(mPlanetId, mStarsystem);
    }
    return true;
}

// ---- the shown planet ----

bool PlanetManagementControl::showPlanet(int32_t planetId, Starsystem* starsystem)
{
    // The checks up to the owner test come before any member is changed. When they fail, the
    // screen keeps the planet it had and the caller gets false.
    Planet* planet = starsystem ? starsystem->findPlanet(planetId) : nullptr;
    if (!planet || !planet->getDynamics())
        return false;
    ScreenHost* host = ScreenHost::get();
    GameData* data = matchData();
    // A planet whose owner names no faction of the match is shown as nothing.
    Faction* owner = planet->factionID != -1 && data ? data->getFaction(planet->factionID) : nullptr;
    if (planet->factionID != -1 && !owner)
        return false;

    mStarsystem = starsystem;
    // The planet shown last, whether or not the view has an object of it (the component tab stays).
    mSamePlanet = mPlanet && mPlanetId == planetId;
    // Changed after mSamePlanet has been worked out, because that test needs the planet shown
    // before.
    mPlanet = planet;
    mPlanetId = planetId;
    Scene* scene = mScene ? mScene : (host ? host->getCurrentScene() : nullptr);
    mPlanetObject = scene ? scene->findObject(planetId) : nullptr;
    mPlanetState = planet->getDynamics();
    // The preview is a copy, so trying out values does not change the match data. An existing copy
    // is overwritten in place and keeps its address.
    if (mPreviewState)
        *mPreviewState = *mPlanetState;
    else
        mPreviewState = std::make_unique<PlanetDynamics>(*mPlanetState);
    mSystemPlanets.clear();
    for (int32_t id : starsystem->planetIDs)
        mSystemPlanets.push_back(id);

    mFaction = owner;
    // In the editor each planet counts as own, which opens the component tabs and buttons for
    // foreign and unowned planets too.
    if (editorMode()) {
        mOwnPlanet = true;
    } else {
        Faction* local = getLocalFactionOfApp();
        mOwnPlanet = local && local->id == planet->factionID;
    }
    // The view exists only after setActive(true). Without it, or without an object in the scene,
    // the panels are still filled and the camera stays where it is.
    if (mPlanetObject && mView)
        mView->placeCamera(mPlanetObject);
    if (mEditNameDialog)
        mEditNameDialog->setInputText(planet->getDisplayName());

    // The steps below read the members set above: buildComponentList() needs mSamePlanet for its
    // tab and updateEastPanel() needs mOwnPlanet. previewInfoPanels() comes after
    // buildComponentList(), which fills the list it walks.
    refreshPlanetInfo();
    rebuildSlots();
    buildComponentList();
    updateEastPanel();
    if (editorMode()) {
        showPropertiesPanel();
    } else {
        buildConstructionQueue();
        if (mOwnPlanet)
            previewInfoPanels();
    }
    startAmbientSounds();
    return true;
}

void PlanetManagementControl::stepPlanet(int direction)
{
    if (!mPlanet || !mStarsystem || mSystemPlanets.empty())
        return;
    const auto count = static_cast<int>(mSystemPlanets.size());
    int at = 0;
    while (at < count && mSystemPlanets[at] != mPlanetId)
        ++at;
    // The shown planet is not in the system's list, so there is no neighbour to step to.
    if (at == count)
        return;
    // Adding count keeps the index from turning negative. Example with 4 planets: a step back from
    // 0 gives (0 - 1 + 4) % 4 = 3, and a step forward from 3 gives (3 + 1 + 4) % 4 = 0.
    const int32_t next = mSystemPlanets[(at + direction + count) % count];
    showPlanet(next, mStarsystem);
    // Read after showPlanet(), which has put the new planet's object into mPlanetObject.
    if (mView && mPlanetObject)
        mView->focusObject(mPlanetObject);
}

void PlanetManagementControl::onPlanetChanged(GameMessage& message)
{
    // Messages of another kind fail the cast. Slider changes for other planets, or while the
    // screen is closed, are passed over; the next showPlanet() reads the current state anyway.
    auto* slider = dynamic_cast<PlanetSliderChangeMessage*>(&message);
    if (!mActive || !slider || !mPlanet || slider->planetId != mPlanetId)
        return;
    refreshEconomyPanel();
}

// ---- actions ----

void PlanetManagementControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    if (command == "close_overlay") {
        // The command is ignored unless this screen is the active one, so a close that concerns
        // another screen does not run the closing steps here.
        if (ScreenManager::getSingleton()->isScreenActive(SCREEN_NAME)) {
            setActive(false);
            if (mGuiManager)
                mGuiManager->hide(SCREEN_NAME);
        }
    } else if (command == "cmd_finances_taxrateshift" || command == "cmd_culture_budgetshift" ||
               command == "cmd_research_budgetshift" || command == "cmd_industry_budgetshift" ||
               command == "cmd_defense_budgetshift") {
        sendShift(command);
    } else if (command == "last_planet") {
        stepPlanet(-1);
    } else if (command == "next_planet") {
        stepPlanet(1);
    } else if (command == "cmd_slidingpanel_opened") {
        auto* source = dynamic_cast<Panel*>(event.mSource);
        // The panel's id tells which overview was opened. If the source is no panel, the event's
        // text serves instead.
        onOverviewPanelOpened(source ? source->getId() : event.mText);
    } else if (command == "cmd_edit_planetname") {
        if (mEditNameDialog && mPlanet)
            mEditNameDialog->showAsPopup(true);
    } else if (command == kEditNameDialog) {
        answerRename(event.mText);
    } else if (command == "PlanetComponentScreenChanged") {
        // Remembered so that buildComponentList() can open the same tab after a refresh. The
        // entries of the new tab then get their times, as only the visible tab is kept up to date.
        mComponentTab = event.mText;
        previewInfoPanels();
    } else if (command == "cmd_expand_tier_list") {
        expandTier(event.mText);
    } else if (command == "SwitchToPlanetaryComponents") {
        switchToPlanetaryComponents();
    } else if (command == "SwitchToShipComponents") {
        switchToShipComponents();
    } else if (command == "constructionQueueElementSelected") {
        selectQueueElement(event);
    } else if (command == "construction_cancel") {
        cancelSelectedConstruction();
    } else if (command == "dialog_box_cancel_build_progress") {
        if (event.mText == "ok")
            abortSelectedConstruction();
    } else if (command == "cmd_planetmanagement_bulldozer") {
        toggleTearDownMode();
    } else {
        for (const char* property : kPropertyCommands)
            if (command == property)
                applyPropertyCommand(command);
    }
}

void PlanetManagementControl::answerRename(const std::string& answer)
{
    // Any other answer leaves the name as it is, and so does an empty input below.
    if (answer != "OK" || !mEditNameDialog || !mPlanet)
        return;
    const std::wstring name = mEditNameDialog->getInputText();
    if (name.empty())
        return;
    // The new name shows at once, without waiting for the command sent below to take effect.
    setPlainText(kPlanetName, name);
    if (editorMode()) {
        // The editor works on the server's data directly, so the name is written to the planet
        // there and no command is sent.
        ScreenHost* host = ScreenHost::get();
        GameData* edited = host ? host->getServerGameData() : nullptr;
        GalaxyData* galaxy = edited ? edited->getGalaxy() : nullptr;
        if (Planet* planet = galaxy ? galaxy->findPlanet(mPlanetId) : nullptr)
            planet->setName(name);
        return;
    }
    // In a match the planet is not changed here; the command carries its number and the new name
    // to the receivers.
    NetworkCommand rename(mPlanetId, name);
    rename.secondId = 0;
    mCommandSource.broadcast(rename, 9);
}

// ---- ambient sounds ----

void PlanetManagementControl::stopObjectSounds(float value)
{
    SoundMessage stop(mSoundObjectId, value);
    mSoundDispatcher.broadcast(stop, SoundMessage::STOP_OBJECT_SOUNDS);
}

void PlanetManagementControl::startAmbientSounds()
{
    if (!mPlanet || !mPlanetState)
        return;
    if (mPlanet->consistency == PLANET_SOLID) {
        const auto* solid = dynamic_cast<const PlanetModelSolid*>(mPlanet->getModel());
        std::vector<float> values;
        // Without a solid model the values stay empty. They then equal a cleared
        // mAppearanceParams, and no sound is started.
        if (solid)
            values = {solid->ice, solid->rock, solid->vegetation, solid->water};
        // showPlanet() calls this on each refresh. With an unchanged look the sounds go on instead
        // of starting over, and the same holds for a step to another planet with exactly the same
        // four values.
        if (values == mAppearanceParams)
            return;
        stopObjectSounds(5.0f);
        mAmbientTime = 0.0f;
        mAmbientPlaying = false;
        ComplexSoundMessage statics(mSoundObjectId, kPlanetsBank, "planet_static", SOUND_CATEGORY_ATMO);
        // One volume per layer, in the order ice, rock, vegetation, water. The order has to stay
        // as it is, since the message carries bare numbers without names.
        statics.layerVolumes = values;
        mComplexSoundDispatcher.broadcast(statics, ComplexSoundMessage::PLAY);
        SoundMessage type(mSoundObjectId, kPlanetsBank, "planet_type_solid", SOUND_CATEGORY_ATMO);
        mSoundDispatcher.broadcast(type, SoundMessage::PLAY_CUE);
        ComplexSoundMessage pollution(mSoundObjectId, kPlanetsBank, "planet_dynamic_pollution", SOUND_CATEGORY_ATMO);
        pollution.layerVolumes = {mPlanetState->getPollutionLevel()};
        mComplexSoundDispatcher.broadcast(pollution, ComplexSoundMessage::PLAY);
        // The city sound depends on the owner's race and grows with the population ratio, so an
        // unowned planet goes without it.
        if (mFaction) {
            ComplexSoundMessage urban(mSoundObjectId, kPlanetsBank,
                                      "planet_dynamic_urban_" + raceTypeToString(mFaction->race), SOUND_CATEGORY_ATMO);
            urban.layerVolumes = {mPlanetState->getPopulationRatio()};
            mComplexSoundDispatcher.broadcast(urban, ComplexSoundMessage::PLAY);
        }
        mAppearanceParams = values;
        mAmbientPlaying = true;
    } else if (mPlanet->consistency == PLANET_GAS) {
        // A gas planet has no values to compare, so its sound starts afresh with each call.
        // Clearing mAppearanceParams makes a solid planet shown next differ from it and start its
        // own sounds.
        stopObjectSounds(5.0f);
        mAmbientTime = 0.0f;
        mAmbientPlaying = false;
        SoundMessage type(mSoundObjectId, kPlanetsBank, "planet_type_gas", SOUND_CATEGORY_ATMO);
        mSoundDispatcher.broadcast(type, SoundMessage::PLAY_CUE);
        mAppearanceParams.clear();
        mAmbientPlaying = true;
    }
}
