// The editor's small panels that follow the shown star system and the editor's sliders: the star-system
// name line and the space-unit name line, the sky box list, the slider listener and the marker alias
// request of the star-system editor.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Globals.h"
#include "core/SceneType.h"
#include "core/ScreenSize.h"
#include "core/Utilities.h"
#include "editor/Editor.h"
#include "editor/StarsystemEditorController.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/Panel.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "gui/TextBoxListener.h"
#include "scene/galaxymap/GalaxyMapScene.h"
#include "screens/ScreenHost.h"
#include "starsystem/Scene3D.h"

namespace {
const char* const NAME_PANEL = "Editor/StarsystemNamePanel";
const char* const SKYBOX_LIST = "StarsystemPanel/Skybox";
const char* const ALIAS_PANEL = "Editor/MarkerAliasRequestPanel";
const char* const ALIAS_BOX = "Editor/MarkerAliasRequestPanel/Alias/TextBox";
const char* const ALIAS_OK = "MarkerAliasRequestPanel/Buttons/OK";
const size_t MAX_MARKER_ALIAS = 64;
const float GALAXY_SIZE_SCALE = 5000.0f;

// A focused text box holds the GUI's pointer as its popup: the box lets go before its panel hides, or the
// view under it would hear the mouse no more.
void releaseAliasBox(GuiManager* gui)
{
    if (TextBox* box = gui ? gui->getTextBox(ALIAS_BOX) : nullptr)
        box->setFocus(false);
}
} // namespace

void Editor::setSelectedStarsystem(Starsystem* starsystem)
{
    mSelectedStarsystem = starsystem;
    if (!mGuiManager)
        return;
    if (!starsystem) {
        showPanel(NAME_PANEL, false);
        return;
    }
    showPanel(NAME_PANEL, true);
    if (TextArea* name = mGuiManager->getTextArea("Editor/StarsystemName"))
        name->setText(L"Starsystem: " + std::to_wstring(starsystem->id) + L", " + starsystem->getDisplayName());
    showSpaceUnitName(nullptr);
    // A sky box the list lacks leaves the box as it was.
    if (ComboBox* skyboxes = mGuiManager->getComboBox(SKYBOX_LIST))
        if (skyboxes->getList() && skyboxes->getList()->findItem(starsystem->skyboxId))
            selectComboRow(skyboxes, starsystem->skyboxId);
    mSpawnPanelDirty = true;
    mFleetPanelDirty = true;
}

std::wstring Editor::spaceUnitNameLine(const SpaceUnit* unit)
{
    if (!unit)
        return L"SpaceUnit:";
    return utf8ToWide(spaceUnitTypeToString(unit->unitType)) + L": " + std::to_wstring(unit->id) + L", " +
           unit->getDisplayName();
}

void Editor::showSpaceUnitName(SpaceUnit* unit)
{
    if (TextArea* line = mGuiManager ? mGuiManager->getTextArea("Editor/SpaceUnitName") : nullptr)
        line->setText(spaceUnitNameLine(unit));
}

void Editor::fillSkyboxList()
{
    ComboBox* box = mGuiManager ? mGuiManager->getComboBox(SKYBOX_LIST) : nullptr;
    if (!box)
        return;
    int position = 1;
    for (const std::string& name : Globals::getSingleton()->getStringList("skyboxes", "materialNames"))
        box->addItem(name, name, position++, nullptr);
    box->addActionListener(this);
}

void Editor::selectSkybox(ActionEvent& event)
{
    const std::optional<std::string> name = comboName(event.mSource);
    if (!name || name->empty() || !mSelectedStarsystem)
        return;
    mSelectedStarsystem->skyboxId = *name;
    if (mStarsystemEditorController)
        if (Scene3D* scene = mStarsystemEditorController->getStarsystemScene())
            scene->setSkyBox(*name);
}

// ---- sliders ----

