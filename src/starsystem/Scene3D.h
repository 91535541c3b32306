#pragma once
// The 3-D view of one star system: the strategic view (STARSYSTEM), its battles (BATTLE) and the main
// menu's warp view (type 9). It owns a scene manager with the sun (glow billboard, occluded disc, lens
// flare), the sky box, the planet marker sets, a visual for every unit of the system, and during a battle the
// effects its battle events make. Each frame it hides far ships, steps its visuals and effects and keeps the
// glow in line with what the occlusion query saw. Owned by the application (the current scene); it owns its
// visuals and listeners, borrows its pooled effects.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <OgreCamera.h>
#include <OgreRenderQueueListener.h>

#include "core/InterObjectListener.h"
#include "core/MessageDispatcher.h"
#include "core/MessageReceiver.h"
#include "gamedata/ConsoleCommandListener.h"
#include "scene/Circle3DList.h"
#include "scene/Scene.h"
#include "starsystem/Line3D.h"

class AsteroidField;
class AsteroidVisual;
class GlowSchemeListener;
class LensFlare;
class NamedNode;
class NebularData;
class NebularNode;
class PlanetVisual;
class PooledEffect;
class SelectionCircle;
class Starsystem;

namespace Ogre {
class Billboard;
class BillboardSet;
class Entity;
class Rectangle2D;
class Viewport;
}

class Scene3D : public Scene {
public:
    static constexpr const char* DEFAULT_SKYBOX = "Skybox/General/01";
    static constexpr const char* GLOW_COMPOSITOR = "Scene3D/Glow";
    static constexpr const char* INTERNAL_GROUP = "Internal";
    static constexpr uint8_t SUN_DISC_QUEUE = 51;
    static constexpr uint8_t SUN_GLOW_QUEUE = 95;
    static constexpr uint32_t SIGHT_CAMERA_FLAG = 1024;
    // How far the camera keeps from the sun's centre: nearer, its disc (32 across) and glow white out the view.
    static constexpr float SUN_KEEP_OUT = 100.0f;
    // ... and from a planet's centre, in radii of its sphere.
    static constexpr float PLANET_KEEP_OUT = 1.25f;
    // Scene event channels of the distance rule.
    static constexpr int32_t CHANNEL_HIDDEN = 5;
    static constexpr int32_t CHANNEL_SHOWN = 6;

    // Builds the scene of the star system on the game data; a star system the game data does not hold leaves
    // it empty (the application refuses such a request before).
    Scene3D(Ogre::Root* root, int32_t starsystemId, GameData* gameData, bool battle);
    ~Scene3D() override;

    void update(float dt, GameData* gameData) override;
    Ogre::Camera* createCamera() override;
    ObjectsById::iterator removeObject(SpaceUnitVisual* visual) override;
    // The client's removal of a unit: a destroyed ship still counting down explodes first.
    void removeUnitVisual(int unitId) override;
    void addObject(SpaceUnitVisual* visual) override;
    void pauseObjects() override;
    void resumeObjects() override;
    bool isBattle() const override { return battle; }
    // The two camera-change notifications go on to the visuals that listen to the scene.
    bool cameraChannel2(CameraMessage& message) override;
    bool cameraChannel3(CameraMessage& message) override;
    int getStarsystem() const override { return starsystemId; }
    Starsystem* getStarsystemData() const { return starsystem; }

    // The client's calls.
    void createUnitVisualIfSceneShown(SpaceUnit* unit) override;
    void adoptUnitVisual(SpaceUnit* unit) override;
    // Planets changed hands: the info layer's planet plates are built again.
    void refreshStarsystemElements() override;
    void setStargateLook(int stargateId, bool locked) override;
    // 0: the battle clock receiver, 1: the battle effect listener.
    MessageReceiver* getBattleReceiver(int index) override;
    // The sun and every planet (its sphere with clouds and atmosphere).
    void collectCameraObstacles(std::vector<CameraObstacle>& into) override;

