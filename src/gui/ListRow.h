#pragma once
// One row of a list or of a combo box's drop-down: the row's item element, optionally a second element
// at its right (a remove button), and the button inside the item that shows the row as selected. Owned by
// its list as a child; it owns its item and second element, never the list or the user data.
#include <string>

#include "gui/Panel.h"

class Button;
class List;

class ListRow : public Panel {
public:
    // The name is the row's id; the list may give it another name-table key (see List::appendRow).
    ListRow(Panel* item, Panel* second, const std::string& name, const std::wstring& text, int value, List* list,
            void* userData);
    // An empty row, for copies.
    ListRow(const std::string& id, const std::string& name);

    // Switches a toggleable selection button whose toggled state differs; nothing otherwise.
    void setSelected(bool selected);
    bool isSelected() const;

    // Element interface.
    void setSize(int w, int h, VardaneContainer* caller = nullptr) override;
    void invalidateLayout() override;
    bool mouseMoved(GameMessage& event) override;
    bool handleMouseEvent(GameMessage& event) override;

    // Container interface.
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

    Button* mButton = nullptr;
    Panel* mItem = nullptr;
    int mValue = -1;
    List* mList = nullptr;
    void* mUserData = nullptr;

private:
    static Button* findSelectionButton(Panel* item);
    bool dispatchOwn(GameMessage& event);
};
