#include "client/RemoteServer.h"

#include "ships/BattleRecord.h"

RemoteServer::PacketResult RemoteServer::handleBattleMessage(uint8_t, BitStream&) { return PacketResult::NotHandled; }

BattleRecord* RemoteServer::findBattle(int32_t battleId) const
{
    auto found = mBattles.find(battleId);
    return found == mBattles.end() ? nullptr : found->second;
}

int RemoteServer::getBattleId(int starsystem) const
{
    for (const auto& entry : mBattles)
        if (entry.second && entry.second->starsystemId == starsystem && entry.second->state != BattleRecord::STATE_ENDED)
            return entry.first;
    return -1;
}

bool RemoteServer::isCurrentBattle(int32_t) const { return false; }

void RemoteServer::adoptBattle(BattleRecord* record)
{
    if (!record)
        return;
    if (mBattles.count(record->id)) {
        delete record;
        return;
    }
    mBattles[record->id] = record;
}
