#include "ships/BattleProjectileRegistry.h"

#include "ships/BeamProjectile.h"
#include "ships/BulletPool.h"
#include "ships/BulletProjectile.h"
#include "gamedata/SpaceUnit.h"

BattleProjectileRegistry::BattleProjectileRegistry(RemoteServer* owner, size_t maxBullets, size_t maxBeams)
    : owner(owner), maxBullets(maxBullets), maxBeams(maxBeams)
{
}

BattleProjectileRegistry::~BattleProjectileRegistry()
{
    for (auto& entry : beams)
        delete entry.second;
    for (auto& entry : rockets)
        delete entry.second;
}

bool BattleProjectileRegistry::addBullet(BulletProjectile*) { return false; }
bool BattleProjectileRegistry::addBeam(BeamProjectile* beam)
{
    delete beam;
    return false;
}
bool BattleProjectileRegistry::addRocket(SpaceUnit* rocket)
{
    delete rocket;
    return false;
}
bool BattleProjectileRegistry::readEndedBullets(BitStream&) { return false; }
bool BattleProjectileRegistry::readBeams(BitStream&) { return false; }

BulletProjectile* BattleProjectileRegistry::findBullet(int32_t id) const
{
    auto found = bullets.find(id);
    return found == bullets.end() ? nullptr : found->second;
}

BeamProjectile* BattleProjectileRegistry::findBeam(int32_t id) const
{
    auto found = beams.find(id);
    return found == beams.end() ? nullptr : found->second;
}
