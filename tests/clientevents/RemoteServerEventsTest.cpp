// The proxy's handling of the server's events: guild and diplomacy by channel, technology, immunity, the
// savegame answers and the construction results; every message cut short is refused with nothing applied.
#include <filesystem>
#include <fstream>
#include <functional>

#include "clientevents/ClientEventsSupport.h"
#include "core/DiplomacyMessage.h"
#include "core/Globals.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/ProductionOrder.h"
#include "network/ChatPayloads.h"
#include "network/CommandPayloads.h"
#include "network/GameMessageIds.h"
#include "network/ProtocolFrame.h"
#include "network/SavegamePayloads.h"
#include "ships/SpaceshipLayout.h"
#include "support/BitStreamCuts.h"

namespace {

using Result = RemoteServer::PacketResult;

// Index of the resource that guild trades (channel 7) are paid in; the trade tests set and read
// the treasury under this key.
const ResourceType CHOXID = 2;

// Builds a whole 176 message, id included, as the server would send it. firstId is set after
// construction and names the acting faction. The guild and the amount travel in detail1 and
// detail2, so plain diplomacy cases pass 0 for both, and cases without a second faction pass -1
// for b.
BitStream guildMessage(int channel, int a, int b, int guild, int amount)
{
    DiplomacyMessage message(1, a, b);
    message.channel = channel;
    message.firstId = a;
    message.detail1 = guild;
    message.detail2 = amount;
    BitStream stream;
    ChatPayloads::writeGuild(stream, message);
    return stream;
}

// Destroys the singleton before loading, so the factor comes from a fresh instance that has read
// just this small file and not from values an earlier test left. The factor is the share of a paid
// amount that the other guilds lose: with 0.5 a trade of 30 costs each of them 15.
void loadGuildFactor(TempProfile& profile, const std::string& factor)
{
    Globals::destroySingleton();
    Globals::getSingleton()->load(profile.writeFile(
        "globals.xml", "<?xml version=\"1.0\"?>\n<unused/>\n<guilds><xp><guildsXpRemoveFactor value=\"" + factor +
                           "\"/></xp></guilds>\n"));
}

// Gives each test its own rig: a client, its proxy and a match with factions 1 and 2. The
// destructor drops Globals, since a test may have loaded its own guild factor and the next one
// must not inherit it. Its body runs before the rig member is destroyed.
class RemoteServerEvents : public ::testing::Test {
protected:
    ~RemoteServerEvents() override { Globals::destroySingleton(); }
    ClientRig rig;
};

// One channel and what it leaves behind. requestAB is the request status from faction 1 towards 2,
// requestBA the opposite direction; -1 means the value set before the message must still be there.
struct DiplomacyCase {
    int channel;
    int requestAB;  // -1: unchanged
    int requestBA;
    int status;  // -1: unchanged
};

TEST_F(RemoteServerEvents, GuildMessageChangesDiplomacyByChannel)
{
    // Channels 0, 3 and 6 set the request in one direction only; 1, 2, 4 and 5 set it in both.
    // Channels 10, 11 and 12 clear both requests and move the status itself to 2, 3 and 4.
    // Channels 9 and 13 leave both alone and merely notify. Channels 7 and 8 deal with guilds and
    // have their own tests.
    const DiplomacyCase cases[] = {{0, 2, -1, -1}, {1, 5, 5, -1},  {2, 0, 0, -1},  {3, 1, -1, -1}, {4, 4, 4, -1},
                                   {5, 0, 0, -1},  {6, 3, -1, -1}, {9, -1, -1, -1}, {10, 0, 0, 2},  {11, 0, 0, 3},
                                   {12, 0, 0, 4},  {13, -1, -1, -1}};
    for (const DiplomacyCase& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel));
        GameData& data = *rig.match();
        // The 9 is put in both directions and is a value no channel writes, just as no row expects
        // the status 1. A field that still reads 9 or 1 afterwards was therefore really left
        // untouched, not rewritten with the same number.
        data.setDiplomacyRequestStatus(1, 2, 9, true);
        data.setDiplomacyStatus(1, 2, 1);
        // The trace grows over the whole test, so without this the count of 1 below would fail
        // from the second channel on.
        eventTrace().clear();
        EXPECT_EQ(rig.handle(guildMessage(c.channel, 1, 2, 0, 0)), Result::Handled);
        EXPECT_EQ(data.getDiplomacyRequestStatus(1, 2), c.requestAB < 0 ? 9 : c.requestAB);
        EXPECT_EQ(data.getDiplomacyRequestStatus(2, 1), c.requestBA < 0 ? 9 : c.requestBA);
        EXPECT_EQ(data.getDiplomacyStatus(1, 2), c.status < 0 ? 1 : c.status);
        // Every channel, the quiet ones too, reaches the client's diplomacy listener once, as confirmed.
        EXPECT_EQ(traceCount("ReportLog.onDiplomacyEvent"), 1);
    }
}

