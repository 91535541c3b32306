/*
 * Fills the lobby's colour popup with buttons cloned from templates and writes the player's
 * choices straight into the faction definition held by the game creation parameters. init builds
 * the buttons once; activation fetches the parameters, the lobby and a ship preview, and
 * openForFaction then picks the faction to edit. Each choice travels as a command with its value
 * as text, is stored in the definition, published through the lobby and shown again in the preview
 * or the emblems. Closing the screen lets go of the lobby, the preview and parameters that came
 * from the client.
 */
#include "frontend/ColorChooserControl.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "frontend/LobbyControl.h"
#include "gamedata/FactionColour.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/ToggleButtonGroup.h"
#include "shipdesigner/ModelPreviewScene.h"
#include "starsystem/SpaceshipVisual.h"

namespace {

const int kPlayer = 0;
const int kOccupied = 2;
const Ogre::ColourValue kGrey(0.38f, 0.38f, 0.38f, 1.0f);

// Holds what differs between the primary and the secondary row, so fillColours can build both with
// the same code. The prefix keeps the clones' names apart, and the command tells handleAction
// which of the two colours to change.
struct ColourRow {
    const char* prefix;
    const char* globalsGroup;
    const char* command;
    const char* group;
    const char* container;
    const char* background;
};
const ColourRow kPrimary{"primcolorbtn/", "primaryTeamColors", "cmd_color_chooser_prim_selected",
                         "Lobby/ColorChooser/PrimButtons", "ColorChooser/PrimColor/Buttons",
                         "Lobby/ColorChooser/Primary/Back"};
const ColourRow kSecondary{"seccolorbtn/", "secondaryTeamColors", "cmd_color_chooser_sec_selected",
                           "Lobby/ColorChooser/SecButtons", "ColorChooser/SecColor/Buttons",
                           "Lobby/ColorChooser/Secondary/Back"};

// The value is what ends up in the definition's teamColorPatternId, and its decimal form is the
// item's id in the combo box, so -1 becomes the item "-1".
struct Skin {
    int value;
    const char* text;
};
const Skin kSkins[] = {{-1, "[skin_standard]"}, {0, "[skin_venom]"}, {1, "[skin_guardian]"},
                       {2, "[skin_retribution]"}, {3, "[skin_conqueror]"}};

Panel* templatePanel(const std::string& id)
{
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    return templates ? templates->get(id) : nullptr;
}

// Clones of one template carry parts with the same names, so the search starts at the clone and
// not at the GUI manager. A null clone or a missing part gives null, which the callers'
// dynamic_cast passes on.
Panel* partOf(Panel* clone, const std::string& name)
{
    VardaneContainer* found = clone ? clone->findByName(name) : nullptr;
    return found ? found->asPanel() : nullptr;
}

void tintCaption(Button* button, const Ogre::ColourValue& colour)
{
    if (TextArea* caption = button->getCaption())
        caption->tintGlyphs(colour);
}

} // namespace

ColorChooserControl::ColorChooserControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

ColorChooserControl::~ColorChooserControl() = default;

// A colour without a button gives null; this happens when the template was missing or when a
// definition holds an index outside the row.
Button* ColorChooserControl::getPrimaryButton(int colour) const
{
    auto found = primaryButtons.find(colour);
    return found == primaryButtons.end() ? nullptr : found->second;
}

Button* ColorChooserControl::getSecondaryButton(int colour) const
{
    auto found = secondaryButtons.find(colour);
    return found == secondaryButtons.end() ? nullptr : found->second;
}

Panel* ColorChooserControl::getEmblemButton(const std::string& id) const
{
    auto found = emblemButtons.find(id);
    return found == emblemButtons.end() ? nullptr : found->second;
}

// ---- init ----

void ColorChooserControl::init()
{
    GuiControl::init();
    Globals* globals = Globals::getSingleton();
    // Has to run before fillColours, which reads these maps. A colour the globals do not define is
    // left out of the map and falls back to the faction's own colour value there.
    for (int i = 0; i < COLOUR_COUNT; ++i) {
        const std::string name = factionColourToString(i);
        if (globals->getSection(kPrimary.globalsGroup, name))
            primaryColours[name] = globals->getColourValue(kPrimary.globalsGroup, name);
        if (globals->getSection(kSecondary.globalsGroup, name))
            secondaryColours[name] = globals->getColourValue(kSecondary.globalsGroup, name);
    }
    // Without a GUI manager the colours are loaded but no buttons are built; the fill methods
    // below use the manager without testing it.
    if (!mGuiManager)
        return;
    if (Button* ok = mGuiManager->getButton("Lobby/ColorChooser/OkButton"))
        ok->addActionListener(this);
    fillColours(true);
    fillColours(false);
    fillSkins();
    fillEmblems();
}

