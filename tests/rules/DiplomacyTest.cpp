// The diplomacy manager: requests and their resolution, wars, guild gifts and bonuses, refusals, console.
#include <gtest/gtest.h>

#include "RulesWorld.h"
#include "core/DiplomacyMessage.h"
#include "core/MessageReceiver.h"
#include "gamedata/ConsoleSink.h"
#include "gamedata/DiplomacyManager.h"
#include "gamedata/DiplomacyStatus.h"

namespace {

// A gift costs the other guilds half its amount in reputation. The level-1 bonus of Krogul, guild
// 2, needs two rounds between uses.
const char* const kGlobals = "<guilds><xp><guildsXpRemoveFactor value=\"0.5\"/></xp>"
                             "<bonusTimer><Krogul1 value=\"2\"/></bonusTimer></guilds>";

// Keeps (channel, party1, party2, secondId) of every event.
class EventLog : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        if (auto* d = dynamic_cast<DiplomacyMessage*>(&message))
            events.push_back({d->channel, d->party1, d->party2, d->secondId});
        return false;
    }
    std::vector<std::vector<int32_t>> events;
};

// Collects console lines in order, so a test can compare the exact answers of the commands.
class LineConsole : public ConsoleSink {
public:
    void addLine(const std::wstring& text) override { lines.push_back(text); }
    std::vector<std::wstring> lines;
};

class DiplomacyTest : public ::testing::Test {
protected:
    DiplomacyTest() : world(kGlobals)
    {
        for (int32_t id : {1, 2, 3})
            world.addFaction(id);
        manager = std::make_unique<DiplomacyManager>(&world.gameData);
        // The manager keeps a pointer to the log. It is declared after the log and therefore
        // destroyed before it.
        manager->addReceiver(&log, false);
        ConsoleSink::registerSink("Console", &console);
    }
    // The sink is a member of the fixture, so its registration must not outlive the test.
    ~DiplomacyTest() override { ConsoleSink::unregisterSink(&console); }

    // Hands a relation message straight to the manager, with a as the sender and b as the other
    // side. Nothing is resolved until resolveRequests runs.
    void send(int32_t channel, int32_t a, int32_t b)
    {
        DiplomacyMessage message(0, a, b);
        message.channel = channel;
        manager->handleMessage(message);
    }
    // For guild messages the last number depends on the channel: the amount of a gift on 7, the
    // level of the wanted bonus on 8.
    void guild(int32_t channel, int32_t faction, int32_t guildId, int32_t amount)
    {
        DiplomacyMessage message = DiplomacyMessage::withDetails(faction, guildId, amount);
        message.channel = channel;
        manager->handleMessage(message);
    }
    int32_t request(int32_t a, int32_t b) const { return world.gameData.getDiplomacyRequestStatus(a, b); }
    int32_t status(int32_t a, int32_t b) const { return world.gameData.getDiplomacyStatus(a, b); }
    // Dereferences the lookup, so it may be used only for the factions 1 to 3 that the fixture
    // adds.
    Faction& faction(int32_t id) { return *world.gameData.getFaction(id); }

    RulesWorld world;
    EventLog log;
    LineConsole console;
    std::unique_ptr<DiplomacyManager> manager;
};

} // namespace

TEST_F(DiplomacyTest, CeasefireAskedByBothSidesFormsOnceAtRoundEnd)
{
    send(0, 1, 2);
    EXPECT_EQ(2, request(1, 2));
    // The second side sends the same request, and the manager treats it as an acceptance: the
    // state becomes 5 in both directions, and the event goes out on channel 1 instead of 0.
    send(0, 2, 1);
    EXPECT_EQ(5, request(1, 2));
    EXPECT_EQ(5, request(2, 1));
    const std::vector<std::vector<int32_t>> asked = {{0, 1, 2, 1}, {1, 2, 1, 1}};
    EXPECT_EQ(asked, log.events);
    log.events.clear();
    manager->resolveRequests();
    EXPECT_EQ(3, status(1, 2));
    EXPECT_EQ(3, status(2, 1));
    EXPECT_EQ(0, request(2, 1));
    // A single event for the pair, although the status changed in both directions.
    const std::vector<std::vector<int32_t>> formed = {{11, 1, 2, 1}};
    EXPECT_EQ(formed, log.events);
    for (int32_t id : {1, 2})
        for (FactionStatistics* record : {static_cast<FactionStatistics*>(&world.own(id)), &world.managed(id)}) {
            // Own and managed records of both parties count the ceasefire once each; faction 3 has
            // no part in it.
            EXPECT_EQ(1, record->armistice) << id;
            EXPECT_EQ(0, record->peace + record->war) << id;
        }
    EXPECT_EQ(0, world.own(3).armistice);
}

