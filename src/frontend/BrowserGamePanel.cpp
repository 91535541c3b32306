/*
 * Builds one list line by cloning a shared template's children into itself and then filling the
 * labels among them from the game's record. Mouse events change the background texture, play a
 * sound through the shared dispatcher and go out as action events that name this panel as their
 * source, so a listener can ask it for its record. The selected flag outlives the hover: it
 * decides whether the mouse entering or leaving may change the texture.
 */
#include "frontend/BrowserGamePanel.h"

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/TextArea.h"

const char* const BrowserGamePanel::TEMPLATE = "ServerBrowser/GamePanel";
const char* const BrowserGamePanel::NORMAL_TEXTURE = "AncestryPanel/Normal";
const char* const BrowserGamePanel::HOVERED_TEXTURE = "AncestryPanel/Hovered";

namespace {
const int kSoundClicked = 0;
const int kSoundEntered = 1;
const int kPlay = 0;
} // namespace

// The base class is built before the record member, so the name has to come from the argument,
// through a static method.
BrowserGamePanel::BrowserGamePanel(const GameInfoRecord& answer)
    : Panel(nameFor(answer), nameFor(answer)), record(answer)
{
    // The dispatcher is shared by the panels, so the receiver is added just when it is not
    // registered yet; a second panel must not add it again.
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        if (!getSoundDispatcher().hasReceiver(sounds))
            getSoundDispatcher().addReceiver(sounds, false);
    if (GuiManager* gui = GuiManager::getSingleton())
        scale = gui->getScale();
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    if (Panel* pattern = templates ? templates->get(TEMPLATE) : nullptr)
        pattern->cloneInto(this);
    // Comes last because the labels arrive with the cloned template; without a template setLabel
    // finds no label and returns.
    showValues();
}

BrowserGamePanel::~BrowserGamePanel()
{
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        getSoundDispatcher().removeReceiver(sounds);
}

std::string BrowserGamePanel::nameFor(const GameInfoRecord& answer)
{
    return "BrowserGamePanel/" + answer.mHostAddress.toString(true) + answer.mBoundAddress.toString(true);
}

void BrowserGamePanel::setRecord(const GameInfoRecord& answer)
{
    record = answer;
    showValues();
}

void BrowserGamePanel::showValues()
{
    // The name is another player's text: shown as written, never translated or read as mark-up.
    if (record.hasGameName())
        setLabel("GamePanel/GameName", record.getText("GNME"), true);
    // A record without a whole number here leaves the earlier count and its label standing, so an
    // incomplete later answer does not blank them.
    if (record.hasIntegerValue("PCNT")) {
        openSlots = record.getInt("PCNT");
        setLabel("GamePanel/OpenSlots/Value", std::to_string(openSlots), true);
    }
    if (record.hasIntegerValue("VRSN")) {
        version = record.getInt("VRSN");
        setLabel("GamePanel/ClientVersion/Value", std::to_string(version), true);
    }
}

void BrowserGamePanel::setLabel(const std::string& name, const std::string& text, bool asWritten)
{
    VardaneContainer* found = findByName(name);
    auto* label = found ? dynamic_cast<TextArea*>(found) : nullptr;
    if (!label)
        return;
    if (asWritten) {
        label->mLocalize = false;
        label->mPlainText = true;
    }
    label->setTextUtf8(text);
}

void BrowserGamePanel::setSelected(bool flag)
{
    selected = flag;
    setTexture(flag ? HOVERED_TEXTURE : NORMAL_TEXTURE);
}

void BrowserGamePanel::playSound(int soundEvent)
{
    // An event without an entry, or with an empty sound name, stays silent.
    auto found = getSounds().find(soundEvent);
    if (found == getSounds().end() || found->second.empty())
        return;
    SoundMessage message(getSerialNumber(), "gui", found->second, Button::GUI_SOUND_CATEGORY);
    getSoundDispatcher().broadcast(message, kPlay);
}

void BrowserGamePanel::fire(const std::string& command)
{
    ActionEvent event(command, -1, this);
    fireAction(event);
}

bool BrowserGamePanel::mouseEntered(GameMessage& event)
{
    Panel::mouseEntered(event);
    if (!selected)
        setTexture(HOVERED_TEXTURE);
    playSound(kSoundEntered);
    return true;
}

bool BrowserGamePanel::mouseExited(GameMessage& event)
{
    Panel::mouseExited(event);
    // The hovered texture also marks the selection, so a selected line keeps it until
    // setSelected(false).
    if (!selected)
        setTexture(NORMAL_TEXTURE);
    return true;
}

bool BrowserGamePanel::mousePressed(GameMessage& event)
{
    Panel::mousePressed(event);
    // Selected before the event goes out, so a listener that asks isSelected gets true.
    setSelected(true);
    fire("cmd_game_selected");
    playSound(kSoundClicked);
    return true;
}

bool BrowserGamePanel::mouseDoubleClicked(GameMessage& event)
{
    Panel::mouseDoubleClicked(event);
    fire("cmd_game_doubleclicked");
    return true;
}