void ColorChooserControl::fillColours(bool primary)
{
    const ColourRow& row = primary ? kPrimary : kSecondary;
    auto& colours = primary ? primaryColours : secondaryColours;
    auto& buttons = primary ? primaryButtons : secondaryButtons;
    Panel* pattern = templatePanel("Lobby/ColorBtn");
    Panel* container = mGuiManager->getElement(row.container);
    if (!pattern || !container) {
        logGui(std::string("ColorChooserControl: no colour buttons for ") + row.container);
        return;
    }
    for (int i = 0; i < COLOUR_COUNT; ++i) {
        const std::string name = factionColourToString(i);
        // The colour's name makes each clone's name unique within the row, and the prefix keeps it
        // distinct from the other row's clone of the same colour.
        Panel* clone = pattern->instantiate(row.prefix + name, row.prefix + name);
        if (Panel* colour = partOf(clone, "Lobby/ColorBtn/Color")) {
            auto known = colours.find(name);
            colour->setColour(known != colours.end() ? known->second : getFactionColourValue(i), true);
        }
        if (auto* button = dynamic_cast<Button*>(partOf(clone, "Lobby/ColorBtn/Button"))) {
            button->addActionListener(this);
            // The button carries its colour index as text: the one for colour 3 sends the row's
            // command with "3", which readParameter turns back into a number.
            button->mActionCommand = row.command;
            button->mActionText = std::to_string(i);
            // Each row has a group of its own, so picking a primary colour leaves the chosen
            // secondary one alone.
            ToggleButtonGroup::addButton(row.group, button, false);
            buttons[i] = button;
        }
        container->add(clone, clone->layoutConstraint, true);
    }
    // Packed once, after the last clone is in, so the layout takes in the whole row.
    container->pack(false, false);
    if (Panel* background = mGuiManager->getElement(row.background))
        background->pack(false, false);
}

void ColorChooserControl::fillSkins()
{
    skinBox = mGuiManager->getComboBox("ColorChooser/SkinSelection/Combobox");
    if (!skinBox)
        return;
    skinBox->clear();
    for (const Skin& skin : kSkins)
        skinBox->addItem(std::to_string(skin.value), skin.text, skin.value, nullptr);
    // On the first fill the listener is not attached yet, so this default cannot reach
    // handleAction as a player's choice.
    skinBox->selectItem("-1");
    // Removed before it is added, so filling the box again does not leave this screen listening
    // twice.
    skinBox->removeActionListener(this);
    skinBox->addActionListener(this);
}

void ColorChooserControl::fillEmblems()
{
    Panel* pattern = templatePanel("Lobby/EmblemBtn");
    Panel* container = mGuiManager->getElement("ColorChooser/FactionLogos/Buttons");
    if (!pattern || !container)
        return;
    for (const std::string& id : Globals::getSingleton()->getStringList("factionEmblems", "emblemIds")) {
        Panel* clone = pattern->instantiate("emblem/" + id, "emblem/" + id);
        // The emblem's id serves as texture name, as the command's text and as the key in
        // emblemButtons, so the same string leads from a click to the definition and back to the
        // button.
        if (Panel* texture = partOf(clone, "Lobby/EmblemBtn/Texture"))
            texture->setTexture(id);
        if (auto* button = dynamic_cast<Button*>(partOf(clone, "Lobby/EmblemBtn/Button"))) {
            button->addActionListener(this);
            button->mActionCommand = "cmd_emblem_selected";
            button->mActionText = id;
            ToggleButtonGroup::addButton("Lobby/ColorChooser/EmblemButtons", button, false);
        }
        container->add(clone, clone->layoutConstraint, true);
        // The whole clone is kept and not just its button, because retintEmblems needs the texture
        // part and openForFaction the button part.
        emblemButtons[id] = clone;
    }
    container->pack(false, false);
}

// ---- life cycle ----

