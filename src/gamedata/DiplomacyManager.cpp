/*
 * Applies diplomacy and guild messages to the game data and the factions, and broadcasts each
 * accepted one on a numbered channel. During a round the request, accept, refuse and war handlers
 * write only the request table; resolveRequests later turns confirmed entries into relations and
 * clears them. A handler that returns false has changed nothing and announced nothing. Guild gifts
 * and bonuses skip the request table and act on the faction at once, and so does the console
 * command on the relation of two factions.
 */
#include "gamedata/DiplomacyManager.h"

#include <cmath>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/ConsoleSink.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "statistics/StatisticsTracker.h"

namespace {
// Has to stay the index Economy.cpp uses for choxid: giveToGuild checks the balance with this one,
// while payChoxid subtracts with the other.
const ResourceType CHOXID = 2;
// Each round the access counters grow in this guild order.
const int GUILD_ORDER[] = {1, 2, 4, 3};

void logRefusal(const DiplomacyMessage& message, const char* action, const char* reason)
{
    writeRefusal(std::string("DiplomacyManager: ") + action + " from " + std::to_string(message.party1) + " to " +
                 std::to_string(message.party2) + " refused: " + reason,
             "log.txt");
}

// False (nothing parsed) unless the whole text is a decimal integer.
bool parseId(const std::wstring& text, int32_t& out)
{
    // At most ten characters, a minus sign included, keep the value below 10 to the power of 10,
    // so the sum below cannot overflow a long long.
    if (text.empty() || text.size() > 10)
        return false;
    size_t at = 0;
    bool negative = false;
    if (text[0] == L'-') {
        negative = true;
        at = 1;
    }
    // A lone minus sign has no digits and is no number.
    if (at == text.size())
        return false;
    // The digits are gathered as a positive number and the sign is applied at the end: "-12" gives
    // 1, then 12, then -12.
    long long value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < L'0' || text[at] > L'9')
            return false;
        value = value * 10 + (text[at] - L'0');
    }
    // The only write to out, so a caller's preset value survives a failed parse.
    out = static_cast<int32_t>(negative ? -value : value);
    return true;
}

// The line is dropped when no console is registered.
void printToConsole(const std::wstring& line)
{
    if (ConsoleSink* console = getConsole())
        console->addLine(line);
}
} // namespace

// The factor is read from the game parameters once, at construction. A null match is tolerated:
// the message handlers refuse, resolveRequests does nothing and the console command reports an
// unknown faction.
DiplomacyManager::DiplomacyManager(GameData* match)
    : guildsXpRemoveFactor(getGameParameterFloat("guilds", "xp", "guildsXpRemoveFactor")), gameData(match)
{
}

DiplomacyManager::~DiplomacyManager() = default;

// Gate for the messages between two factions. The range is tested before the ids are looked up,
// and each failure writes its own reason. A true result also proves that gameData is set, which is
// why request, accept, refuse and declareWar use the pointer without testing it again; a new
// handler has to call this first.
bool DiplomacyManager::validPair(const DiplomacyMessage& message, const char* action) const
{
    const int32_t a = message.party1;
    const int32_t b = message.party2;
    if (a < 0 || a >= GameData::DIPLOMACY_IDS || b < 0 || b >= GameData::DIPLOMACY_IDS) {
        logRefusal(message, action, "faction id out of range");
        return false;
    }
    if (a == b) {
        logRefusal(message, action, "same faction on both sides");
        return false;
    }
    if (!gameData || !gameData->getFaction(a) || !gameData->getFaction(b)) {
        logRefusal(message, action, "unknown faction");
        return false;
    }
    return true;
}

// Changes the caller's message too: its secondId is 1 afterwards. The broadcast gets a copy, so
// whatever happens to the event does not reach the caller's message.
void DiplomacyManager::announce(DiplomacyMessage& message, int32_t channel)
{
    message.secondId = 1;
    DiplomacyMessage event(message);
    broadcast(event, channel);
}