// One trade of faction 1: what it holds, which guild it pays and how much, then the expected
// treasury and experience. Where the trade is refused, choxidAfter equals choxid and both
// experience values stay at 100.
struct TradeCase {
    const char* name;
    float choxid;
    int guild;
    int amount;
    float choxidAfter;
    int xpGuild;   // the paid guild's experience after (starting from 100)
    int xpOthers;  // each other guild's experience after
};

TEST_F(RemoteServerEvents, GuildTradePaysOnlyWhatTheFactionHolds)
{
    loadGuildFactor(rig.profile, "0.5");
    // With the factor 0.5, "paid" goes 50 - 30 = 20, guild 2 rises to 100 + 30 = 130 and the
    // others fall to 100 - 15 = 85. Holding exactly the price is enough; 29 against 30 is not, and
    // then nothing is taken. Guilds 0 and 5 lie outside 1 to 4, and a negative amount would
    // otherwise add to the treasury. In "rounded down" the loss of 2.5 is cut to 2, giving 98.
    const TradeCase cases[] = {
        {"paid", 50.0f, 2, 30, 20.0f, 130, 85},     {"exactly", 30.0f, 2, 30, 0.0f, 130, 85},
        {"unpaid", 29.0f, 2, 30, 29.0f, 100, 100}, {"guild 0", 50.0f, 0, 30, 50.0f, 100, 100},
        {"guild 5", 50.0f, 5, 30, 50.0f, 100, 100}, {"negative", 50.0f, 2, -30, 50.0f, 100, 100},
        {"rounded down", 50.0f, 2, 5, 45.0f, 105, 98}};
    for (const TradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Faction& faction = *rig.faction(1);
        // The faction lives through the whole loop, so treasury and experience are put back before
        // each case; otherwise the cases would build on each other.
        faction.resources->resources.set(CHOXID, c.choxid);
        for (int guild = 1; guild <= 4; ++guild)
            faction.guildsReputation[guild] = 100;
        EXPECT_EQ(rig.handle(guildMessage(7, 1, -1, c.guild, c.amount)), Result::Handled);
        EXPECT_FLOAT_EQ(faction.resources->resources.get(CHOXID), c.choxidAfter);
        // For guild 0 and guild 5 nobody was paid, so any index serves here: those rows expect 100
        // for both values.
        const int paidGuild = c.guild >= 1 && c.guild <= 4 ? c.guild : 2;
        for (int guild = 1; guild <= 4; ++guild)
            EXPECT_EQ(faction.guildsReputation[guild], guild == paidGuild ? c.xpGuild : c.xpOthers) << guild;
    }
}

// A treasury with no entry for the resource is a different case from one that holds too little:
// the handler must neither create the entry nor credit the guild.
TEST_F(RemoteServerEvents, GuildTradeOfAFactionWithoutChoxidChangesNothing)
{
    loadGuildFactor(rig.profile, "0.5");
    Faction& faction = *rig.faction(1);
    faction.resources->resources.clear();
    EXPECT_EQ(rig.handle(guildMessage(7, 1, -1, 1, 10)), Result::Handled);
    // Asks for the entry itself, because an entry created with the amount 0 would look the same
    // through get().
    EXPECT_FALSE(faction.resources->resources.has(CHOXID));
    EXPECT_EQ(faction.guildsReputation[1], 0);
}

// Channel 8 sets a faction's access counter for the named guild back to 0. A guild number outside
// the real ones must not leave a new key in the map, and the message still counts as handled.
TEST_F(RemoteServerEvents, GuildCounterIsResetOnlyForARealGuild)
{
    Faction& faction = *rig.faction(2);
    faction.guildsAccessCounter[3] = 4;
    EXPECT_EQ(rig.handle(guildMessage(8, 2, -1, 3, 0)), Result::Handled);
    EXPECT_EQ(faction.guildsAccessCounter[3], 0);
    EXPECT_EQ(rig.handle(guildMessage(8, 2, -1, 99, 0)), Result::Handled);
    // Uses count() because reading through operator[] would insert the very key whose absence is
    // being checked.
    EXPECT_EQ(faction.guildsAccessCounter.count(99), 0u);
    // A faction the match lacks is passed over.
    EXPECT_EQ(rig.handle(guildMessage(8, 42, -1, 3, 0)), Result::Handled);
}

