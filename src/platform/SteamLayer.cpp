/*
 * Stands in for the Steam client with a local backend that init copies from the test settings or
 * the environment. Statistics follow an asynchronous pattern: a request or store only queues its
 * outcome, and runCallbacks delivers it to the listener later. Reading and setting values
 * therefore needs init, requestCurrentStats and a runCallbacks in that order. The state lives in
 * function-local statics shared by the whole process, and nothing here locks them.
 */
#include "platform/SteamLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {
const size_t maxLanguageLength = 32;
const size_t maxPersonaLength = 64;
const char* const environmentName = "VARDANE_STEAM_LOCAL";

// Gives the UTF-8 sequence length for a lead byte and puts its payload bits in value. 0xC0 and
// 0xC1 could only begin overlong forms and 0xF5 upwards would exceed U+10FFFF, so these give 0, as
// do continuation bytes.
size_t sequenceLength(unsigned char lead, char32_t& value)
{
    if (lead < 0x80) { value = lead; return 1; }
    if (lead >= 0xC2 && lead <= 0xDF) { value = lead & 0x1F; return 2; }
    if (lead >= 0xE0 && lead <= 0xEF) { value = lead & 0x0F; return 3; }
    if (lead >= 0xF0 && lead <= 0xF4) { value = lead & 0x07; return 4; }
    return 0;
}

// One code point from text at pos (advanced past it); U+FFFD for a byte that starts no valid sequence.
char32_t decodeOne(const std::string& text, size_t& pos)
{
    char32_t value = 0;
    const size_t length = sequenceLength(static_cast<unsigned char>(text[pos]), value);
    // Checked before the loop reads further bytes, so a sequence cut off at the end of the text is
    // not read past it.
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Skips the lead alone, so the byte that broke the sequence is tried as a start
            // itself: 0xC3 0x41 gives U+FFFD and then "A".
            ++pos;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3 and gives 3 * 64 + 0x29 =
        // 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    // Two-byte forms need no test here, because leads below 0xC2 were already refused.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += length;
    return value;
}

std::wstring decodePersona(const std::string& text)
{
    std::wstring out;
    size_t pos = 0;
    // The limit counts decoded characters, not bytes; a longer name is cut, not refused.
    while (pos < text.size() && out.size() < maxPersonaLength)
        out.push_back(static_cast<wchar_t>(decodeOne(text, pos)));
    return out;
}

// Accepts 1 to 32 letters a to z, so "German" or "pt-br" makes the whole setting invalid.
bool isLanguageName(const std::string& language)
{
    if (language.empty() || language.size() > maxLanguageLength)
        return false;
    for (char c : language) {
        if (c < 'a' || c > 'z')
            return false;
    }
    return true;
}

// The statistics side of the local backend: what the user has (kept and being set), and the callbacks
// waiting for the next run.
struct StatsState {
    enum Kind { RECEIVED, STORED, ACHIEVEMENT_STORED };
    struct Pending {
        Kind kind;
        uint64_t gameId;
        int result;
        std::string name;
    };
    // kept is the last stored state and current the one being edited: setters change current, and
    // storeStats either copies it to kept or restores it from there.
    SteamUserStatsData kept;
    SteamUserStatsData current;
    // Turned on by the delivery in runCallbacks, not by the request; until then the getters and
    // setters return false.
    bool received = false;
    std::deque<Pending> pending;
    // The listener and the storage are not owned: they have to outlive their use here or be
    // replaced with null first.
    SteamStatsListener* listener = nullptr;
    SteamStatsStorage* storage = nullptr;
    std::function<void(const std::string&)> recorder;
};

StatsState& statsState()
{
    static StatsState state;
    return state;
}

// The public calls record themselves before their checks, so refused calls show up as well.
void record(const std::string& call)
{
    if (statsState().recorder)
        statsState().recorder(call);
}

uint64_t localGameId() { return SteamLayer::LOCAL_APP_ID; }

// The kept statistics again, from the storage when there is one.
void reloadKept()
{
    StatsState& state = statsState();
    if (state.storage) {
        // Loading into a fresh object means entries that the storage no longer has do not survive
        // from the old kept state.
        SteamUserStatsData loaded;
        state.storage->load(loaded);
        state.kept = loaded;
    }
    // Values set but not yet stored are lost here.
    state.current = state.kept;
}

void reportIgnoredSetting()
{
    std::fprintf(stderr, "%s is not language:persona (e.g. german:Ilsa); Steam stays not running\n",
                 environmentName);
}
}