// For relations settled at the round end, where there is no client message to copy.
void DiplomacyManager::announcePair(int32_t a, int32_t b, int32_t channel)
{
    DiplomacyMessage event(1, a, b);
    broadcast(event, channel);
}

// Two matching requests count as an agreement, without a separate accept. Say faction 3 asks
// faction 5 for a ceasefire: the entry from 5 to 3 is not a ceasefire request, so only 3 to 5 is
// marked as asked. If 5 then asks 3, the entry from 3 to 5 matches and both directions become
// confirmed. The caller must have passed validPair.
bool DiplomacyManager::request(DiplomacyMessage& message, int32_t asked, int32_t confirmed, int32_t askedChannel,
                               int32_t agreedChannel)
{
    // The parties are swapped here: this looks up what the other side has asked of the sender.
    if (gameData->getDiplomacyRequestStatus(message.party2, message.party1) == asked) {
        gameData->setDiplomacyRequestStatus(message.party1, message.party2, confirmed, true);
        announce(message, agreedChannel);
    } else {
        gameData->setDiplomacyRequestStatus(message.party1, message.party2, asked, false);
        announce(message, askedChannel);
    }
    return true;
}

// Ends in the same state as two crossing requests. The confirmed value overwrites the other side's
// request, so a repeated accept finds nothing pending and is refused.
bool DiplomacyManager::accept(DiplomacyMessage& message, int32_t asked, int32_t confirmed, int32_t channel,
                              const char* action)
{
    if (!validPair(message, action))
        return false;
    // Without the other side's request an accept would let any faction force a relation on another.
    if (gameData->getDiplomacyRequestStatus(message.party2, message.party1) != asked) {
        logRefusal(message, action, "no pending request");
        return false;
    }
    gameData->setDiplomacyRequestStatus(message.party1, message.party2, confirmed, true);
    announce(message, channel);
    return true;
}

// Needs no pending request: both directions go back to none whatever they held.
bool DiplomacyManager::refuse(DiplomacyMessage& message, int32_t channel, const char* action)
{
    if (!validPair(message, action))
        return false;
    gameData->setDiplomacyRequestStatus(message.party1, message.party2, DIPLOMACY_REQUEST_NONE, true);
    announce(message, channel);
    return true;
}

// Ceasefires are announced on channel 0 when asked, 1 when agreed and 2 when refused. Alliances
// use 3, 4 and 5 in the same order, so both agreement paths, crossing requests and accept, share
// one channel.
bool DiplomacyManager::requestCeasefire(DiplomacyMessage& message)
{
    if (!validPair(message, "ceasefire request"))
        return false;
    return request(message, DIPLOMACY_REQUEST_CEASEFIRE_REQUESTED, DIPLOMACY_REQUEST_CEASEFIRE_CONFIRMED, 0, 1);
}

bool DiplomacyManager::acceptCeasefire(DiplomacyMessage& message)
{
    return accept(message, DIPLOMACY_REQUEST_CEASEFIRE_REQUESTED, DIPLOMACY_REQUEST_CEASEFIRE_CONFIRMED, 1,
                  "ceasefire acceptance");
}

bool DiplomacyManager::refuseCeasefire(DiplomacyMessage& message) { return refuse(message, 2, "ceasefire refusal"); }

bool DiplomacyManager::requestAlliance(DiplomacyMessage& message)
{
    if (!validPair(message, "alliance request"))
        return false;
    return request(message, DIPLOMACY_REQUEST_ALLIANCE_REQUESTED, DIPLOMACY_REQUEST_ALLIANCE_CONFIRMED, 3, 4);
}

bool DiplomacyManager::acceptAlliance(DiplomacyMessage& message)
{
    return accept(message, DIPLOMACY_REQUEST_ALLIANCE_REQUESTED, DIPLOMACY_REQUEST_ALLIANCE_CONFIRMED, 4,
                  "alliance acceptance");
}

bool DiplomacyManager::refuseAlliance(DiplomacyMessage& message) { return refuse(message, 5, "alliance refusal"); }

