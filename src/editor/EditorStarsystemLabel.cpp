/*
 * Builds a panel of two stacked text lines for a star system and fills them once from its name and
 * alias; later changes arrive only through the two setters.
 */
#include "editor/EditorStarsystemLabel.h"

#include "gamedata/Starsystem.h"
#include "gui/TextArea.h"

const char* const EditorStarsystemLabel::NAME_PREFIX = "StarsystemInfoPanel";

namespace {

TextArea* plainLine(const std::string& name)
{
    auto* line = new TextArea(name, name, "Default/Text");
    // Names and aliases come from galaxy files: shown as written, never as keys or mark-up.
    line->mLocalize = false;
    line->mPlainText = true;
    return line;
}

} // namespace

// The system's id ends the panel's name: id 7 gives "StarsystemInfoPanel7", and no system gives
// "StarsystemInfoPanel-1".
EditorStarsystemLabel::EditorStarsystemLabel(Starsystem* starsystem)
    : Panel(NAME_PREFIX + std::to_string(starsystem ? starsystem->id : -1),
            NAME_PREFIX + std::to_string(starsystem ? starsystem->id : -1)),
      starsystem(starsystem)
{
    setSize(WIDTH, 2 * LINE_HEIGHT);
    // Both lines must exist before setName and setAlias run below, as these do not check for null.
    nameLabel = plainLine("Name");
    aliasLabel = plainLine("Alias");
    add(nameLabel, -1, false);
    add(aliasLabel, -1, false);
    nameLabel->setBounds(0, 0, WIDTH, LINE_HEIGHT);
    aliasLabel->setBounds(0, LINE_HEIGHT, WIDTH, LINE_HEIGHT);
    if (starsystem) {
        setName(starsystem->name);
        setAlias(starsystem->aliasName);
    }
}

void EditorStarsystemLabel::setName(const std::wstring& name) { nameLabel->setText(name); }

void EditorStarsystemLabel::setAlias(const std::wstring& alias) { aliasLabel->setText(alias); }
