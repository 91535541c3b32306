// The client's handling of the server's match data: a client match built from a real 138 of a small server
// match, then the messages the server-side writers produce, one scripted case per id, and every message cut
// short or carrying huge counts, which must leave the match exactly as it was.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/ClientHost.h"
#include "core/MessageReceiver.h"
#include "gamedata/Asteroid.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/GameDataStream.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/Rocket.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "gamedata/Stargate.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/GameStatePayloads.h"
#include "network/GamePhase.h"
#include "network/UnitPayloads.h"
#include "persistence/PersistenceWorld.h"
#include "scene/Scene.h"
#include "core/SceneType.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/ShipShield.h"
#include "ships/UnitAliasAssigner.h"
#include "statistics/FactionStatistics.h"
#include "statistics/StatisticsManager.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {

using PacketResult = RemoteServer::PacketResult;

// Held in one function-local static so that the scene, visual and client doubles, which do not
// know each other, write into a single ordered list. It outlives each test, so the fixture's
// constructor empties it.
std::vector<std::string>& trace()
{
    static std::vector<std::string> calls;
    return calls;
}

// Looks for one whole entry and ignores its position and how often it occurs. A test that cares
// about order, or about nothing else having happened, compares the entire trace() list instead.
bool traced(const std::string& call)
{
    for (const std::string& entry : trace())
        if (entry == call)
            return true;
    return false;
}

// Each overridden call leaves one entry made of a verb and a unit id, such as "remove 50002", so a
// test can tell which scene updates a message caused. The constructor's view decides whether the
// client treats it as the galaxy map or a star system.
struct TraceScene : Scene {
    explicit TraceScene(int view) : Scene(nullptr, nullptr, view) {}
    Ogre::Camera* createCamera() override { return nullptr; }
    void createUnitVisualIfSceneShown(SpaceUnit* unit) override { trace().push_back("create " + std::to_string(unit->id)); }
    void removeUnitVisual(int unitId) override { trace().push_back("remove " + std::to_string(unitId)); }
    void adoptUnitVisual(SpaceUnit* unit) override { trace().push_back("adopt " + std::to_string(unit->id)); }
    void refreshMovementLines() override { trace().push_back("movementLines"); }
    void updateStarlaneLines() override { trace().push_back("starlanes"); }
    void setStargateLook(int id, bool locked) override
    {
        trace().push_back("look " + std::to_string(id) + (locked ? " locked" : " open"));
    }
    bool answersSightingQuery() const override { return answer; }
    // Set by a test before feeding a sighting. It selects which notification the sighting ship
    // shows, and false gives the same result as having no scene.
    bool answer = false;
};

// Installs itself as the global ClientHost while it lives and puts the previous one back
// afterwards, so one test's host does not stay behind for the next. The scene is only pointed to,
// not owned, and null stands for a client that shows no scene.
struct SceneHost : ClientHost {
    SceneHost() : previous(ClientHost::get()) { ClientHost::set(this); }
    ~SceneHost() override { ClientHost::set(previous); }
    Scene* getCurrentScene() const override { return scene; }
    ClientHost* previous;
    Scene* scene = nullptr;
};

struct TraceVisual : SpaceUnitVisualView {
    explicit TraceVisual(SpaceUnit* unit) : unit(unit) {}
    // The alias assigner is a singleton that outlives the visual, so it has to be told to drop
    // this pointer before the object is gone.
    ~TraceVisual() override { UnitAliasAssigner::getSingleton()->forgetVisual(this); }
    void setTargetPose(const UnitPose&) override {}
    SpaceUnit* getUnit() const override { return unit; }
    void showNotification(int32_t code, int32_t flag) override
    {
        // Builds "notify unit code/flag": unit 50001 with code 43 and flag 0 gives "notify 50001
        // 43/0", the form the visibility test compares against.
        trace().push_back("notify " + std::to_string(unit->id) + " " + std::to_string(code) + "/" +
                          std::to_string(flag));
    }
    SpaceUnit* unit;
};

struct TraceClient : Client {
    TraceClient() : Client(L"Ada") {}
    // Replaces the client's own reaction, so nothing beyond the trace entries happens here. One
    // entry is written for each id the order still carries when it arrives, which shows which ids
    // the proxy filtered out beforehand.
    void onOwnUnitsCommanded(MoveUnitsMessage& order) override
    {
        for (int32_t id : order.unitIds)
            trace().push_back("commanded " + std::to_string(id));
    }
};

// The connection events the proxy reports, by channel.
struct StateRecorder : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        // Messages of other types are ignored. For this type the channel is the connection state
        // itself, so the recorded list reads as the sequence of states reported.
        if (dynamic_cast<PlayerReadyMessage*>(&message))
            channels.push_back(message.channel);
        // Reports the message as unhandled so that it can go on to the client's own receiver,
        // which the fixture registers behind this one.
        return false;
    }
    std::vector<int32_t> channels;
};

// These ids are fixed because the tests spell them out in expected trace entries and log lines.
// The faction ids also serve as keys into the definitions that trimmed() keeps, so they have to
// stay 0 and 1.
const int32_t LOCAL = 1;
const int32_t OTHER = 0;
const int32_t OWN_SHIP = 50001;
const int32_t ENEMY_SHIP = 50002;
const int32_t STRUCTURE = 50004;

// Holds two matches: the server's is built directly, and the client's comes into being only
// through messages written from it. A test usually changes the server's match, lets a writer turn
// that into a message, feeds it to the proxy and looks at the client's match, the trace and the
// network log.
class MatchDataTest : public PersistenceTest {
protected:
    MatchDataTest()
    {
        // The list is shared by the whole test program, so entries from the previous test would
        // otherwise satisfy traced() here.
        trace().clear();
        // Has to be set before the creation parameters are constructed. trimmed() then takes
        // definitions 0 and 1 with at(), which throws if either is absent.
        setKey("network/lobby/initialOpenFactions", "2");
        auto* parameters = new GameCreationParameters();
        parameters->galaxyCreationParameters = galaxyParameters(0, 0);
        server = std::make_unique<GameData>(trimmed(parameters), "Server");
        // Each ship stands in its own faction's home system. The enemy ship is therefore out of
        // the local faction's sight, and the 138 written for that faction leaves it out.
        place(*server, new Spaceship(SPACEUNIT_SPACESHIP), OWN_SHIP, LOCAL, server->getFaction(LOCAL)->homeSystemID);
        place(*server, new Spaceship(SPACEUNIT_SPACESHIP), ENEMY_SHIP, OTHER, server->getFaction(OTHER)->homeSystemID);
        auto* structure = place(*server, new DeepSpaceStructure(), STRUCTURE, LOCAL,
                                server->getFaction(LOCAL)->homeSystemID);
        // The starting point for the 132 case in the table, which sends 0.9 and expects 0.75 in
        // the client's copy.
        structure->progress = 0.5f;
        server->setDiplomacyStatus(OTHER, LOCAL, 4);
        client = std::make_unique<TraceClient>();
        // Client id and faction are set by hand, as no connection is made in these tests. Without
        // the faction the proxy could not tell its own units and data from another faction's.
        client->mClientId = 7;
        client->mFactionId = LOCAL;
        // The client consumes connection states: hear them first.
        MessageReceiver* own = &client->getGameFlowReceiver();
        // Taking the client's receiver off and adding it again behind the recorder changes the
        // order in which the two are called.
        proxy().connectionStateSource.removeReceiver(own);
        proxy().connectionStateSource.addReceiver(&states, false);
        proxy().connectionStateSource.addReceiver(own, false);
        host.scene = &scene;
    }
    ~MatchDataTest() override
    {
        // A test may already have destroyed the client. It must then have removed the recorder
        // itself, since proxy() goes through the client pointer.
        if (client)
            proxy().connectionStateSource.removeReceiver(&states);
        // The client goes while the host, the scene and the server match are still alive. Only
        // then is the alias assigner cleared, so that the singleton carries no match into the next
        // test.
        client.reset();
        UnitAliasAssigner::getSingleton()->setGameData(nullptr);
    }

