// The star-system scene's life: construction and build, the sun and its glow, the camera, the frame and the
// teardown. Its objects, effects and battle events are in Scene3DObjects.cpp.
#include "starsystem/Scene3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreCompositorManager.h>
#include <OgreHardwareOcclusionQuery.h>
#include <OgreMaterialManager.h>
#include <OgreMovableObject.h>
#include <OgreRenderQueue.h>
#include <OgreRenderQueueSortingGrouping.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include "audio/SpeechMessage.h"
#include "audio/AudioManagers.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/SceneType.h"
#include "core/StartupOptions.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gui/RenderWindowSize.h"
#include "scene/GlowSchemeListener.h"
#include "scene/NamedNode.h"
#include "scene/SceneCounters.h"
#include "scene/ScreenProjection.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/UnitAliasAssigner.h"
#include "starsystem/AsteroidVisual.h"
#include "starsystem/BulletManager.h"
#include "starsystem/LensFlare.h"
#include "starsystem/PlanetVisual.h"
#include "starsystem/PooledEffect.h"
#include "starsystem/SelectionCircle.h"

namespace {

bool editorMode() { return StartupOptions::getSingleton()->editor; }

// Missing globals, NaN and infinity all come back as 0, so callers can calculate with the result
// unchecked.
float globalNumber(const char* group, const char* section, const char* key)
{
    Globals* globals = Globals::getSingleton();
    const float value = globals ? globals->getNumberOrZero(group, section, key) : 0.0f;
    return std::isfinite(value) ? value : 0.0f;
}

bool materialExists(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().resourceExists(
        name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

// A missing scene material draws with the engine's default; one line says which.
void applyMaterial(Ogre::BillboardSet* set, const std::string& material)
{
    if (materialExists(material))
        set->setMaterialName(material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    else
        writeLog("Scene3D: material '" + material + "' not found for '" + set->getName() + "'", "log.txt");
}

// The black material of the glow passes, from the internal group; made there when the group lacks it, so
// the glow listeners always answer with a black technique.
Ogre::MaterialPtr blackMaterial(const std::string& name)
{
    auto& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr material;
    if (Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(Scene3D::INTERNAL_GROUP))
        material = materials.getByName(name, Scene3D::INTERNAL_GROUP);
    // The second search covers all resource groups; creation is the last resort, so a material
    // from the game's data wins over the made one.
    if (!material)
        material = materials.getByName(name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (material)
        return material;
    writeLog("Scene3D: material '" + name + "' not found in group Internal: a black one is made", "log.txt");
    material = materials.create(name, Ogre::RGN_DEFAULT);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // A new Ogre pass starts with white diffuse and ambient, so each colour term is zeroed for it
    // to stay black under the scene's light.
    pass->setDiffuse(0, 0, 0, 0);
    pass->setSpecular(0, 0, 0, 0);
    pass->setAmbient(0, 0, 0);
    pass->setSelfIllumination(0, 0, 0);
    return material;
}

} // namespace

// The scale and the star system are looked up before build, which reads the system without
// checking it. The console listener is registered even when nothing was built, and teardown
// unregisters it equally without condition.
Scene3D::Scene3D(Ogre::Root* root, int32_t starsystemId, GameData* gameData, bool battle)
    : Scene(root, gameData, battle ? BATTLE : STARSYSTEM), starsystemId(starsystemId), battle(battle)
{
    sceneScale = globalNumber("sceneVariables", "starsystem", "sceneScale");
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    starsystem = galaxy ? galaxy->getStarsystem(starsystemId) : nullptr;
    if (!starsystem)
        writeLog("Scene3D: no star system " + std::to_string(starsystemId) + " in the game data: nothing built",
                 "log.txt");
    if (root && starsystem)
        build();
    ConsoleCommandListener::registerListener(&consolePart);
}

void Scene3D::build()
{
    UnitAliasAssigner::getSingleton()->resetCounters();
    // Affects only objects created from here on, so it precedes the first of them. The main
    // viewport's mask is 1 as well, and an object is drawn when its flags and the mask share a
    // bit.
    Ogre::MovableObject::setDefaultVisibilityFlags(1);
    // The scene-manager kind: every manager of the game is the generic one.
    Ogre::SceneManager* manager = makeSceneManager("Starsystem" + std::to_string(starsystemId));
    if (!manager)
        return;
    manager->addRenderQueueListener(&renderQueuePart);
    glowSourceListener = std::make_unique<GlowSchemeListener>(blackMaterial("mBlack"), "GlowSource");
    // Registered for one scheme name; teardown has to pass the same name or the manager would keep
    // a pointer to a deleted listener.
    Ogre::MaterialManager::getSingleton().addListener(glowSourceListener.get(), "GlowSource");
    // The pools are filled before any unit gets its visual, since a visual such as RocketVisual
    // borrows from them in its constructor. The editor runs without pools.
    if (!editorMode()) {
        auto* pool = new BulletManager(manager);
        setBulletManager(pool);
        for (const char* group : {"shared_strategy", "shared_battle", "humans_battle", "xor_battle", "arthrox_battle"})
        {
            pool->preloadExplosions(group);
            pool->preloadParticleSystems(group);
        }
    }
    setSkyBox(starsystem->skyboxId);
    createSun();
    // The sets have to exist before the units are created below, because planet visuals put their
    // markers into them.
    createMarkerSets();
    Ogre::SceneNode* rootNode = manager->getRootSceneNode();
    planetOrbitsNode = rootNode->createChildSceneNode("planetOrbits");
    GameData::UnitMap units;
    getGameData()->getSpaceUnitsInStarsystem(units, starsystemId);
    for (auto& entry : units)
        createUnitVisualIfSceneShown(entry.second);
    beamsNode = rootNode->createChildSceneNode("beams");
    createDecorations();
    createAsteroidFieldNebulae();
    showWaypoints(editorMode());
    if (MessageReceiver* speech = getSpeechManagerReceiver())
        speechDispatcher.addReceiver(speech, false);
}

// The sun sits at the origin as a light and two single-billboard sets. The small disc is there to
// be measured by the occlusion query and the wide glow is what the result brightens or dims;
// separate render queues let the queue listener treat them differently.
void Scene3D::createSun()
{
    Ogre::SceneManager* manager = getSceneManager();
    Ogre::SceneNode* sunNode = manager->getRootSceneNode()->createChildSceneNode("nodes/sun");
    sunNode->attachObject(manager->createLight("sun"));
    const struct {
        const char* name;
        const char* material;
        float width, height;
        uint8_t queue;
    } parts[] = {{"SunGlow", "Scene3D/Sun", 4096.0f, 1024.0f, SUN_GLOW_QUEUE},
                 {"SunDisc", "Scene3D/SunDisc", 32.0f, 32.0f, SUN_DISC_QUEUE}};
    for (const auto& part : parts) {
        Ogre::BillboardSet* set = manager->createBillboardSet(part.name, 20);
        applyMaterial(set, part.material);
        // No query flags: scene queries, such as those for picking, pass over the sun.
        set->setQueryFlags(0);
        set->setDefaultDimensions(part.width, part.height);
        set->createBillboard(Ogre::Vector3::ZERO, Ogre::ColourValue::White);
        set->setRenderQueueGroup(part.queue);
        sunNode->createChildSceneNode(part.name)->attachObject(set);
        if (part.queue == SUN_GLOW_QUEUE)
            sunGlow = set;
    }
    // The glow starts dark and fades in once a query has seen the disc.
    sunGlowIntensity = 0.0f;
    lensFlare = std::make_unique<LensFlare>(manager);
}

// Appends spheres and never clears the list, which is the caller's task. The sun counts only if
// its glow was created. A live planet of model size 500 gives a radius of 5 x PLANET_KEEP_OUT;
// dead planets and those without a model or a positive size add nothing.
void Scene3D::collectCameraObstacles(std::vector<CameraObstacle>& into)
{
    if (sunGlow)
        into.push_back({Ogre::Vector3::ZERO, SUN_KEEP_OUT});
    for (const auto& entry : getObjectsById()) {
        const auto* planet = dynamic_cast<const PlanetVisual*>(entry.second);
        const Planet* unit = planet && !planet->isDead() ? planet->getPlanet() : nullptr;
        // The planet's sphere (the one picking uses, a hundredth of its size) with its atmosphere and clouds;
        // its bounds are much larger than the planet and would keep the camera off the ships in its orbit.
        if (unit && unit->getModel() && unit->getModel()->size > 0)
            into.push_back({planet->getPosition(), PLANET_KEEP_OUT * 0.01f * static_cast<float>(unit->getModel()->size)});
    }
}

Ogre::BillboardSet* Scene3D::createMarkerSet(const std::string& name, const std::string& material)
{
    Ogre::SceneManager* manager = getSceneManager();
    // 20 is only the starting pool: an Ogre billboard set grows by itself when more are created.
    Ogre::BillboardSet* set = manager->createBillboardSet(name, 20);
    set->setQueryFlags(0);
    applyMaterial(set, material);
    // Flat in the system's plane, turning about its normal.
    set->setBillboardType(Ogre::BBT_PERPENDICULAR_SELF);
    set->setCommonUpVector(Ogre::Vector3::UNIT_X);
    // Rotation turns the corners of the quad, not the texture coordinates inside a fixed quad.
    set->setBillboardRotationType(Ogre::BBR_VERTEX);
    // Infinite bounds keep frustum culling from dropping the whole set, wherever its billboards
    // lie.
    set->setBounds(Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE), 1e9f);
    manager->getRootSceneNode()
        ->createChildSceneNode(name, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY)
        ->attachObject(set);
    return set;
}

void Scene3D::createMarkerSets()
{
    // Each name serves twice, as the set's name and as the end of its material's name, so renaming
    // one means renaming the material too.
    for (const char* name : {"PlanetOrbitRadius", "PlanetSensorRadius", "HighlightRadius", "SelectedRadius"})
        createMarkerSet(name, std::string("scene3D/") + name);
    // The ships' hull and shield bars draw into this set; they face the camera.
    Ogre::BillboardSet* health = createMarkerSet("HealthIndicators", "scene/HealthIndicators");
    // Replaces the flat type set by createMarkerSet; the infinite bounds and the cleared query
    // flags still apply.
    health->setBillboardType(Ogre::BBT_POINT);
}

// May be called repeatedly: once a camera exists it is returned unchanged, so the viewport, the
// compositor and the listeners are set up once per camera. Null means there is no scene manager.
Ogre::Camera* Scene3D::createCamera()
{
    Ogre::SceneManager* manager = getSceneManager();
    if (!manager)
        return nullptr;
    if (getCamera())
        return getCamera();
    Ogre::Camera* camera = manager->createCamera("Camera/Starsystem" + std::to_string(starsystemId));
    Ogre::RenderWindow* window = getGuiRenderWindow();
    // The height check avoids a division by zero for a window without area; 1920 x 1080 gives
    // about 1.78.
    if (window && window->getHeight() > 0)
        camera->setAspectRatio(Ogre::Real(window->getWidth()) / Ogre::Real(window->getHeight()));
    camera->setFarClipDistance(20000.0f);
    camera->setNearClipDistance(1.0f);
    camera->setQueryFlags(0);
    Ogre::SceneNode* node = manager->getRootSceneNode()->createChildSceneNode("camNodeee" + makeUniqueName());
    node->attachObject(camera);
    setCamera(camera, node);
    createViewport(0, 0.0f, 0.0f, 1.0f, 1.0f);
    if (Ogre::Viewport* viewport = getViewport()) {
        // Objects flagged for the sight camera stay out of the main view.
        viewport->setVisibilityMask(1);
        auto* compositors = Ogre::CompositorManager::getSingletonPtr();
        if (compositors && compositors->resourceExists(GLOW_COMPOSITOR, "Compositors"))
            compositors->addCompositor(viewport, GLOW_COMPOSITOR);
        else
            writeLog(std::string("Scene3D: compositor '") + GLOW_COMPOSITOR + "' not found", "log.txt");
    }
    if (!blackGlowListener) {
        // Registered without a scheme name, so Ogre consults it for any scheme lacking a
        // technique, after the listeners of that particular scheme. For "GlowSource" the listener
        // made in build is therefore asked first.
        blackGlowListener = std::make_unique<GlowSchemeListener>(blackMaterial("mGlowBlack"));
        Ogre::MaterialManager::getSingleton().addListener(blackGlowListener.get());
    }
    camera->addListener(&cameraPart);
    return camera;
}

// The flag is true only while the scene's own camera renders. Passes of other cameras leave it
// false, which keeps occludeSun from measuring the sun from their viewpoint.
void Scene3D::CameraPart::cameraPreRenderScene(Ogre::Camera* camera)
{
    owner.mainCameraRendering = camera == owner.getCamera();
}

void Scene3D::CameraPart::cameraPostRenderScene(Ogre::Camera*) { owner.mainCameraRendering = false; }

// Ties the sun's two steps to the drawing order: the disc's queue triggers the measurement, the
// glow's queue applies it. The glow uses whatever count the last query left, so a glow queue drawn
// ahead of the disc would lag one measurement behind.
void Scene3D::RenderQueuePart::renderQueueStarted(uint8_t queueGroupId, const Ogre::String&, bool& skip)
{
    if (queueGroupId == SUN_DISC_QUEUE) {
        // The disc is drawn only inside the query.
        skip = true;
        owner.occludeSun(queueGroupId);
    } else if (queueGroupId == SUN_GLOW_QUEUE) {
        owner.updateSunGlow();
    }
}

// Counts how many fragments of the sun's disc pass the depth test, so whatever was drawn before in
// front of the sun lowers the count. On an early return sunFragments keeps its previous value.
void Scene3D::occludeSun(uint8_t queueGroupId)
{
    Ogre::Root* root = getRoot();
    Ogre::RenderSystem* system = root ? root->getRenderSystem() : nullptr;
    Ogre::SceneManager* manager = getSceneManager();
    if (!mainCameraRendering || !system || !manager)
        return;
    Ogre::RenderQueueGroup* group = manager->getRenderQueue()->getQueueGroup(queueGroupId);
    Ogre::HardwareOcclusionQuery* query = system->createHardwareOcclusionQuery();
    if (!query)
        return;
    query->beginOcclusionQuery();
    // The queue listener made Ogre skip this group, so it is drawn by hand, and only its objects
    // fall between the begin and end of the query.
    manager->_renderQueueGroupObjects(group, Ogre::QueuedRenderableCollection::OM_PASS_GROUP);
    query->endOcclusionQuery();
    unsigned fragments = 0;
    // Waits until the graphics card has the result, so the count belongs to this very frame, at
    // the price of a possible stall.
    query->pullOcclusionQuery(&fragments);
    sunFragments = fragments;
    system->destroyHardwareOcclusionQuery(query);
}

// Fades in at 4 per second and out at 8, so full brightness takes a quarter of a second and
// darkness an eighth. The step uses the time stored by update, not a time of its own.
void Scene3D::updateSunGlow()
{
    if (sunFragments != 0) {
        if (sunGlowIntensity < 1.0f)
            sunGlowIntensity += 4.0f * lastFrameTime;
        if (lensFlare) {
            lensFlare->setVisible(true);
            // The sun is at the origin, so projecting the zero vector gives its place on the
            // screen for the flare.
            const std::pair<int, int> sun = projectToScreen(Ogre::Vector3::ZERO, getCamera());
            lensFlare->updatePositions(float(sun.first), float(sun.second));
        }
    } else {
        if (sunGlowIntensity > 0.0f)
            sunGlowIntensity -= 8.0f * lastFrameTime;
        if (lensFlare)
            lensFlare->setVisible(false);
    }
    // A step can overshoot: 0.9 with a frame of 0.05 s becomes 1.1 and is cut to 1.
    sunGlowIntensity = std::min(1.0f, std::max(0.0f, sunGlowIntensity));
    if (sunGlow && sunGlow->getNumBillboards() > 0)
        sunGlow->getBillboard(0)->setColour(
            Ogre::ColourValue(sunGlowIntensity, sunGlowIntensity, sunGlowIntensity, 1.0f));
}

// Runs one frame: far ships are hidden first, then the live objects, the effects and the
// indicators that are switched on follow, and the base class comes last. The distances are read
// anew each frame, so a changed global takes effect at once.
void Scene3D::update(float dt, GameData* data)
{
    const float hideDistance = globalNumber("galaxyParameters", "system", "spaceshipHideDistance");
    const float sensorDistance = globalNumber("galaxyParameters", "system", "planetSightRangeShowDistance");
    hideFarShips(hideDistance, sensorDistance, dt);
    // Stored even while paused, so the sun's glow goes on fading, whereas sceneTime stands still.
    lastFrameTime = dt;
    if (!isPaused())
        sceneTime += dt;
    // Dead objects can still be in the map; they are passed over here, not removed.
    for (auto& entry : getObjectsById())
        if (!entry.second->isDead()) {
            entry.second->update(dt, data);
            // A ship is never a planet: the cast is spared for the many ships of a battle.
            if (entry.second->getUnitKind() == SPACEUNIT_SPACESHIP)
                continue;
            if (auto* planet = dynamic_cast<PlanetVisual*>(entry.second))
                updatePlanetHalo(*planet);
        }
    stepEffects(dt, data);
    if (heightOn)
        updateHeightIndicators();
    // Depends on the fade and not on the switch, so lines that were turned off are still updated
    // until they have faded out.
    if (moveLinesFade > 0.0f)
        updateShipMoveLines(moveLinesShowing, dt);
    if (sightOn)
        updateSightRadii();
    // The overlay follows the camera at 98 percent of its position: a camera at x = 100 puts it at
    // 98. The small lag makes it shift slightly against the view, like something very distant.
    if (overlaySkyboxNode && getCameraNode())
        overlaySkyboxNode->setPosition(getCameraNode()->getPosition() * 0.98f);
    Scene::update(dt, data);
}

// The teardown happens here, while the scene's members and the listener parts embedded in it still
// exist.
Scene3D::~Scene3D()
{
    teardown();
    // The viewport refers to the camera: it goes before the scene manager.
    removeViewport();
}

// Undoes build and createCamera. Things that live in the scene manager go while it still exists,
// and listeners are taken off before the objects behind them are freed, since Ogre holds plain
// pointers to them.
void Scene3D::teardown()
{
    if (getSceneManager())
        destroyDecorations();
    destroyAsteroidFieldNebulae();
    orbitCircles.clear();
    ConsoleCommandListener::unregisterListener(&consolePart);
    if (UnitAliasAssigner* aliases = UnitAliasAssigner::getSingletonPtr())
        aliases->clearLists();
    clearReceivers();
    if (Ogre::SceneManager* manager = getSceneManager()) {
        // The flare's object and node belong to the manager and are destroyed through it, while
        // lensFlare can still name them; the reset below has to come after.
        if (lensFlare) {
            manager->destroyManualObject(lensFlare->getObject());
            manager->destroySceneNode(lensFlare->getNode());
        }
        manager->removeRenderQueueListener(&renderQueuePart);
    }
    lensFlare.reset();
    asteroidFieldRadiusCircle.reset();
    for (auto& entry : getObjectsById())
        if (entry.second->getUnitKind() == SPACEUNIT_SPACESHIP)
            entry.second->removeAll(false);
    // Beams belong to the scene and are deleted, unlike the pooled effects that follow.
    for (ToggleableEffect* beam : beams)
        delete beam;
    beams.clear();
    // An effect with an owner is left for that owner to deal with; returning it here as well would
    // put it into the pool while still held.
    for (PooledEffect* effect : pooledEffects)
        if (!effect->getOwner())
            effect->returnToPool();
    pooledEffects.clear();
    // The stop message must go out before the receivers are cleared, or nobody would hear it.
    SpeechMessage stop("");
    stop.objectId = -1;
    stop.priority = 7500;
    speechDispatcher.broadcast(stop, 6);
    speechDispatcher.clearReceivers();
    auto& materials = Ogre::MaterialManager::getSingleton();
    if (glowSourceListener)
        materials.removeListener(glowSourceListener.get(), "GlowSource");
    glowSourceListener.reset();
    if (blackGlowListener)
        materials.removeListener(blackGlowListener.get());
    blackGlowListener.reset();
    if (Ogre::Camera* camera = getCamera())
        camera->removeListener(&cameraPart);
    // Deleting a rocket visual sends its trail back to the BulletManager or, without one, destroys
    // it through the scene manager, so the rockets must go while the manager is alive.
    for (ToggleableEffect* rocket : rockets)
        delete rocket;
    rockets.clear();
    releaseAsteroidVisuals();
    destroyOverlaySkybox();
}