SteamLayer::Backend SteamLayer::backendFromEnvironment()
{
    Backend backend;
    const char* value = std::getenv(environmentName);
    if (value == nullptr || value[0] == '\0')
        return backend;
    const std::string setting = value;
    const size_t colon = setting.find(':');
    // Split at the first colon, so a persona may contain more of them: "german:Ilsa:2" gives
    // "Ilsa:2". Without a colon both parts stay empty and the setting is reported as ignored.
    const std::string language = colon == std::string::npos ? std::string() : setting.substr(0, colon);
    const std::string persona = colon == std::string::npos ? std::string() : setting.substr(colon + 1);
    if (!isLanguageName(language) || persona.empty()) {
        reportIgnoredSetting();
        return backend;
    }
    backend.configured = true;
    backend.running = true;
    backend.language = language;
    backend.persona = decodePersona(persona);
    return backend;
}

SteamLayer::Backend& SteamLayer::testBackend()
{
    static Backend backend;
    return backend;
}

SteamLayer::Backend& SteamLayer::active()
{
    static Backend backend;
    return backend;
}

int& SteamLayer::callbackRuns()
{
    static int runs = 0;
    return runs;
}

bool SteamLayer::init()
{
    // A configured test backend wins even when it is set to not running, so a test can play a
    // missing Steam whatever the environment says.
    Backend backend = testBackend().configured ? testBackend() : backendFromEnvironment();
    // A backend that is not running is replaced by a default one, so its language and persona do
    // not show.
    if (!backend.running)
        backend = Backend();
    active() = backend;
    return active().running;
}

void SteamLayer::runCallbacks()
{
    ++callbackRuns();
    StatsState& state = statsState();
    // Only what was waiting when the run began: a handler's own requests wait for the next run.
    std::deque<StatsState::Pending> due;
    // Swapping also keeps the loop valid: handlers may add to state.pending while due is being
    // walked.
    due.swap(state.pending);
    for (const StatsState::Pending& callback : due) {
        // The user's values can be read from the moment their delivery arrives.
        if (callback.kind == StatsState::RECEIVED && callback.gameId == localGameId() && callback.result == RESULT_OK &&
            isRunning())
            state.received = true;
        // Checked for each callback, since a handler may have removed the listener. The received
        // flag above is set either way, and before the handler runs, so the handler can already
        // read values.
        if (!state.listener)
            continue;
        switch (callback.kind) {
        case StatsState::RECEIVED: state.listener->onUserStatsReceived(callback.gameId, callback.result); break;
        case StatsState::STORED: state.listener->onUserStatsStored(callback.gameId, callback.result); break;
        case StatsState::ACHIEVEMENT_STORED:
            state.listener->onUserAchievementStored(callback.gameId, callback.name);
            break;
        }
    }
}

void SteamLayer::shutdown()
{
    // The listener, storage and recorder stay installed for a later init. Without a storage the
    // kept statistics end here.
    active() = Backend();
    StatsState& state = statsState();
    state.received = false;
    state.pending.clear();
    state.kept = SteamUserStatsData();
    state.current = SteamUserStatsData();
}

uint32_t SteamLayer::getAppId()
{
    return isRunning() ? LOCAL_APP_ID : 0;
}

bool SteamLayer::isLoggedOn()
{
    return isRunning();
}

bool SteamLayer::requestCurrentStats()
{
    record("RequestCurrentStats");
    if (!isRunning())
        return false;
    // Reloaded at the request itself, while the permission to read comes with the queued delivery.
    // A repeated request thus discards unsaved changes at once.
    reloadKept();
    StatsState& state = statsState();
    state.pending.push_back({StatsState::RECEIVED, localGameId(), RESULT_OK, std::string()});
    return true;
}

bool SteamLayer::getStat(const std::string& name, int32_t& value)
{
    record("GetStat " + name);
    StatsState& state = statsState();
    if (!isRunning() || !state.received)
        return false;
    auto found = state.current.stats.find(name);
    // An unknown name is not an error: it reads as 0 with true. A stat held as a float gives false
    // below and leaves value untouched.
    if (found == state.current.stats.end()) {
        value = 0;
        return true;
    }
    if (found->second.isFloat)
        return false;
    value = found->second.intValue;
    return true;
}

bool SteamLayer::getStat(const std::string& name, float& value)
{
    record("GetStat " + name);
    StatsState& state = statsState();
    if (!isRunning() || !state.received)
        return false;
    auto found = state.current.stats.find(name);
    if (found == state.current.stats.end()) {
        value = 0.0f;
        return true;
    }
    // The mirror of the integer version: a stat held as an integer is refused, not converted.
    if (!found->second.isFloat)
        return false;
    value = found->second.floatValue;
    return true;
}

bool SteamLayer::setStat(const std::string& name, int32_t value)
{
    record("SetStat " + name + " " + std::to_string(value));
    StatsState& state = statsState();
    if (!isRunning() || !state.received || name.empty())
        return false;
    // Creates the stat if it is new. The last setter decides the type, so an integer set over a
    // float makes later float reads fail.
    SteamUserStatsData::Stat& stat = state.current.stats[name];
    stat.isFloat = false;
    stat.intValue = value;
    return true;
}

