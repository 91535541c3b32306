// PlanetManagementControl: the planet's slots and orbit slots, the construction orders the player drops on
// them, the placement of structures in space, the construction queue with its abort, and tear-down mode.
#include "screens/PlanetManagementControl.h"

#include <algorithm>

#include "audio/SoundMessage.h"
#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/ConstructionQueueElement.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/OrbitComponentDefinition.h"
#include "gamedata/OrbitalStructureComponentDefinition.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GridLayout.h"
#include "gui/GuiManager.h"
#include "gui/MouseCursor.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "gui/ToggleButtonGroup.h"
#include "scene/Scene.h"
#include "screens/ComponentInfoPanel.h"
#include "screens/ConstructionQueueView.h"
#include "screens/PlanetManagementView.h"
#include "screens/PlanetSlotPanel.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {

const char* const kSlotsBackground = "PlanetManagement/CenterPanel/PlanetSlots/Background";
const char* const kOrbitSlotPanel = "PlanetManagement/OrbitSlotPanel";
const char* const kOrbitBackground = "PlanetManagement/CenterPanel/OrbitalSlots/Background";
const char* const kPropertiesBackground = "PlanetManagement/CenterPanel/PropertiesPanel/Background";
const char* const kQueueBackground = "PlanetManagement/CenterPanel/ConstructionQueue/Background";
const char* const kQueue = "PlanetManagement/CenterPanel/ConstructionQueue";
const char* const kCancelButton = "ConstructionQueue/Buttons/Cancel";
const char* const kBackground = "PlanetManagement/Background";
const char* const kCancelBox = "dialog_box_cancel_build_progress";
const char* const kTearDownCursor = "PlanetManagement/TearDown";

const Ogre::ColourValue kDisabledLabel(0.38f, 0.38f, 0.38f, 1.0f);

bool editorMode() { return StartupOptions::getSingleton()->editor; }

// The entry's order: a layout construction belongs to the entry; any other is its slot's while the slot is
// still built by this entry.
const ProductionOrder* orderOfEntry(const Planet& planet, const ConstructionQueueElement& entry)
{
    // An entry that owns its order needs no slot lookup, so its slot id isn't consulted.
    if (entry.ownsOrder)
        return entry.order;
    const PlanetBuildingEvent* slot = planet.getSlot(entry.planetSlotID);
    // A slot that is gone or now belongs to another construction gives null.
    // cancelSelectedConstruction takes that as no progress and aborts without asking.
    return slot && slot->constructionQueueId == entry.constructionID ? slot->getOrder() : nullptr;
}

} // namespace

// The share of the planet slots that can be built on, rounded to a whole number: 10 slots at a
// suitability of 0.64 give 6.4, so 6.
int PlanetManagementControl::usableSlots(int planetSlots, float suitability)
{
    return roundToInt(static_cast<float>(planetSlots) * suitability);
}

// Looks through the planet slots first and then the orbit slots. An id without a panel, such as
// the -1 of an empty mPendingSlot, gives null.
PlanetSlotPanel* PlanetManagementControl::findSlotPanel(int32_t slotId) const
{
    for (const auto* list : {&mSlotPanels, &mOrbitSlotPanels})
        for (PlanetSlotPanel* panel : *list)
            if (panel->getSlotId() == slotId)
                return panel;
    return nullptr;
}

// ---- the slot views ----

void PlanetManagementControl::clearSlotViews()
{
    // The panels' destructors close what they have open (dialog, context panel, hover mark) and tell the
    // screen: they go while both still exist.
    if (Panel* surface = element(kSlotsBackground))
        surface->removeAllChildren(true);
    if (Panel* orbit = element(kOrbitSlotPanel))
        orbit->removeAllChildren(true);
    if (Panel* queue = element(kQueue))
        queue->removeAllChildren(true);
    // forgetSlotPanel takes a panel off these lists, so the loop meets only those still listed
    // after the removals above. They are cut off from the screen before the lists forget them.
    for (const auto* list : {&mSlotPanels, &mOrbitSlotPanels})
        for (PlanetSlotPanel* panel : *list)
            panel->detachScreen();
    mSlotPanels.clear();
    mOrbitSlotPanels.clear();
    mQueueViews.clear();
    mHoveredSlot = nullptr;
}

