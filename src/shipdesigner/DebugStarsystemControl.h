#pragma once
// The developer panel over the star-system view (overlay "DebugStarsystem", opened and closed with the
// view's debug key): reloads the material, shaders, textures or glow compositor of the selected unit while
// the game runs, and arms the placement of a layout chosen in its combo box (the view places it at the next
// left click). Actions only queue a copy of their event; the screen's update acts on them in order, so
// nothing runs inside the GUI's input handling. The view's controller is the application's current one
// unless one is attached. Built by the screen factory, owned by the screen manager.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "gamedata/ConsoleCommandListener.h"
#include "gui/GuiControl.h"

class ComboBox;
class DebugStarsystem;
class GameData;
class SpaceUnitVisual;

class DebugStarsystemControl : public GuiControl {
public:
    static const char* const SCREEN;
    static const char* const LAYOUT_LIST;

    // A copy of a received action event.
    struct QueuedEvent {
        std::string command;
        int32_t sourceId = -1;
        std::string sourceName;
        int32_t actionType = 0;
        std::wstring sourceText;
        // The firing element was a combo box.
        bool fromComboBox = false;
    };

    DebugStarsystemControl(GuiManager* manager, ContentPane* overlay);
    ~DebugStarsystemControl() override;

    void handleAction(ActionEvent& event) override;
    // Receiver on a change only; the client's game data; the layout combo box emptied and filled with the
    // local faction's layouts; the overlay shown or hidden.
    void setActive(bool active) override;
    // Acts on every queued event in arrival order and drops them.
    bool update(float dt) override;
    // 0 only for "cmd_test" with "param_test".
    int onConsoleCommand(const std::string& command, const std::string& parameter) const;

    // A controller of the debug view to act on in place of the application's current one (null: the
    // current one again); the caller keeps it alive while attached.
    void attachController(DebugStarsystem* controller) { attached = controller; }
    DebugStarsystem* getController() const;
    const std::deque<QueuedEvent>& getQueue() const { return queue; }
    // The layout last chosen in the combo box: the event's value and the id read from the row's name.
    const int32_t* getSelectedLayout() const { return selectedLayout; }
    GameData* getGameData() const { return gameData; }

private:
    class ConsolePart : public ConsoleCommandListener {
    public:
        explicit ConsolePart(DebugStarsystemControl& owner) : owner(owner) {}
        bool consoleCommand(const std::string& word, const std::vector<std::string>& arguments) override;

    private:
        DebugStarsystemControl& owner;
    };

    void process(const QueuedEvent& event);
    SpaceUnitVisual* selectedUnit() const;
    void reloadMaterial(SpaceUnitVisual* unit);
    void reloadShader(SpaceUnitVisual* unit);
    void reloadTextures(SpaceUnitVisual* unit);
    void layoutChosen(const QueuedEvent& event);
    void fillLayouts();
    ComboBox* layoutList() const;

    std::deque<QueuedEvent> queue;
    int32_t selectedLayout[2] = {-1, -1};
    GameData* gameData = nullptr;
    DebugStarsystem* attached = nullptr;
    // The combo box rows by name: layout id and name.
    std::map<std::string, std::pair<int32_t, std::wstring>> layoutRows;
    ConsolePart consolePart{*this};
};
