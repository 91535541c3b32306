#pragma once
// The agent's economy (world module 1): once per think cycle it turns the faction's situation into facts
// the goals act on (a role on the next planet to colonise, needs for planet components and ships), and it
// answers the construction questions of actions and goals: which component to build for a structure type
// or a category, where, whether the faction can pay for it, and where structures and shipyards stand.
// Owned by the agent; it asks the map module of the same agent for routes and ship components.
//
// How the planet-component data answers what these rules read: a definition's slot kind code is its
// category (1 research, 2 industrial, 3 culture, 4 orbital), its component and special types are
// componentType and specialComponentType, its level is generation, its yield the "output" set, its property
// table the bonus table (property 49: population on the slot); a slot's kind is its type and it is free
// while it holds no order. A planet's production per round is its production points plus its boost, its
// morale the dynamics' moral.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "ai/modules/AIWorldModule.h"

class AIFact;
class AIMapModule;
class Planet;
class PlanetComponentDefinition;
struct AIFactLocation;

// The role the agent intends for a planet, kept in the class field of its planet fact.
enum AIPlanetRole : int32_t {
    AI_ROLE_MIX = 0,
    AI_ROLE_PRODUCTION = 1,
    AI_ROLE_RESEARCH = 2,
    AI_ROLE_CIVIL = 3,
    AI_ROLE_MILITARY = 4
};

// The needs the module writes as facts.
enum AINeed : int32_t {
    AI_NEED_RESEARCH = 0,
    AI_NEED_INDUSTRIAL = 1,
    AI_NEED_CULTURE = 2,
    AI_NEED_SPECIAL = 3,
    AI_NEED_SHIPYARD = 4,
    AI_NEED_ATTACK_SHIP = 5,
    AI_NEED_COLONY_SHIP = 6
};

class AIEconomyModule : public AIWorldModule {
public:
    // The resource types whose current amounts the module keeps: ore, boronium, choxid, race1, race2.
    static constexpr int AMOUNT_COUNT = 5;

    // map is the same agent's map module (not owned). worldValues may be null.
    AIEconomyModule(const TiXmlElement* worldValues, AIFactStore* facts, int32_t factionId, GameData* gameData,
                    const AIMapModule* map);

    void update(AIAgent* agent) override;
    // A successful ColonizePlanet plan asks for an industrial component on the new colony.
    void planFinished(AIAgent* agent, int goalIndex, AIBlackboard& blackboard, bool success) override;

    // ---- roles and needs ----
    // The component needs are written into the first unused matching need (research needs match any
    // planet); the ship needs are always new facts. value is used by the special need only.
    void addNeed(int32_t need, int32_t planetId, float value = 1.0f);
    // The planet fact with that id, used or not; null when none.
    AIFact* findPlanetFact(int32_t planetId) const;
    // Rounds the planet needs for the category's component: 0 without one, the largest int for an owned
    // planet that produces nothing.
    int32_t roundsToBuild(const Planet& planet, int32_t category) const;
    // A slot without an order that is (orbital) or is not of kind 32.
    static bool hasFreeSlot(const Planet& planet, bool orbital);
    // The role written on a target planet this update (-1 when none was).
    int32_t assignPlanetRole(AIAgent* agent);
    float suitability(int32_t planetId, int32_t role) const;
    // The route cost to the nearest known system holding an own planet (above 0); -1 when none.
    float nearestOwnStarsystem(int32_t fromSystem, int32_t& jumps) const;

    // ---- component choice and structure checks (AIEconomyModuleComponents.cpp) ----
    bool canBuildComponent(const std::string& name) const;
    bool canBuildLayout(int32_t layoutId) const;
    // The slot for the component on the given planet, or (planetId -1) on the faction's least busy planet,
    // whose id is written then; -1 when none.
    int32_t chooseComponentSlot(int32_t& planetId, const std::string& name) const;
    // The kind that decides the slot: 4 orbital, else the largest yield (production first on a tie).
    static int32_t componentKind(const PlanetComponentDefinition& definition);
    static float slotAffinity(int32_t slotKind, int32_t componentKind);
    std::string defaultComponentForType(int32_t structureType) const;
    const PlanetComponentDefinition* chooseComponentForCategory(int32_t category) const;
    bool componentForCategory(int32_t category, int32_t& structureType, std::string& name) const;
    int32_t orbitalStructureLayout(const std::string& name) const;
    // name null: any name.
    bool findStructure(int32_t& planetId, int32_t& slotId, int32_t structureType, const std::string* name) const;
    bool slotHoldsOrder(int32_t planetId, const std::string& name, int32_t slotId, int32_t structureType) const;
    bool findShipyardNear(int32_t& planetId, int32_t& slotId, const AIFactLocation& location) const;

    float getAmount(int type) const { return type >= 0 && type < AMOUNT_COUNT ? amounts[type] : 0.0f; }
    void setAmount(int type, float value)
    {
        if (type >= 0 && type < AMOUNT_COUNT)
            amounts[type] = value;
    }
    float getDesiredResourceGrowth() const { return desiredResourceGrowth; }
    float getDesiredDefenseValue() const { return desiredDefenseValue; }

private:
    void refreshAmounts();
    void evaluateNeeds(const Planet& planet, bool& colonyShipWanted);
    AIFact* findTargetPlanet(int32_t role) const;
    // Research cost over research points per round, in whole rounds; fallback without research or points.
    int64_t researchRounds(int64_t fallback) const;
    bool ownPlanetWithFreeSlotAmong(int32_t role, bool& collectedAny, int32_t& count) const;
    bool anyPlanetFactWithRole(int32_t role) const;
    int32_t bestFreeSlot(const Planet& planet, int32_t kind) const;
    bool findStructureOnPlanet(const Planet& planet, int32_t& slotId, int32_t structureType,
                               const std::string* name) const;

    // The lookups of one update, so that it stays linear in the planets: planet facts by id, and the first
    // unused need of each row and planet by its place in the needs table (places survive additions, which
    // only append or reuse free records). Kept only while update runs, when the planet table never changes.
    void buildIndex();
    static AIFact needPattern(int32_t need, int32_t planetId);
    static int64_t needKey(int32_t need, int32_t planetId);

    bool indexed = false;
    std::unordered_map<int32_t, AIFact*> planetFactIndex;
    std::unordered_map<int64_t, int> needIndex;

    const AIMapModule* map;
    float desiredResourceGrowth = 0.1f;
    float desiredDefenseValue = 0.1f;
    float amounts[AMOUNT_COUNT] = {};
};
