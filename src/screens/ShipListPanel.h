#pragma once
// One row of the star-system screen's fleet tree: a fleet (with its delete button), a group, a ship in a
// group or a single ship, with tree icons, a caption and the selected and hovered looks; it turns mouse
// releases and double clicks into the tree's commands for its action listeners (the star-system screen).
// Owned by the tree panel it is added to; it owns its child elements.
#include <cstdint>
#include <string>

#include "core/MessageDispatcher.h"
#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

class Button;
class TextArea;

class ShipListPanel : public Panel, public ActionSource, public ActionListener {
public:
    enum Kind { FLEET = 0, GROUP = 1, GROUP_SHIP = 2, SINGLE_SHIP = 3 };
    static const char* const SELECTED_LOOK;
    static const char* const HOVER_LOOK;

    ShipListPanel(const std::string& id, const std::string& name, int kind, bool selected, bool lastInBranch);
    ~ShipListPanel() override;

    // The look follows; nothing is fired.
    void setSelected(bool selected);
    // The star-system screen's mark of the unit it shows: the selected look, without a command.
    void setWarning(bool marked) { setSelected(marked); }
    void setLast(bool last);
    void setNormalTexture(const std::string& id);

    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mouseReleased(GameMessage& event) override;
    bool mouseDoubleClicked(GameMessage& event) override;
    // The row's own delete button.
    void handleAction(ActionEvent& event) override;
    ActionSource* getActionSource() override { return this; }

    int getKind() const { return mKind; }
    bool isSelected() const { return mSelected; }
    bool isLastInBranch() const { return mLastInBranch; }
    TextArea* getCaption() const { return mCaption; }
    Button* getDeleteButton() const { return mDeleteButton; }
    Panel* getOpenerIcon() const { return mOpenerIcon; }
    Panel* getTreeIcon() const { return mTreeIcon; }
    Panel* getSpacing() const { return mSpacing; }
    Panel* getWestPanel() const { return mWestPanel; }
    const std::string& getNormalTexture() const { return mNormalTexture; }

    int32_t mGroupId = -1;
    int32_t mShipId = -1;
    int32_t mFleetId = -1;

private:
    Panel* makeIcon(const std::string& name, const char* texture, int unit);
    void fire(const std::string& command, int32_t value);
    void playSound(int soundEvent);
    void sendMusic(int kind);
    void showLook(bool selected);

    std::string mNormalTexture;
    int mKind;
    TextArea* mCaption = nullptr;
    Button* mDeleteButton = nullptr;
    Panel* mOpenerIcon = nullptr;
    Panel* mTreeIcon = nullptr;
    Panel* mSpacing = nullptr;
    Panel* mWestPanel = nullptr;
    Panel* mCenterPanel = nullptr;
    bool mSelected = false;
    bool mLastInBranch = false;
};
