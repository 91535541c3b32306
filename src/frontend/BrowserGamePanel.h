#pragma once
// One line of the server browser's game list: one open game's name, open slots and version from its
// record, highlighted on hover and while selected; a click and a double click reach the browser as
// "cmd_game_selected" and "cmd_game_doubleclicked". Owned by the list pane it lies in.
#include <string>

#include "gui/ActionSource.h"
#include "gui/Panel.h"
#include "network/GameInfoRecord.h"

class BrowserGamePanel : public Panel, public ActionSource {
public:
    static const char* const TEMPLATE;
    static const char* const NORMAL_TEXTURE;
    static const char* const HOVERED_TEXTURE;

    explicit BrowserGamePanel(const GameInfoRecord& record);
    ~BrowserGamePanel() override;

    // "BrowserGamePanel/" and both addresses with their ports: the same for every answer of one game.
    static std::string nameFor(const GameInfoRecord& record);

    // A later answer of the same game: its values replace the shown ones.
    void setRecord(const GameInfoRecord& record);
    const GameInfoRecord& getRecord() const { return record; }
    void setSelected(bool flag);
    bool isSelected() const { return selected; }
    int getOpenSlots() const { return openSlots; }
    int getVersion() const { return version; }

    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mousePressed(GameMessage& event) override;
    bool mouseDoubleClicked(GameMessage& event) override;
    ActionSource* getActionSource() override { return this; }

private:
    void showValues();
    void setLabel(const std::string& name, const std::string& text, bool asWritten);
    void playSound(int soundEvent);
    void fire(const std::string& command);

    GameInfoRecord record;
    bool selected = false;
    float scale = 1.0f;
    int openSlots = 0;
    int version = 0;
};