// The pointer is only compared, not followed, so a panel can be passed while it is being
// destroyed. One that is in neither list changes nothing.
void PlanetManagementControl::forgetSlotPanel(PlanetSlotPanel* panel)
{
    for (auto* list : {&mSlotPanels, &mOrbitSlotPanels})
        list->erase(std::remove(list->begin(), list->end(), panel), list->end());
    if (mHoveredSlot == panel)
        mHoveredSlot = nullptr;
}

// Throws away the old panels and makes one for each slot of the planet, sorted into the surface or
// the orbit container. The two lists are plain pointers to the containers' children, so children
// and lists have to be renewed together.
void PlanetManagementControl::buildSlotPanels()
{
    Panel* surface = element(kSlotsBackground);
    Panel* orbit = element(kOrbitSlotPanel);
    if (surface)
        surface->removeAllChildren(true);
    if (orbit)
        orbit->removeAllChildren(true);
    mSlotPanels.clear();
    mOrbitSlotPanels.clear();
    // The panel under the mouse was one of those just removed, so the mark must not outlive them.
    mHoveredSlot = nullptr;
    if (!mPlanet)
        return;

    for (const auto& entry : mPlanet->getSlots()) {
        PlanetBuildingEvent* slot = entry.second;
        if (!slot)
            continue;
        const bool orbitSlot = slot->type == SLOT_ORBIT;
        Panel* container = orbitSlot ? orbit : surface;
        // A slot whose container isn't on the screen gets no panel and so doesn't count towards
        // the usable slots below.
        if (!container)
            continue;
        // The slot id makes the panel's name unique within its container. The panel also gets this
        // screen, to which it reports drops and its own end.
        auto* panel =
            new PlanetSlotPanel("slotId" + std::to_string(entry.first), slot, slotCellSize, slotCellSize, this);
        container->add(panel, -1, true);
        (orbitSlot ? mOrbitSlotPanels : mSlotPanels).push_back(panel);
    }

    // Whatever the ids, the first usable planet slots in id order can be built on; the rest need terraforming.
    Faction* local = getLocalFactionOfApp();
    // The local player's race decides what is usable, even on a planet of someone else; the
    // owner's race only stands in when there is no local faction. With neither, suitability is 0
    // and every planet slot needs terraforming.
    Faction* race = local ? local : ownerFaction();
    const float suitability = race ? mPlanet->getSuitability(race->race) : 0.0f;
    const int usable = usableSlots(static_cast<int>(mSlotPanels.size()), suitability);
    // With 10 panels and 6 usable, panels 6 to 9 are marked. A negative count is raised to 0
    // first, since the index is unsigned and would otherwise wrap round to a huge number.
    for (size_t i = static_cast<size_t>(std::max(usable, 0)); i < mSlotPanels.size(); ++i)
        mSlotPanels[i]->setTerraforming();

    resizeOrbitSlotPanel();
    if (Panel* background = element(kOrbitBackground))
        background->invalidateLayout();
    logGui("PlanetManagement: " + std::to_string(mSlotPanels.size()) + " planet slots (" + std::to_string(usable) +
           " usable), " + std::to_string(mOrbitSlotPanels.size()) + " orbit slots");
}

// Fits the orbit panel tightly round its grid. It counts mOrbitSlotPanels, so buildSlotPanels
// calls it only after that list is filled.
void PlanetManagementControl::resizeOrbitSlotPanel()
{
    Panel* orbit = element(kOrbitSlotPanel);
    auto* grid = orbit ? dynamic_cast<GridLayout*>(orbit->getLayout()) : nullptr;
    if (!grid)
        return;
    grid->doLayout();
    const int count = static_cast<int>(mOrbitSlotPanels.size());
    // No more columns than panels, and at least one. With 7 panels and 3 columns in the grid this
    // gives 3 columns and (7 + 2) / 3 = 3 rows; with no panels it gives one cell, which also keeps
    // the division below from dividing by zero.
    const int columns = std::min(std::max(grid->mCols, 1), std::max(count, 1));
    const int rows = std::max((count + columns - 1) / columns, 1);
    const auto cell = grid->computeCellSize();
    // There is one gap fewer than there are columns, and the insets of the two sides come on top.
    // The height follows the same pattern with rows.
    const int width = columns * cell.first + (columns - 1) * grid->mHSpacing + orbit->insets[0] + orbit->insets[2];
    const int height = rows * cell.second + (rows - 1) * grid->mVSpacing + orbit->insets[1] + orbit->insets[3];
    orbit->setSize(width, height);
}