    // The visual factory: a visual for a unit of the shown system without one, by its kind; null otherwise.
    // It is added to the scene.
    void* createUnitVisual(SpaceUnit* unit);
    // Ships that left the system (a jump) or are gone lose their visuals, and the controller's selection
    // with them; ships that came get one.
    void syncSpaceshipVisuals();
    // The controller's refresh at the client's phase change: the ships brought in line with the match.
    void refreshObjects() override { syncSpaceshipVisuals(); }
    void refreshAllAppearances();
    // A material without a definition falls back to the default sky box (logged).
    void setSkyBox(const std::string& name);
    const std::string& getSkyBox() const { return skyboxMaterial; }
    void createOverlaySkybox();
    void setOverlaySkyboxParameter(float value);
    void destroyOverlaySkybox();
    Ogre::SceneNode* getOverlaySkyboxNode() const { return overlaySkyboxNode; }
    void reloadSkyboxShader();
    void setAsteroidFieldRadiusVisible(AsteroidField* field, bool show);
    NamedNode* getAsteroidFieldRadiusCircle() const { return asteroidFieldRadiusCircle.get(); }
    // The shown gate after a lock message: hidden or shown by its hidden set, locked look by its locked set.
    void updateStargateVisibility(int32_t unitId);
    // Lent by the battle effect pools: appended and started.
    void addPooledEffect(PooledEffect* effect);
    const std::vector<PooledEffect*>& getPooledEffects() const { return pooledEffects; }
    // Rockets keep running while the scene is paused.
    void addRocket(ToggleableEffect* rocket) { rockets.push_back(rocket); }
    void addBeam(ToggleableEffect* beam) { beams.push_back(beam); }
    const std::vector<ToggleableEffect*>& getBeams() const { return beams; }
    const std::vector<ToggleableEffect*>& getRockets() const { return rockets; }
    // The shooter's weapon of that number shows its shot (ships and structures only).
    void playFireEffect(int32_t shooterId, int32_t weaponIndex);

    // The sun: the query's fragment count (the render-queue hook, or a test) and the glow step of queue 95.
    void setSunFragments(unsigned value) { sunFragments = value; }
    void updateSunGlow();
    float getSunGlowIntensity() const { return sunGlowIntensity; }
    void setLastFrameTime(float dt) { lastFrameTime = dt; }
    bool isMainCameraRendering() const { return mainCameraRendering; }
    LensFlare* getLensFlare() const { return lensFlare.get(); }

    MessageDispatcher& getSceneEventDispatcher() { return sceneEvents; }
    MessageDispatcher& getSpeechDispatcher() { return speechDispatcher; }
    ConsoleCommandListener* getConsoleListener() { return &consolePart; }
    float getSceneTime() const { return sceneTime; }
    // The asteroid visuals this scene made, by asteroid id (the asteroids own them).
    const std::vector<std::pair<int32_t, AsteroidVisual*>>& getAsteroidVisuals() const { return asteroidVisuals; }
    // Each asteroid field's two nebulae (its gas and its debris): the scene owns the data, the nodes are its
    // objects.
    struct AsteroidFieldNebulae {
        NebularData* nebular = nullptr;
        NebularData* debris = nullptr;
        NebularNode* nebularNode = nullptr;
        NebularNode* debrisNode = nullptr;
    };
    const std::vector<AsteroidFieldNebulae>& getAsteroidFieldNebulae() const { return asteroidFieldNebulae; }
    // The orbit circle of each planet shown, by unit id.
    const std::map<int32_t, std::unique_ptr<NamedNode>>& getOrbitCircles() const { return orbitCircles; }
    // The atmosphere's halo parameter: the planet's centre on screen, its rim radius and the halo's width
    // in pixels.
    void updatePlanetHalo(PlanetVisual& planet);