void ColorChooserControl::takeFromClient()
{
    Client* client = Client::getSingleton();
    RemoteServer* proxy = client ? client->getRemoteServer() : nullptr;
    // The flag records where the parameters came from, so that closing drops just those taken
    // here. Without a server connection the parameters already held stay in use.
    if (proxy) {
        parameters = proxy->getGameCreationParameters();
        parametersFromClient = true;
    }
}

void ColorChooserControl::setActive(bool active)
{
    // Taken before the base call gets the new state, so that opening and closing can be told from
    // a repeated call, which must not build a second preview.
    const bool wasActive = mActive;
    GuiControl::setActive(active);
    Panel* popup = mGuiManager ? mGuiManager->getElement("Lobby/ColorChooser") : nullptr;
    if (active && !wasActive) {
        lobby = dynamic_cast<LobbyControl*>(ScreenManager::getSingleton()->getScreen("Lobby"));
        takeFromClient();
        createPreview();
        if (popup)
            popup->showAsPopup(false);
    } else if (!active && wasActive) {
        lobby = nullptr;
        // Parameters that were not fetched by takeFromClient are left for the next opening.
        if (parametersFromClient) {
            parameters = nullptr;
            parametersFromClient = false;
        }
        if (popup) {
            mGuiManager->removePopup(popup);
            popup->setVisible(false, false);
        }
        destroyPreview();
    }
    mDirty = true;
}

void ColorChooserControl::release()
{
    GuiControl::release();
    // The screen may be released while it is still open. After a normal close this second call
    // finds the pointers cleared and does nothing more.
    destroyPreview();
}

// The name is fixed, and Ogre refuses a second texture under a name in use, so destroyPreview has
// to remove the old one before a new preview is made.
const char* const ColorChooserControl::PREVIEW_TEXTURE = "LobbyColorChooser/RttTexModel";

void ColorChooserControl::createPreview()
{
    previewPanel = mGuiManager ? mGuiManager->getElement("Lobby/ColorChooser/ShipPreview") : nullptr;
    if (!previewPanel)
        return;
    const auto size = previewPanel->getSize();
    const int rect[4] = {0, 0, size.first, size.second};
    Client* client = Client::getSingleton();
    // The scene gets the panel's size as its rectangle, the same size the texture is made with, so
    // the picture is not stretched. Without a client it is built with no game data.
    previewScene = std::make_unique<ModelPreviewScene>(rect, Ogre::Root::getSingletonPtr(),
                                                       client ? client->getGameData() : nullptr);
    createPreviewTexture(size.first, size.second);
    // Without a picture to show (no engine, no camera, no texture) the panel stays hidden.
    previewPanel->setVisible(previewViewport != nullptr, false);
}

void ColorChooserControl::createPreviewTexture(int width, int height)
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    // Each early return leaves previewViewport null, which is how createPreview learns that there
    // is no picture to show.
    if (!previewScene || !previewScene->getCamera() || !root || !root->getRenderSystem() ||
        !Ogre::TextureManager::getSingletonPtr())
        return;
    if (width <= 0 || height <= 0) {
        // The engine refuses a texture of no pixels.
        writeLog("ColorChooser: the ship preview panel has no size; no preview", "log.txt");
        return;
    }
    try {
        previewTexture = Ogre::TextureManager::getSingleton().createManual(
            PREVIEW_TEXTURE, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D,
            static_cast<Ogre::uint>(width), static_cast<Ogre::uint>(height), 0, Ogre::PF_R8G8B8A8,
            Ogre::TU_RENDERTARGET);
    } catch (const Ogre::Exception& error) {
        writeLog("ColorChooser: the preview texture could not be made (" + error.getDescription() + ")", "log.txt");
        previewTexture.reset();
        return;
    }
    const int border[4] = {0, 0, 0, 0};
    previewTextureInfo =
        std::make_unique<GuiTextureInfo>(PREVIEW_TEXTURE, PREVIEW_TEXTURE, width, height, 0, 0, width, height, border);
    // The panel gets a bare pointer while this class owns the info, so it has to be taken off the
    // panel before the info is destroyed.
    previewPanel->setTextureInfo(previewTextureInfo.get());
    previewPanel->updateZOrder();
    Ogre::RenderTarget* target = previewTexture->getBuffer()->getRenderTarget();
    previewViewport = target->addViewport(previewScene->getCamera(), 0, 0.0f, 0.0f, 1.0f, 1.0f);
    // Colour and depth are both cleared; otherwise earlier frames would show behind the ship and
    // their depth values would hide parts of it.
    previewViewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    // The alpha of zero, together with the texture's alpha channel, leaves the area around the
    // ship transparent instead of black.
    previewViewport->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f));
    // The GUI is made of overlays; left enabled, they would be drawn into the ship's picture too.
    previewViewport->setOverlaysEnabled(false);
    previewViewport->setSkiesEnabled(false);
    // GL3Plus draws only through the shader generator's techniques.
    previewViewport->setMaterialScheme("ShaderGeneratorDefaultScheme");
}

