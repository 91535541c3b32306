/*
 * Generates a planet's surfaces, tint and building slots, keeps the slot table, and answers
 * questions about it such as shield, suitability and room for a colony. A newly generated planet
 * draws its tiles first, then copies one tile's colour into the model, and rolls slots only when
 * it is solid. Slots are owned heap records in a map ordered by id; generated and added ones enter
 * through storeSlot, which links them back to the planet, and that link is cut before a record is
 * deleted.
 */
#include "gamedata/Planet.h"

#include <algorithm>
#include <limits>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/PlanetAppearance.h"
#include "gamedata/PlanetBonusKinds.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetRules.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/ProductionOrder.h"
#include "gamedata/SaturatingTruncate.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"

namespace {

float slotParameter(const char* key) { return getGameParameterFloat("planetManagement", "planetSlot", key); }

// A slot count from the globals, kept within what a planet may hold.
int32_t slotCountParameter(const char* key)
{
    // Negative settings become 0 and large ones stop at MAX_SLOTS, so 300 yields 256 and -3 yields
    // 0.
    const int32_t value = truncateTo<int32_t>(
        getGameParameterFloat("galaxyParameters", "planetCharacteristicsDistribution", key));
    return std::min(std::max(value, 0), Planet::MAX_SLOTS);
}

// A slot is free when no order is linked to it, whatever its type; a null record counts as not
// free.
bool isFree(const PlanetBuildingEvent* slot) { return slot && !slot->getOrder(); }

} // namespace

Planet::Planet() : SpaceUnit(SPACEUNIT_PLANET), constructionQueue(-1)
{
    locationType = LOCATION_STARSYSTEM;
    name = L"unnamed";
}

// The planet owns the model from here on. Surfaces must be drawn before the tint, which reads
// their tiles. Without a star system the system id is -1.
Planet::Planet(const Ogre::Vector3& position, int32_t id, int32_t consistency, PlanetModel* model,
               uint8_t atmosphere1, uint8_t atmosphere2, const std::wstring& name, const Starsystem* starsystem)
    : SpaceUnit(id, SPACEUNIT_PLANET, -1, starsystem ? starsystem->id : -1, LOCATION_STARSYSTEM, position),
      atmosphere1(atmosphere1), atmosphere2(atmosphere2), consistency(consistency), model(model),
      surfaceSet(std::make_unique<SurfaceSet>()), constructionQueue(id)
{
    this->name = name;
    dynamics = std::make_unique<PlanetDynamics>(this);
    drawSurfaces();
    tintModel();
    if (consistency == PLANET_SOLID)
        generateSlots(this->model.get(), false);
}

Planet::~Planet()
{
    // The queue is emptied while the slot records still exist; the model, surface set and dynamics
    // are destroyed after this body, with the other members.
    constructionQueue.clear();
    deleteSlots();
    characteristics.clear();
}

void Planet::drawSurfaces()
{
    // Without an appearance registry planets get no surfaces, and no draw is made for them.
    if (PlanetAppearance* appearance = PlanetAppearance::getActive())
        appearance->pickSurfaces(*surfaceSet, consistency);
}

void Planet::tintModel()
{
    const SurfaceTile* tile = nullptr;
    if (consistency == PLANET_SOLID) {
        // Vegetation is tested before ice: vegetation 0.3 takes the forest tile however icy the
        // planet is, vegetation 0.1 with ice 0.9 takes the ice tile, and 0.1 with 0.5 falls
        // through to desert.
        if (const auto* solid = dynamic_cast<const PlanetModelSolid*>(model.get()))
            tile = solid->vegetation > 0.2f ? surfaceSet->forest1 : solid->ice >= 0.8f ? surfaceSet->ice
                                                                                       : surfaceSet->desert1;
    } else if (consistency == PLANET_GAS) {
        tile = surfaceSet->gas1;
    }
    // An entry left null, as when no appearance registry is active, keeps the model's own colour.
    if (tile && model)
        model->atmosphereColor = Ogre::ColourValue(tile->red, tile->green, tile->blue, tile->alpha);
}

void Planet::setModel(PlanetModel* value)
{
    // Resetting to the pointer already held would delete the model and keep a dangling pointer to
    // it.
    if (value != model.get())
        model.reset(value);
}

float Planet::getSightRadius() const { return dynamics ? static_cast<float>(dynamics->sensorRadius) : 0.0f; }

Sphere Planet::getBoundingSphere() const
{
    // The radius is a hundredth of the model size, so size 300 gives 3.0; without a model the
    // sphere is a point.
    return Sphere(position, model ? static_cast<float>(model->size) * 0.01f : 0.0f);
}

void Planet::removeClientConstructionElement(int32_t) {}

// ---- slots ------------------------------------------------------------------------------------------