bool SteamLayer::setStat(const std::string& name, float value)
{
    char text[32];
    // Six significant digits go to the record, so 1234567 appears as 1.23457e+06; the stored value
    // keeps its full precision.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    record("SetStat " + name + " " + text);
    StatsState& state = statsState();
    if (!isRunning() || !state.received || name.empty())
        return false;
    SteamUserStatsData::Stat& stat = state.current.stats[name];
    stat.isFloat = true;
    stat.floatValue = value;
    return true;
}

bool SteamLayer::getAchievement(const std::string& name, bool& achieved)
{
    record("GetAchievement " + name);
    StatsState& state = statsState();
    if (!isRunning() || !state.received)
        return false;
    auto found = state.current.achievements.find(name);
    // A name never set counts as not achieved, and the call still succeeds.
    achieved = found != state.current.achievements.end() && found->second;
    return true;
}

bool SteamLayer::setAchievement(const std::string& name)
{
    record("SetAchievement " + name);
    StatsState& state = statsState();
    if (!isRunning() || !state.received || name.empty())
        return false;
    state.current.achievements[name] = true;
    return true;
}

// True means that an outcome was queued, not that the data was saved; the result code arrives with
// the STORED callback. A refused or failed store sets current back to kept, so every change since
// the last store is undone.
bool SteamLayer::storeStats()
{
    record("StoreStats");
    StatsState& state = statsState();
    if (!isRunning() || !state.received)
        return false;
    bool valid = true;
    // One NaN or infinite float rejects the whole batch, integers and achievements included.
    for (const auto& entry : state.current.stats)
        valid = valid && (!entry.second.isFloat || std::isfinite(entry.second.floatValue));
    if (!valid) {
        state.current = state.kept;
        state.pending.push_back({StatsState::STORED, localGameId(), RESULT_INVALID_PARAM, std::string()});
        return true;
    }
    // Saved before kept changes, so that kept is still the old state to go back to on failure.
    if (state.storage && !state.storage->save(state.current)) {
        state.current = state.kept;
        state.pending.push_back({StatsState::STORED, localGameId(), RESULT_FAIL, std::string()});
        return true;
    }
    // Gathered before kept is overwritten, as the comparison would find nothing new afterwards. If
    // kept has FIRST and current has FIRST and SECOND, only SECOND is announced, after the STORED
    // callback.
    std::vector<std::string> unlocked;
    for (const auto& entry : state.current.achievements) {
        auto before = state.kept.achievements.find(entry.first);
        if (entry.second && (before == state.kept.achievements.end() || !before->second))
            unlocked.push_back(entry.first);
    }
    state.kept = state.current;
    state.pending.push_back({StatsState::STORED, localGameId(), RESULT_OK, std::string()});
    for (const std::string& name : unlocked)
        state.pending.push_back({StatsState::ACHIEVEMENT_STORED, localGameId(), RESULT_OK, name});
    return true;
}

void SteamLayer::setStatsListener(SteamStatsListener* listener)
{
    statsState().listener = listener;
}

void SteamLayer::setStatsStorage(SteamStatsStorage* storage)
{
    statsState().storage = storage;
}

void SteamLayer::setCallRecorderForTest(std::function<void(const std::string&)> recorder)
{
    statsState().recorder = std::move(recorder);
}

void SteamLayer::queueStatsReceivedForTest(uint64_t gameId, int result)
{
    // Queued without asking whether the layer runs. An id other than the local one, or a result
    // other than RESULT_OK, reaches the listener but does not open the values for reading.
    statsState().pending.push_back({StatsState::RECEIVED, gameId, result, std::string()});
}

void SteamLayer::queueStatsStoredForTest(uint64_t gameId, int result)
{
    statsState().pending.push_back({StatsState::STORED, gameId, result, std::string()});
}

bool SteamLayer::isRunning()
{
    return active().running;
}

std::string SteamLayer::getCurrentGameLanguage()
{
    return active().language;
}

std::wstring SteamLayer::getPersonaName()
{
    return active().persona;
}

int SteamLayer::getCallbackRunCount()
{
    return callbackRuns();
}

void SteamLayer::setLocalBackendForTest(bool running, const std::string& language, const std::wstring& persona)
{
    // Takes effect at the next init, which copies these settings into the active backend.
    Backend& backend = testBackend();
    backend.configured = true;
    backend.running = running;
    backend.language = language;
    backend.persona = persona;
}

void SteamLayer::resetForTest()
{
    testBackend() = Backend();
    active() = Backend();
    callbackRuns() = 0;
    // Goes further than shutdown: the listener, storage and recorder are dropped too.
    statsState() = StatsState();
}