// ---- the queue view ----

void PlanetManagementControl::buildConstructionQueue()
{
    setShown(kPropertiesBackground, false);
    setShown(kQueueBackground, true);
    Panel* queue = element(kQueue);
    if (queue)
        queue->removeAllChildren(true);
    // The toggle group is emptied along with the old views, so no button of theirs still counts as
    // the toggled one when the first new view is toggled below.
    ToggleButtonGroup::clearGroup(ConstructionQueueView::TOGGLE_GROUP);
    mSelectedQueueElement = -1;
    mQueueViews.clear();
    if (!mPlanet || !queue)
        return;
    Faction* local = getLocalFactionOfApp();
    // Only the local player's own planet shows its queue. For any other the list stays empty and
    // the cancel button is hidden.
    if (!local || local->id != mPlanet->factionID) {
        setShown(kCancelButton, false);
        return;
    }
    const auto& entries = mPlanet->getConstructionQueue().getElements();
    // An empty queue shows a text as large as the whole list, and there is nothing to cancel. The
    // selection stays at -1, which the reset above has set.
    if (entries.empty()) {
        auto* none = new TextArea("noQueueElements", "noQueueElements", "Default/Text");
        none->setModel("Default/Caption2/Left");
        const auto size = queue->getSize();
        none->setSize(size.first, size.second);
        none->setText(L"[no_active_constructionqueue_elements]");
        queue->add(none, -1, false);
        setShown(kCancelButton, false);
        return;
    }
    setShown(kCancelButton, true);
    for (const auto& entry : entries) {
        auto* view = new ConstructionQueueView(*entry, mPlanet, this);
        queue->add(view, -1, true);
        mQueueViews.push_back(view);
        // The first entry becomes the selection, so the cancel button has something to act on
        // before the player has clicked anywhere.
        if (mSelectedQueueElement == -1)
            mSelectedQueueElement = entry->constructionID;
        // During an invasion the entries stay visible but can't be selected: the buttons are
        // disabled and their texts greyed.
        if (mPlanet->invasionInProgress) {
            Button* button = view->getButton();
            button->setEnabled(false);
            if (TextArea* caption = button->getCaption())
                caption->setColour(kDisabledLabel, true);
            if (TextArea* eta = view->getEtaText())
                eta->setColour(kDisabledLabel, true);
        }
    }
    // Toggling the first button makes the display agree with mSelectedQueueElement. A button
    // already toggled is left alone, because another toggle would switch it off.
    if (!mQueueViews.empty())
        if (Button* first = mQueueViews.front()->getButton())
            if (!first->isToggled() && !mPlanet->invasionInProgress)
                first->toggle(false);
}

// Updates the existing views from mPreviewState without rebuilding the queue, so the player's
// selection stays as it is.
void PlanetManagementControl::previewQueueViews()
{
    for (ConstructionQueueView* view : mQueueViews)
        view->updateEta(mPreviewState.get());
}

// ---- orders ----

bool PlanetManagementControl::offers(const PlanetComponentDefinition* producible) const
{
    // The definition is compared by address only and not looked into, so a pointer kept from an
    // earlier list can be tested here before it is used. Both the info panels and the orbit
    // modules count as offered.
    if (!producible)
        return false;
    for (const ComponentInfoPanel* entry : mInfoPanels)
        if (entry && entry->getDefinition() == producible)
            return true;
    for (const auto& module : mOrbitDefinitions)
        if (module.get() == producible)
            return true;
    return false;
}

