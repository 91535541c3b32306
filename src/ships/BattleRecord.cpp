/*
 * Tracks who takes part in a battle and whether each faction has reported for the current step.
 * Changing the state clears the reports, so every step is waited for afresh. The physics world and
 * the log are optional, and calls that need them do nothing when they are absent.
 */
#include "ships/BattleRecord.h"

#include <algorithm>

#include "ships/BattleProjectileRegistry.h"
#include "ships/BulletDatas.h"
#include "statistics/BattleLogData.h"

BattleRecord::BattleRecord() = default;

BattleRecord::BattleRecord(int32_t id, int32_t starsystemId, const std::set<int32_t>& participants, bool isMission,
                           float endTestDelay, float timeLimit, bool withLog)
    : id(id),
      starsystemId(starsystemId),
      factions(participants.begin(), participants.end()),
      isMission(isMission),
      endTestDelay(endTestDelay),
      timeLimit(timeLimit)
{
    // These are the only keys ready ever gets; a report from any other faction finds no entry and
    // is dropped, so it cannot hold up allFactionsReady.
    for (int32_t faction : factions)
        ready[faction] = false;
    if (withLog)
        log = std::make_unique<BattleLogData>(*this, starsystemId);
}

BattleRecord::~BattleRecord()
{
    // Explicit because the order matters: members would otherwise be destroyed in reverse
    // declaration order, which deletes the log before the physics world.
    projectiles.reset();
    physics.reset();
    log.reset();
}

bool BattleRecord::hasFaction(int32_t factionId) const
{
    return std::find(factions.begin(), factions.end(), factionId) != factions.end();
}

bool BattleRecord::allFactionsReady() const
{
    return std::all_of(ready.begin(), ready.end(), [](const auto& entry) { return entry.second; });
}

void BattleRecord::setState(int32_t value)
{
    for (auto& entry : ready)
        entry.second = false;
    state = value;
}

void BattleRecord::setReady(int32_t factionId, bool flag)
{
    const auto found = ready.find(factionId);
    if (found != ready.end())
        found->second = flag;
}

bool BattleRecord::isReady(int32_t factionId) const
{
    const auto found = ready.find(factionId);
    return found != ready.end() && found->second;
}

void BattleRecord::startPhysics()
{
    if (physics)
        physics->started = true;
}

void BattleRecord::onBattleStart()
{
    if (log)
        log->collectParticipants();
}

void BattleRecord::onBattleEnd()
{
    if (physics)
        physics->started = false;
    if (log)
        log->writeCsvLogs();
}

GameData* BattleRecord::getGameData() const { return physics ? physics->gameData : nullptr; }