    // Cuts the definitions down to factions 0 and 1 and hands back the same object it was given,
    // changed in place, so the call can stand inside the GameData construction.
    static GameCreationParameters* trimmed(GameCreationParameters* parameters)
    {
        // A copy of the container, not a reference: the next line empties the one inside the
        // parameters, and the loop still has to read the old definitions.
        const auto keep = parameters->getFactionDefinitions();
        parameters->clearFactionDefinitions();
        for (int id = 0; id < 2; ++id) {
            const FactionDefinition& d = *keep.at(id);
            auto copy = parameters->addFactionDefinition(id, d.teamID, d.name, d.race, d.primary, d.secondary,
                                                         d.cameraStarsystemID, d.position, d.pivot);
            // Slot status and player type are not among the arguments of addFactionDefinition, so
            // they are carried over separately.
            copy->slotStatus = d.slotStatus;
            copy->playerType = d.playerType;
        }
        return parameters;
    }

    // Goes through the client, so it must not be called after client.reset().
    RemoteServer& proxy() { return *client->getRemoteServer(); }
    // Null until a 138 has been accepted, and again after setGameData(nullptr). The helpers that
    // look up units rely on it being set.
    GameData* match() { return proxy().getGameData(); }

    // As the packet handler hands it on: the id byte already taken.
    PacketResult feed(const BitStream& message)
    {
        // Reads from a separate stream over the bytes in use, so the caller's message keeps its
        // read position and can be fed again. An empty message has no id byte and comes back as
        // NotHandled without reaching the proxy.
        BitStream in(message.getData(), message.getNumberOfBytesUsed());
        uint8_t id = 0;
        if (!in.readUInt8(id))
            return PacketResult::NotHandled;
        return proxy().handleMatchMessage(id, in);
    }
    // Runs the writer to completion before the proxy sees anything. Cases use this to prepare the
    // client's match inside the writer, just ahead of the message.
    PacketResult feed(const std::function<void(BitStream&)>& write)
    {
        BitStream message;
        write(message);
        return feed(message);
    }

    BitStream gameData(int32_t faction = LOCAL)
    {
        BitStream stream;
        // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions
        // returning void and this one returns the stream.
        EXPECT_TRUE(GameStatePayloads::writeGameData(stream, *server, faction));
        return stream;
    }
    // The usual start of a test: feed the 138, then a 139 for the enemy ship, which the 138 leaves
    // out. It returns void so that the fatal assertions can be used.
    void buildClientMatch()
    {
        ASSERT_EQ(feed(gameData()), PacketResult::Handled);
        ASSERT_NE(match(), nullptr);
        // The enemy ship arrives as the server sends it once the faction sees it.
        ASSERT_EQ(feed([&](BitStream& s) { GameStatePayloads::writeSpaceUnit(s, *server->getSpaceUnit(ENEMY_SHIP)); }),
                  PacketResult::Handled);
        ASSERT_NE(match()->getSpaceUnit(ENEMY_SHIP), nullptr);
        // Building the match leaves entries of its own, so the trace is emptied and a test sees
        // only what its own messages cause.
        trace().clear();
    }
    SpaceUnit* unit(int32_t id) { return match()->getSpaceUnit(id); }
    template <class Kind>
    Kind* firstOfKind(GameData& data, int32_t kind)
    {
        // Takes the first unit of that kind in the map's order. If the cast to Kind fails the
        // result is null at once, without trying later units; null also means the match has no
        // such unit. With Kind as SpaceUnit the unit type alone decides.
        for (const auto& entry : data.getSpaceUnits())
            if (entry.second->unitType == kind)
                return dynamic_cast<Kind*>(entry.second);
        return nullptr;
    }
    int networkLines(const std::string& text) const
    {
        int count = 0;
        // Reads the log anew on each call and counts lines, not occurrences within a line. The log
        // only grows during a test, so a test that has already caused the same line compares
        // counts before and after.
        for (const std::string& line : TempProfile::logLines("logNetwork.txt"))
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }

    std::unique_ptr<GameData> server;
    // Constructed before the constructor's body creates the client, so the test host is already
    // the global one by then. Members are destroyed in reverse order, which leaves the host in
    // place until the client and the scene are gone.
    SceneHost host;
    TraceScene scene{GALAXY_MAP};
    StateRecorder states;
    std::unique_ptr<TraceClient> client;
};

// ---- 138 ----

TEST_F(MatchDataTest, GameDataBeforeInitGamedataWaitsForThePhase)
{
    // In this phase the match is taken over, but the ready answer has to wait. The proxy notes
    // that in mGameDataReceived and neither sends nor caches a ready yet.
    client->mPhase = PHASE_INIT_SERVER;
    ASSERT_EQ(feed(gameData()), PacketResult::Handled);
    ASSERT_NE(match(), nullptr);
    // The server's match is named "Server", so this name is given on the client's side and not
    // taken from the message.
    EXPECT_EQ(match()->getName(), "Client");
    EXPECT_NE(unit(OWN_SHIP), nullptr);
    EXPECT_EQ(unit(ENEMY_SHIP), nullptr);  // not the local faction's to see
    EXPECT_EQ(UnitAliasAssigner::getSingleton()->getGameData(), match());
    EXPECT_TRUE(client->mGameDataReceived);
    EXPECT_FALSE(proxy().hasCachedReady());
    // Compares the whole list, so a second event or a different state would fail as well.
    EXPECT_EQ(states.channels, std::vector<int32_t>{RemoteServer::CONNECTION_GAMEDATA_RECEIVED});
    EXPECT_EQ(networkLines("Client(RemoteServer):: game data received"), 1);
}

TEST_F(MatchDataTest, TheAliasAssignerLetsGoOfTheMatchWhenTheClientGoes)
{
    ASSERT_EQ(feed(gameData()), PacketResult::Handled);
    ASSERT_EQ(UnitAliasAssigner::getSingleton()->getGameData(), match());
    // Dropping the match without a successor must also clear the singleton's pointer, which would
    // otherwise refer to a deleted match.
    proxy().setGameData(nullptr);
    EXPECT_EQ(UnitAliasAssigner::getSingleton()->getGameData(), nullptr) << "a replaced match is forgotten";

    ASSERT_EQ(feed(gameData()), PacketResult::Handled);
    // The recorder comes off here because the source goes with the client, and the fixture's
    // destructor skips this step once the client pointer is null.
    proxy().connectionStateSource.removeReceiver(&states);
    client.reset();
    EXPECT_EQ(UnitAliasAssigner::getSingleton()->getGameData(), nullptr) << "the proxy's match went with it";
}