// True means that the caller must stop, because the editor has no server to send to. The text in
// what goes into the log only.
bool PlanetManagementControl::keptFromServer(const std::string& what) const
{
    if (!editorMode())
        return false;
    logGui("PlanetManagement: editor mode has no server, " + what + " for planet " + std::to_string(mPlanetId) +
           " is not sent");
    return true;
}

// The way of all orders from this screen to the server; the caller chooses the channel: 1 for new
// constructions, 4 for aborts, 6 for tear-downs. In the editor nothing is sent.
void PlanetManagementControl::sendOrder(NetworkCommand& command, int32_t channel)
{
    if (keptFromServer("the construction order on channel " + std::to_string(channel)))
        return;
    command.secondId = 0;
    mCommandSource.broadcast(command, channel);
}

void PlanetManagementControl::playGuiSound(const std::string& cue)
{
    SoundMessage sound(mSoundObjectId, "gui", cue, 44);
    mSoundDispatcher.broadcast(sound, SoundMessage::PLAY_CUE);
}

// Turns a drop into an order that fits the component: a ship or station by layout, a structure by
// way of the 3-D view, an orbital module, or a building. True means that the drop was taken, false
// that it had no effect on the slot.
bool PlanetManagementControl::onComponentDropped(PlanetComponentDefinition* producible, PlanetBuildingEvent* slot)
{
    // The list was rebuilt or the server's answer replaced the slots while the drag ran: nothing to order.
    if (!mPlanet || !slot || mPlanet->getSlot(slot->id) != slot || !offers(producible)) {
        logGui("PlanetManagement: a drop of a component or on a slot the screen no longer shows is ignored");
        return false;
    }
    // A full queue is refused with a sound before the pending slot and component are set, so an
    // earlier pending choice isn't overwritten.
    if (mPlanet->getConstructionQueue().size() >= static_cast<size_t>(QUEUE_LIMIT)) {
        playGuiSound("error");
        return false;
    }
    // Both are kept for onConstructionStarted, which runs later, once the player has picked a
    // position in space. selectCurrentSlot resets them.
    mPendingSlot = slot->id;
    mPendingProducible = producible;
    const bool editor = editorMode();
    // Costs matter only in a match: the local faction's resources must cover all of them. The
    // editor builds without paying.
    if (!editor) {
        Faction* local = getLocalFactionOfApp();
        if (!local || !local->resources || !local->resources->resources.covers(producible->getCosts()))
            return false;
    }

    const int32_t category = producible->category;
    const int32_t kind = producible->componentType;
    if (category == COMPONENT_CLASS_SPACESHIP || category == COMPONENT_CLASS_SPACESTRUCTURES) {
        NetworkCommand order(category, mPlanetId, 0, slot->id);
        // -1 stands for a component that has no layout.
        order.mLayoutId = producible->layout ? producible->layout->id : -1;
        sendOrder(order, 1);
        playGuiSound("construction_start");
        return true;
    }
    if (category == COMPONENT_CLASS_ORBITAL) {
        // A structure that stands in space needs the 3-D view to place it.
        if (kind != STRUCTURE_ORBITAL_STRUCTURE || !mView)
            return false;
        // Nothing is ordered yet. The screen makes way for the 3-D view, and the order follows in
        // onConstructionStarted with the chosen position.
        togglePlacementMode();
        mView->startPlacement(producible);
        playGuiSound("drag_start");
        return true;
    }
    // A module is named by three values together: the definition it comes from, the unit it
    // belongs to and the module's name. Without a source definition there is nothing to order.
    if (kind == STRUCTURE_ORBITAL_MODULE) {
        const auto* module = dynamic_cast<const OrbitComponentDefinition*>(producible);
        if (!module || !module->source)
            return false;
        NetworkCommand order(7, mPlanetId, 0, slot->id);
        order.mDefinitionName = module->source->id;
        order.mShipId = module->unitId;
        order.mLayoutName = module->moduleName;
        sendOrder(order, 1);
        playGuiSound("construction_start");
        return true;
    }
    if (editor) {
        // The editor gives the order straight to the slot, as no server will answer and fill it.
        slot->link(-1, new PlanetComponentOrder(producible, mPlanetId, slot->id));
        return true;
    }
    NetworkCommand order(-1, mPlanetId, 0, slot->id);
    order.mDefinitionName = producible->id;
    sendOrder(order, 1);
    playGuiSound("construction_start");
    return true;
}

