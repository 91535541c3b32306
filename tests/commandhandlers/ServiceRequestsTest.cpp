// Requests handed to the match's services and their results handed on: construction, research, planet
// sliders, guild and diplomacy, and the chat routing.
#include "commandhandlers/HandlerWorld.h"
#include "core/DiplomacyMessage.h"
#include "core/TextMessage.h"
#include "gamedata/Economy.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/TechnologyMessage.h"

namespace {

// Channels no handler of the real services acts on, so only the hooks see the events.
const int32_t QUIET_COMMAND_CHANNEL = 3;
const int32_t QUIET_TECHNOLOGY_CHANNEL = 7;
const int32_t QUIET_DIPLOMACY_CHANNEL = 9;

// Puts recorders in place of the four services, so a test can compare three places: `got` for what
// a service received, network->take() for what went out, and heard() for what the players were
// told. A client's request comes in with origin 5 and is handed on with origin 3, which is the 3
// in the expected lines.
class ServiceRequestsTest : public HandlerWorld {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already use its `match` and `server`. The
        // diplomacy recorder needs the match to be built, so it is made here and not as a plain
        // member.
        HandlerWorld::SetUp();
        diplomacy = std::make_unique<RecordingDiplomacy>(match);
        server->useServices(&construction, &research, &economy, diplomacy.get());
    }
    // Takes the lines out as it returns them, so a second call gives only what arrived since the
    // first.
    std::vector<std::string> heard(int player) { return std::exchange(players[player]->heard, {}); }
    // Leaves an existing economy alone. The slider tests read globalTaxRate through `resources`,
    // which must not be null by then.
    void giveEconomy(int32_t factionId)
    {
        Faction* faction = match->getFaction(factionId);
        if (!faction->resources)
            faction->resources = new Economy(faction, nullptr);
    }

