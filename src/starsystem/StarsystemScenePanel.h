#pragma once
// The GUI layer over the star-system view: an info panel over every ship and structure, a name plate with
// the owner's emblem over every planet, the far system's name over every stargate and a tactical icon over
// every unit, placed each frame at the objects' projected positions and hidden where the camera does not
// see them; a click on the icon of a ship hidden by distance selects it. It also shows the resources of the
// asteroid under the cursor. Made and owned by the strategy star-system controller on the element
// "Scene_Starsystem" while a star system is attached; borrows the scene, the camera control and the visuals.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/InterObjectListener.h"
#include "gui/GuiElementListener.h"
#include "scene/ScenePanel.h"

class Asteroid;
class Panel;
class Scene3D;
class SceneController;
class ShipInfoPanel;
class TacticalIconPanel;
class TextArea;

namespace Ogre {
class SceneNode;
}

class StarsystemScenePanel : public ScenePanel {
public:
    static const char* const ELEMENT;              // "Scene_Starsystem"
    static const char* const MOVEMENT_CHAIN_NODE;  // "SHIP_MOVEMENT_CHAIN_NODE"
    static const char* const PLANET_TEMPLATE;      // "Scene3D/PlanetPanel"
    static const char* const ASTEROID_INFO;        // "AsteroidInfoPanel"
    static constexpr int SHIP_PANEL_OFFSET_X = 90;
    static constexpr int SHIP_PANEL_OFFSET_Y = 50;
    static constexpr int PLATE_OFFSET_Y = 100;
    static constexpr int ASTEROID_INFO_OFFSET = 20;
    static constexpr int MOUSE_BUTTON_LEFT = 1;
    // System and planet names come from the match: cut for the plates.
    static constexpr size_t MAX_NAME_LENGTH = 48;

    template <class T>
    using ById = std::unordered_map<int32_t, T*>;

    StarsystemScenePanel(SelectionList* selection, Scene3D* scene, CameraControl* cameraControl,
                         SceneController* controller);
    ~StarsystemScenePanel() override;

    // Everything the scene holds now gets its panel, plate and icon.
    void init();
    void clear();
    // Icons, ship panels, stargate plates, planet plates, in this order; only while active.
    void update();
    void place();
    void rebuildPlanetPlates();
    void visualAdded(SpaceUnitVisual* visual);
    void visualRemoved(SpaceUnitVisual* visual);
    void replaceShipPanel(SpaceUnitVisual* visual);
    void showAsteroidInfo(const Asteroid* asteroid, int mouseX, int mouseY);
    void hideAsteroidInfo();
    // The asteroid whose icon lies under the pixel (the asteroids are no unit visuals the view picks); -1
    // for none.
    int32_t asteroidAt(int x, int y) const;
    // The ship or structure whose shown tactical icon or name lies under the pixel: what the view takes as
    // under the cursor when its pick meets no model there (a far ship is smaller than its icon); null for none.
    SpaceUnitVisual* unitAt(int x, int y) const;
    // With no visual under the cursor and no own selection: the resources of the asteroid there, else none.
    void followCursorForAsteroid(int x, int y, bool show);

    // The scene's factory announces every new visual; the controller forgets a visual before it goes.
    void onPanelObject(SpaceUnitVisual* object) override { visualAdded(object); }
    void removeFromSelection(SpaceUnitVisual* object) override;
    // The camera moved: everything follows at once.
    bool cameraChannel2(CameraMessage& message) override;
    // Channel 11: the whole layer on or off.
    bool sceneEventChannel11(GameMessage& message) override;

    Panel* getContainer() const { return element; }
    const ById<ShipInfoPanel>& getShipPanels() const { return shipPanels; }
    const ById<TextArea>& getStargatePlates() const { return stargatePlates; }
    const ById<Panel>& getPlanetPlates() const { return planetPlates; }
    const ById<SpaceUnitVisual>& getVisuals() const { return visuals; }
    const ById<TacticalIconPanel>& getIcons() const { return icons; }
    const ById<TacticalIconPanel>& getAsteroidIcons() const { return asteroidIcons; }
    Panel* getAsteroidInfo() const { return asteroidInfo; }
    Ogre::SceneNode* getMovementChainNode() const { return movementChainNode; }

private:
    // The scene's object events reach it too; it has nothing to do with them.
    class ObjectEventPart : public InterObjectListener {};
    // Presses and releases on the icons.
    class IconPart : public GuiElementListener {
    public:
        explicit IconPart(StarsystemScenePanel& owner) : owner(owner) {}
        bool elementPressed(GuiElementEvent& event) override { return owner.iconPressed(event); }
        bool elementReleased(GuiElementEvent& event) override { return owner.iconReleased(event); }

    private:
        StarsystemScenePanel& owner;
    };

    bool ownsGui() const;
    bool iconPressed(GuiElementEvent& event);
    bool iconReleased(GuiElementEvent& event);
    SpaceUnitVisual* iconVisual(GuiElementEvent& event) const;
    bool cameraSees(const Ogre::Vector3& point) const;
    void addElement(Panel* panel);
    void removeElement(Panel* panel);
    void addShipPanel(SpaceUnitVisual* visual);
    void addStargatePlate(SpaceUnitVisual* visual);
    void addPlanetPlate(SpaceUnitVisual* visual);
    void addAsteroidIcons();
    // A unit's icon and ship panel with the visual the panel follows, gathered from the maps once they change.
    struct UnitLabels {
        TacticalIconPanel* icon = nullptr;
        ShipInfoPanel* panel = nullptr;
        SpaceUnitVisual* visual = nullptr;
    };
    const std::vector<UnitLabels>& currentUnitLabels();
    void placeUnitLabels(bool withPanels);
    static void prefetchUnitLabels(const std::vector<UnitLabels>& all, size_t at, bool withPanels);
    void placeIcon(TacticalIconPanel* icon);
    void placeShipPanel(ShipInfoPanel* panel, SpaceUnitVisual* visual);
    // The named panels of ships close together would lie on one another: from the nearest ship on, a panel
    // that meets one already placed moves up above it.
    void stackShipPanels();
    void placeIcons();
    void placeStargatePlates();
    void placePlanetPlates();
    void placeCentred(Panel* plate, const Ogre::Vector3& point);
    std::wstring farSystemName(const SpaceUnitVisual* visual) const;
    template <class T>
    static void resetMap(ById<T>& map);

    Scene3D* starsystemScene;
    SceneController* controller;
    ObjectEventPart objectEventPart;
    IconPart iconPart{*this};
    ById<ShipInfoPanel> shipPanels;
    // This frame's panels that show their names, gathered while they are placed.
    std::vector<ShipInfoPanel*> namedPanels;
    ById<TextArea> stargatePlates;
    ById<Panel> planetPlates;
    ById<SpaceUnitVisual> visuals;
    ById<TacticalIconPanel> icons;
    ById<TacticalIconPanel> asteroidIcons;
    std::vector<UnitLabels> unitLabels;
    bool unitLabelsStale = true;
    Panel* asteroidInfo = nullptr;
    Ogre::SceneNode* movementChainNode = nullptr;
};