// ---- structures placed in space ----

void PlanetManagementControl::setPlacementMode(bool on)
{
    // Placement hides the background and the overlay's content so that the 3-D view is free, and
    // shows the orbit rings. Leaving it reverses all three, and mPlacementMode is set last to
    // match.
    if (on) {
        setShown(kBackground, false);
        if (mOverlay && mOverlay->getContentPanel())
            mOverlay->getContentPanel()->setVisible(false, false);
    } else {
        setShown(kBackground, true);
        if (mOverlay && mOverlay->getContentPanel())
            mOverlay->getContentPanel()->setVisible(true, false);
    }
    if (mView)
        mView->setOrbitRingsVisible(on);
    mPlacementMode = on;
}

void PlanetManagementControl::togglePlacementMode()
{
    // The view's rings decide which way to switch, not the flag; the flag only counts when there
    // is no view.
    const bool ringsShown = mView ? mView->areOrbitRingsVisible() : mPlacementMode;
    setPlacementMode(!ringsShown);
}

// Second half of a drop that needs a position: finds the pending slot and component again, then
// creates the structure directly in the editor or sends the order in a match.
void PlanetManagementControl::onConstructionStarted(const Ogre::Vector3& position)
{
    // The normal screen comes back before anything is checked, so it also returns when the
    // construction fails below.
    if (mPlacementMode)
        setPlacementMode(false);
    // The pending definition is looked at only while the list still offers it.
    auto* structure = offers(mPendingProducible)
                          ? dynamic_cast<OrbitalStructureComponentDefinition*>(mPendingProducible)
                          : nullptr;
    Faction* owner = ownerFaction();
    // The slot is looked up again by its id, because the slots may have been replaced while the
    // player was choosing a position.
    PlanetBuildingEvent* slot = mPlanet ? mPlanet->getSlot(mPendingSlot) : nullptr;
    SpaceshipLayout* layout = structure && owner ? owner->findLayoutByName(structure->layoutId) : nullptr;
    // The layout is searched only if both structure and owner exist, so one check covers all
    // three: past this point none of them is null.
    if (!layout) {
        writeLog("### ERROR - planetmanagementcontrol - layout NULL, tried to build spaceshiplayout with id: '" +
                     (structure ? wideToUtf8(structure->layoutId) : std::string()) + "'",
                 "log.txt");
        return;
    }
    if (!slot)
        return;
    if (editorMode()) {
        GameData* data = matchData();
        if (!data)
            return;
        // One id is drawn and given to both the order and the ship, which ties the order in the
        // slot to the unit in space.
        const int32_t unitId = SpaceUnitIDManager::nextID();
        auto* order = new OrbitalStructureOrder(structure, mPlanetId, slot->id, unitId);
        const Spaceship ship(unitId, SPACEUNIT_STRUCTURE, owner->id, mPlanet->locationID, position, layout);
        auto* unit = new OrbitalStructureData(*order, data, ship);
        // If the match data refuses the unit, nothing has taken over the two objects yet, so both
        // are deleted here and the slot stays as it was.
        if (!data->addSpaceUnit(unit, false)) {
            delete unit;
            delete order;
            return;
        }
        // The slot gets its order only after the unit was accepted, so it can't point to a
        // structure that doesn't exist.
        slot->link(-1, order);
        if (mScene)
            mScene->createUnitVisualIfSceneShown(unit);
        return;
    }
    NetworkCommand order(4, mPlanetId, 0, slot->id);
    order.mLayoutId = layout->id;
    order.mDefinitionName = structure->id;
    order.mPosition[0] = position.x;
    order.mPosition[1] = position.y;
    order.mPosition[2] = position.z;
    sendOrder(order, 1);
    playGuiSound("construction_start");
}

