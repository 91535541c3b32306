#pragma once
// One of the lobby's eight faction slots: a clone of the GUI template "Lobby/FactionPanel/PlayerSlot" that
// shows one faction definition as the local player sees it (own slot, host, guest), with the buttons and
// the configuration box that fire the lobby's slot commands. Created by the lobby and added to its faction
// panel, which owns it.
#include <memory>
#include <string>
#include <vector>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

class Button;
class ComboBox;
class FactionDefinition;
class GameCreationParameters;
class GuiElementListener;
class TextArea;

class LobbyPlayerSlot : public Panel, public ActionSource, public ActionListener {
public:
    // A player of the lobby as a slot shows it.
    struct Player {
        int clientId = 0;
        int factionId = -1;
        std::wstring name;
        bool ready = false;
    };
    // Who looks and what the lobby knows, taken again at every refresh.
    struct Viewer {
        bool host = false;
        int localFactionId = -1;
        bool computerPlayerExists = false;
        const GameCreationParameters* parameters = nullptr;
        std::vector<Player> players;
    };

    // The slot's commands go to the lobby; double clicks on it to its element listener.
    LobbyPlayerSlot(int factionId, ActionListener* lobby, GuiElementListener* doubleClicks);

    void setFactionDefinition(const std::shared_ptr<FactionDefinition>& definition, bool loadGamePending,
                              const Viewer& viewer);
    void blank();
    bool blocksStart(bool loadGamePending) const;
    // The slot's own handler ignores every command.
    void handleAction(ActionEvent&) override {}

    int getFactionId() const { return factionId; }
    const std::shared_ptr<FactionDefinition>& getDefinition() const { return definition; }
    Panel* part(const std::string& name) const;

    static std::string computerPlayerName(int playerType);

private:
    void init(ActionListener* lobby, GuiElementListener* doubleClicks);
    void fillConfigBox(bool computerPlayerExists);
    void updateReadyIcon(const Viewer& viewer);
    void showPart(Panel* element, bool shown);
    void setLineText(TextArea* line, const std::wstring& text, bool plain);
    void setButtonEnabled(Button* button, bool enabled);
    std::vector<const Player*> playersOf(const Viewer& viewer) const;

    int factionId;
    std::shared_ptr<FactionDefinition> definition;
    ActionListener* lobby = nullptr;
    ComboBox* configBox = nullptr;
    TextArea* factionName = nullptr;
    TextArea* playerLine = nullptr;
    Panel* raceIcon = nullptr;
    Button* raceButton = nullptr;
    Panel* techIcon = nullptr;
    Button* techButton = nullptr;
    Button* colourButton = nullptr;
    Panel* colourFrame = nullptr;
    Panel* primaryColour = nullptr;
    Panel* secondaryColour = nullptr;
    ComboBox* teamBox = nullptr;
    TextArea* teamText = nullptr;
    Button* joinButton = nullptr;
    Button* leaveButton = nullptr;
    Panel* readyIcon = nullptr;
    // The slot shows an open player slot (white ready icon whatever the players report).
    bool openPlayerSlot = false;
    size_t assignedPlayers = 0;
};