TEST_F(MatchDataTest, GameDataInInitGamedataAnswersAtOnce)
{
    client->mPhase = PHASE_INIT_GAMEDATA;
    std::vector<BitStream> sent;
    // The observer is handed only a reference, so the bytes are copied into a stream that the test
    // owns.
    proxy().setSendObserver([&](const BitStream& stream) { sent.push_back(BitStream(stream.getData(), stream.getNumberOfBytesUsed())); });
    ASSERT_EQ(feed(gameData()), PacketResult::Handled);
    EXPECT_NE(match(), nullptr);
    // The answer goes out with the message itself, so nothing is left for a later phase to catch
    // up on, and the flag stays false.
    EXPECT_FALSE(client->mGameDataReceived);
    // Not connected, the proxy keeps the ready until the connection is accepted; connected, it sends 129.
    const bool answered = proxy().hasCachedReady() || (!sent.empty() && sent.front().getData()[0] == 129);
    EXPECT_TRUE(answered);
}

TEST_F(MatchDataTest, BrokenGameDataIsRefusedAndTheOldMatchStays)
{
    const BitStream whole = gameData();
    // The frame and lengths whole, the compressed bytes garbled.
    std::vector<uint8_t> bytes(whole.getData(), whole.getData() + whole.getNumberOfBytesUsed());
    // XOR with a non-zero value changes every byte it touches: 0x0f becomes 0x55, for instance.
    // The first 12 bytes stay as written, so the failure comes from decoding the blob and not from
    // the framing.
    for (size_t i = 12; i < bytes.size(); ++i)
        bytes[i] ^= 0x5a;
    states.channels.clear();
    // Handled means that the id was known and the message was dealt with, not that its content was
    // usable. The failure shows in the log line and in the lost connection state.
    EXPECT_EQ(feed(BitStream(bytes.data(), bytes.size())), PacketResult::Handled);
    EXPECT_EQ(match(), nullptr);
    EXPECT_EQ(networkLines("Client(RemoteServer):: game data could not be read"), 1);
    EXPECT_EQ(states.channels, std::vector<int32_t>{RemoteServer::CONNECTION_LOST});

    // Once the client has a match, no 138 replaces it, whole or broken: the scene and the groups point into it.
    buildClientMatch();
    GameData* before = match();
    states.channels.clear();
    EXPECT_EQ(feed(BitStream(bytes.data(), bytes.size())), PacketResult::Handled);
    EXPECT_EQ(feed(gameData()), PacketResult::Handled);
    EXPECT_EQ(match(), before);
    // Both refusals give this same line, one for the broken message and one for the whole one. The
    // existing match is therefore checked before the blob is decoded.
    EXPECT_EQ(networkLines("game data refused: the client already has a match"), 2);
    // Unlike the broken 138 without a match, a refusal does not report the connection as lost, and
    // the running match goes on.
    EXPECT_TRUE(states.channels.empty());
}

// ---- the scripted table ----

struct Case {
    const char* name;
    std::function<void(BitStream&)> write;
    std::function<void()> check;
    // A part of the expected network log line, or null if the case makes no claim about the log.
    // If given, the message must add exactly one line containing it.
    const char* logLine;
};

