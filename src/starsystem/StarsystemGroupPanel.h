#pragma once
// The label of a star-system group on the galaxy map: the group's name as written, or in the editor an
// editable text box that renames the group. The galaxy map and the map editor make and own one per group;
// the group is borrowed, the label element belongs to the panel.
#include <string>

#include "gui/ActionListener.h"
#include "gui/Panel.h"

class Faction;
class StarsystemGroup;
class TextArea;
class TextBox;

class StarsystemGroupPanel : public Panel, public ActionListener {
public:
    static constexpr int WIDTH = 130;
    static constexpr int HEIGHT = 75;
    static constexpr int MAX_NAME_LENGTH = 32;
    static const char* const LABEL_NAME;       // "StarsystemGroup"
    static const char* const LABEL_MODEL;      // "Default/TextXXL"
    static const char* const TEXT_BOX_LOOK;    // "Default/TextBox"
    static const Ogre::ColourValue HIGHLIGHT;  // (0.525, 0.047, 0, 1)
    // The entry of the sound table played on hover.
    static constexpr int HOVER_SOUND_EVENT = 1;

    struct GalaxyMapForm {};

    // The plain form, showing the given name.
    StarsystemGroupPanel(StarsystemGroup* group, const std::wstring& groupName);
    // The editor's group creation: the group's own name; added to the container when one is given.
    StarsystemGroupPanel(VardaneContainer* container, StarsystemGroup* group);
    // The galaxy map's form: the panel's colour goes on to the label, and in the editor a group holding the
    // local faction's home system (faction may be null) is drawn highlighted.
    StarsystemGroupPanel(GalaxyMapForm, StarsystemGroup* group, const Faction* localFaction);
    ~StarsystemGroupPanel() override;

    // Editor mode only: highlighted on, white off.
    void setHighlighted(bool on);
    // The edited text becomes the group's name.
    void onNameEdited(ActionEvent& event);
    void handleAction(ActionEvent& event) override;
    // The entered event to the element listeners, then the hover sound; always consumed.
    bool mouseEntered(GameMessage& event) override;

    void setColour(const Ogre::ColourValue& colour, bool alsoBase) override;
    void setColour(const Ogre::ColourValue& colour) override;

    StarsystemGroup* getGroup() const { return group; }
    // The text box in editor mode, else the text area.
    Panel* getLabel() const { return label; }
    TextBox* getTextBox() const { return textBox; }
    TextArea* getTextArea() const { return textArea; }
    bool isEditorForm() const { return editor; }

private:
    void build(const std::wstring& groupName);
    void setLabelColour(const Ogre::ColourValue& colour);

    StarsystemGroup* group;
    bool editor;
    bool passColourToLabel = false;
    Panel* label = nullptr;
    TextBox* textBox = nullptr;
    TextArea* textArea = nullptr;
};