// War needs no consent, so the entry is confirmed at once, and only in the declarer's direction.
// The relation itself changes when resolvePair meets that entry at the round end.
bool DiplomacyManager::declareWar(DiplomacyMessage& message)
{
    if (!validPair(message, "declaration of war"))
        return false;
    gameData->setDiplomacyRequestStatus(message.party1, message.party2, DIPLOMACY_REQUEST_WAR_CONFIRMED, false);
    announce(message, 6);
    return true;
}

// Guild messages carry the acting faction in party1 and the guild in detail1; party2 is not
// checked. A non-null result means the guild number is valid, so the callers use it as an index
// without another test. A null result has already been logged.
Faction* DiplomacyManager::guildFaction(const DiplomacyMessage& message, const char* action) const
{
    Faction* faction = gameData ? gameData->getFaction(message.party1) : nullptr;
    if (!faction) {
        writeRefusal("received wrong factionId in DiplomacyManager.cpp: " + std::to_string(message.party1), "log.txt");
        return nullptr;
    }
    if (!Faction::isGuild(message.detail1)) {
        logRefusal(message, action, "guild out of range");
        return nullptr;
    }
    return faction;
}

// Pays choxid for reputation: the chosen guild gains the full amount as experience and the other
// three lose a share of it. All checks come before the payment, so a refused gift costs nothing.
bool DiplomacyManager::giveToGuild(DiplomacyMessage& message)
{
    Faction* faction = guildFaction(message, "guild gift");
    if (!faction)
        return false;
    const int32_t amount = message.detail2;
    // A gift of nothing or less would mint choxid.
    if (amount <= 0) {
        logRefusal(message, "guild gift", "amount not above 0");
        return false;
    }
    // payChoxid does not look at the balance, so this test is what keeps a gift from pushing the
    // stock below zero. Too little choxid is refused without a log line.
    Economy* economy = faction->resources;
    if (!economy || economy->resources.get(CHOXID) < static_cast<float>(amount))
        return false;
    economy->payChoxid(static_cast<float>(amount));
    StatisticsTracker* statistics = gameData ? gameData->getStatistics() : nullptr;
    if (statistics)
        statistics->updateStatUsedChoxid(faction->id, static_cast<float>(amount));
    const int guild = message.detail1;
    // The share is cut to a whole number: a gift of 10 with a factor of 0.25 takes 2 from each
    // other guild, not 2.5.
    const int32_t removed = static_cast<int32_t>(static_cast<float>(amount) * guildsXpRemoveFactor);
    faction->addGuildXp(guild, amount);
    for (int other = 1; other <= 4; ++other)
        if (other != guild)
            faction->removeGuildXp(other, removed);
    // Reported after addGuildXp, so that the reputation read here includes whatever the gift
    // changed.
    if (statistics) {
        statistics->updateStatGuildPayedChoxid(faction->id, guild, static_cast<float>(amount));
        statistics->updateStatGuildMaxReputation(faction->id, guild,
                                                 static_cast<float>(faction->guildsReputation[guild]));
    }
    announce(message, 7);
    return true;
}

// The message names the guild in detail1 and the claimed level in detail2. What the bonus gives is
// not applied here: the method checks the claim, restarts the counter, announces on channel 8 and
// counts the use.
bool DiplomacyManager::useGuildBonus(DiplomacyMessage& message)
{
    Faction* faction = guildFaction(message, "guild bonus");
    if (!faction)
        return false;
    const int guild = message.detail1;
    const int level = message.detail2;
    // The level comes from the message, so it must equal the faction's present one; a claim for a
    // lower or a higher level is dropped.
    if (faction->getGuildLevel(guild) != level) {
        logRefusal(message, "guild bonus", "not the guild level of the faction");
        return false;
    }
    if (!faction->isGuildBonusReady(guild, level)) {
        logRefusal(message, "guild bonus", "not ready");
        return false;
    }
    // Granted once: the counter starts again, as on the clients, so a repeated claim waits its rounds.
    faction->guildsAccessCounter[guild] = 0;
    announce(message, 8);
    if (StatisticsTracker* statistics = gameData ? gameData->getStatistics() : nullptr)
        statistics->updateStatGuildUsedBonus(faction->id, guild);
    return true;
}

