/*
 * Shows one building slot and turns mouse, drop and dialog events on it into calls to the planet
 * management screen. refresh rebuilds the whole look from the slot's current record: textures and
 * tooltip first, then an icon child if the slot has an order. Between refreshes, hovering swaps
 * textures and tints, while elementDropped and handleAction pass orders and tear-downs to the
 * screen. The tear-down dialog and the editor's context panel are shown on the glass pane, outside
 * this panel, and report back through handleAction, so both have to be closed before the panel
 * goes.
 */
#include "screens/PlanetSlotPanel.h"

#include <memory>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetTypes.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/Clickshape.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/MessageDialog.h"
#include "gui/MouseCursor.h"
#include "gui/Tooltip.h"
#include "screens/BuildingTooltip.h"
#include "screens/ScreenHost.h"
#include "screens/PlanetComponentControl.h"
#include "screens/PlanetManagementControl.h"
#include "screens/PlanetSlotDropRule.h"

namespace {

// One row ties a slot type to its texture and tooltip texts and to the check box and command that
// choose it in the editor. A null checkBox and command, as in the orbit row, mean the editor
// offers no such choice; loops over the table must skip them.
struct SlotKind {
    int32_t type;
    const char* texture;
    const wchar_t* title;
    const wchar_t* description;
    const char* checkBox;
    const char* command;
};

const SlotKind kSlotKinds[] = {
    {SLOT_SOCIAL, "PlanetManagement/PlanetSlot/Social", L"[social_slot]", L"[social_slot_desc]",
     "PlanetSlot/ContextPanel/Culture", "cmd_slottype_culture"},
    {SLOT_INDUSTRIAL, "PlanetManagement/PlanetSlot/Industrial", L"[industrial_slot]", L"[industrial_slot_desc]",
     "PlanetSlot/ContextPanel/Industry", "cmd_slottype_industry"},
    {SLOT_RESEARCH, "PlanetManagement/PlanetSlot/Research", L"[research_slot]", L"[research_slot_desc]",
     "PlanetSlot/ContextPanel/Research", "cmd_slottype_research"},
    {SLOT_SURFACE, "PlanetManagement/PlanetSlot/Neutral", L"[neutral_slot]", L"[neutral_slot_desc]",
     "PlanetSlot/ContextPanel/Neutral", "cmd_slottype_neutral"},
    {SLOT_ORBIT, "PlanetManagement/PlanetSlot/Orbit", L"[orbital_slot]", L"[orbital_slot_desc]", nullptr, nullptr},
};

const char* const kPlacedTexture = "PlanetManagement/PlanetSlot/Orbit/Placed";
const char* const kTerraformingTexture = "PlanetManagement/PlanetSlot/Terraforming";
const char* const kClickshape = "Humans/Clickshape/Planetslot";
const char* const kContextTemplate = "PlanetSlot/ContextPanel";
const char* const kContextName = "slotContext/";
const char* const kContextOk = "PlanetSlot/ContextPanel/OkBtn";
const char* const kContextXeno = "PlanetSlot/ContextPanel/Xeno";
const int kLeftButton = 1;
const int kRightButton = 2;

// Gives null for a type without a row, so callers test the result before they read a texture or
// title from it.
const SlotKind* kindOf(int32_t type)
{
    for (const SlotKind& kind : kSlotKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

bool editorMode() { return StartupOptions::getSingleton()->editor; }

GuiTextureInfo* findTexture(const std::string& id)
{
    return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
}

// Null covers three cases: no slot, a slot without an order, and an order that is not a component
// order. Code that must tell an empty slot from the last case asks getOrder itself.
const PlanetComponentDefinition* definitionOf(const PlanetBuildingEvent* slot)
{
    const auto* order = slot ? dynamic_cast<const PlanetComponentOrder*>(slot->getOrder()) : nullptr;
    return order ? order->component : nullptr;
}

GuiManager* gui() { return GuiManager::getSingleton(); }

ContentPanel* glassPane()
{
    ContentPane* glass = gui()->getOverlay(GuiManager::GLASS_PANE);
    return glass ? glass->getContentPanel() : nullptr;
}

} // namespace

const Ogre::ColourValue PlanetSlotPanel::TEAR_DOWN_TINT(0.768f, 0.266f, 0.0f, 1.0f);
const Ogre::ColourValue PlanetSlotPanel::UNDER_CONSTRUCTION_TINT(0.55f, 0.75f, 1.0f, 1.0f);
const char* const PlanetSlotPanel::TEAR_DOWN_DIALOG = "TearDownDialog";

// A null slot gives the ids -1 and the surface type. The members are set before the body runs
// because both the drop rule's mode and refresh depend on mType, mPlanetId and mScreen.
PlanetSlotPanel::PlanetSlotPanel(const std::string& id, PlanetBuildingEvent* slot, int width, int height,
                                 PlanetManagementControl* screen)
    : Panel(id, "planetSlot" + std::to_string(slot ? slot->id : -1)), mSlotId(slot ? slot->id : -1),
      mPlanetId(slot ? slot->planetID : -1), mType(slot ? slot->type : SLOT_SURFACE), mScreen(screen)
{
    setSize(width, height);
    setDropFilter(std::make_unique<PlanetSlotDropRule>(
        isOrbitSlot() ? PlanetSlotDropRule::ORBIT_SLOT : PlanetSlotDropRule::SURFACE_SLOT, this));
    refresh();
}

PlanetSlotPanel::~PlanetSlotPanel()
{
    // The dialog and the context panel hold this panel as their listener and hang on the glass
    // pane, so they would outlive it if they were not closed here. The screen is told last, and
    // not at all after detachScreen.
    closeTearDownDialog();
    closeContextPanel();
    if (mScreen)
        mScreen->forgetSlotPanel(this);
}

PlanetBuildingEvent* PlanetSlotPanel::getSlot() const
{
    Planet* planet = mScreen ? mScreen->getPlanet() : nullptr;
    // The planet's id is compared because the screen may have moved on to another planet; the slot
    // id is then not looked up there, and callers get null as they do for a slot that is gone.
    return planet && planet->id == mPlanetId ? planet->getSlot(mSlotId) : nullptr;
}

bool PlanetSlotPanel::isOrbitSlot() const { return mType == SLOT_ORBIT; }

// True only with an icon to tint, a screen in tear-down mode and an order on the slot. Callers
// rely on this to use mBuildingPanel and mScreen without testing them again.
bool PlanetSlotPanel::tearDownApplies() const
{
    const PlanetBuildingEvent* slot = getSlot();
    return mBuildingPanel && mScreen && mScreen->isTearDownMode() && slot && slot->getOrder();
}

// ---- looks ----

void PlanetSlotPanel::refresh()
{
    // refresh runs many times in a panel's life, so the flag keeps it from adding the sound
    // receiver again on each run.
    if (!mSoundsRegistered) {
        if (MessageReceiver* sounds = getSoundManagerReceiver())
            getSoundDispatcher().addReceiver(sounds, false);
        mSoundsRegistered = true;
    }
    // The old icon goes before a new one is made, so repeated refreshes do not stack icons. The
    // textures are loaded before setTextureInfo reads them, and reloading them here picks up a
    // slot type changed since the last refresh.
    removeBuildingPanel();
    loadTextures();
    updateTooltip();
    setTextureInfo(mBaseTexture);
    setDirty(true);

    PlanetBuildingEvent* slot = getSlot();
    const PlanetComponentDefinition* definition = definitionOf(slot);
    mHasBuilding = false;
    if (slot && slot->getOrder()) {
        mHasBuilding = true;
        if (isOrbitSlot())
            setTextureInfo(mPlacedTexture);
        auto* building = new Panel("buildingPanel", "buildingPanel");
        placeIcon(building);
        GameData* data = mScreen ? mScreen->getMatchData() : nullptr;
        Planet* planet = mScreen ? mScreen->getPlanet() : nullptr;
        // A factionID of -1 means the planet has no owner. The icon then comes from the
        // definition's own iconTexture instead of the variant for the owner's race.
        const Faction* owner = data && planet && planet->factionID != -1 ? data->getFaction(planet->factionID) : nullptr;
        GuiTextureInfo* icon = nullptr;
        if (definition)
            icon = owner ? definition->getGuiTextureName<GuiTextureInfo>(owner->race)
                         : findTexture(definition->iconTexture);
        // An order without a component definition, or one whose icon is not found, still gets an
        // icon child, so the slot does not look empty.
        building->setTextureInfo(icon ? icon : findTexture("NotFound"));
        if (!slot->buildingFinished)
            building->setColour(UNDER_CONSTRUCTION_TINT, true);
        mBuildingPanel = building;
        add(building, -1, true);
    }
    // Comes last so that the terraforming texture wins over the base and placed textures set
    // above.
    if (mTerraforming)
        setTextureInfo(mTerraformingTexture);
}

void PlanetSlotPanel::placeIcon(Panel* icon) const
{
    // The slot is a diamond that meets its neighbours edge to edge: the square icon sits inside it.
    const IntPair size = getSize();
    // The side follows the width and is cut to whole pixels. In a 64 by 64 slot, 64 * 0.62 = 39.68
    // gives 39, and the offset (64 - 39) / 2 gives 12, which leaves 12 pixels on the left and 13
    // on the right.
    const int side = static_cast<int>(static_cast<float>(size.first) * ICON_SHARE);
    icon->setBounds((size.first - side) / 2, (size.second - side) / 2, side, side);
}

void PlanetSlotPanel::loadTextures()
{
    const SlotKind* kind = kindOf(mType);
    mBaseTexture = kind ? findTexture(kind->texture) : nullptr;
    // A highlight texture has the id of its normal texture with "/Highlight" appended, so a new
    // slot kind needs both textures under that naming.
    mHighlightTexture = kind ? findTexture(std::string(kind->texture) + "/Highlight") : nullptr;
    mPlacedTexture = isOrbitSlot() ? findTexture(kPlacedTexture) : nullptr;
    mPlacedHighlightTexture = isOrbitSlot() ? findTexture(std::string(kPlacedTexture) + "/Highlight") : nullptr;
    mTerraformingTexture = findTexture(kTerraformingTexture);
    if (auto* shape = ResourceMananger::getSingleton()->getResource<Clickshape>("Gui/Clickshapes", kClickshape))
        setClickShape(shape, false);
}

namespace {

// The viewer of a building tooltip: the local faction's race, 99 without a match.
int localRace()
{
    ScreenHost* host = ScreenHost::get();
    const Faction* local = host ? host->getLocalFaction() : nullptr;
    return local ? local->race : 99;
}

} // namespace

void PlanetSlotPanel::updateTooltip()
{
    // Terraforming comes before any look at the slot record, so its text stays even if the slot
    // has an order.
    if (mTerraforming) {
        setTooltip(std::make_unique<Tooltip>(L"[terraforming_slot_desc]", L"[terraforming_slot]"));
        return;
    }
    const PlanetBuildingEvent* slot = getSlot();
    const PlanetComponentDefinition* definition = definitionOf(slot);
    // A free slot explains its kind; only a finished building with a known definition gets the
    // building's own tooltip further down.
    if (!slot || !slot->getOrder()) {
        if (const SlotKind* kind = kindOf(mType))
            setTooltip(std::make_unique<Tooltip>(kind->description, kind->title));
        return;
    }
    if (slot->buildingFinished && definition)
        setTooltip(std::make_unique<BuildingTooltip>(const_cast<PlanetComponentDefinition*>(definition), localRace()));
}

Tooltip* PlanetSlotPanel::getTooltip() const
{
    // The tooltip is rebuilt at each request because the slot's record may have been replaced or
    // finished since the last refresh. The const_cast is needed since the inherited getter is
    // const while the update stores a new tooltip.
    const_cast<PlanetSlotPanel*>(this)->updateTooltip();
    return Panel::getTooltip();
}

// Picks one of four textures from the hover state and from whether an orbit slot is built on.
// mHasBuilding is the state found by the last refresh, not a fresh look at the record.
void PlanetSlotPanel::showTexture(bool highlighted)
{
    if (mTerraforming)
        return;
    if (isOrbitSlot() && mHasBuilding)
        setTextureInfo(highlighted ? mPlacedHighlightTexture : mPlacedTexture);
    else
        setTextureInfo(highlighted ? mHighlightTexture : mBaseTexture);
}

void PlanetSlotPanel::removeBuildingPanel()
{
    if (!mBuildingPanel)
        return;
    Panel* building = mBuildingPanel;
    // The member is cleared before the child is removed, so code reached during the removal finds
    // no icon instead of one that is on its way out.
    mBuildingPanel = nullptr;
    removeChild(building, true);
}

void PlanetSlotPanel::setTerraforming()
{
    // The flag has to be set as well as the texture: showTexture, updateTooltip and refresh read
    // it, and without it the next hover or refresh would bring back the normal look.
    // elementDropped reads it too and refuses drops.
    mTerraforming = true;
    setTextureInfo(mTerraformingTexture);
    setDropFilter(nullptr);
    setTooltip(std::make_unique<Tooltip>(L"[terraforming_slot_desc]", L"[terraforming_slot]"));
}

void PlanetSlotPanel::clearTearDownHighlight()
{
    if (mBuildingPanel) {
        const PlanetBuildingEvent* slot = getSlot();
        // Leaving tear-down must not hide that a building is unfinished, so such an icon goes back
        // to the construction tint and the others to white.
        const bool building = slot && slot->getOrder() && !slot->buildingFinished;
        mBuildingPanel->setColour(building ? UNDER_CONSTRUCTION_TINT : Ogre::ColourValue::White, true);
    }
}

// ---- mouse ----

bool PlanetSlotPanel::mouseEntered(GameMessage& event)
{
    // Siblings that still count as hovered are told that the pointer has left before this slot
    // lights up, so that two neighbouring slots do not stay highlighted together.
    if (VardaneContainer* parent = getParent())
        for (VardaneContainer* sibling : parent->getChildren()) {
            Panel* other = sibling ? sibling->asPanel() : nullptr;
            if (other && other != this && other->isHovered())
                other->parentExited(event);
        }
    Panel::mouseEntered(event);
    showTexture(true);
    DnDOverlay* dnd = gui()->getDragAndDrop();
    // The snap sound marks a possible drop target, so it plays only while something is being
    // dragged and not over a terraforming slot.
    if (!mTerraforming && dnd && dnd->isDragging()) {
        SoundMessage snap(getSerialNumber(), "gui", "drag_snap", 44);
        getSoundDispatcher().broadcast(snap, SoundMessage::PLAY_CUE);
    }
    if (tearDownApplies()) {
        mBuildingPanel->setColour(TEAR_DOWN_TINT, true);
        // The screen learns which slot is under the pointer in tear-down mode; mouseExited takes
        // this back with null under the same condition.
        mScreen->setHoveredSlot(this);
    }
    updatePosition();
    return true;
}

bool PlanetSlotPanel::mouseExited(GameMessage& event)
{
    setHovered(false);
    Panel::mouseExited(event);
    showTexture(false);
    if (tearDownApplies()) {
        clearTearDownHighlight();
        mScreen->setHoveredSlot(nullptr);
    }
    updatePosition();
    return true;
}

bool PlanetSlotPanel::mousePressed(GameMessage& event)
{
    Panel::mousePressed(event);
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    // A message that is not a mouse message gives button 0, which matches neither branch below.
    const int button = mouse ? mouse->button : 0;
    if (button == kLeftButton && tearDownApplies()) {
        // The editor empties the slot at once and marks the screen dirty. In a game the press only
        // opens the question, and the building goes when handleAction receives YES.
        if (editorMode()) {
            removeBuildingPanel();
            clearSlot();
            mScreen->markDirty();
        } else {
            openTearDownDialog();
        }
    } else if (button == kRightButton && editorMode()) {
        // A second right press keeps the panel that is already open, since openContextPanel
        // returns early, and showContextPanel moves it to the pointer.
        openContextPanel();
        showContextPanel();
    }
    return true;
}

bool PlanetSlotPanel::elementDropped(Panel* dropped, GameMessage&, IntPair)
{
    auto* control = dynamic_cast<PlanetComponentControl*>(dropped);
    PlanetBuildingEvent* slot = getSlot();
    if (!control || !slot || !mScreen || mTerraforming)
        return false;
    // The screen decides whether the order is placed. Nothing on the slot has changed up to here,
    // so a refusal needs no undoing.
    if (!mScreen->onComponentDropped(control->getDefinition(), slot))
        return false;
    placeIcon(control);
    // Ordered, not built: tinted as the slot shows it once the server has confirmed the order.
    control->setColour(UNDER_CONSTRUCTION_TINT, true);
    // The dropped control itself becomes the slot's icon child and stands in until the next
    // refresh replaces it with a plain icon built from the record.
    add(control, -1, true);
    mBuildingPanel = control;
    return false;
}

void PlanetSlotPanel::clearSlot()
{
    if (PlanetBuildingEvent* slot = getSlot())
        OrbitalStructureData::releaseOrder(*slot);
}

// ---- the tear-down dialog ----

void PlanetSlotPanel::openTearDownDialog()
{
    const PlanetBuildingEvent* slot = getSlot();
    ContentPanel* glass = glassPane();
    // The last test keeps repeated presses from stacking dialogs: while one is open,
    // mTearDownDialog is set and the call does nothing.
    if (!slot || !slot->getOrder() || !glass || mTearDownDialog)
        return;
    const PlanetComponentDefinition* definition = definitionOf(slot);
    mTearDownDialog = new MessageDialog(TEAR_DOWN_DIALOG, TEAR_DOWN_DIALOG, nullptr, L"[building_tear_down_question]",
                                        MessageDialog::YES_NO, L"", 300, 300, -1);
    // An order without a component definition has no name to show, so the message then holds only
    // the question text.
    mTearDownDialog->setMessage((definition ? definition->name : std::wstring()) + L" [tear_building]");
    mTearDownDialog->addActionListener(this);
    glass->add(mTearDownDialog, mTearDownDialog->layoutConstraint, true);
    mTearDownDialog->showAsPopup(true);
    if (MouseCursor* cursor = gui()->getCursor()) {
        // The cursor in use is remembered before the default one is set, so that
        // closeTearDownDialog can put it back.
        mSavedCursorId = cursor->getCurrentId();
        cursor->setCursor("Default");
    }
}

void PlanetSlotPanel::closeTearDownDialog()
{
    MessageDialog* dialog = mTearDownDialog;
    if (!dialog)
        return;
    // Clearing the member first makes a nested or second call return at once, and the listener is
    // removed so that hiding the dialog cannot bring an answer back here.
    mTearDownDialog = nullptr;
    dialog->removeActionListener(this);
    dialog->setVisible(false, false);
    if (VardaneContainer* parent = dialog->getParent())
        parent->removeChild(dialog, false);
    // The dialog's own button may still be inside its click: deleted at the end of the frame.
    gui()->removeLater(dialog);
    if (MouseCursor* cursor = gui()->getCursor())
        if (!mSavedCursorId.empty())
            cursor->setCursor(mSavedCursorId);
}

// ---- commands ----

void PlanetSlotPanel::handleAction(ActionEvent& event)
{
    const std::string& command = event.mCommand;
    // The dialog was created with this string as its id and name, and its answers arrive with the
    // same string as their command. Any answer closes the dialog, but only YES tears the building
    // down.
    if (command == TEAR_DOWN_DIALOG) {
        if (event.mText == "YES") {
            if (PlanetBuildingEvent* slot = getSlot())
                mScreen->tearDownSlot(slot);
            // The icon is one of the children removed here, so mBuildingPanel must be cleared with
            // them or later hover code would tint a removed panel.
            removeAllChildren(true);
            mBuildingPanel = nullptr;
        }
        closeTearDownDialog();
        return;
    }
    if (command == "cmd_slot_context_ok") {
        closeContextPanel();
        if (mScreen)
            mScreen->markDirty();
        return;
    }
    for (const SlotKind& kind : kSlotKinds) {
        // Rows without a command are skipped, since comparing a string with a null pointer is not
        // allowed.
        if (!kind.command || command != kind.command)
            continue;
        auto* box = dynamic_cast<CheckBox*>(event.mSource);
        // The check boxes act as a group with one choice. Unchecking the box of the current kind
        // leaves mType alone, and syncContextPanel checks it again; checking another box changes
        // mType, and the same call unchecks the old one.
        if (box && box->isChecked()) {
            mType = kind.type;
            // The kind is held twice: mType drives this panel's look and drop handling, while the
            // record carries the change into the planet's data. Both must change together.
            if (PlanetBuildingEvent* slot = getSlot())
                slot->type = kind.type;
        }
        syncContextPanel();
        return;
    }
    if (command == "cmd_slot_has_xeno") {
        auto* box = dynamic_cast<CheckBox*>(event.mSource);
        PlanetBuildingEvent* slot = getSlot();
        Planet* planet = mScreen ? mScreen->getPlanet() : nullptr;
        if (!slot)
            return;
        // Checking the box removes the icon and releases the present order before the ruin is put
        // on the slot, so the two do not mix. This also needs the planet, whose id is passed on.
        if (box && box->isChecked() && planet) {
            removeAllChildren(true);
            mBuildingPanel = nullptr;
            clearSlot();
            slot->findXenoRuin(1, planet->id);
        } else if (box && !box->isChecked() && slot->isFinishedState()) {
            removeAllChildren(true);
            mBuildingPanel = nullptr;
            clearSlot();
        }
        // Runs whichever branch was taken, so the box ends up showing the slot's real state even
        // if the click changed nothing.
        syncContextPanel();
    }
}

// ---- the editor's context panel ----

void PlanetSlotPanel::openContextPanel()
{
    if (mContextPanel)
        return;
    auto* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    Panel* pattern = templates ? templates->get(kContextTemplate) : nullptr;
    if (!pattern) {
        logGui("PlanetSlotPanel: template '" + std::string(kContextTemplate) + "' not found");
        return;
    }
    // A copy is shown rather than the template, so listeners, check marks and position set here do
    // not reach the shared pattern.
    VardaneContainer* copy = pattern->createCopy(kContextName, kContextName);
    mContextPanel = copy ? copy->asPanel() : nullptr;
    if (!mContextPanel) {
        // A copy that is not a Panel cannot be shown, and nothing else holds it, so it is deleted
        // here; deleting null does nothing.
        delete copy;
        return;
    }
    std::vector<const char*> parts = {kContextOk, kContextXeno};
    for (const SlotKind& kind : kSlotKinds)
        if (kind.checkBox)
            parts.push_back(kind.checkBox);
    // Parts missing from the template come back as null, fail both casts and are skipped, so the
    // panel still opens without them.
    for (const char* id : parts) {
        VardaneContainer* found = mContextPanel->findByName(id);
        if (auto* button = dynamic_cast<Button*>(found))
            button->addActionListener(this);
        else if (auto* box = dynamic_cast<CheckBox*>(found))
            box->addActionListener(this);
    }
    syncContextPanel();
}

// Sets the check marks from mType and the slot's record, not from what was clicked. It does
// nothing while no context panel is open, so handleAction can call it freely.
void PlanetSlotPanel::syncContextPanel()
{
    if (!mContextPanel)
        return;
    for (const SlotKind& kind : kSlotKinds)
        if (kind.checkBox)
            if (auto* box = dynamic_cast<CheckBox*>(mContextPanel->findByName(kind.checkBox)))
                box->setChecked(mType == kind.type);
    const PlanetBuildingEvent* slot = getSlot();
    if (auto* xeno = dynamic_cast<CheckBox*>(mContextPanel->findByName(kContextXeno)))
        xeno->setChecked(slot && slot->isFinishedState());
}

void PlanetSlotPanel::showContextPanel()
{
    ContentPanel* glass = glassPane();
    // Without a glass pane the panel stays built but unshown, and a later right press tries again.
    if (!mContextPanel || !glass)
        return;
    glass->add(mContextPanel, mContextPanel->layoutConstraint, true);
    const IntPair mouse = gui()->getMousePosition();
    mContextPanel->setPosition(mouse.first, mouse.second);
    mContextPanel->showAsPopup(true);
}

void PlanetSlotPanel::closeContextPanel()
{
    Panel* panel = mContextPanel;
    if (!panel)
        return;
    // Follows the order used for the tear-down dialog: the member is cleared, the panel is hidden
    // and detached, and its deletion is put off, because the call may come from the panel's own OK
    // button while its click is still being handled.
    mContextPanel = nullptr;
    panel->hide();
    gui()->removePopup(panel);
    if (VardaneContainer* parent = panel->getParent())
        parent->removeChild(panel, false);
    gui()->removeLater(panel);
}
