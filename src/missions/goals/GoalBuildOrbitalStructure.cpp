/*
 * Orders one orbital structure for the goal's faction and waits for the construction manager to
 * report it. Starting the goal resolves the star system, takes a planet of the faction there,
 * picks a random point on an orbit around it and sends the order to the server services. The
 * answer comes back through constructionEvent, which stores the unit's id, and check only looks at
 * that id. If the system, planet or free orbit slot is lacking, start returns without sending an
 * order.
 */
#include "missions/goals/GoalBuildOrbitalStructure.h"

#include <vector>

#include "core/GeometryHelpers.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionMatch.h"
#include "missions/MissionServerServices.h"
#include "ships/SpaceshipLayout.h"
#include <memory>

#include "missions/GoalIds.h"
#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

// Both star-system keys take a single value and append it to the inherited lists; start reads only
// the first entry of a list.
const std::vector<ParameterKey<GoalBuildOrbitalStructure>> kKeys = {
    {"factionID", [](GoalBuildOrbitalStructure& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"starsystemID", [](GoalBuildOrbitalStructure& g, const std::string& v) {
        g.starsystemIDs.push_back(readInt(v));
    }},
    {"starsystemAlias", [](GoalBuildOrbitalStructure& g, const std::string& v) {
        g.starsystemAliases.push_back(readAlias(v));
    }},
    {"componentID", [](GoalBuildOrbitalStructure& g, const std::string& v) {
        g.componentID = v;
    }},
    {"layoutID", [](GoalBuildOrbitalStructure& g, const std::string& v) {
        g.layoutID = v;
    }},
};

} // namespace

GoalBuildOrbitalStructure::GoalBuildOrbitalStructure(const std::string& id) : ScopedGoal(id) {}

GoalBuildOrbitalStructure::~GoalBuildOrbitalStructure() { stop(); }

Goal* GoalBuildOrbitalStructure::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    // A label without a type value gets a generated goal id.
    auto goal =
        std::make_unique<GoalBuildOrbitalStructure>(typeValue.empty() ? makeGoalId("GoalBuildOrbitalStructure") : typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: BuildOrbitalStructure unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalBuildOrbitalStructure::check()
{
    return structureID >= 0;
}

float GoalBuildOrbitalStructure::orbitRadius(const Planet& planet)
{
    const float size = planet.getModel() ? static_cast<float>(planet.getModel()->size) : 0.0f;
    const float planetOrbit = planet.getDynamics() ? static_cast<float>(planet.getDynamics()->orbitRadius) : 0.0f;
    const float inner = size * 0.01f + 4.0f + 3.3333333f;
    const float outer = (size * 0.02f + planetOrbit) * 0.5f - 2.0f;
    if (outer < inner) {
        // The borders cross: the inner one keeps the structure off the planet's centre.
        logMission("BuildOrbitalStructure: planet " + intToString(planet.id) +
                   " has its inner orbit border beyond the outer one; the structure goes on the inner border");
        return inner;
    }
    return randomFloat(inner, outer);
}

// Sent in start, not activate: a mission resumed from a savegame sends no second order.
void GoalBuildOrbitalStructure::start()
{
    // Registered before the order goes out, so that the answer cannot arrive before the goal is
    // listening.
    PlanetConstructionManager* manager = PlanetConstructionManager::getSingleton();
    auto* self = static_cast<NetworkCommandListener*>(this);
    if (!manager->hasReceiver(self))
        manager->addReceiver(self, false);
    const GameData* data = missionServerData();
    Faction* faction = data ? data->getFaction(factionID) : nullptr;
    if (!faction)
        return;
    const Starsystem* system = nullptr;
    // An alias takes precedence over an id, and an unknown alias does not fall back to one. With
    // neither given, the faction's home system is used.
    if (!starsystemAliases.empty()) {
        system = findMissionStarsystemByAlias(data, starsystemAliases.front());
        if (!system) {
            logMission("ERROR: BuildOrbitalStructure has unknown StarsystemAlias: " +
                       wideToUtf8(starsystemAliases.front()));
            return;
        }
    } else {
        system = findMissionStarsystem(data, starsystemIDs.empty() ? faction->homeSystemID : starsystemIDs.front());
    }
    if (!system)
        return;
    std::vector<Planet*> own;
    system->collectPlanetsOfFaction(own, factionID);
    // The first planet collected is taken; the others are not tried, even when this one has no
    // free orbit slot.
    const Planet* planet = own.empty() ? nullptr : own.front();
    if (!planet)
        return;
    const float radius = orbitRadius(*planet);
    const float angle = randomFloat(0.0f, 360.0f);
    // Turning the offset about the Y axis keeps the structure at the planet's own height, anywhere
    // on the circle of that radius.
    const Ogre::Vector3 position = planet->position + rotateAroundY(Ogre::Vector3(radius, 0.0f, 0.0f), angle);
    const PlanetBuildingEvent* slot = planet->findFreeSlot(SLOT_ORBIT);
    if (!slot)
        return;
    // An unknown layout name does not stop the order; it is sent with layout id -1.
    const SpaceshipLayout* layout = faction->findLayoutByName(utf8ToWide(layoutID));
    NetworkCommand order(PlanetConstructionManager::KIND_STRUCTURE, planet->id, 5, slot->id);
    order.firstId = missionClientId();
    order.mDefinitionName = componentID;
    order.mLayoutId = layout ? layout->id : -1;
    order.mPosition[0] = position.x;
    order.mPosition[1] = position.y;
    order.mPosition[2] = position.z;
    order.channel = 1;
    // In process and as the goal's faction: the server checks the order as that faction's own.
    if (MissionServerServices* services = MissionServerServices::get())
        services->orderConstruction(order, factionID);
}

// Also called by the destructor. The pointer form of the singleton access is tested because there
// may be no manager left to unregister from.
void GoalBuildOrbitalStructure::stop()
{
    if (PlanetConstructionManager* manager = PlanetConstructionManager::getSingletonPtr())
        manager->removeReceiver(static_cast<NetworkCommandListener*>(this));
}

// Reacts only to the result code for an ordered structure whose firstId is the goal's faction; in
// the order sent by start, that field carried the client id instead. Planet and component are not
// compared, so any structure ordered for this faction sets the id that fulfils the goal. The id is
// also published as the goal's result.
bool GoalBuildOrbitalStructure::constructionEvent(NetworkCommand& event)
{
    if (event.mResultCode == PlanetConstructionManager::RESULT_STRUCTURE_ORDERED && event.firstId == factionID) {
        structureID = event.mUnitId;
        publishResult(structureID);
    }
    return false;
}
