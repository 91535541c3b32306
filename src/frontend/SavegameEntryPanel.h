#pragma once
// One line of the savegames screen: a listed file's name with a delete button, highlighted on hover and
// while selected. A click reaches the screen as "savegame_selected", the delete button as "cmd_del_savegame"
// with the file's full path as source name. Borrows its list entry; owned by the list pane it lies in.
#include <string>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

struct SavegameListEntry;

class SavegameEntryPanel : public Panel, public ActionSource, public ActionListener {
public:
    static const char* const TEMPLATE;
    static const char* const NORMAL_TEXTURE;
    static const char* const HOVERED_TEXTURE;

    explicit SavegameEntryPanel(const SavegameListEntry& entry);
    ~SavegameEntryPanel() override;

    // Folder, "\" and file name, in UTF-8.
    std::string getFullPath() const;
    bool isSelected() const { return selected; }
    void deselect();

    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mousePressed(GameMessage& event) override;
    void handleAction(ActionEvent& event) override;
    ActionSource* getActionSource() override { return this; }

private:
    const SavegameListEntry& entry;
    bool selected = false;
};