TEST_F(DiplomacyTest, WarIsDeclaredOneWayAndBeginsBothWays)
{
    send(6, 1, 2);
    EXPECT_EQ(6, request(1, 2));
    // A declaration needs no consent. It stays one-sided until the round ends, when the status
    // becomes 4 both ways.
    EXPECT_EQ(0, request(2, 1));
    manager->resolveRequests();
    EXPECT_EQ(4, status(1, 2));
    EXPECT_EQ(4, status(2, 1));
    ASSERT_EQ(2u, log.events.size());
    // The first event is the declaration itself, the second the start of the war.
    EXPECT_EQ(12, log.events[1][0]);
}

TEST_F(DiplomacyTest, AllianceAcceptedAfterARequest)
{
    send(3, 2, 3);
    // The answer names the parties the other way round. Acceptance only marks the request; the
    // alliance, status 2, exists after the round's end.
    send(4, 3, 2);
    EXPECT_EQ(4, request(2, 3));
    manager->resolveRequests();
    EXPECT_EQ(2, status(3, 2));
    send(3, 1, 2);
    // A refusal clears the request at once, without waiting for the round to end.
    send(5, 2, 1);
    EXPECT_EQ(0, request(1, 2));
}

TEST_F(DiplomacyTest, RoundEndRaisesEveryGuildCounter)
{
    // No requests are pending, so the counters rise by one per round regardless of diplomacy, for
    // every guild alike.
    manager->resolveRequests();
    manager->resolveRequests();
    for (int guildId = 1; guildId <= 4; ++guildId)
        EXPECT_EQ(2, faction(3).guildsAccessCounter[guildId]) << guildId;
}

TEST_F(DiplomacyTest, RelationMessagesFromNoFactionOrWithoutRequestAreDropped)
{
    // Unknown or invalid ids on either side, a faction addressing itself, and two acceptances, on
    // channels 1 and 4, that answer no request. Only the last kind leads to the log text checked
    // below.
    const struct {
        int32_t channel, a, b;
    } cases[] = {{0, 1, 9}, {3, 9, 1}, {6, 2, 2}, {0, -1, 2}, {6, 1, 16}, {1, 1, 2}, {4, 2, 1}, {2, 7, 1}};
    for (const auto& c : cases)
        send(c.channel, c.a, c.b);
    EXPECT_TRUE(log.events.empty());
    for (int32_t a : {1, 2})
        for (int32_t b : {1, 2, 9})
            EXPECT_EQ(0, request(a, b)) << a << " " << b;
    EXPECT_TRUE(RulesWorld::logHas("log.txt", "no pending request"));
}

TEST_F(DiplomacyTest, GiftToAGuildWithRemoveFactor)
{
    Faction& giver = faction(1);
    giver.resources->resources.set(2, 150.0f);
    // The gift of 100 goes to guild 3 and takes 100 * 0.5 = 50 from each other guild: 80 becomes
    // 30 and 60 becomes 10. Guild 2 has only 20 and stops at 0 instead of going to -30.
    giver.guildsReputation = {{1, 80}, {2, 20}, {3, 0}, {4, 60}};
    guild(7, 1, 3, 100);
    EXPECT_EQ(50.0f, giver.resources->resources.get(2));
    EXPECT_EQ(100, giver.guildsReputation[3]);
    EXPECT_EQ(30, giver.guildsReputation[1]);
    EXPECT_EQ(0, giver.guildsReputation[2]);
    EXPECT_EQ(10, giver.guildsReputation[4]);
    // Guild messages have no second faction, so that place holds -1.
    const std::vector<std::vector<int32_t>> events = {{7, 1, -1, 1}};
    EXPECT_EQ(events, log.events);
    for (FactionStatistics* record : {static_cast<FactionStatistics*>(&world.own(1)), &world.managed(1)}) {
        EXPECT_EQ(100, record->usedChoxid);
        EXPECT_EQ(100, record->llell_payed_choxid);
        EXPECT_EQ(100, record->llell_max_reputation);
        // Only the counters of the guild that received the gift move. Its reputation peak is
        // recorded after the gift, as 100.
        EXPECT_EQ(0, record->mekmeran_payed_choxid + record->krogul_payed_choxid + record->xelshok_payed_choxid);
        EXPECT_EQ(0, record->mekmeran_max_reputation + record->krogul_max_reputation + record->xelshok_max_reputation);
    }
}

TEST_F(DiplomacyTest, GiftsBeyondTheStockOrOutOfRulesChangeNothing)
{
    Faction& giver = faction(1);
    giver.resources->resources.set(2, 50.0f);
    guild(7, 1, 3, 100);  // more than the stock
    guild(7, 1, 3, -40);  // would mint choxid
    guild(7, 1, 3, 0);
    guild(7, 1, 5, 10);   // no such guild
    guild(7, 9, 3, 10);   // no such faction
    EXPECT_EQ(50.0f, giver.resources->resources.get(2));
    // The refused gift of 100 is not cut down to the 50 in stock; neither stock nor reputation
    // moves.
    EXPECT_EQ(0, giver.guildsReputation[3]);
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(RulesWorld::logHas("log.txt", "received wrong factionId in DiplomacyManager.cpp: 9"));
}

