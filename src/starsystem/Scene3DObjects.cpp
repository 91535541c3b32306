// The star-system scene's objects: the visual factory, the distance rule, pooled effects and pausing, the
// sky boxes and the console command "shadow".
#include "starsystem/Scene3D.h"

#include <cmath>
#include <sstream>

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreCamera.h>
#include <OgreGpuProgramManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include "core/CameraMessage.h"
#include "core/Logging.h"
#include "core/ObjectEventMessage.h"
#include "core/SceneType.h"
#include "gamedata/Asteroid.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/ConsoleSink.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/NebularData.h"
#include "gamedata/Killable.h"
#include "gamedata/Planet.h"
#include "gamedata/Rocket.h"
#include "gamedata/ShipWreck.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starsystem.h"
#include "scene/NamedNode.h"
#include "scene/SceneController.h"
#include "scene/ScreenProjection.h"
#include "scene/ScenePanel.h"
#include "scene/SpaceUnitVisual.h"
#include "scene/StargateVisual.h"
#include "scene/VisualEventMessage.h"
#include "ships/ShieldHitEvent.h"
#include "starsystem/AsteroidVisual.h"
#include "starsystem/LevelUpEffect.h"
#include "starsystem/MarkerBillboard.h"
#include "starsystem/NebularNode.h"
#include "starsystem/OrbitalStructureVisual.h"
#include "starsystem/PlanetVisual.h"
#include "starsystem/PlanetSensorMarker.h"
#include "starsystem/PooledEffect.h"
#include "starsystem/RocketVisual.h"
#include "starsystem/WreckVisual.h"
#include "starsystem/SpaceshipVisual.h"
#include "starsystem/StarsystemScenePanel.h"

