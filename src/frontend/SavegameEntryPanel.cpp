/*
 * Builds a savegame line from a gui template and turns mouse and button events into two commands
 * for its listeners. The constructor clones the template first, then looks up the name label and
 * the delete button by name and listens to that button. Hover and selection share one texture, and
 * the selected flag decides whether leaving the line restores the plain one. The owner has to call
 * deselect on the other lines, because a panel does not know its neighbours.
 */
#include "frontend/SavegameEntryPanel.h"

#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/Utilities.h"
#include "frontend/SavegameListEntry.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/TextArea.h"

const char* const SavegameEntryPanel::TEMPLATE = "Savegames/GamePanel";
const char* const SavegameEntryPanel::NORMAL_TEXTURE = "AncestryPanel/Normal";
const char* const SavegameEntryPanel::HOVERED_TEXTURE = "AncestryPanel/Hovered";

namespace {
const char* const kNameLabel = "Savegames/GameName";
const char* const kDeleteButton = "Savegames/DeleteBtn";
} // namespace

SavegameEntryPanel::SavegameEntryPanel(const SavegameListEntry& shown)
    : Panel(wideToUtf8(shown.fileName), wideToUtf8(shown.fileName)), entry(shown)
{
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    if (Panel* pattern = templates ? templates->get(TEMPLATE) : nullptr)
        pattern->cloneInto(this);
    setTexture(NORMAL_TEXTURE);
    if (VardaneContainer* found = findByName(kNameLabel))
        if (auto* label = dynamic_cast<TextArea*>(found)) {
            // A file name is the player's text: shown as written, never translated or read as mark-up.
            label->mLocalize = false;
            label->mPlainText = true;
            label->setText(entry.displayName);
        }
    if (VardaneContainer* found = findByName(kDeleteButton))
        if (auto* button = dynamic_cast<Button*>(found))
            if (ActionSource* source = button->getActionSource())
                source->addActionListener(this);
}

SavegameEntryPanel::~SavegameEntryPanel() = default;

// SavegamesControl keys its map of lines by this string and looks deletions up with it, so the
// spelling must stay the same for both.
std::string SavegameEntryPanel::getFullPath() const { return wideToUtf8(entry.folder + L"\\" + entry.fileName); }

void SavegameEntryPanel::deselect()
{
    setTexture(NORMAL_TEXTURE);
    selected = false;
}

void SavegameEntryPanel::handleAction(ActionEvent& event)
{
    if (event.mCommand != "cmd_del_savegame")
        return;
    // A new event with this panel as source and the full path in it, so the screen knows which
    // file is meant.
    ActionEvent forwarded("cmd_del_savegame", -1, this, getFullPath(), std::wstring());
    fireAction(forwarded);
}

bool SavegameEntryPanel::mouseEntered(GameMessage& event)
{
    Panel::mouseEntered(event);
    setTexture(HOVERED_TEXTURE);
    return true;
}

bool SavegameEntryPanel::mouseExited(GameMessage& event)
{
    Panel::mouseExited(event);
    // A selected line keeps the highlight when the mouse leaves; deselect takes it away later.
    if (!selected)
        setTexture(NORMAL_TEXTURE);
    return true;
}

bool SavegameEntryPanel::mousePressed(GameMessage& event)
{
    Panel::mousePressed(event);
    setTexture(HOVERED_TEXTURE);
    selected = true;
    ActionEvent event2("savegame_selected", -1, this, std::string(), std::wstring());
    fireAction(event2);
    return true;
}