// The cases run in the order listed on one and the same match, and later ones build on earlier
// ones: 140 takes the enemy ship away, 139 brings it back, and 145 then moves it. Moving, adding
// or removing a case can change what the following ones find.
TEST_F(MatchDataTest, EachMessageHasItsEffect)
{
    buildClientMatch();
    Stargate* gate = firstOfKind<Stargate>(*match(), SPACEUNIT_STARGATE);
    ASSERT_NE(gate, nullptr);
    const int32_t gateId = gate->id;
    Planet* planet = firstOfKind<Planet>(*match(), SPACEUNIT_PLANET);
    ASSERT_NE(planet, nullptr);
    const Ogre::Vector3 docked(4.0f, 5.0f, 6.0f);
    const Ogre::Quaternion turned(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    const int32_t home = match()->getFaction(LOCAL)->homeSystemID;
    int32_t elsewhere = -1;
    // There is no early exit, so this ends with the last system in the map that is not home. With
    // a single system the value stays -1 and the test stops at the assertion.
    for (const auto& entry : match()->getGalaxy()->getStarsystemMap())
        if (entry.first != home)
            elsewhere = entry.first;
    ASSERT_NE(elsewhere, -1);

    const std::vector<Case> cases = {
        {"140 leaves view",
         [](BitStream& s) { GameStatePayloads::writeRemoveSpaceUnit(s, ENEMY_SHIP, false); },
         [&] {
             EXPECT_EQ(unit(ENEMY_SHIP), nullptr);
             // A unit that merely leaves view is counted by the proxy. The count stays at 1 when
             // the 139 brings the ship back, which the "140 destroyed" case near the end relies
             // on.
             EXPECT_EQ(proxy().getRemovedUnitCount(), 1u);
             EXPECT_TRUE(traced("remove 50002"));
         },
         nullptr},
        {"139 comes back",
         [&](BitStream& s) { GameStatePayloads::writeSpaceUnit(s, *server->getSpaceUnit(ENEMY_SHIP)); },
         [&] {
             EXPECT_NE(unit(ENEMY_SHIP), nullptr);
             EXPECT_TRUE(traced("create 50002"));
         },
         "Client(RemoteServer):: spaceunit added"},
        {"145 arrival and flight",
         [&](BitStream& s) {
             // Changes the client's match, not the server's, just before the message arrives. The
             // check can then see that the position update leaves this destination alone.
             if (auto* travelling = dynamic_cast<MovableSpaceUnit*>(unit(ENEMY_SHIP)))
                 travelling->destination = Ogre::Vector3(500.0f, 0.0f, 0.0f);
             // The first list holds arrivals, each with the system reached; the second holds units
             // in flight with a position only.
             UnitPayloads::writeUnitPositions(s, {{OWN_SHIP, Ogre::Vector3(1.0f, 2.0f, 3.0f), elsewhere}},
                                              {{STRUCTURE, Ogre::Vector3(7.0f, 8.0f, 9.0f)},
                                               {ENEMY_SHIP, Ogre::Vector3(10.0f, 11.0f, 12.0f)}});
         },
         [&] {
             // An arrival does more than move the ship: it places it in the system, sets the
             // location type and marks that system as explored for the local faction.
             EXPECT_EQ(unit(OWN_SHIP)->position, Ogre::Vector3(1.0f, 2.0f, 3.0f));
             EXPECT_EQ(unit(OWN_SHIP)->locationID, elsewhere);
             EXPECT_EQ(unit(OWN_SHIP)->locationType, LOCATION_STARSYSTEM);
             EXPECT_EQ(match()->getFaction(LOCAL)->exploredStarsystems.count(elsewhere), 1u);
             EXPECT_EQ(unit(STRUCTURE)->position, Ogre::Vector3(7.0f, 8.0f, 9.0f));
             // A ship still on its lane keeps the destination the server gave it (its target system).
             auto* travelling = dynamic_cast<MovableSpaceUnit*>(unit(ENEMY_SHIP));
             ASSERT_NE(travelling, nullptr);
             EXPECT_EQ(travelling->position, Ogre::Vector3(10.0f, 11.0f, 12.0f));
             EXPECT_EQ(travelling->destination, Ogre::Vector3(500.0f, 0.0f, 0.0f));
         },
         nullptr},
        {"173 docking",
         [&](BitStream& s) { UnitPayloads::writeUnitDocking(s, OWN_SHIP, docked, turned); },
         [&] {
             auto* ship = dynamic_cast<Spaceship*>(unit(OWN_SHIP));
             EXPECT_EQ(ship->position, docked);
             // The destination is set to the docking point too, so the ship has no leftover target
             // to fly on to.
             EXPECT_EQ(ship->destination, docked);
             // Compared within a tenth of a degree, since a rotation need not come back bit for
             // bit.
             EXPECT_TRUE(ship->getOrientation().equals(turned, Ogre::Degree(0.1f)));
         },
         nullptr},
        {"173 for a missing unit",
         [&](BitStream& s) { UnitPayloads::writeUnitDocking(s, 77777, docked, turned); }, [] {},
         "! Unit not found"},
        {"174 own ship goes over",
         [](BitStream& s) { UnitPayloads::writeUnitFaction(s, OWN_SHIP, OTHER); },
         [&] {
             // The unit stays in the match under its new owner, and only its visual is taken away.
             // The next case hands it back and expects the visual to be created again.
             EXPECT_EQ(unit(OWN_SHIP)->factionID, OTHER);
             EXPECT_TRUE(traced("remove 50001"));
         },
         "Client(RemoteServer):: got factionID update for 50001"},
        {"174 it comes back",
         [](BitStream& s) { UnitPayloads::writeUnitFaction(s, OWN_SHIP, LOCAL); },
         [&] {
             EXPECT_EQ(unit(OWN_SHIP)->factionID, LOCAL);
             EXPECT_TRUE(traced("create 50001"));
         },
         nullptr},
        {"174 names no faction",
         [](BitStream& s) { UnitPayloads::writeUnitFaction(s, OWN_SHIP, 9); },
         [&] { EXPECT_EQ(unit(OWN_SHIP)->factionID, LOCAL); }, nullptr},
        {"175 lock for us",
         [&](BitStream& s) { UnitPayloads::writeStargateLock(s, {gateId, LOCAL, true, true}); },
         [&] {
             // A lock on the local faction also changes which lanes it can use, so the galaxy map
             // has to redraw its starlanes.
             EXPECT_EQ(gate->lockedFactions.count(LOCAL), 1u);
             EXPECT_TRUE(traced("starlanes"));
         },
         "locked"},
        {"175 unknown faction",
         [&](BitStream& s) { UnitPayloads::writeStargateLock(s, {gateId, 12, true, true}); },
         [&] { EXPECT_EQ(gate->lockedFactions.count(12), 0u); }, nullptr},
        {"170 of another faction",
         [&](BitStream& s) {
             // The message is well formed but describes the other faction. The client must log and
             // drop it instead of applying it to its own faction.
             GameStatePayloads::writeFactionTech(s, *server->getFaction(OTHER));
         },
         [] {}, "!!! Client(RemoteServer):: this faction data was not for us"},
        {"132 progress",
         [](BitStream& s) { UnitPayloads::writeStructureProgress(s, STRUCTURE, 0.9f); },
         [&] { EXPECT_FLOAT_EQ(dynamic_cast<DeepSpaceStructure*>(unit(STRUCTURE))->progress, 0.75f); }, nullptr},
        {"172 hit points",
         [](BitStream& s) { UnitPayloads::writeHitpoints(s, OWN_SHIP, 33); },
         [&] { EXPECT_EQ(unit(OWN_SHIP)->hitpoints, 33); }, "Client(RemoteServer):: got hitpoint update for 50001"},
        {"171 known systems",
         [&](BitStream& s) {
             // Inserted on the server's side while the message is being prepared, since the writer
             // takes the list from the server's faction.
             server->getFaction(LOCAL)->exploredStarsystems.insert(elsewhere);
             GameStatePayloads::writeKnownStarsystems(s, *server->getFaction(LOCAL));
         },
         [&] { EXPECT_EQ(match()->getFaction(LOCAL)->exploredStarsystems.count(elsewhere), 1u); },
         "Client(RemoteServer):: faction known systems received"},
        {"188 settlements",
         [&](BitStream& s) { UnitPayloads::writeSettlementStatus(s, LOCAL, {home, elsewhere}); },
         [&] { EXPECT_EQ(match()->getFaction(LOCAL)->settlements, (std::vector<int32_t>{home, elsewhere})); },
         nullptr},
        {"188 unknown faction",
         [&](BitStream& s) { UnitPayloads::writeSettlementStatus(s, 9, {home}); }, [] {},
         "Client: Received settlement status update for invalid faction 9"},
        {"146 round time",
         [](BitStream& s) { GameFlowPayloads::writeRoundTimer(s, 90); }, [] {}, nullptr},
        {"141 order",
         [](BitStream& s) {
             // The order names three units: the client's own ship, an enemy ship and an id that is
             // not in the match. Only the first may be commanded, and the other two must not stop
             // it from getting its order.
             MoveUnitsMessage order = MoveUnitsMessage::createToPosition(7, false, OWN_SHIP, UNITCOMMAND_MOVE,
                                                                        Ogre::Vector3(10.0f, 0.0f, 0.0f), -1, -1, false);
             order.unitIds.push_back(ENEMY_SHIP);
             order.unitIds.push_back(88888);
             UnitPayloads::writeMoveUnits(s, order);
         },
         [&] {
             EXPECT_TRUE(traced("commanded 50001"));
             EXPECT_FALSE(traced("commanded 50002"));
             EXPECT_EQ(unit(OWN_SHIP)->getCommands().size(), 1u);
         },
         nullptr},
        {"140 destroyed",
         [](BitStream& s) { GameStatePayloads::writeRemoveSpaceUnit(s, STRUCTURE, true); },
         [&] {
             EXPECT_EQ(unit(STRUCTURE), nullptr);
             EXPECT_EQ(proxy().getRemovedUnitCount(), 1u);  // only the one that left view earlier
         },
         nullptr},
        {"189 unknown faction",
         [](BitStream& s) { UnitPayloads::writeUnitVisibility(s, 9, {}); }, [] {},
         "Client(RemoteServer):: got unit vis update for invalid faction 9"},
    };
    // The client's copies carry no command mask of their own; let the ship take orders.
    unit(OWN_SHIP)->commandMask = ~0u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an entry left by an earlier case, such as the first "remove", could
        // satisfy a later check.
        trace().clear();
        // Several cases share one log, so the count is taken just before the message and must be
        // exactly one higher afterwards.
        const int before = c.logLine ? networkLines(c.logLine) : 0;
        // Cases that name a missing unit or faction expect Handled as well: such messages are
        // readable and are dropped after the lookup, whereas Malformed is kept for bytes that
        // cannot be accepted.
        EXPECT_EQ(feed(c.write), PacketResult::Handled);
        c.check();
        if (c.logLine) {
            EXPECT_EQ(networkLines(c.logLine), before + 1);
        }
    }
}