// Settles one table entry. The three confirmed states change the relation; anything else returns
// early and stays in the table, so an unanswered request is still there in the next round.
void DiplomacyManager::resolvePair(int32_t a, int32_t b, int32_t request)
{
    int32_t status = 0;
    int32_t channel = 0;
    // The case picks the statistic together with the status and the channel, so the shared end of
    // the method can report it for both factions.
    void (StatisticsTracker::*report)(int32_t) = nullptr;
    switch (request) {
    case DIPLOMACY_REQUEST_ALLIANCE_CONFIRMED:
        status = DIPLOMACY_ALLIANCE, channel = 10, report = &StatisticsTracker::updateStatPeace;
        break;
    case DIPLOMACY_REQUEST_CEASEFIRE_CONFIRMED:
        status = DIPLOMACY_CEASEFIRE, channel = 11, report = &StatisticsTracker::updateStatArmistice;
        break;
    case DIPLOMACY_REQUEST_WAR_CONFIRMED:
        status = DIPLOMACY_WAR, channel = 12, report = &StatisticsTracker::updateStatWar;
        break;
    default: return;
    }
    gameData->setDiplomacyStatus(a, b, status);
    gameData->setDiplomacyRequestStatus(a, b, DIPLOMACY_REQUEST_NONE, true);
    announcePair(a, b, channel);
    if (StatisticsTracker* statistics = gameData->getStatistics()) {
        (statistics->*report)(a);
        (statistics->*report)(b);
    }
}

// Meant to run once a round: each call adds 1 to the four guild counters of each faction, the ones
// useGuildBonus sets back to 0.
void DiplomacyManager::resolveRequests()
{
    if (!gameData)
        return;
    // Clearing both directions means a pair agreed both ways is handled once, at its first entry.
    for (int32_t a = 0; a < GameData::DIPLOMACY_IDS; ++a)
        for (int32_t b = 0; b < GameData::DIPLOMACY_IDS; ++b)
            resolvePair(a, b, gameData->getDiplomacyRequestStatus(a, b));
    for (const auto& entry : gameData->getFactions())
        if (entry.second)
            for (int guild : GUILD_ORDER)
                entry.second->guildsAccessCounter[guild] += 1;
}

bool DiplomacyManager::consoleCommand(const std::string& word, const std::vector<std::string>& arguments)
{
    std::vector<std::wstring> wide;
    wide.reserve(arguments.size());
    for (const std::string& argument : arguments)
        wide.push_back(utf8ToWide(argument));
    return consoleCommand(utf8ToWide(word), wide);
}

// The result says whether the command belongs to this class, not whether it worked: wrong
// arguments print a message and still return true.
bool DiplomacyManager::consoleCommand(const std::wstring& name, const std::vector<std::wstring>& arguments)
{
    if (name != L"diplomacy")
        return false;
    if (arguments.size() != 3) {
        printToConsole(L"--- wrong parameter size, should be 'factionID factionID [war][alliance][ceasefire]'");
        return true;
    }
    int32_t a = -1;
    int32_t b = -1;
    // The order matters: both ids are parsed before they are used, and gameData is tested before
    // it is asked for a faction.
    if (!parseId(arguments[0], a) || !parseId(arguments[1], b) || !gameData || !gameData->getFaction(a) ||
        !gameData->getFaction(b)) {
        writeLog("DiplomacyManager: console command names no two factions", "log.txt");
        printToConsole(L"--- unknown faction id");
        return true;
    }
    // Takes effect at once instead of at the round end. Unlike resolvePair, this path makes no
    // announcement, reports no statistics and leaves pending requests in the table.
    gameData->setDiplomacyStatus(a, b, diplomacyStatusFromString(wideToUtf8(arguments[2])));
    printToConsole(L"+++ command ok");
    return true;
}