void Planet::generateSlots(const PlanetModel* slotModel, bool home)
{
    const float industrialBonus = slotParameter("industrialBonus");
    const float socialBonus = slotParameter("socialBonus");
    const float researchBonus = slotParameter("researchBonus");
    const int32_t orbitMin = slotCountParameter("orbitSlotsMin");
    const int32_t orbitMax = slotCountParameter("orbitSlotsMax");
    const float specialChance =
        getGameParameterFloat("galaxyParameters", "planetCharacteristicsDistribution", "slotChanceToBeSpecial");
    const int32_t maxSurface = slotCountParameter("maxSlotsPerPlanet");

    // The draw is made even for a home planet, which then takes the maximum.
    int32_t orbitCount = randomInt(orbitMin, orbitMax);
    const int32_t size = slotModel ? slotModel->size : 0;
    // Whole-number division: size 1000 gives 6 surface slots before the cap, and a size below 150
    // or a null model gives none.
    const int32_t surfaceCount = std::min(std::max(size / 150, 0), maxSurface);

    // Ids restart at 0 below, so the old records go first. This also discards whatever was built
    // on them.
    deleteSlots();
    int32_t slotId = 0;
    for (int32_t i = 0; i < surfaceCount; ++i, ++slotId) {
        auto* slot = new PlanetBuildingEvent(slotId, SLOT_SURFACE, id);
        // The kind is drawn only after this roll succeeds; with a chance of 0.3, industrial,
        // research and social each come up about one time in ten.
        if (randomFloat(0.0f, 1.0f) <= specialChance) {
            switch (randomInt(1, 3)) {
            case 1:
                slot->type = SLOT_INDUSTRIAL;
                slot->industrialBonus = industrialBonus;
                break;
            case 2:
                slot->type = SLOT_RESEARCH;
                slot->researchBonus = researchBonus;
                break;
            default:
                slot->type = SLOT_SOCIAL;
                slot->socialBonus = socialBonus;
                break;
            }
        }
        storeSlot(slot);
    }
    if (home)
        orbitCount = orbitMax;
    // A planet never holds more slots than its stream form may carry.
    orbitCount = std::min(std::max(orbitCount, 0), MAX_SLOTS - surfaceCount);
    // Orbit ids continue after the surface ids: with 6 surface and 2 orbit slots they are 6 and 7.
    // With 250 surface slots at most 6 orbit slots fit.
    for (int32_t i = 0; i < orbitCount; ++i, ++slotId)
        storeSlot(new PlanetBuildingEvent(slotId, SLOT_ORBIT, id));
}

void Planet::storeSlot(PlanetBuildingEvent* slot)
{
    slot->setOwner(this);
    // Looking up a new id creates a null entry, which the next test lets through. Storing the same
    // record again must not delete it, hence the pointer comparison.
    PlanetBuildingEvent*& stored = slots[slot->id];
    if (stored && stored != slot) {
        stored->setOwner(nullptr);
        delete stored;
    }
    stored = slot;
}

void Planet::deleteSlots()
{
    // The map holds dangling pointers until it is cleared after the loop, so nothing in between
    // may look a slot up.
    for (auto& entry : slots) {
        entry.second->setOwner(nullptr);
        delete entry.second;
    }
    slots.clear();
}

PlanetBuildingEvent* Planet::getSlot(int32_t slotId) const
{
    const auto found = slots.find(slotId);
    return found == slots.end() ? nullptr : found->second;
}

bool Planet::hasFreeSlot() const
{
    // Orbit slots count here but not in collectFreeSlots, so this can be true while randomFreeSlot
    // returns null.
    return std::any_of(slots.begin(), slots.end(),
                       [](const SlotMap::value_type& entry) { return isFree(entry.second); });
}

bool Planet::hasXenoRuin() const
{
    return std::any_of(slots.begin(), slots.end(),
                       [](const SlotMap::value_type& entry) { return entry.second->isFinishedState(); });
}

int32_t Planet::nextSlotId() const
{
    // The last key of the ordered map is the largest id. Gaps are not refilled: ids 0, 1 and 5
    // give 6, and an empty planet gives 1. The 64-bit type keeps the addition from overflowing at
    // the largest 32-bit id.
    const int64_t largest = slots.empty() ? 0 : slots.rbegin()->first;
    return truncateTo<int32_t>(static_cast<double>(std::max<int64_t>(largest + 1, 1)));
}

void Planet::addSurfaceSlot()
{
    // A full planet is left unchanged, without a message.
    if (static_cast<int32_t>(slots.size()) < MAX_SLOTS)
        storeSlot(new PlanetBuildingEvent(nextSlotId(), SLOT_SURFACE, id));
}

void Planet::addOrbitSlot()
{
    if (static_cast<int32_t>(slots.size()) < MAX_SLOTS)
        storeSlot(new PlanetBuildingEvent(nextSlotId(), SLOT_ORBIT, id));
}

void Planet::removeOrbitSlot()
{
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        // The orbit slot with the lowest id goes, whether or not it is occupied. Erasing
        // invalidates the iterator, so the method returns at once.
        if (it->second->type == SLOT_ORBIT) {
            it->second->setOwner(nullptr);
            delete it->second;
            slots.erase(it);
            return;
        }
    }
}

void Planet::removeSurfaceSlot()
{
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        // Industrial, research and social slots count as surface slots here, so the lowest id
        // among them and the plain ones is removed.
        if (it->second->type != SLOT_ORBIT) {
            it->second->setOwner(nullptr);
            delete it->second;
            slots.erase(it);
            return;
        }
    }
}