TEST_F(MatchDataTest, StatisticsReachTheLocalRecordAndTheOwnFactionsBattleTable)
{
    buildClientMatch();
    // A new manager keeps records from earlier tests out of the counts. It is destroyed at the end
    // of the test for the same reason.
    StatisticsManager::replaceSingleton(new StatisticsManager());
    StatisticsManager* manager = StatisticsManager::getSingleton();
    manager->init();
    // A host's own server keeps its record of the same faction in the same manager.
    manager->createFactionStatistics(LOCAL, L"server side", 0);
    manager->getFactionStatistics(LOCAL, false)->wonBattles = 4;
    // This 2 is there to disappear: once the 198 has been taken in and the local record starts
    // again, 0 is expected. The 4 in the server's record must survive.
    manager->getLocalStatistics()->wonBattles = 2;

    // 198: into the local record, which hands it on and starts again; the server's record is not touched.
    ASSERT_EQ(feed([](BitStream& s) { UnitPayloads::writeStatistics(s, FactionStatistics(LOCAL, L"Ada", 1)); }),
              PacketResult::Handled);
    const FactionStatistics* local = manager->getLocalStatistics();
    EXPECT_EQ(local->factionID, LOCAL);
    EXPECT_EQ(local->factionName, L"Ada");
    EXPECT_EQ(local->wonBattles, 0);
    EXPECT_EQ(manager->getFactionStatistics(LOCAL, false)->factionName, L"server side");
    EXPECT_EQ(manager->getFactionStatistics(LOCAL, false)->wonBattles, 4);

    // 199: the host's totals of the own faction, merged into its record.
    LayoutStatistics* totals = match()->getFaction(LOCAL)->getStatistics();
    // Chosen higher than the 20 that the message carries. Merging keeps the larger best value, so
    // 50 has to remain, while the three won battles and layout 12 come across.
    totals->bestBattleStrength = 50.0f;
    ASSERT_EQ(feed([](BitStream& s) {
                  LayoutStatistics sent(LOCAL, L"Ada", 1);
                  sent.wonBattles = 3;
                  sent.bestBattleStrength = 20.0f;
                  sent.addLayout(12);
                  UnitPayloads::writeFactionStatistics(s, sent);
              }),
              PacketResult::Handled);
    EXPECT_EQ(totals->wonBattles, 3);
    EXPECT_EQ(totals->bestBattleStrength, 50.0f);
    EXPECT_TRUE(totals->containsLayout(12));

    // 200 twice for one place: the first record stays, the second is dropped with the warning.
    const int32_t home = match()->getFaction(LOCAL)->homeSystemID;
    auto report = [home](int32_t system, int32_t faction, int32_t won) {
        // The inner lambda captures by value because it runs only after report() has returned,
        // when the parameters no longer exist.
        return [=](BitStream& s) {
            // The 99 is a marker that is checked again at the end, to show that the stored record
            // is the one sent.
            FactionStatistics record(faction, L"", 99);
            record.wonBattles = won;
            UnitPayloads::writeStatisticsReport(s, system, faction, record);
        };
    };
    ASSERT_EQ(feed(report(home, OTHER, 5)), PacketResult::Handled);
    // The warning goes to standard output and not to the network log. Capturing starts after the
    // first report, so the exact text must come from the duplicate alone.
    testing::internal::CaptureStdout();
    ASSERT_EQ(feed(report(home, OTHER, 6)), PacketResult::Handled);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "THIS SHOULD NOT HAPPEN!\n");
    // A faction or a star system this match does not have is logged and dropped.
    const int dropped = networkLines("not in this match");
    // One report has a bad faction with a valid system, the next a bad system with a valid
    // faction, so each lookup is tested on its own and together they add two log lines.
    ASSERT_EQ(feed(report(home, 77, 1)), PacketResult::Handled);
    ASSERT_EQ(feed(report(999999, OTHER, 1)), PacketResult::Handled);
    EXPECT_EQ(networkLines("not in this match"), dropped + 2);
    const Faction* own = match()->getFaction(LOCAL);
    ASSERT_EQ(own->battleStatistics.size(), 1u);
    ASSERT_EQ(own->battleStatistics.at(home).size(), 1u);
    // The reports carried 5 and then 6 for the same system and faction. Finding 5 shows that the
    // first was neither replaced nor added to, which would have given 6 or 11.
    EXPECT_EQ(own->battleStatistics.at(home).at(OTHER)->wonBattles, 5);
    EXPECT_EQ(own->battleStatistics.at(home).at(OTHER)->racetype, 99);
    StatisticsManager::destroySingleton();
}

TEST_F(MatchDataTest, StargateLookInAStarSystem)
{
    buildClientMatch();
    TraceScene system(STARSYSTEM);
    // In a star system view the client changes the gate's look, where the galaxy map would refresh
    // its starlanes.
    host.scene = &system;
    Stargate* gate = firstOfKind<Stargate>(*match(), SPACEUNIT_STARGATE);
    ASSERT_NE(gate, nullptr);
    feed([&](BitStream& s) { UnitPayloads::writeStargateLock(s, {gate->id, LOCAL, true, false}); });
    feed([&](BitStream& s) { UnitPayloads::writeStargateLock(s, {gate->id, OTHER, true, false}); });
    // The second message locks the gate for the other faction, yet the look stays locked because
    // the local lock still holds. Comparing the whole list also shows that no starlane refresh was
    // asked for.
    EXPECT_EQ(trace(), (std::vector<std::string>{"look " + std::to_string(gate->id) + " locked",
                                                 "look " + std::to_string(gate->id) + " locked"}));
    trace().clear();
    feed([&](BitStream& s) { UnitPayloads::writeStargateLock(s, {gate->id, LOCAL, false, false}); });
    // The other faction is still locked out at this point, so the look follows the local faction's
    // lock alone.
    EXPECT_EQ(trace(), std::vector<std::string>{"look " + std::to_string(gate->id) + " open"});
    // Tests a lock arriving while no scene is shown. It also stops the host from pointing at the
    // local scene, which is gone before the fixture's destructor resets the client.
    host.scene = nullptr;
    EXPECT_EQ(feed([&](BitStream& s) { UnitPayloads::writeStargateLock(s, {gate->id, LOCAL, true, false}); }),
              PacketResult::Handled);
}

// ---- 189 ----

TEST_F(MatchDataTest, VisibilityRemovesHiddenUnitsAndNamesSightedEnemies)
{
    buildClientMatch();
    // Notifications are shown through a unit's visual, so both ships need one that records the
    // call.
    auto* enemyVisual = new TraceVisual(unit(ENEMY_SHIP));
    unit(ENEMY_SHIP)->setVisual(enemyVisual);
    unit(OWN_SHIP)->setVisual(new TraceVisual(unit(OWN_SHIP)));
    // Runs the same sighting under both answers of the scene. With false the ship shows 51/1, with
    // true 43/0. In both rounds the notification belongs to the ship that did the sighting, 50001,
    // and not to the enemy.
    for (bool nearby : {false, true}) {
        SCOPED_TRACE(nearby);
        trace().clear();
        scene.answer = nearby;
        ASSERT_EQ(feed([](BitStream& s) { UnitPayloads::writeUnitVisibility(s, LOCAL, {{ENEMY_SHIP, OWN_SHIP, true}}); }),
                  PacketResult::Handled);
        EXPECT_EQ(trace(), std::vector<std::string>{nearby ? "notify 50001 43/0" : "notify 50001 51/1"});
        EXPECT_TRUE(match()->getFaction(LOCAL)->knowsSpaceUnit(ENEMY_SHIP));
    }
    // With no scene to ask, the result must be the same as for a scene that answers false.
    host.scene = nullptr;
    trace().clear();
    ASSERT_EQ(feed([](BitStream& s) { UnitPayloads::writeUnitVisibility(s, LOCAL, {{ENEMY_SHIP, OWN_SHIP, true}}); }),
              PacketResult::Handled);
    EXPECT_EQ(trace(), std::vector<std::string>{"notify 50001 51/1"});
    // The second entry names a unit the match does not hold. It must be passed over without being
    // counted, so the removed count ends at 1 and not 2.
    ASSERT_EQ(feed([](BitStream& s) { UnitPayloads::writeUnitVisibility(s, LOCAL, {{ENEMY_SHIP, -1, false}, {4711, -1, false}}); }),
              PacketResult::Handled);
    EXPECT_EQ(unit(ENEMY_SHIP), nullptr);
    // The unit leaves both the match and the faction's list of known units; an id left in that
    // list would refer to nothing.
    EXPECT_FALSE(match()->getFaction(LOCAL)->knowsSpaceUnit(ENEMY_SHIP));
    EXPECT_EQ(proxy().getRemovedUnitCount(), 1u);
}