// The message is for the local faction, so besides the report it must refresh both the research
// screen and the bar, once each. A count of 2 would mean the event was passed on twice.
TEST_F(RemoteServerEvents, TechnologyEventReachesTheClientConfirmed)
{
    CommandPayloads::Technology technology;
    technology.firstId = ClientRig::LOCAL_FACTION;
    technology.channel = 2;
    technology.technology = 5;
    technology.value = 1;
    BitStream stream;
    CommandPayloads::writeTechnologyToClient(stream, technology);
    EXPECT_EQ(rig.handle(stream), Result::Handled);
    EXPECT_EQ(traceCount("ReportLog.onResearchFinished"), 1);
    EXPECT_EQ(traceCount("Research.markForRefresh"), 1);
    EXPECT_EQ(traceCount("MainBarAndButtons.updateResearchBar"), 1);
}

// The flag is sent on and then off, which shows that the value in the message is applied, not
// merely toggled or set.
TEST_F(RemoteServerEvents, ImmunityFlagOfAKnownFaction)
{
    BitStream on;
    CommandPayloads::writeFactionFlag(on, 2, true);
    EXPECT_EQ(rig.handle(on), Result::Handled);
    EXPECT_TRUE(rig.faction(2)->invulnerable);
    BitStream off;
    CommandPayloads::writeFactionFlag(off, 2, false);
    EXPECT_EQ(rig.handle(off), Result::Handled);
    EXPECT_FALSE(rig.faction(2)->invulnerable);
    // A complete message about a faction the match does not have is still Handled: Malformed is
    // kept for messages that cannot be read to their end, not for ids that lead nowhere.
    BitStream unknown;
    CommandPayloads::writeFactionFlag(unknown, 77, true);
    EXPECT_EQ(rig.handle(unknown), Result::Handled);
}

// Comparing the whole trace also fixes the order: the network status is hidden first, and only
// then does the message box or the lobby update follow. With counts alone a swapped order would
// pass.
TEST_F(RemoteServerEvents, SavegameLoadResultAndLoadingNotice)
{
    BitStream failed;
    SavegamePayloads::writeSavegameLoadResult(failed, false);
    EXPECT_EQ(rig.handle(failed), Result::Handled);
    EXPECT_EQ(eventTrace(), (std::vector<std::string>{"MainMenu.hideNetworkStatus",
                                                      "message [SERVER_HAS_PROBLEMS_LOADING_THE_GAME]"}));
    EXPECT_EQ(rig.networkLogCount("Client(RemoteServer):: server could not load savefile"), 1);
    eventTrace().clear();
    BitStream loaded;
    SavegamePayloads::writeSavegameLoadResult(loaded, true);
    EXPECT_EQ(rig.handle(loaded), Result::Handled);
    EXPECT_EQ(eventTrace(), (std::vector<std::string>{"MainMenu.hideNetworkStatus", "Lobby.updateLoadGameButton"}));
    eventTrace().clear();
    // This notice has no payload, so beginning the frame already gives the complete message.
    BitStream pending;
    ProtocolFrame::begin(pending, ID_SAVEGAME_LOADED_MSG);
    EXPECT_EQ(rig.handle(pending), Result::Handled);
    EXPECT_EQ(eventTrace(), (std::vector<std::string>{"Lobby.setLoadGamePending"}));
}

TEST_F(RemoteServerEvents, ConstructionResultForAPlanetTheMatchLacksStillReachesTheClient)
{
    // Channel 4 with code 5 is a cancel answer, which credits the queued cost when the entry is
    // found. Planet 999 is not in the match, so there is no queue to look in. The treasury must
    // stay equal and the main bar must not refresh, while the planet screen still hears of the
    // result.
    NetworkCommand command(4, 999, 1, 2);
    command.channel = 4;
    command.mResultCode = 5;
    command.mConstructionId = 0;
    command.firstId = ClientRig::LOCAL_FACTION;
    BitStream stream;
    // A null writer leaves out the planet's state; only the command itself is sent.
    CommandPayloads::writeCommandToClient(stream, command, nullptr);
    const ResourceSet before = rig.faction(1)->resources->resources;
    EXPECT_EQ(rig.handle(stream), Result::Handled);
    EXPECT_EQ(rig.faction(1)->resources->resources, before);
    EXPECT_EQ(traceCount("PlanetManagement.markForRefresh"), 1);
    EXPECT_EQ(traceCount("MainBarAndButtons.markForRefresh"), 0);
}

