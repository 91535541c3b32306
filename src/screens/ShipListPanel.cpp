/*
 * Builds a row's children once, in the constructor, according to its kind, and afterwards only
 * switches textures, sends commands and plays sounds. The lasting state is mSelected: a left
 * release flips it, setSelected overwrites it and showLook turns it into a texture, while hovering
 * paints over that texture without touching the state. Commands leave through fire with the row
 * itself as source. The public ids start at -1 and are not filled in here, so mFleetId has to be
 * set before the delete button is used.
 */
#include "screens/ShipListPanel.h"

#include <cmath>
#include <memory>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "core/MouseMessage.h"
#include "core/ResourceMananger.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"

namespace {

const int kLeftButton = 1;
const int kRightButton = 2;
const int kSoundEntered = 1;
const int kSoundToggleOn = 13;
const int kSoundToggleOff = 14;
const int kSoundCategory = 44;
const int kPlay = 0;
const int kAddIntensity = 0;
const int kNoMusic = 11;
const char* const kDeleteCommand = "cmd_listshippanel_del_fleet";

// The fraction is cut off, not rounded: 5 pixels at scale 1.5 make 7.5 and give 7.
int scaled(float scale, float pixels) { return static_cast<int>(std::trunc(scale * pixels)); }

// Commands by kind (fleet, group, ship in a group, single ship); empty fires nothing.
const char* const kRightClick[] = {"cmd_shiplist_fleetpanel_right_click", "cmd_shiplist_grouppanel_right_click", "",
                                   "cmd_shiplist_shippanel_right_click"};
// Like kRightClick, this table is indexed by mKind, so its order has to follow the Kind enum:
// GROUP_SHIP is 2 and picks the third entry.
const char* const kDoubleClick[] = {"cmd_shiplist_fleetpanel_double_click", "cmd_shiplist_grouppanel_double_click",
                                    "cmd_shiplist_groupshippanel_double_click",
                                    "cmd_shiplist_shippanel_double_click"};

// Guards the two command tables. The constructor takes any int and lays out an unknown kind as a
// single ship, but mKind keeps the odd value, which must not be used as an index into four
// entries.
bool knownKind(int kind) { return kind >= ShipListPanel::FLEET && kind <= ShipListPanel::SINGLE_SHIP; }

} // namespace

const char* const ShipListPanel::SELECTED_LOOK = "Red";
const char* const ShipListPanel::HOVER_LOOK = "Green";

ShipListPanel::ShipListPanel(const std::string& id, const std::string& name, int kind, bool selected,
                             bool lastInBranch)
    : Panel(id, name), mKind(kind), mLastInBranch(lastInBranch)
{
    GuiManager* gui = GuiManager::getSingleton();
    const float s = gui ? gui->getScale() : 1.0f;
    // Side of one square icon and height of the row. The west panel is as wide as the icons it
    // holds: at scale 1.5 the unit is 30, so a group's two icons need 60.
    const int u = scaled(s, 20.0f);
    setSize(scaled(s, 60.0f), u);
    const int margin[4] = {scaled(s, 5.0f), 0, 0, 0};
    setLayout(std::make_unique<BorderLayout>(true, true, false, margin));
    // Stores the flag that the initialiser list leaves at its default. It touches only the row's
    // own texture, so it can run before any child exists.
    setSelected(selected);

    mWestPanel = new Panel("lsp/south", "lsp/south");
    mWestPanel->setLayout(std::make_unique<FlowLayout>(0, 0, false, false, false, 0.0f));
    mCenterPanel = new Panel("lsp/center", "lsp/center");
    add(mCenterPanel, BorderLayout::CENTER, true);
    mCaption = new TextArea("shipListCaption", "shipListCaption", "Default/TextL/Left");
    mCaption->setTexture("Default/Text");
    // Fleet, group and ship names are the player's own words.
    mCaption->mLocalize = false;
    mCaption->mPlainText = true;
    mCenterPanel->add(mCaption, -1, true);

    switch (kind) {
    case FLEET:
        mOpenerIcon = makeIcon("shipListOpenerIcon", "TreeList/Button", u);
        mWestPanel->setSize(u, u);
        add(mWestPanel, BorderLayout::WEST, true);
        mDeleteButton = new Button("delFleetBtn", GuiRect{0, 0, u, u}, "delFleetBtn",
                                   ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures",
                                                                                                 "Button/Cancel2"),
                                   false);
        // The button reports to this row only. handleAction answers with cmd_shiplist_del_fleet
        // and adds the fleet id there, which is why the value here stays -1.
        mDeleteButton->mActionCommand = kDeleteCommand;
        mDeleteButton->mActionValue = -1;
        mDeleteButton->addActionListener(this);
        mWestPanel->add(mOpenerIcon, -1, true);
        add(mDeleteButton, BorderLayout::EAST, true);
        break;
    case GROUP:
        mOpenerIcon = makeIcon("shipListOpenerIcon", "TreeList/Button", u);
        mTreeIcon = makeIcon("shipListTreeIcon", nullptr, u);
        mWestPanel->setSize(2 * u, u);
        add(mWestPanel, BorderLayout::WEST, true);
        mWestPanel->add(mTreeIcon, -1, true);
        mWestPanel->add(mOpenerIcon, -1, true);
        break;
    case GROUP_SHIP:
        mSpacing = makeIcon("shipListSpacing", nullptr, u);
        mTreeIcon = makeIcon("shipListTreeIcon", nullptr, u);
        mWestPanel->setSize(2 * u, u);
        add(mWestPanel, BorderLayout::WEST, true);
        mWestPanel->add(mSpacing, -1, true);
        mWestPanel->add(mTreeIcon, -1, true);
        break;
    case SINGLE_SHIP:
    default:
        mSpacing = makeIcon("shipListSpacing", nullptr, u);
        mWestPanel->setSize(u, u);
        add(mWestPanel, BorderLayout::WEST, true);
        mWestPanel->add(mSpacing, -1, true);
        break;
    }
    // Has to come after the switch, because the tree icon it textures is made there. Fleets and
    // single ships have no such icon; for them only the flag is kept.
    setLast(lastInBranch);

    setSound(kSoundToggleOn, "toggle_on");
    setSound(kSoundToggleOff, "toggle_off");
    setSound(kSoundEntered, "entered");
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        getSoundDispatcher().addReceiver(sounds, false);
    if (MessageReceiver* music = getMusicManagerReceiver())
        getMusicDispatcher().addReceiver(music, false);
}

