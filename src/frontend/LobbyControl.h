#pragma once
// The lobby, screen of the overlay "Lobby": the eight faction slots, the chat, the ready (for the host: start)
// button, the load-game button and the way back. It edits the client's copy of the game-creation parameters
// and announces each change as a game message; the client brings the server's changes back through the
// match-screen operations. Built by the screen factory, owned by the screen manager.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ChatListener.h"
#include "core/EventSource.h"
#include "gui/GuiControl.h"
#include "gui/GuiElementListener.h"
#include "gui/SliderListener.h"
#include "frontend/LobbyPlayerSlot.h"
#include "network/GameEventSource.h"
#include "screens/MatchScreen.h"

class Button;
class GameCreationParameters;
class MainMenuControl;
class RemoteServer;
class ScrollPane;
class Slider;

class LobbyControl : public GuiControl, public MatchScreen {
public:
    static constexpr size_t MAX_CHAT_LINES = 200;

    LobbyControl(GuiManager* manager, ContentPane* overlay);
    ~LobbyControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;

    // What the client and the application call.
    void onLobbyGameSettings(GameMessage& message) override;
    void onLobbyPlayerSlot(GameMessage& message) override;
    void updateLoadGameButton() override;
    void setLoadGamePending() override;
    MessageDispatcher* getActionSender() override { return &gameFlow; }
    MessageDispatcher* getChatSender() override { return &chat; }
    MessageReceiver* getChatReceiver() override { return &chatListener; }
    // Where the lobby announces changed parameters and definitions (the client's lobby listener).
    MessageDispatcher& getLobbyDataSender() { return lobbyData; }

    void publishFactionDefinition(int factionId);
    void updateReadyButton();
    bool hasComputerPlayer() const;
    // A chat line under the faction's name (the text alone for a faction without definition).
    void addChatLine(const std::wstring& text, int factionId);
    void addServerChatLine(const std::wstring& text);
    void clearChat();
    // The text handler of the chat listener: server lines, other players' lines (by their client id).
    bool chatMessageReceived(TextMessage& message);
    // Hands a savegame to the server proxy, or tells the player it cannot be sent.
    static void uploadSavegame(const std::string& file);

    // The game and galaxy settings tabs: the controls show the parameters; the host's changes are written
    // into them and published at once.
    void initGalaxySettings();
    void initGameSettings();
    void refreshGalaxySettings();
    void refreshGameSettings();
    void lockGalaxySettings() { lockGalaxy(true); }
    void unlockGalaxySettings() { lockGalaxy(false); }
    void lockGameSettings() { lockGame(true); }
    void unlockGameSettings() { lockGame(false); }
    // Spiral and disc alternate; a star cluster stays one.
    void toggleGalaxyType();
    // While a slider is dragged only its value text follows.
    void sliderMoved(Slider* slider);
    int getGalaxyTypeSelection() const { return galaxyTypeSelection; }
    void publishParameters();

    void buildPlayerSlots();
    void refreshPlayerSlots();
    void clearPlayerSlots();
    LobbyPlayerSlot* getSlot(int factionId) const;
    // The parameters the lobby shows: the proxy's own, taken at activation; tests set them directly.
    void setParameters(GameCreationParameters* value) { parameters = value; }
    GameCreationParameters* getParameters() const { return parameters; }
    int getChatLineCount() const { return chatLineCounter; }
    bool isLoadGamePending() const { return loadGamePending; }

    std::string connectionKind;
    bool singlePlayer = false;
    bool host = false;

protected:
    // Who looks at the slots: from the local client; tests override it.
    virtual LobbyPlayerSlot::Viewer makeViewer() const;
    // The faction of a sender's client id, -1 when the proxy does not know the client.
    virtual int factionOfClient(int clientId) const;

private:
    struct ChatPart : ChatListener {
        explicit ChatPart(LobbyControl& owner) : owner(owner) {}
        bool ChatListenerShow(TextMessage& message) override { return owner.chatMessageReceived(message); }
        LobbyControl& owner;
    };
    struct SliderPart : SliderListener {
        explicit SliderPart(LobbyControl& owner) : owner(owner) {}
        void valueChanged(SliderEvent& event) override { owner.sliderMoved(event.source); }
        LobbyControl& owner;
    };
    struct DoubleClickPart : GuiElementListener {
        bool elementDoubleClicked(GuiElementEvent&) override { return true; }
    };

    void takeOver(const std::string& name);
    bool handleSetting(ActionEvent& event);
    void lockGame(bool locked);
    void lockGalaxy(bool locked);
    void lockButton(Button* button, bool locked);
    void lockControl(const std::string& name, bool locked);
    void setValueText(const std::string& name, const std::string& utf8);
    void showGalaxyType(int type);
    void setSliderStep(const std::string& name, int step);
    void selectWinningCondition(int condition);
    void showSettingsTab(bool game);
    void leaveLobby();
    void reportReady();
    void sendChat();
    void configureSlot(int factionId, const std::string& item);
    void refreshPlayerSlot(int factionId, const std::shared_ptr<FactionDefinition>& definition);
    void blankPlayerSlots();
    void listUnassignedPlayers();
    void addLine(TextArea* line);
    void wrapToPane(TextArea* line) const;
    void setButtonLook(const std::string& name, bool enabled);
    void takeFromClient();
    MainMenuControl* mainMenu() const;
    bool savegamesScreenExists() const;

    EventSource gameFlow;
    GameEventSource lobbyData;
    EventSource chat;
    ChatPart chatListener;
    DoubleClickPart doubleClicks;
    SliderPart sliderListener;
    int galaxyTypeSelection = 1;
    GameCreationParameters* parameters = nullptr;
    std::map<int, LobbyPlayerSlot*> slots;
    std::vector<TextArea*> chatLines;
    ScrollPane* chatPane = nullptr;
    MessageReceiver* clientLobbyReceiver = nullptr;
    int chatLineCounter = 0;
    bool loadGamePending = false;
    bool raceSelectionRequested = false;
    bool techSelectionRequested = false;
};