// NotHandled must stay distinct from Malformed: it tells the caller that the id belongs to another
// handler, not that the message was bad. Each stream is a begun frame without payload, so the id
// alone has to decide.
TEST_F(RemoteServerEvents, OtherIdsAreLeftToTheOtherBlocks)
{
    for (uint8_t id : {uint8_t(130), uint8_t(138), uint8_t(155), uint8_t(183), uint8_t(188)}) {
        BitStream stream;
        ProtocolFrame::begin(stream, id);
        BitStream in(stream.getData(), stream.getNumberOfBytesUsed());
        EXPECT_EQ(rig.server()->handleEventMessage(id, in), Result::NotHandled) << int(id);
    }
}

// Goes through deliver() instead of handle(), so it covers what becomes of a Malformed result: one
// log line with the message id and no change to the faction. The complete message afterwards is
// applied and adds no second line.
TEST_F(RemoteServerEvents, ThroughThePacketHandlerACutMessageIsLoggedMalformed)
{
    BitStream whole;
    CommandPayloads::writeFactionFlag(whole, 2, true);
    // 24 bits are the id byte and two more bytes, which ends the message before the flag can be
    // read.
    rig.deliver(firstBitsOf(whole, 3 * 8));
    EXPECT_FALSE(rig.faction(2)->invulnerable);
    EXPECT_EQ(rig.networkLogCount("Client(RemoteServer):: malformed message 187"), 1);
    rig.deliver(whole);
    EXPECT_TRUE(rig.faction(2)->invulnerable);
    EXPECT_EQ(rig.networkLogCount("Client(RemoteServer):: malformed message 187"), 1);
}

// The other tests hand over a stream that still starts with the id byte. Here the caller has read
// it first, and the handler must find the payload from that position as well.
TEST_F(RemoteServerEvents, ReadsWithTheIdByteAlreadyTaken)
{
    BitStream stream;
    CommandPayloads::writeFactionFlag(stream, 2, true);
    BitStream in(stream.getData(), stream.getNumberOfBytesUsed());
    uint8_t id = 0;
    ASSERT_TRUE(in.readUInt8(id));
    EXPECT_EQ(rig.server()->handleEventMessage(id, in), Result::Handled);
    EXPECT_TRUE(rig.faction(2)->invulnerable);
}

// ---- every message cut short ----

struct CutCase {
    // The name begins with the message id and shows up in the failure trace; write fills an empty
    // stream with the complete message, which the test then shortens.
    const char* name;
    std::function<void(BitStream&)> write;
};

// What the match and the screens show of the handlers' work.
std::string observableState(ClientRig& rig)
{
    // Flattens the state into one string so that before and after can be compared in one step. It
    // covers the flag, the treasury's CHOXID, guild experience and counters, the diplomacy from 1
    // to 2 and the recorded screen calls. State that is not added here is not compared, so a case
    // for a handler that changes something else needs its field in this string.
    std::string state;
    for (int id : {1, 2}) {
        Faction& faction = *rig.faction(id);
        state += std::to_string(faction.invulnerable) + "/" + std::to_string(faction.resources->resources.get(CHOXID));
        for (int guild = 1; guild <= 4; ++guild)
            state += "/" + std::to_string(faction.guildsReputation[guild]) + ":" +
                     std::to_string(faction.guildsAccessCounter[guild]);
    }
    state += "/" + std::to_string(rig.match()->getDiplomacyRequestStatus(1, 2));
    state += "/" + std::to_string(rig.match()->getDiplomacyStatus(1, 2));
    for (const std::string& call : eventTrace())
        state += "|" + call;
    return state;
}