void Planet::clearComponents()
{
    // The slots themselves stay, with their ids, types and bonuses; only what was built or queued
    // on them is reset.
    for (auto& entry : slots) {
        PlanetBuildingEvent* slot = entry.second;
        slot->link(-1, nullptr);
        slot->buildingFinished = false;
        slot->constructionQueueId = -1;
    }
}

PlanetBuildingEvent* Planet::findFreeSlot(int32_t type) const
{
    for (const auto& entry : slots)
        if (entry.second->type == type && isFree(entry.second))
            return entry.second;
    return nullptr;
}

// Falls back in steps: the wanted type, then a plain surface slot, then a random free slot that is
// not in orbit. A caller asking for an orbit slot may therefore receive one on the ground.
PlanetBuildingEvent* Planet::findFreeSlotPreferring(int32_t type) const
{
    if (PlanetBuildingEvent* slot = findFreeSlot(type))
        return slot;
    if (PlanetBuildingEvent* slot = findFreeSlot(SLOT_SURFACE))
        return slot;
    return randomFreeSlot();
}

std::vector<PlanetBuildingEvent*> Planet::collectFreeSlots() const
{
    std::vector<PlanetBuildingEvent*> free;
    for (const auto& entry : slots)
        if (isFree(entry.second) && entry.second->type != SLOT_ORBIT)
            free.push_back(entry.second);
    return free;
}

PlanetBuildingEvent* Planet::randomFreeSlot() const
{
    const std::vector<PlanetBuildingEvent*> free = collectFreeSlots();
    if (free.empty())
        return nullptr;
    // Both bounds are inclusive, so three free slots draw an index from 0 to 2; the empty list has
    // already returned.
    return free[static_cast<size_t>(randomInt(0, static_cast<int>(free.size()) - 1))];
}

// ---- characteristics and queries --------------------------------------------------------------------

void Planet::addCharacteristic(int32_t value) { characteristics.insert(value); }

void Planet::removeCharacteristic(int32_t value) { characteristics.erase(value); }

bool Planet::hasPlanetaryShield() const
{
    for (const auto& entry : slots) {
        const PlanetBuildingEvent* slot = entry.second;
        // A shield still under construction does not count.
        if (slot->getOrder() && slot->buildingFinished &&
            slot->getOrder()->getSpecialComponentType() == STRUCTURE_PLANETARYSHIELD)
            return true;
    }
    return false;
}

Ogre::ColourValue Planet::getShieldColour(const GameData* gameData) const
{
    // Transparent black is the answer for missing game data, an unknown owner, no finished shield,
    // or a race outside 0 to 2.
    const Faction* owner = gameData ? gameData->getFaction(factionID) : nullptr;
    if (!owner || !hasPlanetaryShield())
        return Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f);
    switch (owner->race) {
    case 0:
        return Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f);
    case 1:
        return Ogre::ColourValue(1.0f, 0.0f, 0.0f, 0.0f);
    case 2:
        return Ogre::ColourValue(0.0f, 1.0f, 0.0f, 0.0f);
    default:
        return Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

float Planet::getSuitability(int race) const
{
    // The cast of a null model is null too, so a planet without a model scores 0 like a gas
    // planet.
    const auto* solid = dynamic_cast<const PlanetModelSolid*>(model.get());
    if (consistency == PLANET_GAS || !solid)
        return 0.0f;
    // With vegetation 0.6 and water 0.5, race 0 scores 0.85, race 1 scores 0.5 and race 2 scores
    // 0.8. Sums above 1 are cut to 1, and other races stay at 0.
    float suitability = 0.0f;
    if (race == 0)
        suitability = solid->vegetation + 0.5f * solid->water;
    else if (race == 1)
        suitability = 1.0f - solid->water;
    else if (race == 2)
        suitability = solid->water + 0.5f * solid->vegetation;
    return std::min(std::max(suitability, 0.0f), 1.0f);
}

bool Planet::isMainPlanet() const { return dynamics && dynamics->mainPlanet; }

bool Planet::isFreeForColony(const PlanetComponentDefinition* component) const
{
    for (const auto& entry : slots) {
        const PlanetBuildingEvent* slot = entry.second;
        if (!slot->buildingFinished)
            continue;
        // A finished slot blocks the colony unless it holds a xeno ruin or the very component
        // asked about, compared by pointer. A finished slot with no definition blocks as well,
        // while unfinished ones were skipped above.
        const PlanetComponentDefinition* held = PlanetRules::definitionOf(*slot);
        const bool ruin = held && held->componentType == STRUCTURE_XENORUIN;
        if (!ruin && (!held || held != component))
            return false;
    }
    // A colony order already waiting in the queue rules out a second one.
    return !constructionQueue.hasColonyOrder();
}

float Planet::getSystemResearchBonus() const
{
    return dynamics ? dynamics->sumCompletedBonus(BONUS_INCREASED_RESEARCH_POINTS) : 0.0f;
}

SpaceUnitVisualView* Planet::getVisibleVisual() const { return isDead() ? nullptr : getVisual(); }
