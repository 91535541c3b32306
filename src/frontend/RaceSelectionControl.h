#pragma once
// The race selection, screen of the overlay "MainMenu/RaceSelection": for the faction whose lobby slot opened
// it, its race, one ancestry of that race and its name; beside it the ancestry editor, in which custom
// ancestries are bought from a point budget, named, saved, overwritten and deleted. Its elements lie in the
// main menu's "MainMenu/SelectRace" and "MainMenu/SelectRace/NewAncestry" and are taken over at init. Every
// choice is written at once into the lobby's record (the client proxy's game-creation parameters). Built by
// the screen factory, owned by the screen manager; it owns the ancestry open in the editor, the registry
// owns the stored ones and the scroll panes the list's panels.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <OgreColourValue.h>

#include "gui/GuiControl.h"
#include "gui/GuiElementListener.h"
#include "gui/SliderListener.h"

class Ancestry;
class AncestrySelectionPanel;
class Button;
class FactionDefinition;
class GameCreationParameters;
class MainMenuControl;
class MessageDialog;
class RaceData;
class Slider;
class TextBox;

class RaceSelectionControl : public GuiControl, public GuiElementListener, public SliderListener {
public:
    // One attribute of the editor: its skill, the word in its element names and its slider's command.
    struct Attribute {
        int skill;
        const char* word;
        const char* command;
    };
    // In the order the sliders are taken over.
    static const std::array<Attribute, 8> ATTRIBUTES;
    static const Ogre::ColourValue OVER_BUDGET;
    static const int SLOT_ICON_SIZE = 65;

    RaceSelectionControl(GuiManager* manager, ContentPane* overlay);
    ~RaceSelectionControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void invalidate() override {}

    // Hover over the race buttons shows that race's texts; leaving shows the chosen race's again.
    bool elementEntered(GuiElementEvent& event) override;
    bool elementExited(GuiElementEvent& event) override;
    // The player moved a slider (code setting one reaches valueSet, which does nothing).
    void valueChanged(SliderEvent& event) override { sliderValueChanged(event); }

    // The lobby's record: the client proxy's parameters, taken on every show; tests set them directly.
    void setParameters(GameCreationParameters* value) { parameters = value; }

    // The ancestry list.
    void selectRace();
    void showRaceInfo(int race);
    void buildAncestryList();
    void deselectOtherPanels(AncestrySelectionPanel* panel);

    // The editor.
    void startNewAncestry();
    void editAncestry(const std::string& id);
    void sliderValueChanged(SliderEvent& event);
    void updatePoints();
    int attributePercent(int skill, int points) const;
    double raceBonus(int skill) const;
    void fillHeadline();
    void fillAttributes();
    void showSelectedSpecials();
    void clearSpecialSlots();
    void buildSpecialAbilityButtons();
    void resetEditor();
    void resetAttributeDisplay();

    // Storing.
    Ancestry* findAncestryByName(const std::wstring& name) const;
    void overwriteAncestry(const std::wstring& name);
    void saveAncestryAs();
    void deleteAncestry(const std::string& id);
    void closeEditor();

    int getMaximumPoints() const { return maximumPoints; }
    int getUsedPoints() const { return usedPoints; }
    int getSelectedRace() const { return selectedRace; }
    Ancestry* getSelectedAncestry() const { return selectedAncestry; }
    Ancestry* getFirstAncestry(int race) const;
    Ancestry* getEditedAncestry() const { return editedAncestry.get(); }
    bool hasUnsavedChanges() const { return unsavedChanges; }
    AncestrySelectionPanel* getPanel(const std::string& ancestryId) const;
    const std::map<std::string, AncestrySelectionPanel*>& getPanels() const { return panels; }
    Button* getAbilityButton(const std::string& abilityId) const;
    MessageDialog* getSaveDialog() const { return saveDialog; }
    MessageDialog* getOverwriteDialog() const { return overwriteDialog; }
    MessageDialog* getDiscardDialog() const { return discardDialog; }
    MessageDialog* getSaveDeniedDialog() const { return saveDeniedDialog; }

    // "bonus" or "malus" word of the race's bonus for the skill; empty for none.
    static std::string raceBonusWord(const RaceData* race, int skill);
    // The race's bonus for the skill: its factor less the neutral 1 (0 for a skill its file does not hold).
    static double skillBonusOf(const RaceData* race, int skill);
    // The first entry of the application's race data list for that race; null when there is none.
    static const RaceData* findRaceData(int race);

private:
    void takeOverButton(const std::string& name, bool listenHover);
    void takeOverSlider(const std::string& name);
    void createDialogs();
    MessageDialog* createDialog(const std::string& id, const std::string& name, const std::wstring& caption,
                                int style, const std::wstring& message);
    void removeDialogs();
    void showDialog(MessageDialog* dialog);
    void setSaveDialogInput(const std::wstring& text);

    // The lobby's record: the client proxy's while one was taken from it, else the one a test set.
    GameCreationParameters* currentParameters() const;
    std::shared_ptr<FactionDefinition> configuredFaction() const;
    int configuredFactionId() const;
    void takeFromClient();
    void storeFactionAncestry(const Ancestry& ancestry);
    // A fresh copy as a new ancestry (new id, custom) registered in "Ancestries"; false when refused.
    bool registerCopyOfEdited();
    // That copy written to the file and listed, the editor closed when asked; false when refused.
    bool storeEdited();
    void freePanels();
    int raceOfButton(const VardaneContainer* source) const;
    void setHeadline(const char* subHeadline);
    void enableSave();

    void goToLobby();
    void goNext();
    void goBack();
    void returnToLobby();
    void chooseAncestry(ActionEvent& event);
    bool handleEditorCommand(ActionEvent& event);
    bool budgetExceeded();
    void saveCommand();
    void saveAsCommand();
    void answerSaveDialog(const std::string& answer);
    void answerOverwrite(const std::string& answer);
    void answerDiscard(const std::string& answer);
    void toggleAbility(const std::string& id);
    const Attribute* attributeOfCommand(const std::string& command) const;
    void showText(const std::string& element, const std::string& text);
    void showPercent(const Attribute& attribute, int points);

    int maximumPoints = 0;
    int usedPoints = 0;
    int specialCost1 = 0;
    int specialCost2 = 0;
    int specialCost3 = 0;
    bool listBuilt = false;
    bool closeAfterSave = false;
    bool unsavedChanges = false;
    // Activation found no faction definition: back to the lobby on the next update.
    bool leaveForLobby = false;
    GameCreationParameters* parameters = nullptr;
    bool parametersFromClient = false;
    MessageDialog* saveDialog = nullptr;
    MessageDialog* overwriteDialog = nullptr;
    MessageDialog* discardDialog = nullptr;
    MessageDialog* saveDeniedDialog = nullptr;
    MainMenuControl* mainMenu = nullptr;
    std::map<std::string, Button*> abilityButtons;
    int selectedRace = 99;
    Ancestry* selectedAncestry = nullptr;
    Button* saveButton = nullptr;
    TextBox* factionNameBox = nullptr;
    std::unique_ptr<Ancestry> editedAncestry;
    std::array<Ancestry*, 3> firstAncestry{};
    std::map<std::string, AncestrySelectionPanel*> panels;
    std::array<Button*, 3> raceButtons{};
    Ogre::ColourValue regularTotalColour = Ogre::ColourValue::White;
    // The main menu's two headline lines as the lobby showed them when this screen was shown.
    std::vector<std::string> lobbyHeadline;
};
