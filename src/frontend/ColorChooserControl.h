#pragma once
// The colour chooser, screen of the overlay "ColorChooser": the popup in which one lobby faction's primary
// and secondary team colour, skin and emblem are picked; every pick is written into the lobby's faction
// definition and published at once. Colours other lobby slots hold are greyed. Built by the screen factory,
// owned by the screen manager; it owns its preview scene while shown.
#include <map>
#include <memory>
#include <string>

#include <OgreColourValue.h>
#include <OgreTexture.h>

#include "gui/GuiControl.h"

class Button;
class ComboBox;
class FactionDefinition;
class GameCreationParameters;
class GuiTextureInfo;
class LobbyControl;
class ModelPreviewScene;
class Panel;

class ColorChooserControl : public GuiControl {
public:
    static constexpr int COLOUR_COUNT = 14;
    // The render texture the ship preview is drawn into, shown by the panel "Lobby/ColorChooser/ShipPreview".
    static const char* const PREVIEW_TEXTURE;

    ColorChooserControl(GuiManager* manager, ContentPane* overlay);
    ~ColorChooserControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void setActive(bool active) override;

    // The lobby opens the chooser for one faction: its colours and emblem are clicked as a player would.
    void openForFaction(int factionId);
    // Colours held by the other occupied or computer slots are greyed; the skin box shows the stored skin.
    void refreshAvailability();
    // The chosen emblem takes the primary colour, the others are white.
    void retintEmblems();

    // The lobby's record: the client proxy's parameters, taken on activation; tests set them directly.
    void setParameters(GameCreationParameters* value) { parameters = value; }
    int getFactionId() const { return factionId; }
    Button* getPrimaryButton(int colour) const;
    Button* getSecondaryButton(int colour) const;
    Panel* getEmblemButton(const std::string& id) const;
    ModelPreviewScene* getPreviewScene() const { return previewScene.get(); }

private:
    std::shared_ptr<FactionDefinition> definition() const;
    void fillColours(bool primary);
    void fillSkins();
    void fillEmblems();
    void takeFromClient();
    void publish();
    void refreshPreviewColours();
    void createPreview();
    void createPreviewTexture(int width, int height);
    void aimPreviewCamera();
    void destroyPreview();
    // The firing element's parameter as a whole number; false (with a log line) for anything else.
    static bool readParameter(const ActionEvent& event, int& value);

    LobbyControl* lobby = nullptr;
    GameCreationParameters* parameters = nullptr;
    // Taken from the client's proxy (not set by a test): forgotten on hiding, as the client may go.
    bool parametersFromClient = false;
    int factionId = -1;
    std::map<std::string, Ogre::ColourValue> primaryColours;
    std::map<std::string, Ogre::ColourValue> secondaryColours;
    std::map<int, Button*> primaryButtons;
    std::map<int, Button*> secondaryButtons;
    std::map<std::string, Panel*> emblemButtons;
    ComboBox* skinBox = nullptr;
    Panel* previewPanel = nullptr;
    std::unique_ptr<ModelPreviewScene> previewScene;
    Ogre::TexturePtr previewTexture;
    std::unique_ptr<GuiTextureInfo> previewTextureInfo;
    Ogre::Viewport* previewViewport = nullptr;
};
