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
#include "scene/Scene.h"

class AsteroidField;
class AsteroidVisual;
class GlowSchemeListener;
class LensFlare;
class NamedNode;
class NebularData;
class NebularNode;
class PlanetVisual;
class PooledEffect;
class Starsystem;

namespace Ogre {
class BillboardSet;
class Entity;
}

class Scene3D : public Scene {
public:
    static constexpr const char* DEFAULT_SKYBOX = "Skybox/General/01";
    static constexpr const char* GLOW_COMPOSITOR = "Scene3D/Glow";
    static constexpr const char* INTERNAL_GROUP = "Internal";
    static constexpr uint8_t SUN_DISC_QUEUE = 51;
    static constexpr uint8_t SUN_GLOW_QUEUE = 95;
    static constexpr uint32_t SIGHT_CAMERA_FLAG = 1024;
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
    void setStargateLook(int stargateId, bool locked) override;
    // 0: the battle clock receiver, 1: the battle effect listener.
    MessageReceiver* getBattleReceiver(int index) override;

    // The visual factory: a visual for a unit of the shown system without one, by its kind; null otherwise.
    // It is added to the scene.
    void* createUnitVisual(SpaceUnit* unit);
    void syncSpaceshipVisuals();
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
};
