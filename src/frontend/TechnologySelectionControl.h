#pragma once
// The technology core selection, screen of the overlay "MainMenu/TechnologySelection": for the faction the
// main menu has selected, the additional technology trees it starts with, as many as the match allows. Its
// elements lie in the main menu's "MainMenu/SelectTechnology" and are taken over at init. It edits the
// lobby's record (the client proxy's game-creation parameters). Built by the screen factory, owned by the
// screen manager.
#include <array>
#include <memory>
#include <string>

#include "core/EventSource.h"
#include "network/GameEventSource.h"
#include "gui/GuiControl.h"
#include "gui/GuiElementListener.h"
#include "screens/MatchScreen.h"

class Button;
class FactionDefinition;
class GameCreationParameters;
class MainMenuControl;
class Panel;
class TextArea;

class TechnologySelectionControl : public GuiControl, public MatchScreen, public GuiElementListener {
public:
    // One technology core: its command, tree id, toggle button, hover element and
    // description text; weapon cores describe themselves in the weapon text, the others in the basis text.
    struct Core {
        const char* command;
        int treeId;
        const char* button;
        const char* hoverElement;
        const char* description;
        bool weapon;
    };
    static const std::array<Core, 8> CORES;
    static constexpr int TREE_BUTTONS = 8;

    TechnologySelectionControl(GuiManager* manager, ContentPane* overlay);
    ~TechnologySelectionControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void invalidate() override {}
    bool elementEntered(GuiElementEvent& event) override;

    MessageDispatcher* getActionSender() override { return &gameMessages; }
    // Where "next" announces the edited definition (the client's lobby listener while it sends).
    MessageDispatcher& getDefinitionSender() { return definitionSender; }

    // The record edited: the client proxy's parameters, taken on every show; tests set them directly.
    void setParameters(GameCreationParameters* value) { parameters = value; }
    int getMaximumTrees() const { return maximumTrees; }
    int getChosenTrees() const { return chosenTrees; }
    Button* getTreeButton(int index) const { return treeButtons[index]; }

private:
    std::shared_ptr<FactionDefinition> editedDefinition() const;
    int editedFactionId() const;
    void toggleCore(const Core& core, ActionEvent& event);
    void updateCounter();
    void takeFromClient();
    void goBack();
    void goNext();
    void goToLobby();
    // The edited definition to the client, as the lobby publishes one (the lobby is not shown then).
    void publishDefinition(int factionId);

    EventSource gameMessages;
    GameEventSource definitionSender;
    MainMenuControl* mainMenu = nullptr;
    GameCreationParameters* parameters = nullptr;
    // Taken from the client's proxy (not set by a test): forgotten on hiding, as the client may go.
    bool parametersFromClient = false;
    std::array<Button*, TREE_BUTTONS> treeButtons{};
    std::array<Panel*, 8> hoverElements{};
    TextArea* weaponDescription = nullptr;
    TextArea* basisDescription = nullptr;
    int maximumTrees = 0;
    int chosenTrees = 0;
};
