#pragma once
// One entry of the race selection's ancestry list: a registered ancestry's name, portrait and special
// ability icons with Edit and Delete buttons, highlighted on hover and while selected. A click reaches the
// screen as "ancestry_selected" with the panel as source. Borrows its ancestry (the registry owns it); owned
// by the scroll pane it lies in.
#include <string>

#include "gui/ActionSource.h"
#include "gui/GuiElementListener.h"
#include "gui/Panel.h"

class Ancestry;
class SpecialAbility;

// The ability of "SpecialAbilities" with that id; an unknown one (the ancestry file is the player's) is
// logged once per id and gives null.
SpecialAbility* findListedAbility(const std::string& id);

class AncestrySelectionPanel : public Panel, public GuiElementListener, public ActionSource {
public:
    static const char* const TEMPLATE;
    static const char* const NORMAL_LOOK;
    static const char* const HOVERED_LOOK;
    static const int ICON_SIZE = 40;  // special ability icons at GUI scale 1

    explicit AncestrySelectionPanel(Ancestry* ancestry);
    ~AncestrySelectionPanel() override;

    Ancestry* getAncestry() const { return ancestry; }
    bool isSelected() const { return selected; }
    void setSelected(bool value);
    // The element of the template the looks go on (null when the template lacks it).
    Panel* getMainBackground() const { return mainBackground; }

    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mousePressed(GameMessage& event) override;
    ActionSource* getActionSource() override { return this; }

private:
    void build();
    void setLook(const char* look);
    Panel* part(const std::string& name);

    Ancestry* ancestry;
    Panel* mainBackground = nullptr;
    bool selected = false;
};
