// The ship visual's reactions to hits: effects, sounds and music by the hitting weapon's grade, the damage
// stages of the hull, and the loss with its destruction sequence.
#include "starsystem/SpaceshipVisual.h"

#include <cmath>

#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "core/Utilities.h"
#include "core/SoundCategory.h"
#include "gamedata/LocalFaction.h"
#include "scene/EffectSpawn.h"
#include "ships/NamedTemplate.h"
#include "ships/ShieldComponent.h"
#include "ships/ShipHull.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/UnitAliasAssigner.h"
#include "ships/WeaponComponent.h"
#include "starsystem/BulletManager.h"
#include "starsystem/DestructionSequence.h"

namespace {

constexpr int32_t BEAM_DELIVERY = 1;
// The message number given to every music broadcast here; what happened travels in the message's
// kind. A loss sends kind 3, the same value gradeMusicKind() gives a heavy hit, but without a
// position.
constexpr int32_t MUSIC_ADD_INTENSITY = 0;
constexpr int32_t MUSIC_LOSS_KIND = 3;
// The hull's explosion templates by kind.
constexpr int32_t EXPLOSION_MEDIUM = 5;
constexpr int32_t EXPLOSION_HEAVY = 6;
constexpr int32_t FIRE_MEDIUM = 8;
constexpr int32_t FIRE_HEAVY = 9;
constexpr int32_t DEBRIS_LIGHT = 10;
constexpr int32_t DEBRIS_MEDIUM = 11;
// The speech commands of the ship's reports.
constexpr int32_t CUE_SELF_DESTROYED = 34;
constexpr int32_t CUE_DAMAGED = 35;
constexpr int32_t CUE_SHIELDS_LOW = 36;
constexpr int32_t CUE_SHIELDS_DOWN = 37;
constexpr int32_t CUE_UNDER_ATTACK = 40;

// A null component or one that is no weapon yields -1, which never equals BEAM_DELIVERY, so such a
// hit is treated like a shot and not like a beam.
int32_t deliveryOf(const ShipComponent* weapon)
{
    const auto* shot = dynamic_cast<const WeaponComponent*>(weapon);
    return shot ? shot->weaponType : -1;
}

// Whole hit points at or above the mark before and below it after.
bool crosses(int32_t before, int32_t after, int32_t maximum, double mark)
{
    // With a maximum of 100 and a mark of 0.8 the line is 80: 80 to 79 crosses it, 85 to 80 does
    // not yet, 79 to 70 no longer does. A mark therefore counts once on the way down, and again
    // only after the value has climbed back to it.
    const double line = mark * double(maximum);
    return double(before) >= line && double(after) < line;
}

} // namespace

// Callers pass the component's mountType. The -1 for unknown classes must be checked before the
// grade is used as an array index.
int32_t SpaceshipVisual::weaponGrade(int32_t weightClass)
{
    switch (weightClass) {
    case 0:
    case 2: return 0;
    case 1:
    case 3:
    case 5: return 1;
    case 4:
    case 6: return 2;
    default: return -1;
    }
}

// Null for a missing grade; onHit() takes that as no impact sound.
const char* SpaceshipVisual::hullSoundKey(int32_t grade)
{
    static const char* const keys[] = {"soundImpactLight", "soundImpactMedium", "soundImpactHeavy"};
    return grade >= 0 && grade <= 2 ? keys[grade] : nullptr;
}

int32_t SpaceshipVisual::gradeSoundCategory(int32_t grade)
{
    return grade >= 0 && grade <= 2 ? 33 + grade : 46;
}

// Falls back to the light kind, so a hit without a grade still raises the battle music.
int32_t SpaceshipVisual::gradeMusicKind(int32_t grade)
{
    return grade >= 0 && grade <= 2 ? 1 + grade : 1;
}

