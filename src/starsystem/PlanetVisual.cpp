/*
 * Builds a planet's visual and keeps it in step with the planet's data: a body mesh, an atmosphere
 * shell on a child node, four marker billboards and the orbit band. createPlanetVisual() makes
 * nodes and meshes, passes them to the constructor and then sends the planet's values to the
 * shaders as custom parameters. refreshAppearance() repeats the scaling and the sending for
 * changed data. terraform() shifts the model's numbers frame by frame, and they reach the shaders
 * with the next such refresh. Most methods reach the data through getPlanet() and accept that it,
 * the model or the dynamics may be null.
 */
#include "starsystem/PlanetVisual.h"

#include <cmath>
#include <iostream>
#include <set>

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include "audio/AudioManagers.h"
#include "audio/SpeechMessage.h"
#include "audio/SpeechPersonas.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetAppearance.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpeechCommandTable.h"
#include "gamedata/SurfaceType.h"
#include "gamedata/UnitAliasRegistry.h"
#include "missions/MissionHost.h"
#include "starsystem/MarkerBillboard.h"
#include "starsystem/OrbitManagementBorders.h"

namespace {

// NaN and infinity become 0, so that a broken value in the planet's data does not reach the
// shaders.
float finite(float value) { return std::isfinite(value) ? value : 0.0f; }

Ogre::Vector4 finite(const Ogre::Vector4& value)
{
    return Ogre::Vector4(finite(value.x), finite(value.y), finite(value.z), finite(value.w));
}

Ogre::Vector4 colourOf(const Ogre::ColourValue& colour) { return Ogre::Vector4(colour.r, colour.g, colour.b, colour.a); }

// The atlas rectangle of a surface entry as the shaders read it: left, top, right, bottom.
Ogre::Vector4 tile(const SurfaceSet* set, int32_t kind, int32_t index)
{
    // Without a surface set the rectangle covers the whole texture, from 0 to 1 in both
    // directions.
    if (!set)
        return Ogre::Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    const Ogre::FloatRect r = PlanetAppearance::getTileRectangle(*set, kind, index);
    return Ogre::Vector4(r.left, r.top, r.right, r.bottom);
}

using Parameters = std::vector<std::pair<size_t, Ogre::Vector4>>;

// Sub-entity 0 of the entity and of each of its manual levels of detail.
void applyParameters(Ogre::Entity* entity, const Parameters& parameters)
{
    if (!entity)
        return;
    auto apply = [&parameters](Ogre::Entity* one) {
        // A mesh without sub-entities has no index 0 to ask for.
        if (one->getNumSubEntities() == 0)
            return;
        for (const auto& parameter : parameters)
            one->getSubEntity(0)->setCustomParameter(parameter.first, finite(parameter.second));
    };
    // The manual detail levels are entities of their own with their own parameters. Left out, the
    // planet would change its look as soon as the engine switched to one of them.
    apply(entity);
    for (size_t level = 0; level < entity->getNumManualLodLevels(); ++level)
        apply(entity->getManualLodLevel(level));
}

// The faction whose view decides the race shares: in the editor the planet's owner in the server's match,
// otherwise the local player's.
const Faction* referenceFaction(const Planet& planet, const GameData* clientData)
{
    if (StartupOptions::getSingleton()->editor) {
        MissionHost* host = MissionHost::get();
        GameData* server = host ? host->getServerGameData() : nullptr;
        return server ? server->getFaction(planet.factionID) : nullptr;
    }
    // A negative id means that there is no local faction to look up.
    const int32_t local = LocalFaction::getId();
    return clientData && local >= 0 ? clientData->getFaction(local) : nullptr;
}

Ogre::BillboardSet* markerSet(Ogre::SceneManager* manager, const char* name)
{
    // The engine throws when asked for an unknown set, so its existence is tested first. A missing
    // set gives null.
    return manager && manager->hasBillboardSet(name) ? manager->getBillboardSet(name) : nullptr;
}

// The meshes lie in a models group, their materials with the scene's materials: found here.
void dress(Ogre::Entity* entity, const char* material)
{
    // When the material is missing, the entity keeps what its mesh brought along. The static set
    // below lets each missing name into the log once per run, not once per planet.
    if (Ogre::MaterialManager::getSingleton().resourceExists(
            material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME)) {
        entity->setMaterialName(material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        return;
    }
    static std::set<std::string> reported;
    if (reported.insert(material).second)
        writeLog(std::string("PlanetVisual: material '") + material + "' not found", "log.txt");
}

Ogre::Entity* createEntity(Ogre::SceneManager* manager, const std::string& name, const std::string& mesh,
                           const char* material)
{
    // The engine reports a mesh it cannot load by an exception. It is turned into null here, so
    // one missing file costs the planet that part of its look and not the whole visual.
    try {
        Ogre::Entity* made =
            manager->createEntity(name, mesh, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        dress(made, material);
        return made;
    } catch (const Ogre::Exception& error) {
        static std::set<std::string> reported;
        if (reported.insert(mesh).second)
            writeLog("PlanetVisual: mesh '" + mesh + "' cannot be loaded, planets are drawn without it: " +
                         error.getDescription(),
                     "log.txt");
        return nullptr;
    }
}

} // namespace

PlanetVisual* createPlanetVisual(const std::string& given, Planet* planet, Scene* scene, float positionScale)
{
    Ogre::SceneManager* manager = scene ? scene->getSceneManager() : nullptr;
    if (!planet || !manager)
        return nullptr;
    // With no name given, planet 7 becomes "planet7". The body node and the body entity share this
    // name, and the atmosphere's names are built from it, so it must be unique in the scene
    // manager.
    const std::string name = given.empty() ? "planet" + std::to_string(planet->id) : given;
    Ogre::SceneNode* bodyNode = manager->getRootSceneNode()->createChildSceneNode(
        name, planet->position * positionScale, Ogre::Quaternion::IDENTITY);
    Ogre::Entity* body = nullptr;
    Ogre::Entity* atmosphere = nullptr;
    const bool solid = planet->consistency == PLANET_SOLID;
    if (solid || planet->consistency == PLANET_GAS) {
        body = createEntity(manager, name, solid ? PlanetVisual::SOLID_MESH : PlanetVisual::GAS_MESH,
                            solid ? "Planet/Solid" : "Planet/Gas");
        if (body)
            bodyNode->attachObject(body);
    } else {
        writeLog("PlanetVisual: planet " + std::to_string(planet->id) + " of consistency " +
                     std::to_string(planet->consistency) + " has no body",
                 "log.txt");
    }
    const PlanetModel* model = planet->getModel();
    // A size of 0 or less from a broken file draws nothing.
    const float scale = model && model->size > 0 ? float(model->size) * 0.001f : 0.0f;
    bodyNode->setScale(Ogre::Vector3(scale));
    // As a child of the body node, the atmosphere inherits its position and scale.
    Ogre::SceneNode* atmosphereNode = bodyNode->createChildSceneNode("nodes/" + name + "/Atmosphere",
                                                                     Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    if (body) {
        atmosphere = createEntity(manager, "entities/" + name + "/Atmosphere", PlanetVisual::ATMOSPHERE_MESH,
                                  "Planet/Atmosphere");
        if (atmosphere) {
            // Picking goes through the atmosphere to the body.
            atmosphere->setQueryFlags(0);
            atmosphereNode->attachObject(atmosphere);
        }
    }
    // The shell is 2 percent larger than the body: at a body scale of 5.0 it is drawn at 5.1,
    // which keeps the two surfaces apart.
    atmosphereNode->setScale(Ogre::Vector3(1.02f));
    auto* visual = new PlanetVisual(atmosphere, body, bodyNode, atmosphereNode, planet, scene);
    // A planet with no body also takes the gas branch, where the missing entity ends the call at
    // once.
    if (solid)
        visual->applySolidParameters();
    else
        visual->applyGasParameters();
    return visual;
}

PlanetVisual::PlanetVisual(Ogre::Entity* atmosphere, Ogre::Entity* body, Ogre::SceneNode* bodyNode,
                           Ogre::SceneNode* atmosphereNode, Planet* planet, Scene* scene)
    : SpaceUnitVisual(planet, scene, bodyNode, body), atmosphereEntity(atmosphere), atmosphereNode(atmosphereNode)
{
    // Without a body mesh the node's name stands in, which createPlanetVisual() made the same.
    name = body ? body->getName() : bodyNode ? bodyNode->getName() : std::string();
    const PlanetModel* model = planet ? planet->getModel() : nullptr;
    const PlanetDynamics* dynamics = planet ? planet->getDynamics() : nullptr;
    const float size = model ? float(model->size) : 0.0f;
    // Size 5000 and orbit radius 300 give 5000 * 0.02 + 300 = 400, so the ring grows with the
    // planet as well as with its orbit. The highlight and selection markers use the same size.
    orbitMarkerSize = size * 0.02f + (dynamics ? float(dynamics->orbitRadius) : 0.0f);
    sensorMarkerSize = dynamics ? float(dynamics->sensorRadius) : 0.0f;
    orbitMarker = std::make_unique<MarkerBillboard>(this, orbitMarkerSize, markerSet(sceneManager, "PlanetOrbitRadius"));
    sensorMarker =
        std::make_unique<MarkerBillboard>(this, sensorMarkerSize, markerSet(sceneManager, "PlanetSensorRadius"));
    highlightMarker =
        std::make_unique<MarkerBillboard>(this, orbitMarkerSize, markerSet(sceneManager, "HighlightRadius"));
    selectedMarker = std::make_unique<MarkerBillboard>(this, orbitMarkerSize, markerSet(sceneManager, "SelectedRadius"));
    // The band needs both a scene manager and a planet, otherwise borders stays null. It starts
    // hidden until the management view asks for it.
    if (sceneManager && planet) {
        borders = std::make_unique<OrbitManagementBorders>(sceneManager, planet->id, planet->position,
                                                           model ? model->size : 0,
                                                           dynamics ? dynamics->orbitRadius : 0);
        borders->setVisible(false);
    }
    if (MessageReceiver* speech = getSpeechManagerReceiver())
        speechDispatcher.addReceiver(speech, false);
}

PlanetVisual::~PlanetVisual()
{
    // The band and the markers go first, while the scene manager, the node and this visual they
    // were made with still exist.
    borders.reset();
    orbitMarker.reset();
    sensorMarker.reset();
    highlightMarker.reset();
    selectedMarker.reset();
    if (sceneManager) {
        if (atmosphereNode) {
            // The shell is taken off its node and the node off its parent before either is
            // destroyed, so that no live node keeps a pointer to a destroyed object.
            atmosphereNode->detachAllObjects();
            if (Ogre::SceneNode* parent = atmosphereNode->getParentSceneNode())
                parent->removeChild(atmosphereNode);
            sceneManager->destroySceneNode(atmosphereNode);
        }
        if (atmosphereEntity)
            sceneManager->destroyEntity(atmosphereEntity);
        if (entity) {
            if (entity->getParentSceneNode())
                entity->getParentSceneNode()->detachObject(entity);
            sceneManager->destroyEntity(entity);
        }
    }
    // The base class's destructor still runs after this one, so the pointers to destroyed objects
    // are cleared. The body node itself is emptied here but not destroyed.
    atmosphereNode = nullptr;
    atmosphereEntity = nullptr;
    entity = nullptr;
    if (node)
        node->detachAllObjects();
    if (MessageReceiver* speech = getSpeechManagerReceiver())
        speechDispatcher.removeReceiver(speech);
}

Planet* PlanetVisual::getPlanet() const
{
    // The unit type is what vouches for the static cast. For a missing unit or another kind the
    // result is null, which the callers test.
    return unit && unit->unitType == SPACEUNIT_PLANET ? static_cast<Planet*>(unit) : nullptr;
}

void PlanetVisual::hide()
{
    // Hiding covers the orbit and sensor markers; the highlight and selection markers and the
    // orbit band are left as they are.
    orbitMarker->hide();
    sensorMarker->hide();
    SpaceUnitVisual::setVisible(false);
}

void PlanetVisual::show()
{
    orbitMarker->show();
    sensorMarker->show();
    SpaceUnitVisual::setVisible(true);
}

// The variant's name is ignored, because a planet's look comes from its model's values and not
// from a choice of materials.
void PlanetVisual::setMaterialVariant(const std::string&) { refreshAppearance(); }

void PlanetVisual::refreshAppearance()
{
    const Planet* planet = getPlanet();
    const PlanetModel* model = planet ? planet->getModel() : nullptr;
    // The size may have changed along with the look, so the scale is worked out again by the rule
    // of createPlanetVisual(): size / 1000, or 0 without a usable size. The atmosphere follows as
    // a child node.
    if (node)
        node->setScale(Ogre::Vector3(model && model->size > 0 ? float(model->size) * 0.001f : 0.0f));
    if (planet && planet->consistency == PLANET_SOLID)
        applySolidParameters();
    else if (planet && planet->consistency == PLANET_GAS)
        applyGasParameters();
}

void PlanetVisual::applySolidParameters()
{
    const Planet* planet = getPlanet();
    // The consistency and the model's class are separate facts, so the cast checks that this
    // really is a solid model before its fields are read.
    const auto* model = planet ? dynamic_cast<const PlanetModelSolid*>(planet->getModel()) : nullptr;
    if (!entity || !model)
        return;
    const PlanetDynamics* dynamics = planet->getDynamics();
    const SurfaceSet* set = planet->getSurfaceSet();
    // Capped at 1: a population ratio of 1.3 is sent as 1.0. Without dynamics it is 0.
    const float population = dynamics ? std::min(1.0f, dynamics->getPopulationRatio()) : 0.0f;
    float shares[3] = {0.0f, 0.0f, 0.0f};
    const GameData* data = scene ? scene->getGameData() : nullptr;
    // Only the existence of the faction matters here; the shares themselves come from the planet's
    // dynamics. Without it the three shares stay 0.
    if (dynamics && referenceFaction(*planet, data))
        for (int race = 0; race < 3; ++race)
            shares[race] = dynamics->getRaceShare(race);
    // The first number of each entry is the parameter index the material's shader reads, so an
    // entry cannot be renumbered here alone. Index 9 is not set. Without a surface set the tiles
    // cover the whole texture and the offsets are 0.
    const Parameters body = {
        {0, Ogre::Vector4(1.0f, 1.0f, 1.0f, 1.0f)},
        {1, Ogre::Vector4(model->temperature, model->water, model->ice, model->vegetation)},
        {2, Ogre::Vector4(population, 0.0f, model->rock, model->height)},
        {3, tile(set, SURFACE_DESERT, 1)},
        {4, tile(set, SURFACE_DESERT, 2)},
        {5, tile(set, SURFACE_FOREST, 1)},
        {6, tile(set, SURFACE_FOREST, 2)},
        {7, tile(set, SURFACE_WATER, 0)},
        {8, tile(set, SURFACE_ICE, 0)},
        {10, set ? Ogre::Vector4(set->offsetNormal, set->offsetClima, set->offsetSurface, set->offsetClouds)
                 : Ogre::Vector4::ZERO},
        {11, set ? Ogre::Vector4(set->offsetHeightLayer1, set->offsetHeightLayer2, set->offsetClimaLayer1,
                                 set->offsetClimaLayer2)
                 : Ogre::Vector4::ZERO},
        {12, Ogre::Vector4(dynamics ? dynamics->getPollutionLevel() : 0.0f, shares[0], shares[1], shares[2])},
    };
    applyParameters(entity, body);
    std::cout << "gesamt: " << population << "human: " << shares[0] << " xor: " << shares[1]
              << " arth: " << shares[2] << "\n\n";
    // The shell takes two colours, the air's and the shield's. If its mesh could not be loaded,
    // the call does nothing.
    applyParameters(atmosphereEntity,
                    {{0, colourOf(model->atmosphereColor)}, {1, colourOf(planet->getShieldColour(data))}});
}

void PlanetVisual::applyGasParameters()
{
    const Planet* planet = getPlanet();
    const auto* model = planet ? dynamic_cast<const PlanetModelGas*>(planet->getModel()) : nullptr;
    if (!entity || !model)
        return;
    const SurfaceSet* set = planet->getSurfaceSet();
    // The indices are shared with the solid planet but carry other values: 3 is a gas tile here
    // and a desert tile there. The atmosphere receives no parameters on this path.
    applyParameters(entity, {{0, Ogre::Vector4(model->gasRingDensity, 0.0f, 0.0f, 0.0f)},
                             {2, Ogre::Vector4(model->offsetRingLayer0, model->offsetRingLayer1, 0.0f, 0.0f)},
                             {3, tile(set, SURFACE_GAS, 1)},
                             {4, tile(set, SURFACE_GAS, 2)},
                             {5, tile(set, SURFACE_GAS, 3)}});
}

void PlanetVisual::playVoice(int command, bool play)
{
    const Planet* planet = getPlanet();
    const GameData* data = scene ? scene->getGameData() : nullptr;
    const int32_t local = LocalFaction::getId();
    // Planets of the local faction alone speak. A negative local id is refused before the
    // comparison, since an id of -1 on both sides would otherwise count as ownership.
    if (!planet || !data || local < 0 || planet->factionID != local)
        return;
    // With play set, the base class does the work. Otherwise the message is put together here and
    // sent through this visual's own dispatcher, with -1 and the origin in place of the planet's
    // id and position.
    if (play) {
        SpaceUnitVisual::playVoice(command, true);
        return;
    }
    const std::string race = raceTypeToString(UnitAliasRegistry::localRace(*data));
    SpeechMessage speech(nextPersonaName(race, 1), SpeechCommandTable::getSingleton()->find(command, 1, false, false),
                         race);
    speech.objectId = -1;
    // Looked up under the type the persona was chosen for.
    speech.personaType = 1;
    speech.priority = 50;
    speech.timeoutMs = 5000;
    speech.position = Ogre::Vector3::ZERO;
    speechDispatcher.broadcast(speech, 2);
}

float PlanetVisual::getViewingDistance() const
{
    const Planet* planet = getPlanet();
    Globals* globals = Globals::getSingleton();
    if (!planet || !globals)
        return 0.0f;
    const char* key = planet->consistency == PLANET_GAS ? "gasPlanetZoomFactor" : "solidPlanetZoomFactor";
    const float factor = globals->getNumberOrZero("galaxyParameters", "planet", key);
    // A bounding radius of 50 and a factor of 3 give a distance of 150. A factor that is not
    // finite gives 0, like a missing planet or missing globals.
    return std::isfinite(factor) ? getBoundingRadius() * factor : 0.0f;
}

bool PlanetVisual::update(float dt, GameData*)
{
    if (isDead())
        return false;
    terraform(dt);
    return updateAnimations(dt);
}

void PlanetVisual::terraform(float dt)
{
    Planet* planet = getPlanet();
    // The model stays null, and nothing changes, unless the planet is solid, is being terraformed
    // and has a solid model.
    auto* model = planet && planet->consistency == PLANET_SOLID && planet->terraformingActive
                      ? dynamic_cast<PlanetModelSolid*>(planet->getModel())
                      : nullptr;
    if (!model)
        return;
    // Steps multiplied by k follow the elapsed time. With a rate of 1 and a dt of 0.5, water at
    // 0.2 rises by 0.0035 * 0.5 to 0.20175.
    const float k = dt * terraformingRate;
    // The values settle in bands, not on points: water rests from 0.33 to 0.4 and temperature from
    // 0.4 to 0.7. The gap keeps a value from swinging back and forth around one target.
    if (model->water < 0.1f)
        model->water += 0.01f;
    else if (model->water < 0.33f)
        model->water += 0.0035f * k;
    else if (model->water > 0.4f)
        model->water -= 0.0035f * k;
    // Plants depend on the water already updated above: they grow once it exceeds 0.15 and stop at
    // 0.5.
    if (model->water > 0.15f && model->vegetation < 0.5f)
        model->vegetation += 0.01f * k;
    if (model->temperature > 0.7f)
        model->temperature -= 0.05f * k;
    else if (model->temperature < 0.4f)
        model->temperature += 0.05f * k;
    if (model->ice > 0.5f)
        model->ice -= 0.005f;
    else if (model->ice > 0.25f)
        model->ice -= 0.000075f;
    else if (model->ice > 0.18f)
        model->ice -= 0.000075f;
    else if (model->ice < 0.17f)
        model->ice += 0.000075f;
    // The air begins to change only when vegetation has passed 0.4, so the colour follows water
    // and plants as the last stage.
    if (model->vegetation > 0.4f) {
        Ogre::ColourValue& air = model->atmosphereColor;
        auto band = [k](float& value, float low, float high, float rate) {
            if (value > high)
                value -= rate * k;
            else if (value < low)
                value += rate * k;
        };
        // Red and green drift into 0.48 to 0.51 and blue into 0.88 to 0.91, which makes a light
        // blue. Red at 0.6 with k at 0.5 falls by 0.014 to 0.586.
        band(air.r, 0.48f, 0.51f, 0.028f);
        band(air.g, 0.48f, 0.51f, 0.022f);
        band(air.b, 0.88f, 0.91f, 0.022f);
    }
    // The look only: the people on the planet are the server's, never this copy's.
}

bool PlanetVisual::sceneEventChannel5(GameMessage&)
{
    const Planet* planet = getPlanet();
    const PlanetDynamics* dynamics = planet ? planet->getDynamics() : nullptr;
    // Prints the density to the console and changes nothing; a planet without dynamics prints it
    // as 0.
    std::cout << "PLANET: UrbanDensity: " << floatToString(dynamics ? dynamics->urbanDensity : 0.0f) << "\n\n";
    return false;
}

bool PlanetVisual::isSensorMarkerShown() const { return sensorMarker->isShown(); }
void PlanetVisual::showSensorMarker() { sensorMarker->show(); }
void PlanetVisual::hideSensorMarker() { sensorMarker->hide(); }
// The marker applies its own turn rate, so the angle is divided by that rate first: at a rate of
// 10, a turn of 30 degrees is passed on as 3.
void PlanetVisual::rotateSensorMarker(float degrees) { sensorMarker->rotate(degrees / MarkerBillboard::TURN_RATE); }
