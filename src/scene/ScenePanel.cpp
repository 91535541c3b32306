/*
 * Ties a view's panel to a GUI element found by name and to a selection list it only borrows. The
 * constructor hides the element and registers the panel as listener on its whole subtree; the
 * destructor undoes the registration.
 */
#include "scene/ScenePanel.h"

#include <algorithm>

#include "gui/ActionSubtree.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "scene/Scene.h"
#include "scene/ScreenProjection.h"
#include "scene/SpaceUnitVisual.h"

ScenePanel::ScenePanel(const std::string& name, SelectionList* selection, Scene* scene, CameraControl* cameraControl)
    : guiManager(GuiManager::getSingleton()), elementName(name), scene(scene), gameData(scene ? scene->getGameData() : nullptr),
      cameraControl(cameraControl), selection(selection)
{
    // For an unknown name the element stays null, and the destructor then has nothing to detach.
    element = guiManager->getElement(name);
    if (!element)
        return;
    element->setVisible(false, false);
    element->invalidateRender();
    attachActionListenerToSubtree(element, this, true);
}

ScenePanel::~ScenePanel()
{
    // The GUI may have been rebuilt meanwhile: only an element still registered is touched.
    if (element && guiManager && guiManager->getElement(elementName) == element)
        attachActionListenerToSubtree(element, this, false);
}

void ScenePanel::handleAction(ActionEvent&) {}

void ScenePanel::removeFromSelection(SpaceUnitVisual* object)
{
    if (!selection)
        return;
    // Erases in place, so the list's owner sees the change: removing A from {A, B, A} leaves {B,
    // A}.
    auto found = std::find(selection->begin(), selection->end(), object);
    if (found != selection->end())
        selection->erase(found);
}

std::pair<int, int> ScenePanel::projectToScreen(const Ogre::Vector3& point) const
{
    // The leading :: reaches the free function; without it the name would find this class's own
    // one-argument member.
    return ::projectToScreen(point, scene ? scene->getCamera() : nullptr);
}

std::pair<int, int> ScenePanel::projectObjectToScreen(const SpaceUnitVisual& object) const
{
    return projectToScreen(object.getPosition());
}