// A star system deletes its planets, stargates and asteroids itself: a removal or a hiding of one of them
// must leave it in the match, or the next 138 or the match's end frees it twice.
TEST_F(MatchDataTest, RemovalAndHidingActOnlyOnUnitsTheMatchHoldsAlone)
{
    // KEPT sends a 140 without the destroyed flag, DESTROYED sends it with the flag, and HIDDEN
    // sends a 189 that marks the unit as no longer visible.
    enum Action { KEPT, DESTROYED, HIDDEN };
    struct Kind {
        int32_t unitType;
        // True if the match may let go of the unit on its own, false if a star system will delete
        // it.
        bool released;
    };
    const Kind kinds[] = {
        {SPACEUNIT_PLANET, false},    {SPACEUNIT_STARGATE, false},          {SPACEUNIT_ASTEROID, false},
        {SPACEUNIT_SPACESHIP, true},  {SPACEUNIT_DEEPSPACESTRUCTURE, true}, {SPACEUNIT_SHIPWRECK, true},
        {SPACEUNIT_ROCKET, true},     {SPACEUNIT_NEBULAR, true},
    };
    for (Action action : {KEPT, DESTROYED, HIDDEN}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE("kind " + std::to_string(kind.unitType) + ", action " + std::to_string(action));
            // A fresh match each time: the client takes a 138 only while it has none.
            proxy().setGameData(nullptr);
            buildClientMatch();
            const int32_t home = match()->getFaction(LOCAL)->homeSystemID;
            // Wrecks, rockets and nebulae are placed straight into the client's match, so that the
            // search below is sure to find one of each.
            if (kind.unitType == SPACEUNIT_SHIPWRECK)
                place(*match(), new ShipWreck(), 60001, -1, home);
            if (kind.unitType == SPACEUNIT_ROCKET)
                place(*match(), new Rocket(), 60002, OTHER, home);
            if (kind.unitType == SPACEUNIT_NEBULAR)
                place(*match(), new NebularData(home, Ogre::Vector3::ZERO, "Nebula/None", Ogre::Vector3::ZERO),
                      60003, -1, home);
            // Searches by unit type with the base class as Kind, since the kind is known only at
            // run time.
            SpaceUnit* target = firstOfKind<SpaceUnit>(*match(), kind.unitType);
            ASSERT_NE(target, nullptr);
            const int32_t id = target->id;
            const int dropped = networkLines("its star system holds it");
            ASSERT_EQ(feed([&](BitStream& s) {
                          if (action == HIDDEN)
                              UnitPayloads::writeUnitVisibility(s, LOCAL, {{id, -1, false}});
                          else
                              GameStatePayloads::writeRemoveSpaceUnit(s, id, action == DESTROYED);
                      }),
                      PacketResult::Handled);
            if (kind.released) {
                EXPECT_EQ(unit(id), nullptr);
                // A destroyed unit is not counted, while one that left view or was hidden is.
                // Expecting 1 in every such round also means that the count starts at 0 again with
                // each fresh match.
                EXPECT_EQ(proxy().getRemovedUnitCount(), action == DESTROYED ? 0u : 1u);
                EXPECT_EQ(networkLines("its star system holds it"), dropped);
            } else {
                // Compares the pointer and not just the id, so the very object that the star
                // system refers to must still be there.
                EXPECT_EQ(unit(id), target);
                EXPECT_EQ(proxy().getRemovedUnitCount(), 0u);
                EXPECT_FALSE(traced("remove " + std::to_string(id)));
                EXPECT_EQ(networkLines("its star system holds it"), dropped + 1);
            }
        }
    }
    // The match's end: everything the client holds goes once.
    proxy().connectionStateSource.removeReceiver(&states);
    client.reset();
}

TEST_F(MatchDataTest, VisibilityWithoutAMatchIsOnlyLogged)
{
    // No 138 has been fed, so match() is null. The message must still count as handled and leave
    // its one log line, without any unit or faction being looked up.
    EXPECT_EQ(feed([](BitStream& s) { UnitPayloads::writeUnitVisibility(s, LOCAL, {{1, 2, true}}); }),
              PacketResult::Handled);
    EXPECT_EQ(networkLines("Client(RemoteServer):: got unit vis update"), 1);
}

// ---- 193 ----

TEST_F(MatchDataTest, RoundEndPlanetsApplyAndABrokenBlobIsDropped)
{
    buildClientMatch();
    Planet* serverPlanet = firstOfKind<Planet>(*server, SPACEUNIT_PLANET);
    ASSERT_NE(serverPlanet, nullptr);
    // Changed only after the client's match was built, so 4321 can reach the client through the
    // 193 alone.
    serverPlanet->hitpoints = 4321;
    BitStream whole;
    ASSERT_TRUE(UnitPayloads::writeRoundEndPlanets(whole, *server));
    EXPECT_EQ(feed(whole), PacketResult::Handled);
    EXPECT_EQ(unit(serverPlanet->id)->hitpoints, 4321);

    serverPlanet->hitpoints = 1;
    BitStream again;
    ASSERT_TRUE(UnitPayloads::writeRoundEndPlanets(again, *server));
    std::vector<uint8_t> bytes(again.getData(), again.getData() + again.getNumberOfBytesUsed());
    for (size_t i = 12; i < bytes.size(); ++i)
        bytes[i] ^= 0xa5;
    EXPECT_EQ(feed(BitStream(bytes.data(), bytes.size())), PacketResult::Handled);
    // The garbled message was written with 1 hit point. The earlier 4321 must remain, which shows
    // that nothing from a blob that fails to decode is applied.
    EXPECT_EQ(unit(serverPlanet->id)->hitpoints, 4321);
    EXPECT_EQ(networkLines("Client(RemoteServer):: round end planet data could not be read"), 1);
}

// ---- 194 ----

