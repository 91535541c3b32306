#pragma once
// A choice of one entry: a caption button showing the chosen entry and, when opened, a drop-down list of
// the entries in a scroll pane below (or above) itself; the user's choice goes out as one action event.
// Built from ordinary widgets (two buttons, a scroll pane, a List) that it owns as children; while open it
// is the GUI manager's modal popup.
#include <string>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"
#include "gui/RowListener.h"

class Button;
class List;
class ListRow;
class ScrollPane;

class ComboBox : public Panel, public RowListener, public ActionListener, public ActionSource {
public:
    static constexpr int SOUND_OPEN = 9, SOUND_CLOSE = 10;
    static const char* const OPEN_COMMAND;

    ComboBox();
    ComboBox(const std::string& id, const std::string& name);
    ~ComboBox() override;

    void createParts();
    // peerText: the entry is someone else's words (player or fleet names), shown as typed.
    ListRow* addItem(const std::string& name, const std::string& utf8, int value, void* data, bool peerText = false);
    ListRow* addItemWide(const std::string& name, const std::wstring& text, int value, bool peerText = false);
    ListRow* addItemWithData(const std::string& name, const std::string& utf8, void* data, bool peerText = false);
    ListRow* addItemWideWithData(const std::string& name, const std::wstring& text, void* data,
                                 bool peerText = false);
    // Shows the entry as chosen without an event; an unknown name changes nothing.
    void selectItem(const std::string& name);
    void clear();
    void openList();
    void closeList();
    void fitDropDown();
    // Disabling an open combo box closes its list first: a disabled popup could never be closed.
    void setEnabled(bool flag);

    void handleAction(ActionEvent& event) override;
    void rowChosen(RowRecord& record) override;

    // Element interface.
    void setSize(int w, int h, VardaneContainer* caller = nullptr) override;
    void invalidateLayout() override;
    bool containsPoint(GameMessage& event) override;
    bool mouseReleased(GameMessage& event) override;
    bool handleMouseEvent(GameMessage& event) override;

    // Container interface.
    int getElementType() const override { return 12; }
    ActionSource* getActionSource() override { return this; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

    List* getList() const { return list; }
    Panel* getElementsPanel() const { return elementsPanel; }
    Button* getOpenButton() const { return openButton; }
    Button* getCaptionButton() const { return captionButton; }
    Panel* getDropDown() const { return dropDown; }
    bool isOpen() const { return open; }
    bool isEnabled() const { return enabled; }
    bool isBuilt() const { return built; }

    int maxListHeight = 400;
    int minListWidth = 0;
    int openButtonWidth = 0;
    int openButtonHeight = 0;
    std::string listTextModel = "Default/Caption3";
    std::string captionTextModel = "Default/Caption2";
    std::string disabledTexture = "Default/ComboBox/Background/Disabled";
    std::string texture = "Default/ComboBox/Background";
    // The open list's own background, opaque between its rows (never the closed box's button look).
    std::string dropDownTexture = "Default/ComboBox/List";
    std::string openButtonTexture = "Default/ComboBox/Button/Open";

private:
    void init();
    void createDropDown();
    Button* createPartButton(const std::string& name, const std::string& textureId);
    void wireButton(Button* button);
    // The caption button shows the row's text in the given colour.
    void showRow(Panel* row, const Ogre::ColourValue& colour);
    ListRow* afterAdd(ListRow* row);
    void playSound(int soundEvent);
    bool overDropDown(GameMessage& event) const;
    bool dispatchOwn(GameMessage& event);

    bool enabled = true;
    bool built = false;
    bool open = false;
    List* list = nullptr;
    Panel* elementsPanel = nullptr;
    Button* openButton = nullptr;
    Button* captionButton = nullptr;
    Panel* dropDown = nullptr;
};