TEST_F(DiplomacyTest, GuildBonusOnlyForTheCurrentReadyLevel)
{
    Faction& user = faction(2);
    // With 150 the reputation lies between the borders 100 and 200, which gives level 1. Level and
    // waiting time are separate conditions, and the calls below fail them one at a time.
    user.guildXPBorders = {{0, 100}, {1, 200}, {2, 400}, {3, 800}, {4, 1600}};
    user.guildsReputation[2] = 150; // level 1 with krogul (guild 2), whose level-1 timer is 2 rounds
    ASSERT_EQ(1, user.getGuildLevel(2));
    user.guildsAccessCounter[2] = 1;
    guild(8, 2, 2, 1); // not ready yet
    // Well past the timer of 2, so the next two refusals can only come from the level and from the
    // guild.
    user.guildsAccessCounter[2] = 5;
    guild(8, 2, 2, 2); // not the faction's level
    guild(8, 2, 6, 1); // no such guild
    EXPECT_TRUE(log.events.empty());
    guild(8, 2, 2, 1);
    const std::vector<std::vector<int32_t>> events = {{8, 2, -1, 1}};
    EXPECT_EQ(events, log.events);
    EXPECT_EQ(1, world.own(2).krogul_used_bonus);
    EXPECT_EQ(1, world.managed(2).krogul_used_bonus);
    EXPECT_EQ(0, world.own(2).mekmeran_used_bonus + world.own(2).llell_used_bonus + world.own(2).xelshok_used_bonus);
}

TEST_F(DiplomacyTest, AGrantedGuildBonusWaitsItsRoundsAgain)
{
    Faction& user = faction(2);
    user.guildXPBorders = {{0, 100}, {1, 200}, {2, 400}, {3, 800}, {4, 1600}};
    user.guildsReputation[2] = 150;
    user.guildsAccessCounter[2] = 5;
    // The first claim is granted and sets the counter back to 0, so the other two find it below 2
    // and are refused in the same round.
    for (int claim = 0; claim < 3; ++claim)
        guild(8, 2, 2, 1);
    EXPECT_EQ(log.events.size(), 1u) << "granted once";
    EXPECT_EQ(1, world.own(2).krogul_used_bonus);
    EXPECT_EQ(1, world.managed(2).krogul_used_bonus);
    EXPECT_EQ(0, world.own(2).mekmeran_used_bonus + world.own(2).llell_used_bonus + world.own(2).xelshok_used_bonus);
    EXPECT_EQ(user.guildsAccessCounter[2], 0);
    EXPECT_TRUE(RulesWorld::logHas("log.txt", "DiplomacyManager: guild bonus from 2 to -1 refused: not ready"));

    // The round's end raises the counters: after the two rounds of its timer the bonus is ready again.
    manager->resolveRequests();
    // The counter stands at 1 here, one short of the timer. After the next round it is 2, which is
    // enough: the timer value itself already counts as ready.
    guild(8, 2, 2, 1);
    EXPECT_EQ(log.events.size(), 1u);
    manager->resolveRequests();
    guild(8, 2, 2, 1);
    EXPECT_EQ(log.events.size(), 2u);
    EXPECT_EQ(user.guildsAccessCounter[2], 0);
}

TEST_F(DiplomacyTest, ConsoleSetsTheRelationDirectly)
{
    // False means the command belongs to someone else, and nothing is printed. For its own command
    // the manager returns true even when the arguments are wrong, and reports the error as a
    // console line.
    EXPECT_FALSE(manager->consoleCommand(L"war", {L"1", L"2", L"war"}));
    // Starts from war, status 4, so that the change to peace, 0, is a real one.
    world.gameData.setDiplomacyStatus(1, 2, 4);
    EXPECT_TRUE(manager->consoleCommand(L"diplomacy", {L"1", L"2", L"peace"}));
    EXPECT_EQ(0, status(2, 1));
    EXPECT_TRUE(manager->consoleCommand(L"diplomacy", {L"2", L"3", L"alliance"}));
    EXPECT_EQ(2, status(3, 2));
    EXPECT_TRUE(manager->consoleCommand(L"diplomacy", {L"2", L"3"}));
    // Faction 12 does not exist, so its status is compared with the value read beforehand instead
    // of a fixed number.
    const int32_t before = status(2, 12);
    EXPECT_TRUE(manager->consoleCommand(L"diplomacy", {L"2", L"12", L"ceasefire"}));
    EXPECT_EQ(before, status(2, 12));
    const std::vector<std::wstring> expected = {
        L"+++ command ok", L"+++ command ok",
        L"--- wrong parameter size, should be 'factionID factionID [war][alliance][ceasefire]'",
        L"--- unknown faction id"};
    EXPECT_EQ(expected, console.lines);
}
