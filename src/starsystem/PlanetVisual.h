#pragma once
// The 3-D object of one planet in the star-system view: a body sphere (solid or gas) with a slightly larger
// atmosphere shell, their look given entirely by shader parameters from the planet's model, surface tiles
// and state; the orbit, sensor, highlight and selection markers in the scene's sets; the orbit-management
// borders; the terraforming animation of the look and the selection cue. Owned by the scene that shows it;
// the scene manager owns nodes and entities, which the visual destroys with itself.
#include <memory>
#include <string>

#include "scene/SpaceUnitVisual.h"
#include "starsystem/PlanetSensorMarker.h"

class MarkerBillboard;
class OrbitManagementBorders;
class Planet;

namespace Ogre {
class Entity;
class SceneNode;
}

class PlanetVisual : public SpaceUnitVisual, public PlanetSensorMarker {
public:
    static constexpr const char* SOLID_MESH = "general_environment_planet_solid.mesh";
    static constexpr const char* GAS_MESH = "general_environment_planet_gas.mesh";
    static constexpr const char* ATMOSPHERE_MESH = "general_environment_planet_atmosphere.mesh";

    // The body node (named after the body), its atmosphere child node and the two entities (either may be
    // null: a consistency without a body, a missing mesh).
    PlanetVisual(Ogre::Entity* atmosphere, Ogre::Entity* body, Ogre::SceneNode* bodyNode,
                 Ogre::SceneNode* atmosphereNode, Planet* planet, Scene* scene);
    ~PlanetVisual() override;

    // A planet has no selection circle of its own.
    void setSelected(bool) override {}
    // Markers and both nodes.
    void hide() override;
    void show() override;
    // The refresh of the look: every variant is the planet's own parameters.
    void setMaterialVariant(const std::string& variant) override;
    void refreshAppearance();
    // Own planets only: the base's voice with play set, else the planet's notification on channel 2.
    void playVoice(int command, bool play) override;
    // The bounding radius x the consistency's zoom factor of the globals (0 without it).
    float getViewingDistance() const override;
    // Terraforming of the look (solid planets with the flag set), then the animations; false once dead.
    bool update(float dt, GameData* gameData) override;
    bool sceneEventChannel5(GameMessage& message) override;

    // The star-system view's distance rule.
    bool isSensorMarkerShown() const override;
    void showSensorMarker() override;
    void hideSensorMarker() override;
    void rotateSensorMarker(float degrees) override;

    // The shader parameters of the Part's tables; nothing without a body or a model.
    void applySolidParameters();
    void applyGasParameters();

    Planet* getPlanet() const;
    const std::string& getName() const { return name; }
    Ogre::Entity* getAtmosphereEntity() const { return atmosphereEntity; }
    Ogre::SceneNode* getAtmosphereNode() const { return atmosphereNode; }
    MarkerBillboard* getOrbitMarker() const { return orbitMarker.get(); }
    MarkerBillboard* getSensorMarker() const { return sensorMarker.get(); }
    MarkerBillboard* getHighlightMarker() const { return highlightMarker.get(); }
    MarkerBillboard* getSelectedMarker() const { return selectedMarker.get(); }
    OrbitManagementBorders* getOrbitManagementBorders() const { return borders.get(); }
    float getOrbitMarkerSize() const { return orbitMarkerSize; }
    float getSensorMarkerSize() const { return sensorMarkerSize; }
    void setTerraformingRate(float value) { terraformingRate = value; }

private:
    void terraform(float dt);

    float terraformingRate = 1.0f;
    std::string name;
    float orbitMarkerSize = 0.0f;
    float sensorMarkerSize = 0.0f;
    std::unique_ptr<MarkerBillboard> orbitMarker;
    std::unique_ptr<MarkerBillboard> sensorMarker;
    std::unique_ptr<MarkerBillboard> highlightMarker;
    std::unique_ptr<MarkerBillboard> selectedMarker;
    std::unique_ptr<OrbitManagementBorders> borders;
    Ogre::Entity* atmosphereEntity;
    Ogre::SceneNode* atmosphereNode;
};

// The visual factory's planet: named as given, or "planet" + its id; at the planet's position x the scale.
// A consistency other than solid or gas, or a missing mesh (logged once), gives a planet without a body.
PlanetVisual* createPlanetVisual(const std::string& name, Planet* planet, Scene* scene, float positionScale);