// The finance panel compares against the previous round: after a round's end the comparison record holds
// the rates that round started with, even though the client took the player's confirmed change at once.
TEST_F(MatchDataTest, RoundEndEconomyKeepsTheRatesTheEndedRoundStartedWith)
{
    buildClientMatch();
    Faction* own = match()->getFaction(LOCAL);
    Economy& sent = *server->getFaction(LOCAL)->resources;
    ASSERT_NE(own->resources, nullptr);
    // Writes the server's figures as they stand at the moment of the call, so the test sets them
    // first and then ends the round.
    auto roundEnd = [&] { return feed([&](BitStream& s) { UnitPayloads::writeRoundEndFaction(s, *server->getFaction(LOCAL)); }); };

    sent.globalTaxRate = 0.5f;
    sent.militaryBudget = 0.25f;
    ASSERT_EQ(roundEnd(), PacketResult::Handled) << "the match's first figures";
    own->copyEconomy();  // as the match's last set-up phase does
    EXPECT_FLOAT_EQ(own->resources_on_round_start->globalTaxRate, 0.5f);

    // The player's change, confirmed by the server during the round.
    PlanetSliderChangeMessage confirmed(0, 0.75f, -1);
    confirmed.firstId = LOCAL;
    confirmed.secondId = 3;
    confirmed.channel = 0;
    // The client applies the confirmed change to its current figures at once, before the round
    // ends. Copying those figures into the comparison record at the round's end would therefore
    // give 0.75 and lose the 0.5 that the round started with.
    client->onSliderChange(confirmed);
    ASSERT_FLOAT_EQ(own->resources->globalTaxRate, 0.75f);
    sent.globalTaxRate = 0.75f;

    ASSERT_EQ(roundEnd(), PacketResult::Handled);
    EXPECT_FLOAT_EQ(own->resources->globalTaxRate, 0.75f);
    EXPECT_FLOAT_EQ(own->resources_on_round_start->globalTaxRate, 0.5f) << "the rate of the round before";
    EXPECT_FLOAT_EQ(own->resources_on_round_start->militaryBudget, 0.25f);
    // The record is a separate Economy object, and its back pointer must lead to the client's
    // faction.
    EXPECT_EQ(own->resources_on_round_start->faction, own);

    // A round without a change: the record catches up.
    ASSERT_EQ(roundEnd(), PacketResult::Handled);
    // The steps in numbers: the record holds 0.5 after set-up, still 0.5 after the round in which
    // the rate rose to 0.75, and 0.75 after the next round, which started with that rate.
    EXPECT_FLOAT_EQ(own->resources_on_round_start->globalTaxRate, 0.75f);

    // A cut message changes neither record.
    sent.globalTaxRate = 0.1f;
    BitStream whole;
    UnitPayloads::writeRoundEndFaction(whole, *server->getFaction(LOCAL));
    // Cuts off just the last byte, so a message of 41 bytes would be fed as 320 bits. Everything
    // before the cut is readable, so the new rate of 0.1 would show if values were applied while
    // reading.
    EXPECT_EQ(feed(firstBitsOf(whole, (whole.getNumberOfBytesUsed() - 1) * 8)), PacketResult::Malformed);
    EXPECT_FLOAT_EQ(own->resources->globalTaxRate, 0.75f);
    EXPECT_FLOAT_EQ(own->resources_on_round_start->globalTaxRate, 0.75f);
}

// ---- cut and hostile messages ----

TEST_F(MatchDataTest, CutMessagesLeaveTheMatchAsItWas)
{
    buildClientMatch();
    Stargate* gate = firstOfKind<Stargate>(*match(), SPACEUNIT_STARGATE);
    Asteroid* asteroid = firstOfKind<Asteroid>(*server, SPACEUNIT_ASTEROID);
    ASSERT_NE(gate, nullptr);
    // The list always ends with one empty stream. add() writes into it and appends the next, and
    // the surplus one is removed after the last message.
    std::vector<BitStream> messages(1);
    auto add = [&](const std::function<void(BitStream&)>& write) {
        write(messages.back());
        messages.emplace_back();
    };
    const int32_t home = match()->getFaction(LOCAL)->homeSystemID;
    add([&](BitStream& s) { GameStatePayloads::writeGameData(s, *server, LOCAL); });
    add([&](BitStream& s) { GameStatePayloads::writeSpaceUnit(s, *server->getSpaceUnit(STRUCTURE)); });
    add([](BitStream& s) { GameStatePayloads::writeRemoveSpaceUnit(s, OWN_SHIP, true); });
    add([](BitStream& s) {
        UnitPayloads::writeMoveUnits(s, MoveUnitsMessage::createToPosition(7, true, OWN_SHIP, UNITCOMMAND_MOVE,
                                                                           Ogre::Vector3::UNIT_X, -1, -1, true));
    });
    add([&](BitStream& s) { UnitPayloads::writeUnitRoute(s, *server->getSpaceUnit(OWN_SHIP)); });
    add([&](BitStream& s) {
        UnitPayloads::UnitState state = UnitPayloads::unitStateOf(*server->getSpaceUnit(OWN_SHIP));
        // Differs from the position the client holds, so a cut message that was applied in part
        // would change the written form compared below.
        state.position = Ogre::Vector3(99.0f, 0.0f, 0.0f);
        UnitPayloads::writeUnitState(s, state);
    });
    add([&](BitStream& s) {
        UnitPayloads::writeUnitPositions(s, {{OWN_SHIP, Ogre::Vector3::UNIT_X, home}}, {{ENEMY_SHIP, Ogre::Vector3::UNIT_Y}});
    });
    add([](BitStream& s) { UnitPayloads::writeStructureProgress(s, STRUCTURE, 1.0f); });
    add([](BitStream& s) { GameFlowPayloads::writeRoundTimer(s, 12); });
    add([&](BitStream& s) { GameStatePayloads::writeFactionTech(s, *server->getFaction(LOCAL)); });
    add([&](BitStream& s) { GameStatePayloads::writeKnownStarsystems(s, *server->getFaction(LOCAL)); });
    add([](BitStream& s) { UnitPayloads::writeHitpoints(s, OWN_SHIP, 3); });
    add([](BitStream& s) { UnitPayloads::writeUnitDocking(s, OWN_SHIP, Ogre::Vector3::UNIT_Z, Ogre::Quaternion::IDENTITY); });
    add([](BitStream& s) { UnitPayloads::writeUnitFaction(s, OWN_SHIP, OTHER); });
    add([&](BitStream& s) { UnitPayloads::writeStargateLock(s, {gate->id, LOCAL, true, true}); });
    add([&](BitStream& s) { UnitPayloads::writeSettlementStatus(s, LOCAL, {home, home}); });
    add([](BitStream& s) { UnitPayloads::writeUnitVisibility(s, LOCAL, {{ENEMY_SHIP, OWN_SHIP, false}, {OWN_SHIP, -1, false}}); });
    // The asteroid comes from the server's match, and its message is of use here only if the
    // client has the same unit.
    if (asteroid && match()->getSpaceUnit(asteroid->id))
        add([&](BitStream& s) { UnitPayloads::writeAsteroidUpdate(s, *asteroid); });
    add([](BitStream& s) { UnitPayloads::writeShield(s, OWN_SHIP, 5); });
    add([&](BitStream& s) { UnitPayloads::writeRoundEndPlanets(s, *server); });
    add([&](BitStream& s) { UnitPayloads::writeRoundEndFaction(s, *server->getFaction(LOCAL)); });
    add([](BitStream& s) { UnitPayloads::writeWarpStart(s, OWN_SHIP); });
    add([](BitStream& s) { UnitPayloads::writeWarpEnd(s, OWN_SHIP); });
    add([](BitStream& s) { UnitPayloads::writeStatistics(s, FactionStatistics(LOCAL, L"Ada", 1)); });
    add([](BitStream& s) { UnitPayloads::writeFactionStatistics(s, LayoutStatistics(LOCAL, L"Ada", 1)); });
    add([](BitStream& s) { UnitPayloads::writeStatisticsReport(s, 1, 2, FactionStatistics(LOCAL, L"", 99)); });
    add([](BitStream& s) {
        FactionStatistics record(LOCAL, L"Ada", 1);
        // A second report, this time with ship kills, so that cuts also fall inside the list
        // entries and not only in the fixed fields.
        record.shipKills = {{2, 3}, {4, 1}};
        UnitPayloads::writeStatisticsReport(s, 1, 2, record);
    });
    messages.pop_back();

    GameData* before = match();
    // The match written out before the first cut. Comparing this text covers all that persistence
    // writes, without naming single fields.
    const std::string form = withoutCounter(written(*match()));
    for (const BitStream& whole : messages) {
        const uint8_t id = whole.getData()[0];
        SCOPED_TRACE(static_cast<int>(id));
        // Starts at 1 because feed() needs the id byte, and stops one short of the full length,
        // since the whole message would rightly change the match. A message of 9 bytes is fed as 1
        // to 8 bytes.
        for (size_t bytes = 1; bytes < whole.getNumberOfBytesUsed(); ++bytes) {
            SCOPED_TRACE(bytes);
            const PacketResult handled = feed(firstBitsOf(whole, bytes * 8));
            // Either of the other results will do, as blob messages report Handled even when
            // unreadable while plain ones report Malformed. NotHandled would mean that the id was
            // not recognised.
            EXPECT_NE(handled, PacketResult::NotHandled);
            ASSERT_EQ(match(), before);
        }
        // Compared once for each message and not for each cut, so a failure here names the message
        // but not the length that caused it.
        ASSERT_EQ(withoutCounter(written(*match())), form);
    }
    EXPECT_EQ(proxy().getRemovedUnitCount(), 0u);
}

