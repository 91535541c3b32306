#pragma once
// Stands in for the Steamworks calls the game makes (start, callbacks, shutdown, game language, persona).
// There is no Steam client here, so init() reports "not running" unless a local backend is configured:
// by a test, or by the player with the environment variable
//     VARDANE_STEAM_LOCAL=language:persona      e.g.  VARDANE_STEAM_LOCAL=german:Ilsa
// (language: 1-32 lower-case letters as Steam names them; persona: UTF-8, 1-64 characters kept).
// The local backend also keeps the user's statistics and achievements, in the per-user folder through the
// storage the application installs (without one they live in memory until the process ends); nothing is
// sent anywhere. Its answers come, as Steam's do, only from runCallbacks.
// Process-wide state, main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The user's statistics and achievements as the backend keeps them.
struct SteamUserStatsData {
    struct Stat {
        bool isFloat = false;
        int32_t intValue = 0;
        float floatValue = 0.0f;
    };
    std::map<std::string, Stat> stats;
    std::map<std::string, bool> achievements;
};

// Where the local backend keeps the user's statistics between processes.
class SteamStatsStorage {
public:
    virtual ~SteamStatsStorage() = default;
    // Fills data; a missing or broken record leaves it empty (every statistic 0, nothing achieved).
    virtual void load(SteamUserStatsData& data) = 0;
    // False when nothing could be written; the old record then stays.
    virtual bool save(const SteamUserStatsData& data) = 0;
};

// The three statistics callbacks, delivered from runCallbacks.
class SteamStatsListener {
public:
    virtual ~SteamStatsListener() = default;
    virtual void onUserStatsReceived(uint64_t gameId, int result) = 0;
    virtual void onUserStatsStored(uint64_t gameId, int result) = 0;
    virtual void onUserAchievementStored(uint64_t gameId, const std::string& achievement) = 0;
};

class SteamLayer {
public:
    // Starts the layer; true when a local backend is configured and reports running. Safe to call again.
    static bool init();
    // Called every 2 s whether or not Steam runs; counts the calls.
    static void runCallbacks();
    static void shutdown();
    static bool isRunning();
    // The backend's game language ("english", "german", ...); empty while not running.
    static std::string getCurrentGameLanguage();
    // The local user's persona name; empty while not running.
    static std::wstring getPersonaName();
    static int getCallbackRunCount();

    // Results as Steam numbers them.
    static constexpr int RESULT_OK = 1;
    static constexpr int RESULT_FAIL = 2;
    static constexpr int RESULT_INVALID_PARAM = 8;
    // The application id of this game; 0 while not running.
    static uint32_t getAppId();
    static bool isLoggedOn();
    // Asks for the user's statistics; the next callback run delivers "received". False while not running.
    static bool requestCurrentStats();
    // Read and set by name; a statistic never set reads 0. False while not running, before the statistics
    // were received, or (getting) when the name holds the other kind.
    static bool getStat(const std::string& name, int32_t& value);
    static bool getStat(const std::string& name, float& value);
    static bool setStat(const std::string& name, int32_t value);
    static bool setStat(const std::string& name, float value);
    static bool getAchievement(const std::string& name, bool& achieved);
    static bool setAchievement(const std::string& name);
    // Keeps what was set; the next callback run delivers "stored" (and "achievement stored" per newly
    // unlocked achievement). A float that is not finite breaks the store: nothing is kept, the values go
    // back to the kept ones and "stored" carries RESULT_INVALID_PARAM.
    static bool storeStats();
    // One listener at a time; null removes it.
    static void setStatsListener(SteamStatsListener* listener);
    // The application's storage (borrowed); null keeps the statistics in memory only.
    static void setStatsStorage(SteamStatsStorage* storage);

    // Tests: every statistics call by name ("RequestCurrentStats", "SetStat NAME 5", "StoreStats", ...).
    static void setCallRecorderForTest(std::function<void(const std::string&)> recorder);
    // Tests: a callback as another game's or a failed request would bring it, delivered at the next run.
    static void queueStatsReceivedForTest(uint64_t gameId, int result);
    static void queueStatsStoredForTest(uint64_t gameId, int result);

    // Tests: the backend init() uses from now on, in place of the environment variable.
    static void setLocalBackendForTest(bool running, const std::string& language, const std::wstring& persona);
    // Tests: back to the state of a fresh process (no test backend, not running, no calls counted).
    static void resetForTest();

    // The application id the local backend reports.
    static constexpr uint32_t LOCAL_APP_ID = 1;

private:
    struct Backend {
        bool configured = false;
        bool running = false;
        std::string language;
        std::wstring persona;
    };
    static Backend backendFromEnvironment();
    static Backend& testBackend();
    static Backend& active();
    static int& callbackRuns();
};