TEST_F(RemoteServerEvents, EveryMessageCutShortIsRefusedWithNothingApplied)
{
    // The start values make a wrongly applied message visible: 100 is enough to pay the trade of
    // 30, and the counter of 4 would drop to 0. With an empty treasury or a counter of 0 the
    // string would look the same either way.
    loadGuildFactor(rig.profile, "0.5");
    rig.faction(1)->resources->resources.set(CHOXID, 100.0f);
    rig.faction(2)->guildsAccessCounter[3] = 4;
    const CutCase cases[] = {
        {"131",
         [](BitStream& s) {
             NetworkCommand command(4, 999, 1, 2);
             command.channel = 0;
             command.mDefinitionName = "mine";
             command.mName = L"Planet";
             CommandPayloads::writeCommandToClient(s, command, nullptr);
         }},
        {"152",
         [](BitStream& s) {
             CommandPayloads::Technology technology;
             technology.firstId = 1;
             technology.channel = 2;
             CommandPayloads::writeTechnologyToClient(s, technology);
         }},
        {"154", [](BitStream& s) { CommandPayloads::writeRemoveShipLayout(s, 12, 1); }},
        {"176 trade", [](BitStream& s) { s = guildMessage(7, 1, -1, 2, 30); }},
        {"176 counter", [](BitStream& s) { s = guildMessage(8, 2, -1, 3, 0); }},
        {"176 war", [](BitStream& s) { s = guildMessage(12, 1, 2, 0, 0); }},
        {"179",
         [](BitStream& s) {
             TextMessage line(0, 1, 3, 0, L"hello there");
             ChatPayloads::writeChat(s, line);
         }},
        {"182",
         [](BitStream& s) {
             CommandPayloads::PlanetSlider slider;
             slider.firstId = 1;
             slider.channel = 2;
             slider.value = 0.5f;
             CommandPayloads::writePlanetSlider(s, slider);
         }},
        {"184 failed", [](BitStream& s) { SavegamePayloads::writeSavegameAnswer(s, false, ""); }},
        {"185", [](BitStream& s) { SavegamePayloads::writeSavegameLoadResult(s, false); }},
        {"186", [](BitStream& s) { ProtocolFrame::begin(s, ID_SAVEGAME_LOADED_MSG); }},
        {"187", [](BitStream& s) { CommandPayloads::writeFactionFlag(s, 2, true); }},
    };
    for (const CutCase& c : cases) {
        BitStream whole;
        c.write(whole);
        const size_t bytes = whole.getNumberOfBytesUsed();
        // Stops one byte short of the full length, because the complete message would be applied.
        // All cuts share one rig, which works only as long as none of them changes anything.
        for (size_t length = 0; length < bytes; ++length) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(length));
            eventTrace().clear();
            const std::string before = observableState(rig);
            BitStream cut = firstBitsOf(whole, length * 8);
            // Taken from the whole message, since the cut of length 0 has no first byte to read.
            const uint8_t id = whole.getData()[0];
            BitStream in(cut.getData(), cut.getNumberOfBytesUsed());
            EXPECT_EQ(rig.server()->handleEventMessage(id, in), Result::Malformed);
            EXPECT_EQ(observableState(rig), before);
        }
    }
}

// ---- construction results with the planet's state ----

class ConstructionResults : public ::testing::Test {
protected:
    ConstructionResults()
    {
        // Handed to the match as a raw pointer and not deleted by the fixture. The tests keep
        // using the pointer to look at the name and the queue after a message.
        planet = new Planet();
        planet->id = 40;
        planet->factionID = ClientRig::LOCAL_FACTION;
        planet->name = L"Old name";
        rig.match()->addSpaceUnit(planet, false);
        // The price is the definition's: the order holds only the production work.
        definition.setCost(0, 40.0f);
        // The three costs cover three cases: types 0 and 3 are in the treasury set up below, with
        // 100 and 10, while type 6 is not held at all and so must not appear after a refund.
        definition.setCost(3, 15.0f);
        definition.setCost(6, 30.0f);
        rig.faction(1)->resources->resources.set(0, 100.0f);
        rig.faction(1)->resources->resources.set(3, 10.0f);
    }

    // The command with the planet's state as the server sends it: renamed, with the queue as it is now (empty
    // unless the test queued an order first). The server's answer names the entry by its construction id.
    BitStream command(int channel, int resultCode, int constructionId, int factionId = ClientRig::LOCAL_FACTION)
    {
        NetworkCommand sent(4, planet->id, 1, 2);
        sent.channel = channel;
        sent.mResultCode = resultCode;
        sent.mConstructionId = constructionId;
        sent.firstId = factionId;
        // The new name exists only while the message is written. The stream then says "New name"
        // while the planet still has the old one, so a test can tell from the name whether the
        // planet read the state.
        const std::wstring name = planet->name;
        planet->name = L"New name";
        BitStream stream;
        // The writer runs during this call, so the queue goes into the message as it stands now. A
        // test that wants the message to carry an empty queue must call command() before
        // queueOrder().
        CommandPayloads::writeCommandToClient(stream, sent, [this](BitStream& s) { planet->writeToBitStream(s); });
        planet->name = name;
        return stream;
    }
    // The queue's construction id of the new entry (0 for the first).
    int queueOrder() { return planet->getConstructionQueue().appendElement(1, &order, -1, 2, -1); }
    float held(ResourceType type) const { return rig.faction(1)->resources->resources.get(type); }

