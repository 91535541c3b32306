#pragma once
// The base of the GUI panels that belong to a view (galaxy-map panels, star-system info panels): the
// element of the panel's name, hidden until its controller shows it, listening to the clicks of its whole
// element tree, the selection and camera events of the view, and the projections onto the screen. Lives
// as long as its controller, which owns it.
#include <string>
#include <utility>
#include <vector>

#include <OgreVector.h>

#include "core/CameraListener.h"
#include "core/EventSource.h"
#include "core/SceneEventListener.h"
#include "gui/ActionListener.h"

class CameraControl;
class GameData;
class GuiManager;
class Panel;
class Scene;
class SpaceUnitVisual;

class ScenePanel : public SceneEventListener, public EventSource, public ActionListener, public CameraListener {
public:
    using SelectionList = std::vector<SpaceUnitVisual*>;

    // The element is looked up by name in the GUI manager's registry; build a panel only for names there.
    ScenePanel(const std::string& name, SelectionList* selection, Scene* scene, CameraControl* cameraControl);
    ~ScenePanel() override;
    ScenePanel(const ScenePanel&) = delete;
    ScenePanel& operator=(const ScenePanel&) = delete;

    void handleAction(ActionEvent& event) override;
    virtual void onPanelEvent(int /*value*/) {}
    // The controller calls it together with Scene::refreshObjects.
    virtual void refresh() {}
    virtual void onPanelReset() {}
    virtual void onPanelValue(int /*value*/) {}
    // Drops the first entry equal to the object; the others keep their order.
    virtual void removeFromSelection(SpaceUnitVisual* object);
    virtual void onPanelObject(SpaceUnitVisual* /*object*/) {}

    // Pixel positions through the camera of the panel's scene.
    std::pair<int, int> projectToScreen(const Ogre::Vector3& point) const;
    std::pair<int, int> projectObjectToScreen(const SpaceUnitVisual& object) const;

    bool isActive() const { return active; }
    void setActive(bool value) { active = value; }
    Panel* getElement() const { return element; }
    Scene* getScene() const { return scene; }
    GameData* getGameData() const { return gameData; }
    CameraControl* getCameraControl() const { return cameraControl; }
    SelectionList* getSelection() const { return selection; }

protected:
    bool active = false;
    GuiManager* guiManager;
    std::string elementName;
    Panel* element = nullptr;
    Scene* scene;
    GameData* gameData;
    CameraControl* cameraControl;
    SelectionList* selection;
};
