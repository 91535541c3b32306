/*
 * Keeps a client's live projectiles in maps by id and decides when each one leaves. A new
 * projectile passes the cap and duplicate checks, is stored, and is then announced on the channel
 * of its kind. Later the step's lists are decoded from the bit stream into temporary entries and
 * applied only once the whole list has been read, so a broken packet changes nothing. Bullets
 * return to the shared pool, while beams and rockets are deleted, so a pointer handed in must not
 * be used after a refusal.
 */
#include "ships/BattleProjectileRegistry.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/Logging.h"
#include "gamedata/SpaceUnit.h"
#include "ships/BeamProjectile.h"
#include "ships/BulletPool.h"
#include "ships/BulletProjectile.h"
#include "ships/DataMessage.h"
#include "transport/BitStream.h"

namespace {

// The fewest bits one entry of the step's lists takes: flag, id and impact bit; id and dead bit.
constexpr size_t ENDED_BULLET_BITS = 1 + 32 + 1;
constexpr size_t BEAM_STATE_BITS = 32 + 1;
// Impact points travel ten times larger, for the packed vector's precision.
constexpr float IMPACT_SCALE = 10.0f;

struct EndedEntry {
    int32_t id = -1;
    bool hasImpact = false;
    Ogre::Vector3 impact = Ogre::Vector3::ZERO;
};

struct BeamEntry {
    int32_t id = -1;
    bool dead = false;
    Ogre::Vector3 end = Ogre::Vector3::ZERO;
};

bool finite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returning false rejects the whole list, so it is kept for failed reads. An impact that decodes
// to a non-finite point only clears hasImpact: the bullet still ends, just without a point. A sent
// x of 125 becomes 12.5.
bool readEnded(BitStream& stream, EndedEntry& entry)
{
    if (!stream.readInt32(entry.id) || !stream.readBit(entry.hasImpact))
        return false;
    if (!entry.hasImpact)
        return true;
    Ogre::Vector3 scaled;
    if (!stream.readVector(scaled.x, scaled.y, scaled.z))
        return false;
    entry.impact = scaled * (1.0f / IMPACT_SCALE);
    entry.hasImpact = finite(entry.impact);
    return true;
}

bool readBeamEntry(BitStream& stream, BeamEntry& entry)
{
    if (!stream.readInt32(entry.id) || !stream.readBit(entry.dead))
        return false;
    // A dead entry stops after its id and dead bit. Reading an end point for it would consume bits
    // of the next entry and shift the rest of the list.
    return entry.dead || (stream.readFloat(entry.end.x) && stream.readFloat(entry.end.y) && stream.readFloat(entry.end.z));
}

void logNotice(const std::string& text) { logNetwork("Client(RemoteServer):: " + text); }

} // namespace

BattleProjectileRegistry::BattleProjectileRegistry(RemoteServer* owner, size_t maxBullets, size_t maxBeams)
    : owner(owner), maxBullets(maxBullets), maxBeams(maxBeams)
{
    // With one bullet allowed per bucket, the eight or more buckets reserved here take the first
    // eight bullets without rehashing.
    bullets.max_load_factor(1.0f);
    bullets.rehash(8);
}

BattleProjectileRegistry::~BattleProjectileRegistry()
{
    if (!bullets.empty()) {
        BulletPool* pool = BulletPool::getSingleton();
        for (auto& entry : bullets) {
            entry.second->setDead(true);
            pool->release(entry.second);
        }
    }
    // A beam still shown ends its visual first, so the visual never reaches back into a deleted record.
    for (auto& entry : beams) {
        entry.second->setDead(true);
        delete entry.second;
    }
    for (auto& entry : rockets)
        delete entry.second;
}

void BattleProjectileRegistry::announce(void* projectile, int channel)
{
    DataMessage event(projectile);
    dispatcher.broadcast(event, channel);
}

bool BattleProjectileRegistry::addBullet(BulletProjectile* bullet)
{
    if (!bullet)
        return false;
    // The cap is tested before the id, so a full registry reports the limit even for a duplicate.
    // With a cap of 2 and two bullets held, the third is refused whatever its id.
    const char* refusal = nullptr;
    if (bullets.size() >= maxBullets)
        refusal = "bullet limit reached";
    else if (bullets.count(bullet->id))
        refusal = "bullet id already in flight";
    if (refusal) {
        // The id is read for the log before the release, after which the bullet belongs to the
        // pool again.
        logNotice(std::string(refusal) + ", bullet " + std::to_string(bullet->id) + " dropped");
        bullet->setDead(true);
        BulletPool::getSingleton()->release(bullet);
        return false;
    }
    // Stored before it is announced, so a handler that looks the id up already finds the bullet.
    bullets[bullet->id] = bullet;
    announce(bullet, BULLET_CHANNEL);
    return true;
}