    ClientRig rig;
    Planet* planet = nullptr;
    // Must stay declared before the order, which takes its address when it is constructed; members
    // are initialised in declaration order.
    PlanetComponentDefinition definition{"Humans/Industrial/Factory1"};
    PlanetComponentOrder order{&definition, 40, 2};
};

TEST_F(ConstructionResults, AnAbortCreditsTheQueuedCostBeforeThePlanetReadsItsState)
{
    // A unit's or a component's order; a xeno researcher's abort keeps the code 0, and the server refunds it.
    for (int code : {5, 7, 0}) {
        SCOPED_TRACE(code);
        // Written before the order is queued, so the state in it has an empty queue. Reading that
        // state removes the entry, and its cost can be found only if the refund looks it up first.
        // In the other order held(0) would not rise by 40.
        const BitStream stream = command(4, code, 0);
        ASSERT_EQ(queueOrder(), 0);
        // The refunds add up over the loop, 100 to 140, 180 and 220, so each round compares with
        // its own starting amount.
        const float before = held(0);
        EXPECT_EQ(rig.handle(stream), Result::Handled);
        EXPECT_FLOAT_EQ(held(0), before + 40.0f);
        EXPECT_EQ(planet->name, L"New name");
        EXPECT_EQ(planet->getConstructionQueue().size(), 0u);
        EXPECT_EQ(traceCount("MainBarAndButtons.markForRefresh"), 1);
        eventTrace().clear();
        planet->name = L"Old name";
    }
    // Only the types the treasury holds change.
    EXPECT_FALSE(rig.faction(1)->resources->resources.has(6));
}

TEST_F(ConstructionResults, NoEntryWithTheIdChangesNoResources)
{
    // The entry queued has the id 0.
    const int ids[] = {-1, 1, 2, 64, -2147483647 - 1, 2147483647};
    for (int id : ids) {
        SCOPED_TRACE(id);
        const BitStream stream = command(4, 5, id);
        // Leaves exactly one entry in the queue for each id tried, so a wrong match could come
        // only from that entry.
        planet->getConstructionQueue().clear();
        queueOrder();
        EXPECT_EQ(rig.handle(stream), Result::Handled);
        EXPECT_FLOAT_EQ(held(0), 100.0f);
        EXPECT_EQ(traceCount("MainBarAndButtons.markForRefresh"), 0);
        // The charge looks at the queue after the planet read its state: empty here.
        EXPECT_EQ(rig.handle(command(0, 6, 1)), Result::Handled);
        EXPECT_FLOAT_EQ(held(0), 100.0f);
    }
}

// The charge of an accepted order is proven through the real client and server (the e2e economy test): the
// entry's order then comes with the planet's slots.
TEST_F(ConstructionResults, OtherChannelsAndFactionsCreditNothing)
{
    struct Case {
        int channel, code, faction;
    };
    const Case cases[] = {
        {2, 5, 1}, {6, 5, 1}, {0, 5, 1}, {0, 7, 1}, {-1, 5, 1},  // no cancel answer
        {4, 5, 2}, {4, 7, 2},  // another faction's cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channel) + "/" + std::to_string(c.code) + "/" + std::to_string(c.faction));
        planet->getConstructionQueue().clear();
        // The id is the one the queue really gave out, so the lookup would succeed; only the
        // channel or the faction may keep the credit from happening.
        const int id = queueOrder();
        const BitStream stream = command(c.channel, c.code, id, c.faction);
        EXPECT_EQ(rig.handle(stream), Result::Handled);
        EXPECT_FLOAT_EQ(held(0), 100.0f);
        EXPECT_FLOAT_EQ(held(3), 10.0f);
    }
}