namespace {

// Writes one line to the in-game console. Without a console the text is dropped, so callers need
// no check of their own.
void printConsole(const std::wstring& text)
{
    if (ConsoleSink* console = getConsole())
        console->addLine(text);
}

// AUTODETECT makes Ogre look through the resource groups, so callers need not know which group
// declared the material.
bool materialExists(const std::string& name)
{
    return Ogre::MaterialManager::getSingleton().resourceExists(
        name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

// Reads the leading number of the text: "0.5" and "0.5;" both give 0.5, while "red" fails. Text
// that would give infinity or NaN is refused as well. On failure out may have been overwritten, so
// use it only after a true result.
bool parseNumber(const std::string& text, float& out)
{
    std::istringstream stream(text);
    stream >> out;
    return !stream.fail() && std::isfinite(out);
}

} // namespace

// ---- visuals ----

void Scene3D::createUnitVisualIfSceneShown(SpaceUnit* unit)
{
    // The test is a range over the scene type enum, so it depends on the order of the enumerators:
    // a type inserted between STARSYSTEM and SHIPDESIGNER is accepted here too.
    const int type = getViewType();
    if (type >= STARSYSTEM && type <= SHIPDESIGNER)
        createUnitVisual(unit);
}

// Builds the visual that fits the unit's type and enters it in the scene. The result is untyped
// because two unrelated paths end here: an asteroid gives the address of an AsteroidVisual, the
// other kinds that of a SpaceUnitVisual. A caller may therefore cast it only when it knows the
// unit's type, and must expect null.
void* Scene3D::createUnitVisual(SpaceUnit* unit)
{
    // A unit that already has a visual is refused, so repeated calls do not build a second one. A
    // unit of another star system is refused too, as this scene shows only starsystemId.
    if (!unit || unit->getVisual() || unit->locationID != starsystemId || !getSceneManager())
        return nullptr;
    SpaceUnitVisual* visual = nullptr;
    switch (unit->unitType) {
    case SPACEUNIT_SPACESHIP:
    case SPACEUNIT_DEEPSPACESTRUCTURE:
        if (SpaceshipVisual* ship = createSpaceshipVisual("", unit, this, battle ? BATTLE : STARSYSTEM)) {
            // The turret rule hears the camera's changes through the scene.
            addReceiver(ship->asCameraListener(), false);
            visual = ship;
        }
        break;
    case SPACEUNIT_STRUCTURE:
        visual = createOrbitalStructureVisual(this, unit);
        break;
    case SPACEUNIT_STARGATE:
        // The type number alone is not relied on: here and in the cases below, if the object is
        // not of the matching class, visual stays null and the function ends without adding
        // anything.
        if (auto* stargate = dynamic_cast<Stargate*>(unit))
            visual = createStargateVisual(this, sceneScale, stargate);
        break;
    case SPACEUNIT_PLANET:
        if (auto* planet = dynamic_cast<Planet*>(unit))
            visual = createPlanetVisual("", planet, this, sceneScale);
        break;
    case SPACEUNIT_NEBULAR:
        if (auto* nebula = dynamic_cast<NebularData*>(unit))
            visual = createNebularNode(nebula, this, sceneScale);
        break;
    case SPACEUNIT_ASTEROID:
        if (auto* asteroid = dynamic_cast<Asteroid*>(unit)) {
            // The asteroid owns its visual; the scene lets go of it before its scene manager goes.
            auto* rock = new AsteroidVisual(asteroid, getSceneManager(), sceneScale);
            // Asteroids leave here and skip addObject and the panel below. The id is kept next to
            // the pointer so that releaseAsteroidVisuals can find the asteroid again without
            // holding a pointer to it.
            asteroidVisuals.emplace_back(asteroid->id, rock);
            return rock;
        }
        break;
    case SPACEUNIT_ROCKET:
        if (auto* rocket = dynamic_cast<Rocket*>(unit))
            visual = new RocketVisual(rocket, this);
        break;
    case SPACEUNIT_SHIPWRECK:
        if (auto* wreck = dynamic_cast<ShipWreck*>(unit))
            visual = new WreckVisual(wreck, this);
        break;
    default:
        break;
    }
    if (!visual)
        return nullptr;
    // The object enters the scene before the panel hears of it, so the panel can already find it
    // there. This call goes through Scene3D::addObject, which also starts wreck effects and draws
    // planet orbits.
    addObject(visual);
    if (SceneController* controller = getController())
        if (ScenePanel* panel = controller->getPanel())
            panel->onPanelObject(visual);
    return visual;
}

// Destroys the asteroid visuals made by createUnitVisual. They are not among the scene's objects,
// so this list is the only way the scene has to reach them. It must run while the scene manager
// still exists.
void Scene3D::releaseAsteroidVisuals()
{
    GameData* data = getGameData();
    for (auto& entry : asteroidVisuals) {
        SpaceUnit* asteroid = data ? data->getSpaceUnit(entry.first) : nullptr;
        // The asteroid may have been removed since, or may carry a different visual by now. Only a
        // visual that is still the one recorded here is destroyed. The recorded pointer is merely
        // compared and not dereferenced, because it may be stale.
        if (asteroid && asteroid->getVisual() == entry.second)
            asteroid->destroyVisual(false);
    }
    asteroidVisuals.clear();
}

// Goes by the unit's id in this scene and not by unit->getVisual(), so a unit that has no object
// here is left alone.
void Scene3D::adoptUnitVisual(SpaceUnit* unit)
{
    if (!unit)
        return;
    if (auto* visual = findObject(unit->id))
        visual->setMaterialVariant("");
}

void Scene3D::refreshStarsystemElements()
{
    // Other scenes may use another kind of panel, or none. The cast then gives null and nothing is
    // rebuilt.
    if (SceneController* controller = getController())
        if (auto* labels = dynamic_cast<StarsystemScenePanel*>(controller->getPanel()))
            labels->rebuildPlanetPlates();
}

// The flag is ignored: the look is worked out again from the gate's own hidden and locked sets, so
// those sets must be up to date before this call.
void Scene3D::setStargateLook(int stargateId, bool) { updateStargateVisibility(stargateId); }

// Adds the object through the base class and then does the extra work for two kinds: wrecks get
// their effects, planets their orbit marker and orbit circle. Planets get neither when
// planetOrbitsNode is null.
void Scene3D::addObject(SpaceUnitVisual* visual)
{
    Scene::addObject(visual);
    // A wreck that comes during a battle is fresh and burns; one of a saved or strategic view only lies there.
    if (auto* wreck = dynamic_cast<WreckVisual*>(visual))
        wreck->startEffects(battle);
    auto* planet = dynamic_cast<PlanetVisual*>(visual);
    if (!planet || !planetOrbitsNode || !getSceneManager())
        return;
    planet->getOrbitMarker()->show();
    // The planet's orbit around the sun, in the system's plane.
    const Ogre::Vector3 at = planet->getSpaceUnit() ? planet->getSpaceUnit()->position : Ogre::Vector3::ZERO;
    const std::string name = "circle" + std::to_string(planet->getUnitId());
    // The new circle has the same name as the old one, for example "circle7" for planet 7. Erasing
    // first destroys the old circle before the new one is built; the assignment at the end alone
    // would leave both alive for a moment.
    orbitCircles.erase(planet->getUnitId());
    // The radius is the planet's distance from the origin in the x-z plane, with the height left
    // out: a planet at (3, 5, 4) gets a circle of radius 5.
    auto circle = std::make_unique<NamedNode>(planetOrbitsNode, name, std::sqrt(at.x * at.x + at.z * at.z),
                                              getSceneManager());
    if (Ogre::ManualObject* outline = circle->getManualObject()) {
        outline->setMaterialName(0, "scene/PlanetOrbit", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        // With no query flags set, the circle matches no query mask, so ray and other scene
        // queries pass over it.
        outline->setQueryFlags(0);
    }
    orbitCircles[planet->getUnitId()] = std::move(circle);
}

// Drops what the scene keeps beside the object under its id, then lets the base class remove the
// object itself. The visual is read only before the base call, since it need not exist afterwards.
// The returned iterator is the base class's, for callers that remove while walking the map.
Scene3D::ObjectsById::iterator Scene3D::removeObject(SpaceUnitVisual* visual)
{
    if (visual && visual->getUnitKind() == SPACEUNIT_PLANET)
        orbitCircles.erase(visual->getUnitId());
    if (visual) {
        removeHeightIndicator(visual->getUnitId());
        removeSightRadius(visual->getUnitId());
    }
    return Scene::removeObject(visual);
}

// Measures the planet on the screen and hands the result to the atmosphere's shader. Three points
// are projected: the centre, one on the rim and one on the outer edge of the halo. The values
// depend on the camera, so they hold only until the camera or the planet moves.
void Scene3D::updatePlanetHalo(PlanetVisual& planet)
{
    Ogre::Camera* camera = getCamera();
    const Planet* unit = planet.getPlanet();
    Ogre::Entity* atmosphere = planet.getAtmosphereEntity();
    if (!camera || !unit || !planet.getNode() || !atmosphere || atmosphere->getNumSubEntities() == 0)
        return;
    const Ogre::Vector3 centre = planet.getNode()->_getDerivedPosition();
    const Ogre::Vector3 view = (unit->position * sceneScale - camera->getDerivedPosition()).normalisedCopy();
    Ogre::Vector3 moved = view;
    moved.x += view.x == -1.0f ? -1.0f : 1.0f;
    // A direction at right angles to the line of sight is needed, so that the points placed along
    // it show the full width of the disc. With a view of (0, 0, -1) the shifted vector is (1, 0,
    // -1) before normalising, and the cross product gives (0, -1, 0).
    const Ogre::Vector3 side = view.crossProduct(moved.normalisedCopy()).normalisedCopy();
    const float size = unit->getModel() ? float(unit->getModel()->size) : 0.0f;
    const std::pair<int, int> c = projectToScreen(centre, camera);
    // For size 100 and a scale of 1 the rim lies 1000 units from the centre, and the outer point
    // (100 + 10) * 10.5 = 1155 units. The fixed 10 added to the size gives small planets a
    // relatively wider halo than large ones.
    const std::pair<int, int> rim = projectToScreen(centre + side * size * sceneScale * 10.0f, camera);
    const std::pair<int, int> outer = projectToScreen(centre + side * (size + 10.0f) * sceneScale * 10.5f, camera);
    // In floats: a point far off the screen projects to the ends of the int range.
    const auto distance = [&c](const std::pair<int, int>& p) {
        return std::hypot(float(p.first) - float(c.first), float(p.second) - float(c.second));
    };
    const float rimRadius = distance(rim);
    // The four components are the centre's x and y on the screen, the rim's radius and the width
    // of the halo beyond it. With a rim at 200 and an outer edge at 231 the last two are 200 and
    // 31. The index 2 must match the custom parameter the atmosphere material binds.
    atmosphere->getSubEntity(0)->setCustomParameter(
        2, Ogre::Vector4(float(c.first), float(c.second), rimRadius, distance(outer) - rimRadius));
    // While a solid planet is being terraformed its surface values can change, so they are applied
    // again on each call.
    if (unit->terraformingActive && unit->consistency == PLANET_SOLID)
        planet.applySolidParameters();
}

// Gives each asteroid field two nebulae, one of mist and one of debris, centred on the field. The
// data objects are created here and belong to asteroidFieldNebulae, while the nodes are added to
// the scene. Existing entries are not checked, so call destroyAsteroidFieldNebulae before building
// them again.
void Scene3D::createAsteroidFieldNebulae()
{
    if (!starsystem)
        return;
    for (AsteroidField* field : starsystem->asteroidFields) {
        if (!field)
            continue;
        // The same extent on all three axes: a field of radius 200 gets a nebula size of 600 each
        // way.
        const Ogre::Vector3 size(field->radius * 3.0f);
        AsteroidFieldNebulae entry;
        entry.nebular = new NebularData(starsystemId, size, "AsteroidFieldNebular", field->center);
        entry.debris = new NebularData(starsystemId, size, "AsteroidFieldDebris", field->center);
        entry.nebularNode = createNebularNode(entry.nebular, this, 1.0f);
        entry.debrisNode = createNebularNode(entry.debris, this, 1.0f);
        addObject(entry.nebularNode);
        addObject(entry.debrisNode);
        asteroidFieldNebulae.push_back(entry);
    }
}

// Takes the nodes out of the scene before deleting the data behind them. The order matters twice:
// a node was built from its data, and the id used for the lookup is read from that data.
void Scene3D::destroyAsteroidFieldNebulae()
{
    for (AsteroidFieldNebulae& entry : asteroidFieldNebulae) {
        // A node the scene dropped already is not touched: it is looked up by its nebula's id.
        const std::pair<NebularData*, NebularNode*> pairs[] = {{entry.nebular, entry.nebularNode},
                                                               {entry.debris, entry.debrisNode}};
        for (const auto& pair : pairs)
            if (findObject(pair.first->id) == pair.second)
                removeObject(pair.second);
        delete entry.nebular;
        delete entry.debris;
    }
    asteroidFieldNebulae.clear();
}

// Brings the scene's ships in line with the game data in three steps: ships no longer in this
// system go, the remaining objects refresh their construction state, and missing ships and
// deep-space structures are created. Without game data the unit map stays empty, so the first step
// removes the ships.
void Scene3D::syncSpaceshipVisuals()
{
    GameData::UnitMap units;
    if (GameData* data = getGameData())
        data->getSpaceUnitsInStarsystem(units, starsystemId);
    // The ships to remove are collected first because removeObject changes the very map this loop
    // walks.
    std::vector<SpaceUnitVisual*> gone;
    for (auto& entry : getObjectsById())
        if (entry.second->getUnitKind() == SPACEUNIT_SPACESHIP && !units.count(entry.first))
            gone.push_back(entry.second);
    for (SpaceUnitVisual* visual : gone) {
        // Undoes the addReceiver of createUnitVisual. It has to come before removeObject, while
        // the visual can still be asked for its listener.
        removeReceiver(visual->asCameraListener());
        removeObject(visual);
    }
    for (auto& entry : getObjectsById())
        entry.second->updateConstructionState();
    for (auto& entry : units) {
        const int type = entry.second->unitType;
        if ((type == SPACEUNIT_SPACESHIP || type == SPACEUNIT_DEEPSPACESTRUCTURE) && !entry.second->getVisual())
            createUnitVisualIfSceneShown(entry.second);
    }
}

void Scene3D::refreshAllAppearances()
{
    for (auto& entry : getObjectsById())
        entry.second->setMaterialVariant("");
}

// Applies the local faction's view of a gate: hidden or shown by hiddenFactions, locked look by
// lockedFactions. An id that is unknown, dead or not a stargate is ignored, so this may be called
// for units without a visual here.
void Scene3D::updateStargateVisibility(int32_t unitId)
{
    SpaceUnitVisual* visual = findObject(unitId);
    auto* stargate = visual ? dynamic_cast<Stargate*>(visual->getSpaceUnit()) : nullptr;
    if (!visual || visual->isDead() || visual->getUnitKind() != SPACEUNIT_STARGATE || !stargate)
        return;
    auto* gateVisual = dynamic_cast<StargateVisual*>(visual);
    if (!gateVisual)
        return;
    // A lock changes the gate's look, not whether it is there: it is hidden only from the factions of its
    // hidden set, as when the view made it.
    const int32_t local = LocalFaction::getId();
    // A negative id means that there is no local faction. The gate is then shown and looks
    // unlocked, whatever its sets contain.
    if (local >= 0 && stargate->hiddenFactions.count(local))
        gateVisual->hide();
    else
        gateVisual->show();
    gateVisual->setLockedLook(local >= 0 && stargate->lockedFactions.count(local) > 0);
}

void Scene3D::setAsteroidFieldRadiusVisible(AsteroidField* field, bool show)
{
    // The old circle goes first, as the new one reuses its name. There is thus at most one such
    // circle, and a call with show false or without a field simply removes it.
    asteroidFieldRadiusCircle.reset();
    if (show && field && getSceneManager())
        asteroidFieldRadiusCircle =
            std::make_unique<NamedNode>("asteroidfield_radius", 200.0f, 100.0f, getSceneManager(), field->center);
}

// ---- the frame ----

void Scene3D::hideFarShips(float hideDistance, float sensorDistance, float dt)
{
    Ogre::SceneNode* cameraNode = getCameraNode();
    if (!cameraNode)
        return;
    // Both this and the objects' positions below are relative to their parent nodes, so the
    // distances hold only while those parents share one frame of reference.
    const Ogre::Vector3 eye = cameraNode->getPosition();
    // Stays null without game data or a local faction. The planet branch below is then skipped,
    // while ships are still hidden and shown.
    Faction* local = nullptr;
    if (GameData* data = getGameData())
        local = LocalFaction::getId() >= 0 ? data->getFaction(LocalFaction::getId()) : nullptr;
    for (auto& entry : getObjectsById()) {
        SpaceUnitVisual* visual = entry.second;
        if (!visual->getNode())
            continue;
        const float d = eye.distance(visual->getNode()->getPosition());
        if (visual->getUnitKind() == SPACEUNIT_SPACESHIP) {
            const bool far = d > hideDistance;
            // True only when the state is out of date: far but visible, or near but hidden. With a
            // hideDistance of 1000, a visible ship at 1200 is hidden and reported once; on the
            // next call nothing happens until it is back at 1000 or nearer. Receivers thus hear of
            // changes and not of every frame.
            if (far == visual->isVisible()) {
                far ? visual->hide() : visual->show();
                VisualEventMessage event(visual);
                sceneEvents.broadcast(event, far ? CHANNEL_HIDDEN : CHANNEL_SHOWN);
            }
        } else if (visual->getUnitKind() == SPACEUNIT_PLANET && local && visual->getSpaceUnit() &&
                   visual->getSpaceUnit()->factionID == local->id) {
            auto* marker = dynamic_cast<PlanetSensorMarker*>(visual);
            // A hidden planet's marker is left as it is until the planet is visible again.
            if (!marker || !visual->isVisible())
                continue;
            if (sensorDistance < d) {
                if (!marker->isSensorMarkerShown())
                    marker->showSensorMarker();
                // Scaled by dt, so the turning speed does not depend on the frame rate.
                marker->rotateSensorMarker(dt * 14.4f);
            } else if (marker->isSensorMarkerShown()) {
                marker->hideSensorMarker();
            }
        }
    }
}

// Steps the running effects and clears out finished ones. Ownership differs between the lists:
// beams and rockets are deleted here, whereas pooled effects are only let go and can be used
// again.
void Scene3D::stepEffects(float dt, GameData* data)
{
    for (std::vector<ToggleableEffect*>* list : {&beams, &rockets})
        for (auto it = list->begin(); it != list->end();) {
            // A dead one goes before it is stepped (a dead rocket answers true and would stay for ever).
            auto* killable = dynamic_cast<Killable*>(*it);
            // The order of the two tests matters: a dead effect is caught by the first and its
            // update is not called. For a living one, false from update means that it has
            // finished.
            if ((killable && killable->isDead()) || !(*it)->update(dt, data)) {
                delete *it;
                it = list->erase(it);
            } else {
                ++it;
            }
        }
    // Death is checked before the step, so a pooled effect that dies during its update stays
    // listed until the next call, which stops it.
    for (auto it = pooledEffects.begin(); it != pooledEffects.end();) {
        PooledEffect* effect = *it;
        if (effect->isDead()) {
            effect->stop();
            // An effect with an owner stays with that owner and just leaves the list; one without
            // goes back to the pool.
            if (!effect->getOwner())
                effect->returnToPool();
            it = pooledEffects.erase(it);
        } else {
            effect->update(dt, data);
            ++it;
        }
    }
}

// A ship or wreck finishes its destruction first, while its visual is still in the scene; the base
// class then removes it. The base call is also made when no visual was found.
void Scene3D::removeUnitVisual(int unitId)
{
    SpaceUnitVisual* shown = findObject(unitId);
    if (auto* ship = dynamic_cast<SpaceshipVisual*>(shown))
        ship->finishDestruction();
    else if (auto* wreck = dynamic_cast<WreckVisual*>(shown))
        wreck->finishDestruction();
    Scene::removeUnitVisual(unitId);
}

// Lists the effect and starts it; from then on stepEffects updates it. The same effect must not be
// added while it is still listed, since it would be stepped twice a frame and released twice.
void Scene3D::addPooledEffect(PooledEffect* effect)
{
    if (!effect)
        return;
    pooledEffects.push_back(effect);
    effect->start();
}

void Scene3D::pauseObjects()
{
    Scene::pauseObjects();
    // Dead effects are passed over: they only wait for stepEffects to stop and release them.
    // resumeObjects uses the same test.
    for (PooledEffect* effect : pooledEffects)
        if (!effect->isDead())
            effect->pause();
    for (ToggleableEffect* beam : beams)
        beam->pause();
}

void Scene3D::resumeObjects()
{
    Scene::resumeObjects();
    for (PooledEffect* effect : pooledEffects)
        if (!effect->isDead())
            effect->resume();
    for (ToggleableEffect* beam : beams)
        beam->resume();
}

// ---- sky boxes ----

void Scene3D::setSkyBox(const std::string& name)
{
    Ogre::SceneManager* manager = getSceneManager();
    if (!manager)
        return;
    std::string material = name;
    // A missing material is replaced before Ogre is asked for it, so the player still gets a sky.
    if (!materialExists(material)) {
        // A savegame or a host may name a sky box this game does not ship.
        writeLog("Scene3D: sky box material '" + name + "' not found, using " + DEFAULT_SKYBOX, "log.txt");
        material = DEFAULT_SKYBOX;
    }
    try {
        // Drawn first, the box lies behind everything else whatever its size, so the distance of
        // 100 only has to fall within the camera's clipping range.
        manager->setSkyBox(true, material, 100.0f, true, Ogre::Quaternion::IDENTITY,
                           Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        // Recorded only after Ogre accepted the material. If the call throws, the name of the last
        // sky box that worked remains, and reloadSkyboxShader goes on using it.
        skyboxMaterial = material;
    } catch (const Ogre::Exception& error) {
        writeLog("Scene3D: sky box '" + material + "' cannot be shown: " + error.getDescription(), "log.txt");
    }
}

// Builds the second sky box that lies over the normal one. An existing node ends the call early,
// which also keeps the fixed entity name from being used twice in one scene manager.
void Scene3D::createOverlaySkybox()
{
    Ogre::SceneManager* manager = getSceneManager();
    const char* mesh = "general_environment_skybox_overlaySkybox.mesh";
    if (!manager || overlaySkyboxNode)
        return;
    // Checked before anything is created, because createEntity throws for a mesh that cannot be
    // found. As no node exists yet, a later call tries again.
    if (!Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(mesh)) {
        writeLog(std::string("Scene3D: mesh '") + mesh + "' not found, no overlay sky box", "log.txt");
        return;
    }
    overlaySkyboxNode = manager->getRootSceneNode()->createChildSceneNode();
    overlaySkybox = manager->createEntity("Mesh/overlaySkyboxBox", mesh,
                                          Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    // The mesh lies in a models group, its material with the scene's materials: found here.
    const char* material = "Skybox/OverlayFade";
    if (materialExists(material))
        overlaySkybox->setMaterialName(material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    else
        writeLog(std::string("Scene3D: material '") + material + "' not found for the overlay sky box", "log.txt");
    // Ogre draws its early skies in group 5 and ordinary objects in group 50 by default, so group
    // 6 puts the overlay over the sky box but behind the scene.
    overlaySkybox->setRenderQueueGroup(6);
    overlaySkybox->setQueryFlags(0);
    overlaySkyboxNode->attachObject(overlaySkybox);
    overlaySkyboxNode->setScale(Ogre::Vector3(5000.0f));
}

// Passes the value to the overlay's material as the x component of custom parameter 0. Nothing is
// remembered: a value set before createOverlaySkybox is lost and has to be set again afterwards.
void Scene3D::setOverlaySkyboxParameter(float value)
{
    if (overlaySkybox && overlaySkybox->getNumSubEntities() > 0)
        overlaySkybox->getSubEntity(0)->setCustomParameter(0, Ogre::Vector4(value, 0.0f, 0.0f, 0.0f));
}

void Scene3D::destroyOverlaySkybox()
{
    Ogre::SceneManager* manager = getSceneManager();
    if (manager && overlaySkybox)
        manager->destroyEntity(overlaySkybox);
    if (manager && overlaySkyboxNode)
        manager->destroySceneNode(overlaySkyboxNode);
    // The pointers are cleared even without a scene manager, so that none is left dangling and
    // createOverlaySkybox can build the overlay anew.
    overlaySkybox = nullptr;
    overlaySkyboxNode = nullptr;
}

// Reloads the textures, pixel programs and material of the current sky box, so that changed files
// can be seen without a restart. The outcome is reported on the console.
void Scene3D::reloadSkyboxShader()
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(
        skyboxMaterial, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    if (!material) {
        printConsole(L"skybox material not found");
        return;
    }
    // Programs exist only with a render system.
    Ogre::GpuProgramManager* programs = Ogre::GpuProgramManager::getSingletonPtr();
    const bool hasProgram = programs && programs->resourceExists(
        "SkyBoxPixelShader", Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    for (Ogre::Technique* technique : material->getSupportedTechniques())
        for (Ogre::Pass* pass : technique->getPasses()) {
            // A texture unit can hold several frames of an animation, and each has its own texture
            // to reload.
            for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates())
                for (unsigned frame = 0; frame < unit->getNumFrames(); ++frame)
                    if (Ogre::TexturePtr texture = unit->_getTexturePtr(frame))
                        texture->reload();
            if (pass->hasFragmentProgram())
                pass->getFragmentProgram()->reload();
            if (hasProgram) {
                // The true asks for fresh parameters from the program, so values set on the pass
                // earlier are dropped.
                pass->setFragmentProgram("SkyBoxPixelShader", true);
            }
        }
    // The material comes last, when its textures and programs are already renewed.
    material->reload();
    printConsole(L"+++ reload done");
}

// Passes the camera's message on to the scene's own receivers under the same channel number. Ships
// registered in createUnitVisual hear the camera this way and need to know only the scene.
bool Scene3D::cameraChannel2(CameraMessage& message)
{
    broadcast(message, 2);
    return false;
}

bool Scene3D::cameraChannel3(CameraMessage& message)
{
    broadcast(message, 3);
    return false;
}

// ---- console ----

bool Scene3D::ConsolePart::consoleCommand(const std::string& word, const std::vector<std::string>& arguments)
{
    Ogre::SceneManager* manager = owner.getSceneManager();
    // False tells the caller that the command was not handled here, which includes "shadow"
    // without an argument. Once past this line the answer is true, even for an unknown mode, which
    // changes nothing.
    if (word != "shadow" || arguments.empty() || !manager)
        return false;
    const std::string& mode = arguments[0];
    if (mode == "off")
        manager->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
    else if (mode == "stencilmod")
        manager->setShadowTechnique(Ogre::SHADOWTYPE_STENCIL_MODULATIVE);
    else if (mode == "stenciladd")
        manager->setShadowTechnique(Ogre::SHADOWTYPE_STENCIL_ADDITIVE);
    else if (mode == "texturemod" || mode == "mod")
        manager->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_MODULATIVE);
    else if (mode == "textureadd" || mode == "add")
        manager->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_ADDITIVE);
    else if (mode == "color" && arguments.size() == 5) {
        // The five arguments are the word "color" and four numbers, as in "shadow color 0.2 0.2
        // 0.3 1". All four are parsed before the colour is set, so one bad number leaves the old
        // colour whole.
        float rgba[4];
        for (int i = 0; i < 4; ++i)
            if (!parseNumber(arguments[size_t(i) + 1], rgba[i]))
                return true;
        manager->setShadowColour(Ogre::ColourValue(rgba[0], rgba[1], rgba[2], rgba[3]));
    }
    return true;
}