int SpaceshipVisual::damageStage(int32_t before, int32_t after, int32_t maximum)
{
    // The upper pair is tested first and wins: of 100 points, a hit from 90 to 10 passes all four
    // marks and returns 1, while one from 50 to 30 returns 2.
    if (crosses(before, after, maximum, 0.8) || crosses(before, after, maximum, 0.6))
        return 1;
    if (crosses(before, after, maximum, 0.4) || crosses(before, after, maximum, 0.2))
        return 2;
    return 0;
}

void SpaceshipVisual::spawnAt(const ExplosionTemplate* source, const Ogre::Vector3& offset,
                              const Ogre::Vector3& direction)
{
    if (source)
        addEffect(new EffectSpawn(direction, offset, source), true);
}

void SpaceshipVisual::spawnHullTemplate(int32_t type, const Ogre::Vector3& offset, const Ogre::Vector3& direction)
{
    // A unit without a hull, or a hull without this template, simply shows nothing, so callers
    // need not check. The size factor is set before addEffect() takes the spawn.
    const ShipHull* hull = getHull();
    const ExplosionTemplate* source = hull ? hull->getExplosionTemplate(type) : nullptr;
    if (!source)
        return;
    auto* spawn = new EffectSpawn(direction, offset, source);
    spawn->sizeFactor = BulletManager::effectSizeFactor(*hull);
    addEffect(spawn, true);
}

// Expects the damage to be applied already: hitpointsBefore is the old value, unit->hitpoints the
// new one, and the stage comes from comparing the two.
void SpaceshipVisual::onHit(const ShipComponent* weapon, const Ogre::Vector3& offset, const Ogre::Vector3& direction,
                            int32_t hitpointsBefore, SpaceUnit* shooter)
{
    if (!unit || isDead())
        return;
    const auto* shot = dynamic_cast<const WeaponComponent*>(weapon);
    const int32_t weightClass = weapon ? weapon->mountType : -1;
    const int32_t grade = weaponGrade(weightClass);
    const int32_t delivery = deliveryOf(weapon);
    if (shot && shot->weaponTemplate)
        spawnAt(shot->weaponTemplate->impactExplosion, offset, direction);
    const ShipHull* hull = getHull();
    const char* key = hullSoundKey(grade);
    if (delivery != BEAM_DELIVERY && hull && key) {
        const SoundSet::Sound* sound = hull->getSounds().getActiveSound(key);
        if (sound && !sound->first.empty() && !sound->second.empty()) {
            SoundMessage play(getSoundObjectId(), sound->first, sound->second, gradeSoundCategory(grade),
                              getPosition() + offset, Ogre::Vector3::ZERO, 1.0f);
            firstDispatcher.broadcast(play, SoundMessage::PLAY_CUE);
        }
    }
    MusicMessage music(gradeMusicKind(grade), getPosition());
    musicDispatcher.broadcast(music, MUSIC_ADD_INTENSITY);

    const bool local = isLocal();
    // True only when the hull was still whole before this hit, so continued fire does not repeat
    // the call.
    if (local && hitpointsBefore == unit->hitpointsmax)
        speakCommand(CUE_UNDER_ATTACK, false);
    const int32_t hp = unit->hitpoints;
    const int stage = damageStage(hitpointsBefore, hp, unit->hitpointsmax);
    if (stage == 1) {
        spawnHullTemplate(EXPLOSION_MEDIUM, offset, direction);
        spawnHullTemplate(FIRE_MEDIUM, offset, direction);
        if (local)
            speakCommand(CUE_DAMAGED, false);
    } else if (stage == 2) {
        spawnHullTemplate(EXPLOSION_HEAVY, offset, direction);
        spawnHullTemplate(FIRE_HEAVY, offset, direction);
    }
    // Extras for a ship that survives, chosen by the exact weight class and not by the grade:
    // classes 0, 1, 5 and 6 add nothing. Class 4 adds its explosion for beams too.
    if (hp > 0) {
        if (weightClass == 2 && delivery != BEAM_DELIVERY)
            spawnHullTemplate(DEBRIS_LIGHT, offset, direction);
        else if (weightClass == 3 && delivery != BEAM_DELIVERY)
            spawnHullTemplate(DEBRIS_MEDIUM, offset, direction);
        else if (weightClass == 4)
            spawnHullTemplate(EXPLOSION_HEAVY, offset, direction);
        return;
    }
    // Zero hit points alone are not enough; the unit must also be flagged destroyed. Until then
    // the loss stays open and a later hit can still trigger it.
    if (!destructionHandled && unit->destroyed)
        onLoss(shooter);
}