void ColorChooserControl::aimPreviewCamera()
{
    // The ship seen from the front above, its whole box in the picture.
    Ogre::SceneNode* node = previewScene ? previewScene->getCameraNode() : nullptr;
    SpaceshipVisual* model = previewScene ? previewScene->getModel() : nullptr;
    if (!node || !model)
        return;
    Ogre::AxisAlignedBox bounds;
    model->getBoundingBox(bounds);
    // An empty or infinite box has no usable centre or size, so the camera stays where it is.
    if (bounds.isNull() || bounds.isInfinite())
        return;
    const Ogre::Vector3 centre = bounds.getCenter();
    // The radius is half the box's diagonal. A half size of (3, 0, 4) gives 5 and puts the camera
    // at (4.5, 3, 6) from the centre, about 8.1 away and so outside the sphere around the box. The
    // lower limit keeps the camera off the centre for a box without extent, where lookAt would
    // have no direction.
    const float radius = std::max(bounds.getHalfSize().length(), 0.01f);
    node->setPosition(centre + Ogre::Vector3(radius * 0.9f, radius * 0.6f, radius * 1.2f));
    node->lookAt(centre, Ogre::Node::TS_WORLD);
}

void ColorChooserControl::destroyPreview()
{
    // The teardown goes from user to used: the viewport draws through the scene's camera and into
    // the texture, so it goes before both.
    if (previewViewport && static_cast<bool>(previewTexture))
        previewTexture->getBuffer()->getRenderTarget()->removeAllViewports();
    previewViewport = nullptr;
    // Cleared just when the panel still shows this info; a texture set by someone else in the
    // meantime is left alone.
    if (previewPanel && previewTextureInfo && previewPanel->getTextureInfo() == previewTextureInfo.get())
        previewPanel->setTextureInfo(nullptr);
    if (static_cast<bool>(previewTexture)) {
        // The texture manager holds a reference of its own, so resetting the pointer alone would
        // keep the texture and its name in use.
        Ogre::TextureManager::getSingleton().remove(previewTexture);
        previewTexture.reset();
    }
    previewTextureInfo.reset();
    previewScene.reset();
    if (previewPanel)
        previewPanel->setVisible(false, false);
    previewPanel = nullptr;
}

// ---- the faction ----

std::shared_ptr<FactionDefinition> ColorChooserControl::definition() const
{
    // Gives the shared definition itself, not a copy, so what handleAction writes into it is what
    // the parameters hold. It is null without parameters, and callers test for that.
    return parameters ? parameters->getFactionDefinition(factionId) : nullptr;
}

void ColorChooserControl::publish()
{
    // Without a lobby the change stays in the local definition and is not sent on.
    if (lobby)
        lobby->publishFactionDefinition(factionId);
}

void ColorChooserControl::refreshPreviewColours()
{
    if (previewScene)
        previewScene->refreshColours();
}

void ColorChooserControl::openForFaction(int id)
{
    // Set before anything else, because definition and the commands run by the clicks below work
    // on the faction with this id. The screen has to be active first, or there may be no
    // parameters to find it in.
    factionId = id;
    std::shared_ptr<FactionDefinition> edited = definition();
    if (!edited)
        return;
    // Clicked as a player would: selected in their groups, and their commands run.
    if (Button* primary = getPrimaryButton(edited->primary))
        primary->click();
    if (Button* secondary = getSecondaryButton(edited->secondary))
        secondary->click();
    refreshAvailability();
    if (previewScene) {
        // The ship is loaded before the camera is aimed, since the camera's place is worked out
        // from the model's box.
        previewScene->showRaceShip(*edited);
        aimPreviewCamera();
    }
    if (Panel* emblem = getEmblemButton(edited->emblemId))
        if (auto* button = dynamic_cast<Button*>(partOf(emblem, "Lobby/EmblemBtn/Button")))
            button->click();
}