    // ---- the decorations that help the player give orders (Scene3DDecorations.cpp) ----
    static constexpr const char* SIGHT_TEXTURE = "sightRadii_RttTex";
    static constexpr const char* SIGHT_MATERIAL = "scene/3DMI/sightRadii";
    static constexpr uint8_t SIGHT_PLANE_QUEUE = 48;
    // The move lines of the controller's selected ships: one segment per queued move, attack or capture and
    // a circle at the last target; shown, they fade in, and outside "keep" they hide after the timer.
    void setShipMoveLinesVisible(bool show);
    void updateShipMoveLines(bool showing, float dt);
    void setMoveLinesKeep(bool keep) { moveLinesKeep = keep; }
    bool getMoveLinesKeep() const { return moveLinesKeep; }
    bool areMoveLinesShowing() const { return moveLinesShowing; }
    float getMoveLinesFade() const { return moveLinesFade; }
    float getMoveLinesTimeLeft() const { return moveLinesTimeLeft; }
    // Keys "move" and "attack"; null for another key.
    Line3D* getMoveLine(const std::string& key);
    Circle3DList* getMoveCircles(const std::string& key);
    // A vertical line from every object to the selection's height and a circle there, scaled by distance.
    void setHeightIndicatorsVisible(bool show);
    bool areHeightIndicatorsOn() const { return heightOn; }
    void updateHeightIndicators();
    void removeHeightIndicator(int32_t unitId);
    Line3D& getHeightLine() { return heightLine; }
    const std::map<int32_t, std::unique_ptr<NamedNode>>& getHeightCircles() const { return heightCircles; }
    // The local faction's sight ranges, drawn by a camera of their own into a texture laid over the view.
    void createSightRadiiRenderTarget();
    void setSightRadiiVisible(bool show);
    bool areSightRadiiShown() const { return sightOn; }
    void refreshSightRadii();
    void updateSightRadii();
    void removeSightRadius(int32_t unitId);
    Ogre::BillboardSet* getSightRadii() const { return sightRadii; }
    const std::map<int32_t, Ogre::Billboard*>& getSightRings() const { return sightRings; }
    Ogre::Camera* getSightCamera() const { return sightCamera; }
    Ogre::SceneNode* getSightPlaneNode() const { return sightPlaneNode; }
    // Green rings at the mission waypoints and crosses at the galaxy markers of the shown system.
    void showWaypoints(bool all);
    void showMarkers();
    const std::map<size_t, std::unique_ptr<SelectionCircle>>& getWaypointCircles() const { return waypointCircles; }
    const std::map<std::wstring, std::unique_ptr<SelectionCircle>>& getMarkerCircles() const { return markerCircles; }
    void removeOrbitCircle(int32_t unitId);

private:
    class RenderQueuePart : public Ogre::RenderQueueListener {
    public:
        explicit RenderQueuePart(Scene3D& owner) : owner(owner) {}
        void renderQueueStarted(uint8_t queueGroupId, const Ogre::String& invocation, bool& skip) override;

    private:
        Scene3D& owner;
    };
    class CameraPart : public Ogre::Camera::Listener {
    public:
        explicit CameraPart(Scene3D& owner) : owner(owner) {}
        void cameraPreRenderScene(Ogre::Camera* camera) override;
        void cameraPostRenderScene(Ogre::Camera* camera) override;

    private:
        Scene3D& owner;
    };
    class ClockPart : public MessageReceiver {
    public:
        explicit ClockPart(Scene3D& owner) : owner(owner) {}
        bool handleMessage(GameMessage& message) override;

    private:
        Scene3D& owner;
    };
    class EffectPart : public InterObjectListener {
    public:
        explicit EffectPart(Scene3D& owner) : owner(owner) {}
        void onObjectEvent(GameMessage& message) override;
        void objectChannel0(GameMessage& message) override;
        void objectChannel1(GameMessage& message) override;
        void objectChannel2(GameMessage& message) override;
        void objectChannel3(GameMessage& message) override;
        void objectChannel8(GameMessage& message) override;