TEST_F(ConstructionResults, AnEntryWithoutCostIsLoggedAndChangesNothing)
{
    // An order of the base type, with no definition to take a price from. The entry is found by
    // its id, but there is no cost to credit, and that is logged instead of passing silently.
    ProductionOrder free;
    const BitStream stream = command(4, 5, 0);
    planet->getConstructionQueue().appendElement(1, &free, -1, 2, -1);
    EXPECT_EQ(rig.handle(stream), Result::Handled);
    EXPECT_FLOAT_EQ(held(0), 100.0f);
    EXPECT_EQ(rig.networkLogCount("RESPONSE_CONSTRUCTION_OK: Unable to update economy resources"), 1);
}

TEST_F(ConstructionResults, ACutPlanetStateIsUndoneAndNothingCredited)
{
    // Holds the empty queue and the new name. Once the order is queued, a state that was partly
    // applied and not undone would show as a queue size other than 1 or as a changed name.
    const BitStream whole = command(4, 5, 0);
    // The same command without planet state, written only to learn its length. The loop starts
    // there, so each cut contains the whole command and breaks off within the planet's state,
    // after the planet may already have begun to read.
    NetworkCommand bare(4, planet->id, 1, 2);
    BitStream commandOnly;
    CommandPayloads::writeCommandToClient(commandOnly, bare, nullptr);
    queueOrder();
    for (size_t length = commandOnly.getNumberOfBytesUsed(); length < whole.getNumberOfBytesUsed(); ++length) {
        SCOPED_TRACE(length);
        eventTrace().clear();
        BitStream cut = firstBitsOf(whole, length * 8);
        EXPECT_EQ(rig.handle(cut), Result::Malformed);
        EXPECT_EQ(planet->name, L"Old name");
        EXPECT_EQ(planet->id, 40);
        EXPECT_EQ(planet->getConstructionQueue().size(), 1u);
        EXPECT_FLOAT_EQ(held(0), 100.0f);
        EXPECT_TRUE(eventTrace().empty());
    }
}

// ---- ship layouts ----

BitStream addLayoutMessage(int factionId, int32_t layoutId, const std::string& replaced)
{
    // The header names the faction, the category and the layout being replaced, whose id travels
    // as text; the new layout's own id is part of the layout that the callback writes behind it.
    CommandPayloads::ShipLayoutHeader header;
    header.factionId = factionId;
    header.category = "custom";
    header.replacedLayoutId = replaced;
    SpaceshipLayout layout(L"Cruiser", layoutId, nullptr);
    BitStream stream;
    CommandPayloads::writeAddShipLayout(stream, header, [&layout](BitStream& s) { layout.writeToBitStream(s); });
    return stream;
}

// Follows a layout through adding, a repeated add and removal. The designer is told the replaced
// id and the new one, 12 and 9001, so it can open the new layout in place of the old.
TEST_F(RemoteServerEvents, AnAddedLayoutOfTheLocalFactionIsFiledAndOpened)
{
    EXPECT_EQ(rig.handle(addLayoutMessage(ClientRig::LOCAL_FACTION, 9001, "12")), Result::Handled);
    SpaceshipLayout* layout = rig.faction(1)->findLayoutById(9001);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->name, L"Cruiser");
    EXPECT_NE(rig.faction(1)->layoutCategories.findCategory("custom"), nullptr);
    EXPECT_EQ(eventTrace(), std::vector<std::string>{"ShipDesigner.setLayoutIdToOpen 12 9001"});
    EXPECT_EQ(rig.networkLogCount("Client(RemoteServer):: add ship layout message"), 1);

    // The same id again keeps the first layout.
    eventTrace().clear();
    EXPECT_EQ(rig.handle(addLayoutMessage(ClientRig::LOCAL_FACTION, 9001, "")), Result::Handled);
    // Compares the pointer, because both messages carry the same name: only the address shows that
    // the first layout was kept and not exchanged for an equal one.
    EXPECT_EQ(rig.faction(1)->findLayoutById(9001), layout);
    EXPECT_TRUE(eventTrace().empty());

    BitStream remove;
    CommandPayloads::writeRemoveShipLayout(remove, 9001, ClientRig::LOCAL_FACTION);
    EXPECT_EQ(rig.handle(remove), Result::Handled);
    EXPECT_EQ(rig.faction(1)->findLayoutById(9001), nullptr);
    EXPECT_EQ(traceCount("ShipDesigner.refresh"), 1);
}

