#pragma once
// Ties toggle buttons together so that exactly one of them is on (radio behaviour) and forwards their
// actions to its own listeners. Groups live in the "ToggleButtonGroups" registry, which owns them; the
// member buttons are borrowed, and a member or group that goes away unlinks itself from the other side.
#include <string>
#include <vector>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"

class Button;

class ToggleButtonGroup : public ActionListener {
public:
    static const char* const CATEGORY;

    explicit ToggleButtonGroup(std::string id);
    ~ToggleButtonGroup() override;
    ToggleButtonGroup(const ToggleButtonGroup&) = delete;
    ToggleButtonGroup& operator=(const ToggleButtonGroup&) = delete;

    // Finds the group of that id (made and registered when missing) and attaches the button; a default
    // member is turned on and the other members off.
    static ToggleButtonGroup* addButton(const std::string& groupId, Button* button, bool isDefault);
    // Removes the member, which stops listing the group; when it was on, the first remaining member turns on.
    void removeButton(Button* button);
    // Empties the member list; the buttons keep the group as listener and their toggle state.
    static void clearGroup(const std::string& groupId);
    void clear();
    void handleAction(ActionEvent& event) override;

    // A member that is being destroyed: plain removal, nobody toggled.
    void forgetButton(Button* button);
    void attach(Button* button, bool isDefault);

    const std::string& getId() const { return mId; }
    const std::vector<Button*>& getButtons() const { return mButtons; }
    ActionSource& getActionSource() { return mActionSource; }

private:
    void link(Button* button);
    void unlink(Button* button);

    ActionSource mActionSource;
    std::string mId;
    std::vector<Button*> mButtons;
    // Every button that lists this group as its listener (members, and former members of a cleared group).
    std::vector<Button*> mLinked;
};
