/*
 * Shows a star-system group's name on the galaxy map, as plain text in the game and as an editable
 * box in the editor. Each constructor ends up in build(), which makes one of the two elements and
 * keeps it as the label; later colour changes go to whichever exists. Edits come back as action
 * events and are written straight into the borrowed group. Hovering tells the element listeners
 * first and then sends a sound to the shared sound dispatcher.
 */
#include "starsystem/StarsystemGroupPanel.h"

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/StarsystemGroup.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/GuiElementEvent.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"

const char* const StarsystemGroupPanel::LABEL_NAME = "StarsystemGroup";
const char* const StarsystemGroupPanel::LABEL_MODEL = "Default/TextXXL";
const char* const StarsystemGroupPanel::TEXT_BOX_LOOK = "Default/TextBox";
const Ogre::ColourValue StarsystemGroupPanel::HIGHLIGHT(0.525f, 0.047f, 0.0f, 1.0f);

namespace {
const int PLAY = 0;

// Lets the delegating constructors accept a null group, which is shown with an empty name.
std::wstring nameOf(const StarsystemGroup* group) { return group ? group->name : std::wstring(); }
}

StarsystemGroupPanel::StarsystemGroupPanel(StarsystemGroup* group, const std::wstring& groupName)
    : Panel("StarsystemGroupPanel" + wideToUtf8(groupName), "GalaxyMap/StarsystemGroupPanel" + wideToUtf8(groupName),
            // The text area fills the panel and centres the name; the editor's box keeps its own height.
            std::make_unique<BorderLayout>(true, !StartupOptions::getSingleton()->editor, false), {WIDTH, HEIGHT},
            std::string()),
      group(group), editor(StartupOptions::getSingleton()->editor)
{
    build(groupName);
}

StarsystemGroupPanel::StarsystemGroupPanel(VardaneContainer* container, StarsystemGroup* group)
    : StarsystemGroupPanel(group, nameOf(group))
{
    // A container that is itself a panel takes this one through add(); another kind gets it as a
    // plain child. With a null container the caller has to attach the panel.
    if (Panel* panel = container ? container->asPanel() : nullptr)
        panel->add(this);
    else if (container)
        container->addChild(this);
}

// The empty GalaxyMapForm argument only selects this constructor.
StarsystemGroupPanel::StarsystemGroupPanel(GalaxyMapForm, StarsystemGroup* group, const Faction* localFaction)
    : StarsystemGroupPanel(group, nameOf(group))
{
    passColourToLabel = true;
    // The highlight goes straight to the label, so the panel's own colour stays as it was. A later
    // setColour() on the panel replaces the highlight, because the colour is passed on.
    if (editor && group && localFaction && group->containsStarsystem(localFaction->homeSystemID))
        setLabelColour(HIGHLIGHT);
}

void StarsystemGroupPanel::build(const std::wstring& groupName)
{
    // Exactly one of textBox and textArea is set from here on, and the other stays null;
    // setLabelColour() relies on that.
    if (editor) {
        textBox = new TextBox(LABEL_NAME, LABEL_NAME, MAX_NAME_LENGTH, true);
        textBox->setSize(WIDTH, 30);
        textBox->setTexture(TEXT_BOX_LOOK);
        textBox->setTextWide(groupName);
        textBox->moveCaretToEnd();
        textBox->addActionListener(this);
        label = textBox;
    } else {
        textArea = new TextArea(LABEL_NAME, LABEL_NAME, LABEL_MODEL);
        // Group names come from galaxy files and the host's match: shown as written, never as keys or mark-up.
        textArea->mLocalize = false;
        textArea->mPlainText = true;
        textArea->setText(groupName);
        label = textArea;
    }
    add(label, BorderLayout::CENTER);
    setVisible(true, false);
    MessageReceiver* sounds = getSoundManagerReceiver();
    // Panels share one dispatcher, so the sound manager is added only if it is not there yet.
    if (sounds && !getSoundDispatcher().hasReceiver(sounds))
        getSoundDispatcher().addReceiver(sounds, false);
}

StarsystemGroupPanel::~StarsystemGroupPanel()
{
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        getSoundDispatcher().removeReceiver(sounds);
    // The box holds a pointer to this listener, so it must let go before the panel is gone.
    if (textBox)
        textBox->removeActionListener(this);
}

void StarsystemGroupPanel::setLabelColour(const Ogre::ColourValue& colour)
{
    if (textBox)
        textBox->setTextColour(colour);
    else if (textArea)
        textArea->setColour(colour, true);
}

void StarsystemGroupPanel::setHighlighted(bool on)
{
    if (editor)
        setLabelColour(on ? HIGHLIGHT : Ogre::ColourValue::White);
}

void StarsystemGroupPanel::onNameEdited(ActionEvent& event)
{
    if (group)
        group->name = event.mWideText;
}

void StarsystemGroupPanel::handleAction(ActionEvent& event)
{
    // The text box is the one source acted on; actions from elsewhere are ignored.
    if (event.mSource == textBox)
        onNameEdited(event);
}

bool StarsystemGroupPanel::mouseEntered(GameMessage& event)
{
    GuiElementEvent entered;
    entered.source = this;
    entered.input = &event;
    fireGuiEvent(GUI_EVENT_ENTERED, entered);
    auto hover = getSounds().find(HOVER_SOUND_EVENT);
    // A hover event with no entry in the sound table, or with an empty one, stays silent.
    if (hover != getSounds().end() && !hover->second.empty()) {
        SoundMessage message(getSerialNumber(), "gui", hover->second, Button::GUI_SOUND_CATEGORY);
        getSoundDispatcher().broadcast(message, PLAY);
    }
    return true;
}

// Both overloads are overridden so that the label follows the panel whichever one a caller uses.
void StarsystemGroupPanel::setColour(const Ogre::ColourValue& colour, bool alsoBase)
{
    Panel::setColour(colour, alsoBase);
    if (passColourToLabel)
        setLabelColour(colour);
}

void StarsystemGroupPanel::setColour(const Ogre::ColourValue& colour)
{
    Panel::setColour(colour);
    if (passColourToLabel)
        setLabelColour(colour);
}