// A move order whose id count is the largest int32.
BitStream hugeOrder()
{
    // Written field by field, because writeMoveUnits takes its ids from a real list and could not
    // announce a count that the list does not have.
    BitStream s;
    s.writeUInt8(ID_MOVE_UNITS_MSG);
    s.writeInt32(7);
    s.writeInt32(MoveUnitsMessage::LISTENER_KIND);
    s.writeBit(false);
    s.writeBit(false);
    for (int32_t value : {static_cast<int32_t>(UNITCOMMAND_MOVE), -1})
        s.writeInt32(value);
    for (int i = 0; i < 3; ++i)
        s.writeFloat(1.0f);
    s.writeInt32(-1);
    // Claims 2147483647 ids while only two follow. At four bytes each that would be about 8 GB, so
    // the reader has to check the count against the remaining data before reserving room or
    // looping.
    s.writeInt32(0x7fffffff);
    s.writeInt32(OWN_SHIP);
    s.writeInt32(OWN_SHIP);
    return s;
}

TEST_F(MatchDataTest, HugeCountsAreRefused)
{
    buildClientMatch();
    const std::string form = withoutCounter(written(*match()));
    // The first value is a faction or unit that the match really has, so the refusal comes from
    // the count and not from a failed lookup. Only eight integers, or 32 bytes, follow the claimed
    // 2147483647 entries.
    auto hostile = [](uint8_t id, int32_t firstInt) {
        BitStream s;
        s.writeUInt8(id);
        s.writeInt32(firstInt);
        s.writeInt32(0x7fffffff);
        for (int i = 0; i < 8; ++i)
            s.writeInt32(1);
        return s;
    };
    for (const BitStream& message :
         {hostile(ID_KNOWN_STARSYSTEMS_MSG, LOCAL), hostile(ID_SETTLEMENT_STATUS_MSG, LOCAL),
          hostile(ID_UNIT_PATH_MSG, OWN_SHIP), hostile(ID_FACTION_TECH_MSG, LOCAL), hugeOrder()}) {
        SCOPED_TRACE(static_cast<int>(message.getData()[0]));
        EXPECT_EQ(feed(message), PacketResult::Malformed);
    }
    // A blob claiming the largest lengths.
    for (uint8_t id : {ID_GAMEDATA_MSG, ID_ROUND_END_PLANETS_MSG}) {
        // The whole message is 9 bytes: the id and two lengths with nothing behind them. As with
        // garbled blobs, Handled is expected and the match must be unchanged.
        BitStream s;
        s.writeUInt8(id);
        s.writeInt32(0x7fffffff);
        s.writeInt32(0x7fffffff);
        EXPECT_EQ(feed(s), PacketResult::Handled);
    }
    EXPECT_EQ(withoutCounter(written(*match())), form);
}

TEST_F(MatchDataTest, NonFiniteValuesKeepTheUnitsValues)
{
    buildClientMatch();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Ogre::Vector3 where = unit(OWN_SHIP)->position;
    const Ogre::Quaternion facing = unit(OWN_SHIP)->getOrientation();
    const Ogre::Vector3 face = unit(OWN_SHIP)->face;
    const Ogre::Vector3 up = unit(OWN_SHIP)->up;
    EXPECT_EQ(feed([&](BitStream& s) { UnitPayloads::writeUnitDocking(s, OWN_SHIP, Ogre::Vector3(nan, 0, 0), facing); }),
              PacketResult::Malformed);
    EXPECT_EQ(feed([&](BitStream& s) {
                  UnitPayloads::writeUnitDocking(s, OWN_SHIP, Ogre::Vector3::UNIT_X, Ogre::Quaternion(nan, 0, 0, 0));
              }),
              PacketResult::Malformed);
    EXPECT_EQ(feed([&](BitStream& s) {
                  // A quaternion of zeros is finite but has no length, so it cannot be normalised
                  // and describes no rotation. Checking for NaN and infinity alone would let it
                  // through.
                  UnitPayloads::writeUnitDocking(s, OWN_SHIP, Ogre::Vector3::UNIT_X, Ogre::Quaternion(0, 0, 0, 0));
              }),
              PacketResult::Malformed);
    EXPECT_EQ(feed([&](BitStream& s) {
                  // The first entry is valid and only the second is not. The ship's position is
                  // compared at the end, so the message must be checked in full before any of it
                  // is applied.
                  UnitPayloads::writeUnitPositions(s, {}, {{OWN_SHIP, Ogre::Vector3::UNIT_X}, {STRUCTURE, Ogre::Vector3(0, nan, 0)}});
              }),
              PacketResult::Malformed);
    // Taken from the unit itself, so the infinite coordinate set next is the only possible reason
    // for the refusal.
    UnitPayloads::UnitState state = UnitPayloads::unitStateOf(*unit(OWN_SHIP));
    state.destination.z = std::numeric_limits<float>::infinity();
    EXPECT_EQ(feed([&](BitStream& s) { UnitPayloads::writeUnitState(s, state); }), PacketResult::Malformed);
    // Checks after all the refused messages together. NaN equals nothing, not even itself, so a
    // NaN that slipped into the position would fail the comparison.
    EXPECT_EQ(unit(OWN_SHIP)->position, where);
    EXPECT_EQ(unit(OWN_SHIP)->face, face);
    EXPECT_EQ(unit(OWN_SHIP)->up, up);
}

} // namespace