ShipListPanel::~ShipListPanel()
{
    // The receiver is asked for again instead of being remembered from the constructor, so a null
    // answer at this point simply skips the removal.
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        getSoundDispatcher().removeReceiver(sounds);
    if (MessageReceiver* music = getMusicManagerReceiver())
        getMusicDispatcher().removeReceiver(music);
}

// The caller has to add the returned panel to a parent. With a null texture the icon only takes up
// room, as mSpacing does, or waits for setLast to texture it, as mTreeIcon does.
Panel* ShipListPanel::makeIcon(const std::string& name, const char* texture, int unit)
{
    auto* icon = new Panel(name, name);
    icon->setSize(unit, unit);
    if (texture)
        icon->setTexture(texture);
    return icon;
}

void ShipListPanel::showLook(bool selected) { setTexture(selected ? SELECTED_LOOK : mNormalTexture); }

void ShipListPanel::setSelected(bool selected)
{
    mSelected = selected;
    showLook(selected);
}

// The id is stored even while the row is selected; the new look then appears once the selection
// ends, because showLook prefers SELECTED_LOOK.
void ShipListPanel::setNormalTexture(const std::string& id)
{
    mNormalTexture = id;
    showLook(mSelected);
}

void ShipListPanel::setLast(bool last)
{
    mLastInBranch = last;
    if (mTreeIcon)
        mTreeIcon->setTexture(last ? "TreeList/LastTree" : "TreeList/MiddleTree");
}

// An empty command is how the tables say that a kind has no command, as for a right click on a
// ship in a group. Most commands carry -1, so a listener learns which row is meant from the
// event's source.
void ShipListPanel::fire(const std::string& command, int32_t value)
{
    if (command.empty())
        return;
    ActionEvent event(command, value, this, std::string(), std::wstring());
    fireAction(event);
}

// An event without an entry, or with an empty one, stays silent.
void ShipListPanel::playSound(int soundEvent)
{
    auto found = getSounds().find(soundEvent);
    if (found == getSounds().end() || found->second.empty())
        return;
    SoundMessage message(getSerialNumber(), "gui", found->second, kSoundCategory);
    getSoundDispatcher().broadcast(message, kPlay);
}

void ShipListPanel::sendMusic(int kind)
{
    if (kind == kNoMusic)
        return;
    MusicMessage message(static_cast<int32_t>(kind));
    getMusicDispatcher().broadcast(message, kAddIntensity);
}

bool ShipListPanel::mouseEntered(GameMessage& event)
{
    Panel::mouseEntered(event);
    // The hover look also covers the selected one. Since mSelected is left alone, mouseExited can
    // bring back whichever look belongs to the row.
    setTexture(HOVER_LOOK);
    playSound(kSoundEntered);
    sendMusic(musicHoverImpact);
    return true;
}

bool ShipListPanel::mouseExited(GameMessage& event)
{
    Panel::mouseExited(event);
    showLook(mSelected);
    return true;
}

bool ShipListPanel::mouseReleased(GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    // An event that is not a MouseMessage counts as button 0, which matches neither branch below.
    const int button = mouse ? mouse->button : 0;
    if (button == kLeftButton) {
        // The state flips before the command goes out, so a listener that asks isSelected gets the
        // new value. Look and sound come afterwards and read mSelected again, so they also follow
        // a listener that calls setSelected while handling the command.
        mSelected = !mSelected;
        fire(mSelected ? "cmd_shiplist_panel_selected" : "cmd_shiplist_panel_deselected", -1);
        showLook(mSelected);
        playSound(mSelected ? kSoundToggleOn : kSoundToggleOff);
        sendMusic(musicImpact);
    } else if (button == kRightButton && knownKind(mKind)) {
        fire(kRightClick[mKind], -1);
    }
    return true;
}

// Neither checks the button nor changes the selection; only the kind decides which command is
// sent.
bool ShipListPanel::mouseDoubleClicked(GameMessage&)
{
    if (knownKind(mKind))
        fire(kDoubleClick[mKind], -1);
    return true;
}

void ShipListPanel::handleAction(ActionEvent& event)
{
    if (event.mCommand == kDeleteCommand)
        fire("cmd_shiplist_del_fleet", mFleetId);
}