    RecordingConstruction construction;
    RecordingResearch research;
    RecordingEconomy economy;
    std::unique_ptr<RecordingDiplomacy> diplomacy;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(ServiceRequestsTest, ConstructionRequestsGoToTheManagerAndResultsToTheFactionsPlayers)
{
    // The origin is the last argument here, while the other message types take it first. In a
    // request firstId is a client: 11 plays for faction 0, hence f0 in the recorded line.
    NetworkCommand request(5, 0, 5);
    request.firstId = 11;
    request.channel = QUIET_COMMAND_CHANNEL;
    static_cast<NetworkCommandListener*>(server.get())->handleMessage(request);
    EXPECT_EQ(Lines{"3 f0 c3"}, construction.got);
    EXPECT_TRUE(network->take().empty());
    EXPECT_TRUE(heard(0).empty() && heard(1).empty() && heard(2).empty());

    // Origin 1 marks a service's result, and firstId now names a faction instead of a client. Only
    // player 2 belongs to faction 1, so only that player hears it. The final count shows that a
    // result is not fed back to the service as a new request.
    NetworkCommand result(5, 0, 1);
    result.firstId = 1;
    result.channel = QUIET_COMMAND_CHANNEL;
    static_cast<NetworkCommandListener*>(server.get())->handleMessage(result);
    EXPECT_EQ(Lines{"131 f1 o3"}, network->take());
    EXPECT_EQ(Lines{"command o3"}, heard(2));
    EXPECT_TRUE(heard(0).empty() && heard(1).empty());
    EXPECT_EQ(1u, construction.got.size());
}

TEST_F(ServiceRequestsTest, TechnologyRequestsActForTheSendersFactionAndAreEchoed)
{
    // The sender decides the faction: client 12 plays for faction 1, so both the service and the
    // echo get f1.
    TechnologyMessage request(5, 3);
    request.firstId = 12;
    request.channel = QUIET_TECHNOLOGY_CHANNEL;
    static_cast<TechnologyListener*>(server.get())->handleMessage(request);
    EXPECT_EQ(Lines{"3 f1 c7"}, research.got);
    EXPECT_EQ(Lines{"152 f1 c7"}, network->take());

    TechnologyMessage result(1, 3);
    result.firstId = 0;
    result.channel = QUIET_TECHNOLOGY_CHANNEL;
    static_cast<TechnologyListener*>(server.get())->handleMessage(result);
    EXPECT_EQ(Lines{"152 f0 c7"}, network->take());

    // Origin 3 is what the server puts on a request it has handed on. Taking such a message in
    // again must neither echo it nor reach the service, or it would go round in a loop.
    TechnologyMessage handled(3, 3);
    handled.channel = QUIET_TECHNOLOGY_CHANNEL;
    static_cast<TechnologyListener*>(server.get())->handleMessage(handled);
    EXPECT_TRUE(network->take().empty());
    EXPECT_EQ(1u, research.got.size());
}

TEST_F(ServiceRequestsTest, SliderRequestsGoToTheEconomyAndOtherOriginsAreIgnored)
{
    economy.setGameData(match);
    giveEconomy(1);
    PlanetSliderChangeMessage request(5, 0.5f, -1);
    request.firstId = 12;
    request.channel = 0;
    static_cast<PlanetSliderListener*>(server.get())->handleMessage(request);
    // Origin 4 is neither from a client nor a result. Both messages are checked together: if this
    // one were passed on, the recorder and the network would hold two lines instead of one.
    PlanetSliderChangeMessage local(4, 0.5f, -1);
    local.channel = 0;
    static_cast<PlanetSliderListener*>(server.get())->handleMessage(local);
    EXPECT_EQ(Lines{"3 f1"}, economy.got);
    EXPECT_EQ(Lines{"182 f1"}, network->take());
    EXPECT_FLOAT_EQ(0.5f, match->getFaction(1)->resources->globalTaxRate);
}

TEST_F(ServiceRequestsTest, ASliderChangeTheEconomyRefusesIsNotEchoed)
{
    economy.setGameData(match);
    giveEconomy(1);
    const float before = match->getFaction(1)->resources->globalTaxRate;
    struct Case {
        int32_t channel;
        float value;
    };
    // A value out of range, a channel no field answers to, a planet the faction does not own.
    for (const Case& c : {Case{0, 7.0f}, Case{11, 0.5f}, Case{10, 0.1f}}) {
        PlanetSliderChangeMessage request(5, c.value, 424242);
        request.firstId = 12;
        request.channel = c.channel;
        static_cast<PlanetSliderListener*>(server.get())->handleMessage(request);
        EXPECT_TRUE(network->take().empty()) << c.channel;
    }
    // The refusal is made by the economy, not before it: all three requests arrive there, and the
    // echo depends on its outcome.
    EXPECT_EQ(3u, economy.got.size());
    EXPECT_FLOAT_EQ(before, match->getFaction(1)->resources->globalTaxRate);
}

TEST_F(ServiceRequestsTest, AGuildRequestActsOnlyForTheSendersOwnFaction)
{
    // Client 10 plays for faction 0 but names faction 1 as the acting side. The request is logged
    // and must not reach the manager.
    DiplomacyMessage forOther(5, 1, 2);
    forOther.firstId = 10;
    forOther.channel = QUIET_DIPLOMACY_CHANNEL;
    static_cast<DiplomacyListener*>(server.get())->handleMessage(forOther);
    EXPECT_TRUE(diplomacy->got.empty());
    EXPECT_TRUE(hasLine(TempProfile::logLines("logNetwork.txt"),
                        "Server::handleGuildMessage: client 10 may not act for faction 1"));

    DiplomacyMessage own(5, 0, 2);
    own.firstId = 10;
    own.channel = QUIET_DIPLOMACY_CHANNEL;
    static_cast<DiplomacyListener*>(server.get())->handleMessage(own);
    EXPECT_EQ(Lines{"3 f0"}, diplomacy->got);
    EXPECT_TRUE(heard(0).empty() && heard(1).empty() && heard(2).empty());

    // The manager's answer reaches the players of both factions.
    DiplomacyMessage answer(1, 0, 1);
    // No firstId is set: the receivers follow from the two factions in the message, 0 and 1.
    // Clients 10 and 11 hear it for faction 0, client 12 for faction 1.
    answer.channel = QUIET_DIPLOMACY_CHANNEL;
    static_cast<DiplomacyListener*>(server.get())->handleMessage(answer);
    EXPECT_EQ(Lines{"diplomacy o3"}, heard(0));
    EXPECT_EQ(Lines{"diplomacy o3"}, heard(1));
    EXPECT_EQ(Lines{"diplomacy o3"}, heard(2));
    EXPECT_EQ(1u, diplomacy->got.size());
}

namespace {

// What `value` means depends on the channel: a faction on channel 0, a team on channel 1. The
// index in heardBy is the player's index in `players`.
struct ChatCase {
    int32_t channel;
    int32_t value;
    int32_t sender;
    bool heardBy[3];  // clients 10 and 11 (faction 0, team 5), 12 (faction 1, team 5)
};

} // namespace

TEST_F(ServiceRequestsTest, ChatReachesTheChannelsPlayersButNeverTheSender)
{
    // Channel 0 with value 0 from client 10 reaches only 11, the other player of faction 0. Team 6
    // has no players, so nobody hears that line. Channel 2 reaches both others, channel 3 with
    // sender -1 leaves nobody out, and channel 4 is delivered to no one.
    const ChatCase cases[] = {
        {0, 0, 10, {false, true, false}}, {0, 1, 10, {false, false, true}}, {1, 5, 10, {false, true, true}},
        {1, 6, 10, {false, false, false}}, {2, 0, 12, {true, true, false}}, {3, 0, -1, {true, true, true}},
        {4, 0, 10, {false, false, false}},
    };
    for (const ChatCase& c : cases) {
        // The constructor takes the sender before the value, the reverse of the order in ChatCase.
        TextMessage line(5, c.channel, c.sender, c.value, L"hello");
        static_cast<ChatListener*>(server.get())->handleMessage(line);
        for (int player = 0; player < 3; ++player) {
            const Lines expected = c.heardBy[player] ? Lines{"chat o3 from" + std::to_string(c.sender)} : Lines{};
            EXPECT_EQ(expected, heard(player)) << "channel " << c.channel << " value " << c.value << " player " << player;
        }
    }
}