void ColorChooserControl::refreshAvailability()
{
    // Availability is worked out afresh: this pass frees the whole row and the next one blocks
    // what is taken, so a colour another faction has given up becomes free again.
    for (auto& entry : primaryButtons) {
        Button* button = entry.second;
        if (!button->isEnabled()) {
            button->setEnabled(true);
            tintCaption(button, Ogre::ColourValue::White);
        }
    }
    if (parameters)
        for (const auto& entry : parameters->getFactionDefinitions()) {
            const std::shared_ptr<FactionDefinition>& other = entry.second;
            if (!other || entry.first == factionId)
                continue;
            // A player slot that nobody occupies reserves no colour; an occupied slot, or a
            // faction of another player type, does. If an occupied faction has primary 5 and an
            // empty player slot has 7, button 5 is greyed and 7 stays free. Secondary colours are
            // not blocked, so factions may share them.
            if (other->slotStatus != kOccupied && other->playerType == kPlayer)
                continue;
            if (Button* taken = getPrimaryButton(other->primary)) {
                taken->setEnabled(false);
                tintCaption(taken, kGrey);
            }
        }
    std::shared_ptr<FactionDefinition> edited = definition();
    // The box follows the definition: a pattern id of 2 selects the item "2", the one labelled
    // "[skin_retribution]".
    if (skinBox && edited)
        skinBox->selectItem(std::to_string(edited->teamColorPatternId));
    refreshPreviewColours();
    mDirty = true;
}

void ColorChooserControl::retintEmblems()
{
    std::shared_ptr<FactionDefinition> edited = definition();
    for (auto& entry : emblemButtons) {
        Panel* texture = partOf(entry.second, "Lobby/EmblemBtn/Texture");
        if (!texture)
            continue;
        // The chosen emblem takes on the faction's primary colour and the others go back to white,
        // so this has to run after a change of either the emblem or the primary colour.
        const bool chosen = edited && entry.first == edited->emblemId;
        texture->setColour(chosen ? getFactionColourValue(edited->primary) : Ogre::ColourValue::White, true);
    }
    mDirty = true;
}

// ---- commands ----

bool ColorChooserControl::readParameter(const ActionEvent& event, int& value)
{
    const std::string& text = event.mText;
    // strtol sets errno on overflow but does not reset it, so an old error would otherwise make a
    // good number look bad.
    errno = 0;
    char* end = nullptr;
    const long parsed = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
    // The order matters: for an empty text end is still null and must not be read. "12" and "-1"
    // pass, "12a" fails because end stops at the "a". The comparison with the int limits matters
    // where long is wider than int; elsewhere errno already reports the overflow. A refused text
    // leaves value unchanged.
    if (text.empty() || errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) {
        logGui("ColorChooserControl: " + event.mCommand + " with the parameter '" + text + "', no whole number");
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

void ColorChooserControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    // Handled before the definition is looked up, so the popup can be closed even when there is no
    // faction to edit.
    if (command == "cmd_color_chooser_close") {
        if (mActive)
            ScreenManager::getSingleton()->hideScreen("ColorChooser");
        return;
    }
    std::shared_ptr<FactionDefinition> edited = definition();
    if (command == "cmd_emblem_selected") {
        if (!edited)
            return;
        // The emblem's parameter is its id and not a number, so this command is finished before
        // readParameter comes into play.
        edited->emblemId = event.mText;
        publish();
        retintEmblems();
        return;
    }
    const bool primary = command == "cmd_color_chooser_prim_selected";
    const bool secondary = command == "cmd_color_chooser_sec_selected";
    const bool skin = command == "cmd_skin_selected";
    if (!primary && !secondary && !skin)
        return;
    int value = 0;
    // Without a definition the parameter is not read at all, so nothing is logged in that case.
    if (!edited || !readParameter(event, value))
        return;
    if (primary)
        edited->primary = value;
    else if (secondary)
        edited->secondary = value;
    else
        edited->teamColorPatternId = value;
    publish();
    refreshPreviewColours();
    // The chosen emblem is tinted in the primary colour, so a new secondary colour or skin leaves
    // the emblems as they are.
    if (primary)
        retintEmblems();
}