    private:
        Scene3D& owner;
    };
    class ConsolePart : public ConsoleCommandListener {
    public:
        explicit ConsolePart(Scene3D& owner) : owner(owner) {}
        bool consoleCommand(const std::string& word, const std::vector<std::string>& arguments) override;

    private:
        Scene3D& owner;
    };

    void build();
    void createSun();
    void createMarkerSets();
    Ogre::BillboardSet* createMarkerSet(const std::string& name, const std::string& material);
    void occludeSun(uint8_t queueGroupId);
    void hideFarShips(float hideDistance, float sensorDistance, float dt);
    void stepEffects(float dt, GameData* data);
    void teardown();
    void releaseAsteroidVisuals();
    void createDecorations();
    void destroyDecorations();
    void destroySightRadiiRenderTarget();
    Ogre::Vector3 cameraControlPosition() const;
    float selectionHeight(float fallback) const;
    void createAsteroidFieldNebulae();
    void destroyAsteroidFieldNebulae();

    int32_t starsystemId;
    Starsystem* starsystem = nullptr;
    bool battle;
    RenderQueuePart renderQueuePart{*this};
    CameraPart cameraPart{*this};
    ClockPart clockPart{*this};
    EffectPart effectPart{*this};
    ConsolePart consolePart{*this};
    MessageDispatcher sceneEvents;
    MessageDispatcher speechDispatcher;
    std::unique_ptr<GlowSchemeListener> glowSourceListener;
    std::unique_ptr<GlowSchemeListener> blackGlowListener;
    std::string skyboxMaterial;
    float sunGlowIntensity = 0.0f;
    unsigned sunFragments = 0;
    bool mainCameraRendering = false;
    std::unique_ptr<LensFlare> lensFlare;
    Ogre::BillboardSet* sunGlow = nullptr;
    std::vector<ToggleableEffect*> beams;
    std::vector<ToggleableEffect*> rockets;
    std::vector<PooledEffect*> pooledEffects;
    std::vector<std::pair<int32_t, AsteroidVisual*>> asteroidVisuals;
    Ogre::SceneNode* planetOrbitsNode = nullptr;
    Ogre::SceneNode* beamsNode = nullptr;
    std::unique_ptr<NamedNode> asteroidFieldRadiusCircle;
    std::vector<AsteroidFieldNebulae> asteroidFieldNebulae;
    std::map<int32_t, std::unique_ptr<NamedNode>> orbitCircles;
    float sceneTime = 0.0f;
    float lastFrameTime = 0.0f;
    Ogre::SceneNode* overlaySkyboxNode = nullptr;
    Ogre::Entity* overlaySkybox = nullptr;

    std::map<std::string, Line3D> moveLines;
    std::map<std::string, Circle3DList> moveCircles;
    bool moveLinesShowing = false;
    float moveLinesFade = 0.0f;
    float moveLinesTimeLeft = 0.0f;
    bool moveLinesKeep = false;
    Line3D heightLine;
    bool heightOn = false;
    std::map<int32_t, std::unique_ptr<NamedNode>> heightCircles;
    std::map<int32_t, float> heightRadii;
    Ogre::BillboardSet* sightRadii = nullptr;
    std::map<int32_t, Ogre::Billboard*> sightRings;
    bool sightOn = false;
    Ogre::Camera* sightCamera = nullptr;
    Ogre::Viewport* sightViewport = nullptr;
    bool sightTextureMade = false;
    Ogre::Rectangle2D* sightPlane = nullptr;
    Ogre::SceneNode* sightPlaneNode = nullptr;
    std::map<size_t, std::unique_ptr<SelectionCircle>> waypointCircles;
    std::map<std::wstring, std::unique_ptr<SelectionCircle>> markerCircles;
};
