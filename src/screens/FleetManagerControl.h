#pragma once
// The fleet manager, screen of the overlay "FleetManager": the player's fleets, the groups of the selected
// fleet, the ships of the selected group and every ship of the faction, with fleets and groups made and
// deleted by name and ships dragged into groups. It changes the client's copy of the faction directly and
// sends no message. Built by the screen factory, owned by the screen manager; it owns its dialogs (children
// of its overlay) and the Fleetmanager it makes, never the editor's one.
#include <cstdint>
#include <memory>
#include <string>

#include "core/MessageDispatcher.h"
#include "gui/GuiControl.h"
#include "gui/GuiElementListener.h"
#include "screens/MatchScreen.h"

class Button;
class Fleetmanager;
class FleetEditorLink;
class List;
class MessageDialog;
class Panel;
class Spaceship;
class SpaceshipFleet;
class SpaceshipGroup;

class FleetManagerControl : public GuiControl, public GuiElementListener, public MatchScreen {
public:
    static const char* const SCREEN_NAME;
    static constexpr int SHIP_DRAG_CLASS = 128;
    // A group takes at most this many ships here, whatever the "shipsInGroup" setting.
    static constexpr size_t MAX_SHIPS_IN_GROUP = 6;
    static constexpr int DIALOG_SIZE = 300;

    FleetManagerControl(GuiManager* manager, ContentPane* overlay);
    ~FleetManagerControl() override;

    void init() override;
    void setActive(bool active) override;
    void handleAction(ActionEvent& event) override;
    bool update(float dt) override;
    // After a match: the Fleetmanager this screen made goes (the editor's stays the editor's), with the
    // editor mode and the selections; the next activation makes a new one over the faction then local.
    void reset() override;
    // Ship rows dropped on the group detail list; false for any other target.
    bool elementDropped(GuiElementEvent& event) override;

    // Every list rebuilt: fleets, groups, ships, the group detail.
    void refreshLists();
    // Selects the fleet (null: none) and rebuilds the group side.
    void buildGroupList(SpaceshipFleet* fleet);
    // The editor's "OpenFleetManager": works on the editor's access object (not owned) in editor mode.
    void useEditorFleetmanager(Fleetmanager* editorFleetmanager);

    Fleetmanager* getFleetmanager() const { return mFleetmanager; }
    SpaceshipFleet* getSelectedFleet() const { return mSelectedFleet; }
    SpaceshipGroup* getSelectedGroup() const { return mSelectedGroup; }
    SpaceshipFleet* getFleetToDestroy() const { return mFleetToDestroy; }
    bool isEditorMode() const { return mEditorMode; }
    bool areListsDirty() const { return mListsDirty; }
    List* getFleetList() const { return mFleetList; }
    List* getGroupList() const { return mGroupList; }
    List* getGroupDetailList() const { return mGroupDetailList; }
    Panel* getShipListPane() const { return mShipListPane; }
    Button* getNewGroupButton() const { return mNewGroupButton; }
    MessageDialog* getNewFleetDialog() const { return mNewFleetDialog; }
    MessageDialog* getNewGroupDialog() const { return mNewGroupDialog; }
    MessageDialog* getMessageDialog() const { return mMessageDialog; }
    MessageDialog* getDestroyFleetDialog() const { return mDestroyFleetDialog; }
    // The panel that holds the ship rows (the pane's inner panel, or the pane itself).
    Panel* getShipRows() const;
    // A drop of the row on the group detail list, as the drag and drop hands it over; true when consumed.
    bool onElementDropped(Panel* dropped);

private:
    MessageDialog* makeDialog(const std::string& word, const std::wstring& caption, int style);
    void createFleet(const std::wstring& name);
    void destroyFleet(SpaceshipFleet* fleet);
    void createGroup(const std::wstring& name);
    void buildFleetList();
    void fillGroupList();
    void selectGroup(SpaceshipGroup* group);
    void fillGroupDetail();
    void buildShipList();
    void addShipRow(Panel* rows, Spaceship* ship, int32_t editorUnit);
    // A dialog on the glass pane that is deleted after its answer.
    void showMessage(const std::wstring& caption, const std::wstring& message);
    void showDialogMessage(const std::wstring& message);
    void askDeleteGroup(SpaceshipGroup* group);
    void closeGlassDialog(ActionEvent& event);
    void answerNewFleet(const std::wstring& name);
    void answerNewGroup(const std::wstring& name);
    void answerDestroyFleet(const std::string& answer);
    void answerDeleteGroup(const std::string& answer, int groupId);
    void removeShipFromGroup();
    void close();
    void enableNewGroupButton(bool enabled);
    void setCaption(const std::string& id, const std::wstring& text);
    SpaceshipFleet* firstFleet() const;
    static SpaceshipGroup* firstGroup(const SpaceshipFleet* fleet);
    Spaceship* findShip(int32_t id) const;
    FleetEditorLink* editorLink() const;
    void setMusicReceivers(bool attached);

    Fleetmanager* mFleetmanager = nullptr;
    std::unique_ptr<Fleetmanager> mOwnFleetmanager;
    SpaceshipFleet* mSelectedFleet = nullptr;
    SpaceshipFleet* mFleetToDestroy = nullptr;
    SpaceshipGroup* mSelectedGroup = nullptr;
    MessageDialog* mNewFleetDialog = nullptr;
    MessageDialog* mNewGroupDialog = nullptr;
    MessageDialog* mMessageDialog = nullptr;
    MessageDialog* mDestroyFleetDialog = nullptr;
    List* mFleetList = nullptr;
    List* mGroupList = nullptr;
    List* mGroupDetailList = nullptr;
    Panel* mShipListPane = nullptr;
    Button* mNewGroupButton = nullptr;
    Button* mNewFleetButton = nullptr;
    bool mListsDirty = false;
    bool mEditorMode = false;
    MessageDispatcher musicDispatcher;
    MessageDispatcher soundDispatcher;
};
