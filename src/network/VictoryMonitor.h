#pragma once
// Watches the server's match for the winning condition chosen in the lobby (total annihilation, homeworld
// defender, galactic conqueror) and declares factions lost or won through the server interface. Created and
// owned by the server for a match without mission; ticked every frame.
#include <cstdint>
#include <map>
#include <set>

class Faction;
class GameData;
class ServerBase;
class ServerClock;
class Planet;

class VictoryMonitor {
public:
    static constexpr int CONDITION_TOTAL_ANNIHILATION = 0;
    static constexpr int CONDITION_HOMEWORLD_DEFENDER = 1;
    static constexpr int CONDITION_GALACTIC_CONQUEROR = 2;
    static constexpr int START_DELAY_SECONDS = 5;
    // Races below this one are playable (human, xor, arthrox); the guilds are not.
    static constexpr int FIRST_UNPLAYABLE_RACE = 3;

    // Reads the time from the clock (not owned); null reads the wall clock.
    explicit VictoryMonitor(ServerClock* clock = nullptr);
    ~VictoryMonitor();
    VictoryMonitor(const VictoryMonitor&) = delete;
    VictoryMonitor& operator=(const VictoryMonitor&) = delete;

    // False for a null server. Otherwise waits 5 s from now, takes the server's match and its playable
    // factions, and clears the three condition flags.
    bool start(ServerBase* server);
    // 0, 1 or 2 switches its condition on; any other value changes nothing.
    void enable(int condition);
    // The enabled checks, once the delay has passed and while some playable faction is undecided.
    void tick();
    void setClock(ServerClock* value) { clock = value; }

    const std::set<int32_t>& getDecided() const { return mDecided; }
    bool isTotalAnnihilation() const { return mTotalAnnihilation; }
    bool isHomeworldDefender() const { return mHomeworldDefender; }
    bool isGalacticConqueror() const { return mGalacticConqueror; }

private:
    int64_t now() const;
    bool isDecided(int32_t factionId) const { return mDecided.count(factionId) != 0; }
    bool oneLeft() const;
    void declareWon(int32_t factionId);
    void declareLost(int32_t factionId);
    void checkTotalAnnihilation();
    void checkHomeworldDefender();
    void checkGalacticConqueror();
    // The planets of the match are those its star systems hold.
    bool ownsPlanet(int32_t factionId) const;
    const Planet* findPlanet(int32_t planetId) const;
    int countControlledStarsystems(int32_t factionId) const;
    // The faction by id in the match; a faction removed since the start is passed over.
    Faction* playableFaction(int32_t factionId) const;

    ServerClock* clock;
    ServerBase* mServer = nullptr;
    GameData* mGameData = nullptr;
    int64_t mStartTime;
    int mDelay = 0;
    bool mTotalAnnihilation = false;
    bool mGalacticConqueror = false;
    bool mHomeworldDefender = false;
    std::set<int32_t> mDecided;
    std::map<int32_t, Faction*> mPlayableFactions;
    int mPlayableCount = 0;
};