bool BattleProjectileRegistry::addBeam(BeamProjectile* beam)
{
    if (!beam)
        return false;
    const char* refusal = nullptr;
    if (beams.size() >= maxBeams)
        refusal = "beam limit reached";
    else if (beams.count(beam->id))
        refusal = "beam id already live";
    if (refusal) {
        logNotice(std::string(refusal) + ", beam " + std::to_string(beam->id) + " dropped");
        delete beam;
        return false;
    }
    beams[beam->id] = beam;
    announce(beam, BEAM_CHANNEL);
    return true;
}

bool BattleProjectileRegistry::addRocket(SpaceUnit* rocket)
{
    if (!rocket)
        return false;
    const char* refusal = nullptr;
    if (rockets.size() >= maxBullets)
        refusal = "rocket limit reached";
    else if (rockets.count(rocket->id))
        refusal = "rocket id already in flight";
    if (refusal) {
        logNotice(std::string(refusal) + ", rocket " + std::to_string(rocket->id) + " dropped");
        delete rocket;
        return false;
    }
    rockets[rocket->id] = rocket;
    announce(rocket, ROCKET_CHANNEL);
    return true;
}

bool BattleProjectileRegistry::endBullet(int32_t id, const Ogre::Vector3* impactPoint)
{
    auto found = bullets.find(id);
    if (found == bullets.end())
        return false;
    BulletProjectile* bullet = found->second;
    // The map entry goes first, so the registry never holds a pointer to a bullet already back in
    // the pool. The impact point is set before the dead flag, so it is in place when the bullet
    // dies.
    bullets.erase(found);
    if (impactPoint)
        bullet->setImpact(*impactPoint);
    bullet->setDead(true);
    BulletPool::getSingleton()->release(bullet);
    return true;
}

void BattleProjectileRegistry::updateBeam(int32_t id, bool dead, const Ogre::Vector3& endPoint)
{
    BeamProjectile* beam = findBeam(id);
    // Death is final: if one list names beam 7 as dead and then as alive, the second entry is
    // ignored and the beam is still removed.
    if (!beam || beam->isDead())
        return;
    if (dead) {
        beam->setDead(true);
        return;
    }
    beam->endPoint = endPoint;
    beam->updated = true;
}

size_t BattleProjectileRegistry::removeDeadBeams()
{
    size_t removed = 0;
    // The loop header has no increment because erase already returns the next element; advancing
    // again would skip a beam or step past the end.
    for (auto it = beams.begin(); it != beams.end();) {
        if (!it->second->isDead()) {
            ++it;
            continue;
        }
        delete it->second;
        it = beams.erase(it);
        ++removed;
    }
    return removed;
}

bool BattleProjectileRegistry::readEndedBullets(BitStream& stream)
{
    std::vector<EndedEntry> ended;
    // The unread bits bound the entry count before anything is stored: at 34 bits for the shortest
    // entry, 340 unread bits leave room for at most 10.
    if (!stream.readFlaggedList(ended, stream.getNumberOfUnreadBits() / ENDED_BULLET_BITS, readEnded))
        return false;
    for (const EndedEntry& entry : ended)
        endBullet(entry.id, entry.hasImpact ? &entry.impact : nullptr);
    return true;
}

bool BattleProjectileRegistry::readBeams(BitStream& stream)
{
    std::vector<BeamEntry> states;
    if (!stream.readCountedList(states, INT32_MAX, BEAM_STATE_BITS, readBeamEntry))
        return false;
    for (const BeamEntry& entry : states) {
        // The finite test applies to live beams only, since a dead entry carries no end point and
        // must always get through.
        if (!entry.dead && !finite(entry.end))
            continue; // the beam keeps its last end point
        updateBeam(entry.id, entry.dead, entry.end);
    }
    // This sweep also takes beams that were already dead before the list came, such as one whose
    // own time ran out.
    removeDeadBeams();
    return true;
}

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

SpaceUnit* BattleProjectileRegistry::findRocket(int32_t id) const
{
    auto found = rockets.find(id);
    return found == rockets.end() ? nullptr : found->second;
}