void SpaceshipVisual::onLoss(SpaceUnit* shooter)
{
    // Set before anything else, since this flag is what keeps onHit() from running the loss a
    // second time.
    destructionHandled = true;
    // A countdown of exactly 0 creates no sequence, so getDestructionSequence() can be null after
    // a loss. NaN compares unequal to 0 and does reach the sequence.
    const float time = unit->destroyCountdown;
    // A broken time from the unit stream is logged by the sequence, which then schedules nothing.
    if (time != 0.0f)
        destructionSequence = std::make_unique<DestructionSequence>(
            unit, time, this, getHull() ? BulletManager::effectSizeFactor(*getHull()) : 1.0f);
    if (isLocal()) {
        // Addressed to nobody (3) and queued as info (2); forced except in a battle scene.
        speak(CUE_SELF_DESTROYED, 3, std::string(), 75, 1000, !(scene && scene->isBattle()), 2, 0);
        reportLoss();
        MusicMessage music(MUSIC_LOSS_KIND);
        musicDispatcher.broadcast(music, MUSIC_ADD_INTENSITY);
    }
    // Runs for ships of any faction, because the kill belongs to the shooter's side.
    reportKill(shooter);
    auto* ship = dynamic_cast<Spaceship*>(unit);
    if (ship && !ship->group)
        if (UnitAliasAssigner* aliases = UnitAliasAssigner::getSingletonPtr())
            aliases->releaseAlias(this);
}

// Like onHit(), runs after the shield energy was lowered. The spoken reports need only a shield,
// the effect also a generator and a weapon.
void SpaceshipVisual::spawnHitEffects(const ShipComponent* weapon, const Ogre::Vector3& offset,
                                      const Ogre::Vector3& direction, int32_t shieldBefore)
{
    auto* ship = dynamic_cast<Spaceship*>(unit);
    ShipShield* shield = ship ? ship->getShield() : nullptr;
    if (shield && isLocal()) {
        // Whole points, as the ship hands the energy before the hit.
        const int32_t cur = std::isfinite(shield->energy) ? int32_t(shield->energy) : 0;
        const int32_t max = shield->capacity;
        // Now and then only: a pilot does not call out every first hit on the shield.
        if (crosses(shieldBefore, cur, max, 0.9) && randomUpTo(1.0f) > 0.8f)
            speakCommand(CUE_UNDER_ATTACK, false);
        // Only one of these two is spoken per hit: with a capacity of 200, a drop from 120 to 5
        // passes both 100 and 10 and reports the low shield alone.
        if (crosses(shieldBefore, cur, max, 0.5))
            speakCommand(CUE_SHIELDS_LOW, false);
        else if (crosses(shieldBefore, cur, max, 0.05))
            speakCommand(CUE_SHIELDS_DOWN, false);
    }
    const ShieldComponent* generator = shield ? shield->getFirstGenerator() : nullptr;
    if (!generator || !weapon)
        return;
    // The order must match the grades of weaponGrade(), 0 light to 2 heavy, as the grade is the
    // index.
    const ExplosionTemplate* effects[] = {generator->impactEffectLight, generator->impactEffectMedium,
                                          generator->impactEffectHeavy};
    const int32_t grade = weaponGrade(weapon->mountType);
    if (grade >= 0)
        spawnAt(effects[grade], offset, direction);
}