TEST_F(RemoteServerEvents, LayoutsOfAnotherFactionAreIgnored)
{
    EXPECT_EQ(rig.handle(addLayoutMessage(ClientRig::OTHER_FACTION, 9002, "")), Result::Handled);
    // Looks in both factions, so that a layout filed under the wrong one would be noticed too.
    EXPECT_EQ(rig.faction(2)->findLayoutById(9002), nullptr);
    EXPECT_EQ(rig.faction(1)->findLayoutById(9002), nullptr);
    EXPECT_EQ(rig.handle(addLayoutMessage(ClientRig::LOCAL_FACTION, 9003, "")), Result::Handled);
    // The id exists in the local faction, but the message names the other one. Removal has to
    // check the faction and not just the id, or a foreign message would delete the player's
    // layout.
    BitStream remove;
    CommandPayloads::writeRemoveShipLayout(remove, 9003, ClientRig::OTHER_FACTION);
    eventTrace().clear();
    EXPECT_EQ(rig.handle(remove), Result::Handled);
    EXPECT_NE(rig.faction(1)->findLayoutById(9003), nullptr);
    EXPECT_TRUE(eventTrace().empty());
}

TEST_F(RemoteServerEvents, ACutLayoutMessageFilesNothing)
{
    const BitStream whole = addLayoutMessage(ClientRig::LOCAL_FACTION, 9004, "3");
    for (size_t length = 0; length < whole.getNumberOfBytesUsed(); ++length) {
        SCOPED_TRACE(length);
        BitStream cut = firstBitsOf(whole, length * 8);
        EXPECT_EQ(rig.handle(cut), Result::Malformed);
        EXPECT_EQ(rig.faction(1)->findLayoutById(9004), nullptr);
    }
    // The trace is not cleared inside the loop, so this one check covers all the cuts.
    EXPECT_TRUE(eventTrace().empty());
}

// ---- chat lines and confirmed sliders reach the connected client ----

TEST_F(RemoteServerEvents, AChatLineFromTheServerReachesTheClientsChatAsConfirmed)
{
    // Connects the client's channels first; the line is then expected at the chat sender that the
    // receiver below listens to.
    rig.client->connectGameChannels();
    KeepingReceiver shown;  // where the lobby's and the match's chat read
    rig.client->getChatSender().addReceiver(&shown, false);
    TextMessage line(0, 1, 3, 8, L"Anna [JOINED_THE_GAME]");
    BitStream stream;
    ChatPayloads::writeChat(stream, line);
    rig.deliver(stream);
    ASSERT_EQ(shown.kept.size(), 1u) << "exactly once: nothing loops back through the proxy";
    auto* text = shown.at<TextMessage>(0);
    ASSERT_NE(text, nullptr);
    // Both ids come out as 3, the number given to the line above; the 8 passed beside it appears
    // in neither of them.
    EXPECT_EQ(text->secondId, 3);
    EXPECT_EQ(text->firstId, 3);
    EXPECT_EQ(text->channel, 1);
    EXPECT_EQ(text->text, L"Anna [JOINED_THE_GAME]");
    // The receiver is a local and ends with the test body, while the client lives until the
    // fixture is destroyed, so the sender must not keep its address.
    rig.client->getChatSender().removeReceiver(&shown);
}

// Ties a slider channel to the economy field it sets. The member pointer lets one loop read a
// different field for each row.
struct SliderCase {
    const char* name;
    int32_t channel;
    float value;
    float Economy::*setting;
};

TEST_F(RemoteServerEvents, AConfirmedSliderChangesTheFactionAtOnce)
{
    rig.client->connectGameChannels();
    const SliderCase cases[] = {{"tax", 0, 0.35f, &Economy::globalTaxRate},
                                {"duty", 1, 0.2f, &Economy::globalTradeDuty},
                                {"military", 2, 0.6f, &Economy::militaryBudget},
                                {"research", 3, 0.15f, &Economy::researchBudget}};
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.name);
        eventTrace().clear();
        CommandPayloads::PlanetSlider slider;
        slider.firstId = ClientRig::LOCAL_FACTION;
        slider.channel = c.channel;
        slider.value = c.value;
        // No planet is named: these four settings belong to the faction's economy as a whole.
        slider.planetId = -1;
        BitStream stream;
        CommandPayloads::writePlanetSlider(stream, slider);
        rig.deliver(stream);
        // The ->* operator binds less tightly than ->, so this reads the chosen field of the
        // faction's resources without further brackets.
        EXPECT_FLOAT_EQ(rig.faction(ClientRig::LOCAL_FACTION)->resources->*c.setting, c.value);
        EXPECT_EQ(traceCount("Empire.refresh"), 1);
    }
}

}  // namespace
