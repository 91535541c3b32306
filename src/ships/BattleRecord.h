#pragma once
// One battle of the current battle phase: its star system, the factions and players taking part, who has
// reported the step the battle waits for, its state and fighting time, and the battle's physics world and
// statistics log, which it owns. The server's battle map owns the records.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class BattleLogData;
class BattleProjectileRegistry;
class BulletDatas;
class GameData;

class BattleRecord {
public:
    static constexpr int32_t STATE_CREATED = 0;
    static constexpr int32_t STATE_INITIALISED = 1;
    static constexpr int32_t STATE_RUNNING = 2;
    static constexpr int32_t STATE_PAUSED = 3;
    static constexpr int32_t STATE_ENDED = 4;

    BattleRecord();
    // The participants go into factions (ascending) and ready (all false); withLog creates the battle's log.
    BattleRecord(int32_t id, int32_t starsystemId, const std::set<int32_t>& participants, bool isMission,
                 float endTestDelay, float timeLimit, bool withLog);
    // Deletes the physics world, then the log.
    virtual ~BattleRecord();
    BattleRecord(const BattleRecord&) = delete;
    BattleRecord& operator=(const BattleRecord&) = delete;

    bool hasFaction(int32_t factionId) const;
    // True when every entry is set, and when there is none.
    bool allFactionsReady() const;
    // Clears every ready entry, then sets the state.
    void setState(int32_t value);
    // Only for a participating faction.
    void setReady(int32_t factionId, bool flag);
    bool isReady(int32_t factionId) const;
    // Sets the physics world's started flag.
    void startPhysics();
    // The log registers the factions present in the star system, with their strength.
    void onBattleStart();
    // Clears the physics world's started flag, then evaluates the log once (statistics and battle logs).
    void onBattleEnd();
    // The match the battle is fought in: the physics world's; null before the world is built.
    GameData* getGameData() const;

    int32_t id = -1;
    int32_t starsystemId = -1;
    std::vector<int32_t> factions;
    std::vector<int32_t> clients;
    std::map<int32_t, bool> ready;
    int32_t state = STATE_CREATED;
    bool isMission = false;
    std::unique_ptr<BulletDatas> physics;
    float elapsed = 0.0f;
    float endTestDelay = 0.0f;
    float timeLimit = -1.0f;
    std::unique_ptr<BattleLogData> log;
    // The client's projectiles of the battle (the client's records only).
    std::unique_ptr<BattleProjectileRegistry> projectiles;
};