void Editor::onSliderChanged(SliderEvent& event)
{
    Slider* slider = event.source;
    if (!slider)
        return;
    const std::string& command = slider->mActionCommand;
    const float value = event.getValue();
    if (command == "galaxy_arms_count") {
        // Steps count from 0; a galaxy has at least one arm.
        const int arms = static_cast<int>(value) + 1;
        mGameCreationParameters.galaxyCreationParameters.arms = arms;
        if (TextArea* label = mGuiManager ? mGuiManager->getTextArea("GalaxySettings/Arms/Value") : nullptr)
            label->setTextUtf8(std::to_string(arms));
    } else if (command == "cmd_galaxySize") {
        GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
        if (!galaxy || !std::isfinite(value))
            return;
        galaxy->galaxyRadius = value * GALAXY_SIZE_SCALE;
        ScreenHost* host = ScreenHost::get();
        if (auto* map = host ? dynamic_cast<GalaxyMapScene*>(host->getCurrentScene()) : nullptr)
            if (map->getViewType() == GALAXY_MAP)
                map->updateBackgroundScale();
    } else if (command == "cmd_planetcontext_fill") {
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f", value);
        if (TextArea* label = mGuiManager ? mGuiManager->getTextArea(slider->getId() + "/Label") : nullptr)
            label->setTextUtf8(text);
    } else if (command == "cmd_set_ship_hitpoints") {
        if (TextArea* label = mGuiManager ? mGuiManager->getTextArea("SpaceshipContextPanel/Hitpoints/Value") : nullptr)
            label->setTextUtf8(formatPercent(value));
    } else {
        // The planet rows (temperature, water, vegetation, ice, populations, size): the planet menu's.
        onPlanetSlider(slider, value);
    }
}

// ---- marker alias request ----

bool Editor::isMarkerAliasFree(const std::wstring& alias) const
{
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    return galaxy && !alias.empty() && alias.size() <= MAX_MARKER_ALIAS && !galaxy->findMarkerByAlias(alias);
}

void Editor::onTextChanged(TextBoxEvent& event)
{
    TextBox* box = event.textBox;
    if (!box || box->getId() != ALIAS_BOX)
        return;
    if (Button* ok = mGuiManager ? mGuiManager->getButton(ALIAS_OK) : nullptr)
        ok->setEnabled(isMarkerAliasFree(box->getText()));
}

void Editor::openMarkerAliasRequest(ActionEvent&)
{
    if (!mGuiManager)
        return;
    showPanel(ALIAS_PANEL, true);
    // At the pointer, kept inside the screen.
    if (Panel* panel = mGuiManager->getElement(ALIAS_PANEL)) {
        const auto mouse = mGuiManager->getMousePosition();
        const auto size = panel->getSize();
        const int width = ScreenSize::getSingleton()->width;
        const int height = ScreenSize::getSingleton()->height;
        panel->setPosition(std::max(0, std::min(mouse.first, width - size.first)),
                           std::max(0, std::min(mouse.second, height - size.second)));
    }
    if (TextBox* box = mGuiManager->getTextBox(ALIAS_BOX)) {
        box->setTextWide(std::wstring());
        box->setFocus(true);
    }
    if (Button* ok = mGuiManager->getButton(ALIAS_OK))
        ok->setEnabled(false);
}

void Editor::createMarkerIfValid(ActionEvent& event)
{
    TextBox* box = mGuiManager ? mGuiManager->getTextBox(ALIAS_BOX) : nullptr;
    if (!box)
        return;
    const bool valid = isMarkerAliasFree(box->getText());
    if (Button* ok = mGuiManager->getButton(ALIAS_OK))
        ok->setEnabled(valid);
    if (valid)
        createMarker(event);
}

void Editor::createMarker(ActionEvent&)
{
    TextBox* box = mGuiManager ? mGuiManager->getTextBox(ALIAS_BOX) : nullptr;
    // The OK button is only enabled for a free alias; a taken or empty one is refused here as well.
    if (!box || !isMarkerAliasFree(box->getText()))
        return;
    if (mStarsystemEditorController)
        mStarsystemEditorController->createMarker(box->getText());
    releaseAliasBox(mGuiManager);
    showPanel(ALIAS_PANEL, false);
}

void Editor::hideMarkerAliasRequest(ActionEvent&)
{
    releaseAliasBox(mGuiManager);
    showPanel(ALIAS_PANEL, false);
}

void Editor::removeHoveredMarker(ActionEvent& event)
{
    if (!mStarsystemEditorController)
        return;
    // The marker the question named goes, not whichever is hovered when the answer comes; the marker panel
    // lets go of it when it was the one shown there.
    if (event.mText == "ok") {
        Marker* shown = mSelectedMarker;
        mStarsystemEditorController->confirmMarkerDeletion();
        if (shown && !mSelectedMarker)
            showPanel("MarkerContextPanel", false);
    } else {
        mStarsystemEditorController->forgetMarkerQuestion();
    }
}