void PlanetManagementControl::selectCurrentSlot()
{
    // The panel has to be found before mPendingSlot is reset, since the id is the only link to it.
    if (PlanetSlotPanel* panel = findSlotPanel(mPendingSlot))
        panel->removeBuildingPanel();
    mPendingSlot = -1;
    // With the component cleared, a late onConstructionStarted finds no structure and stops at its
    // layout check.
    mPendingProducible = nullptr;
    if (mPlacementMode)
        setPlacementMode(false);
}

// ---- the queue's commands ----

void PlanetManagementControl::selectQueueElement(ActionEvent& event)
{
    auto* button = dynamic_cast<Button*>(event.mSource);
    // Switching between entries can also report the button that goes off; only the one that is now
    // on may change the selection.
    if (!button || !button->isToggled() || !mPlanet)
        return;
    // An id that is no longer in the queue leaves the selection unchanged.
    if (mPlanet->getConstructionQueue().findElement(event.mValue))
        mSelectedQueueElement = event.mValue;
}

// Asks the player first if work has already gone into the construction, since that would be lost;
// an order at 0 progress is aborted at once. The question names this screen as its receiver.
void PlanetManagementControl::cancelSelectedConstruction()
{
    const ConstructionQueueElement* entry =
        mPlanet ? mPlanet->getConstructionQueue().findElement(mSelectedQueueElement) : nullptr;
    if (!entry)
        return;
    const ProductionOrder* order = orderOfEntry(*mPlanet, *entry);
    if (order && order->getProgress() > 0.0f && mGuiManager) {
        mGuiManager->showMessageBox(1, "[planetmanagement_cancel_build_progress]", kCancelBox, this);
        return;
    }
    abortSelectedConstruction();
}

void PlanetManagementControl::abortSelectedConstruction()
{
    const ConstructionQueueElement* entry =
        mPlanet ? mPlanet->getConstructionQueue().findElement(mSelectedQueueElement) : nullptr;
    // The server's answer may have taken the entry away while the question was open.
    if (!entry)
        return;
    // Only ids are sent and the local queue isn't changed here, so the entry stays visible until
    // the queue is built again.
    NetworkCommand abort(mPlanetId, entry->planetSlotID, 0);
    abort.mConstructionId = entry->constructionID;
    sendOrder(abort, 4);
    playGuiSound("construction_abort");
}

// ---- tear-down ----

void PlanetManagementControl::toggleTearDownMode()
{
    MouseCursor* cursor = mGuiManager ? mGuiManager->getCursor() : nullptr;
    if (!mTearDownMode) {
        if (cursor)
            cursor->setCursor(kTearDownCursor);
    } else {
        if (cursor)
            cursor->setCursor("Default");
        // The highlight is taken off while the hovered panel is still known; after the reset below
        // there would be no way to reach it.
        if (mHoveredSlot)
            mHoveredSlot->clearTearDownHighlight();
        mHoveredSlot = nullptr;
    }
    mTearDownMode = !mTearDownMode;
}

// Does nothing when the mode is off, so callers needn't check first.
void PlanetManagementControl::leaveTearDownMode()
{
    if (mTearDownMode)
        toggleTearDownMode();
}

void PlanetManagementControl::tearDownSlot(PlanetBuildingEvent* slot)
{
    // The slot must be the very object the planet holds under this id; one replaced in the
    // meantime is ignored, as with a drop.
    if (!mPlanet || !slot || mPlanet->getSlot(slot->id) != slot)
        return;
    // A queue id of -1 means that no construction is running, so what stands in the slot is torn
    // down on channel 6. With an id such as 12 the building is still under way, and construction
    // 12 is aborted on channel 4 instead.
    if (slot->constructionQueueId == -1) {
        NetworkCommand tearDown(mPlanetId, slot->id, 0);
        sendOrder(tearDown, 6);
        return;
    }
    NetworkCommand abort(mPlanetId, slot->id, 0);
    abort.mConstructionId = slot->constructionQueueId;
    sendOrder(abort, 4);
}
