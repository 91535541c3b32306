// The ship visual's voice on the shipped ship data: the acknowledgement table of own orders, the sender,
// receiver and role by the ship's place in group and fleet (random forms drawn from a seeded generator), the
// hit and shield reports crossing their marks, the selection answer and the loss reports.
#include "ShipVisualWorld.h"
#include "audio/AudioManagers.h"
#include "audio/SpeechMessage.h"
#include "core/Utilities.h"
#include "gamedata/SpeechCommand.h"
#include "gamedata/SpeechCommandTable.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitAliasRegistry.h"
#include "gamedata/UnitCommandType.h"
#include "ships/FormationTemplate.h"
#include "ships/ShipShield.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "ships/WeaponComponent.h"

namespace {

// Provokes orders, hits, selection and losses on ship visuals and checks which speech messages
// come out. The fixture fills the speech command table with phrases that carry their cue number,
// so a message's content shows which cue was spoken. A test shows ships with shownShips, may put
// them into one fleet with grouped, calls the visual, then reads the result with said, which first
// delivers the queued messages into the speech log. Replies are read on channel 1, infos on
// channel 2. The log keeps collecting, so it must be cleared between two cases.
class ShipVoiceTest : public ShipVisualWorld {
protected:
    ShipVoiceTest()
    {
        // Every speech command with phrases named after its id: a message's content tells its cue.
        SpeechCommandTable* table = SpeechCommandTable::getSingleton();
        // The prefix tells which of a command's three texts was taken and the number tells which
        // command: id 11 yields request11, reply11 and info11.
        for (int id = 0; id < SPEECH_COMMAND_COUNT; ++id) {
            const std::string n = std::to_string(id);
            table->commands[id] = new SpeechCommand{"request" + n, "reply" + n, "info" + n};
        }
        // A recognisable fallback text: if a missing cue fell back on it, a message would reach
        // the log and the test of the missing cue would fail.
        table->failPhrases[0] = "failGeneric";
        UnitAliasRegistry& registry = getUnitAliasRegistry();
        // The keys are lower case while the tests name their units Terra and Vega, so an expected
        // names:terra also depends on the lookup coping with the capital.
        registry.phrases["terra"] = "names:terra";
        registry.phrases["vega"] = "names:vega";
        publishSpeechManagerReceiver(&speech);
        gun.mountType = 2;
        // Both factions share a race, so a case that moves a ship from faction 0 to faction 1
        // changes its owner and nothing else that the voice could depend on.
        data.getFaction(0)->race = 0;
        data.getFaction(1)->race = 0;
    }
    ~ShipVoiceTest() override
    {
        // This body runs before the base class is torn down, so the fleet goes while the world
        // beneath it still stands.
        fleet.reset();
        // The log is a member of this object; it must be withdrawn as the receiver before it is
        // destroyed, or later speech would go to a dead object.
        publishSpeechManagerReceiver(nullptr);
        SpeechCommandTable::destroySingleton();
        destroyUnitAliasRegistry();
    }
    // The human home ships shown in the system, call signs "c:0", "c:1", ...
    std::vector<Spaceship*> shownShips(bool battle = false, int32_t faction = 0)
    {
        Scene3D& view = buildView(battle);
        std::vector<Spaceship*> ships = homeFleet("humans", faction, 10);
        view.syncSpaceshipVisuals();
        // Set after the sync, so a call sign given while the visuals are made cannot replace the
        // ones the tests compare with.
        for (size_t i = 0; i < ships.size(); ++i)
            ships[i]->communicationID = "c:" + std::to_string(i);
        // Drops whatever was logged while the ships appeared, so a test starts counting from zero.
        speech.messages.clear();
        return ships;
    }
    // All ships in one group (the first leads) of one fleet.
    SpaceshipGroup* grouped(const std::vector<Spaceship*>& ships)
    {
        // Assigning a new fleet destroys the one from an earlier call, so pointers to its groups
        // must not be kept across two calls.
        fleet = std::make_unique<SpaceshipFleet>(L"", nullptr);
        fleet->communicationID = "f:1";
        SpaceshipGroup* group = fleet->createGroup(L"", nullptr, true);
        group->communicationID = "g:1";
        for (Spaceship* ship : ships)
            group->addShip(ship, true);
        // Callers ask the group for its leader and do not rely on the order of the ships they
        // passed in.
        return group;
    }
    std::vector<const SpeechMessage*> said(int32_t channel)
    {
        // Messages wait in a queue until they are processed; reading the log without this step
        // would miss what has just been said.
        speech.processMessages();
        return speech.on<SpeechMessage>(channel);
    }
    SpaceUnit* target(int32_t id, int32_t kind, const std::wstring& name = L"")
    {
        SpaceUnit* made = unit(id, kind, 1, 1);
        made->name = name;
        madeIds.push_back(id);
        return made;
    }

    MessageLog speech;
    std::unique_ptr<SpaceshipFleet> fleet;
    WeaponComponent gun{"Test/Gun"};
};

// Gives one order per row and expects either one reply or silence. The kind of the target decides
// the cue: a move to 200 finds the planet Terra and gives reply11 with its name, while a move to
// the structure 203, to no target (-1) or to the unknown id 999 ends in the general reply12.
TEST_F(ShipVoiceTest, OwnOrdersAreAcknowledgedByTheTable)
{
    std::vector<Spaceship*> ships = shownShips();
    SpaceshipVisual* visual = visualOf(ships[0]);
    ASSERT_NE(nullptr, visual);
    target(200, SPACEUNIT_PLANET, L"Terra");
    target(201, SPACEUNIT_ASTEROID);
    target(202, SPACEUNIT_NEBULAR);
    // This ship belongs to the same home fleet as the speaker and keeps its faction, so the rows
    // that use it test the reply for a ship as target, not hostility.
    Spaceship* enemy = ships[1];
    enemy->communicationID = "c:enemy";
    target(203, SPACEUNIT_STRUCTURE);
    // Gates of lanes of type 0, 1 and 2 from system 1 to system 2 ("Vega").
    system->name = L"Home";
    data.getGalaxy()->getStarsystem(2)->name = L"Vega";
    // Gate 300 + n leads over lane n + 1, which has type n. Jumping to 300 therefore gives reply15
    // (type 0), to 301 reply16 (type 1), and to 302 nothing (type 2).
    for (int32_t lane = 0; lane < 3; ++lane) {
        auto* made = new Starlane(lane + 1, 1, 2);
        made->type = lane;
        ASSERT_TRUE(data.getGalaxy()->addStarlane(made));
        SpaceUnit base(300 + lane, SPACEUNIT_STARGATE, -1, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
        add(new Stargate(base, lane + 1, ""));
    }
    const struct {
        int32_t kind, target;
        const char* content; // null: nothing said
        const char* object;
    } table[] = {
        {UNITCOMMAND_MOVE, 200, "reply11", "names:terra"},
        {UNITCOMMAND_MOVE, 201, "reply9", ""},
        {UNITCOMMAND_MOVE, 202, "reply10", ""},
        {UNITCOMMAND_MOVE, -1, "reply12", ""},
        {UNITCOMMAND_MOVE, 999, "reply12", ""},
        {UNITCOMMAND_MOVE, 203, "reply12", ""},
        {UNITCOMMAND_JUMP, 999, "reply13", ""},
        {UNITCOMMAND_JUMP, 300, "reply15", "names:vega"},
        {UNITCOMMAND_JUMP, 301, "reply16", "names:vega"},
        {UNITCOMMAND_JUMP, 302, nullptr, nullptr},
        {UNITCOMMAND_JUMP, 200, nullptr, nullptr},
        {UNITCOMMAND_ATTACK, enemy->id, "reply1", "c:enemy"},
        {UNITCOMMAND_ATTACK, 200, "reply5", "names:terra"},
        {UNITCOMMAND_ATTACK, 201, nullptr, nullptr},
        {UNITCOMMAND_ATTACK, 999, nullptr, nullptr},
        {UNITCOMMAND_DEFEND, enemy->id, "reply6", "c:enemy"},
        {UNITCOMMAND_DEFEND, 200, nullptr, nullptr},
        {UNITCOMMAND_SCAN, -1, "reply30", ""},
        {UNITCOMMAND_TACTICALSCAN, -1, "reply30", ""},
        {UNITCOMMAND_REPAIR, enemy->id, "reply29", "c:enemy"},
        {UNITCOMMAND_REPAIR, 999, nullptr, nullptr},
        {UNITCOMMAND_ENERGYTRANSFER, 999, "reply21", ""},
        {UNITCOMMAND_TRACTORBEAM, -1, "reply41", ""},
        {UNITCOMMAND_COLONIZE, 200, "reply31", ""},
        {UNITCOMMAND_INVADE, 200, "reply4", "names:terra"},
        {UNITCOMMAND_INVADE, enemy->id, "reply2", "c:enemy"},
        {UNITCOMMAND_INVADE, 201, nullptr, nullptr},
        {UNITCOMMAND_LET_REPAIR, enemy->id, "reply17", "c:enemy"},
        {UNITCOMMAND_LET_REPAIR, 200, nullptr, nullptr},
        {UNITCOMMAND_IDLE, -1, nullptr, nullptr},
        {UNITCOMMAND_WARP, -1, nullptr, nullptr},
    };
    for (const auto& row : table) {
        speech.messages.clear();
        visual->showCommandFeedback(row.target, Ogre::Vector3::ZERO, row.kind, true);
        const auto replies = said(1);
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " target " << row.target);
        // Compares the replies with the whole log, so an order that also spoke on another channel
        // would be noticed.
        EXPECT_EQ(replies.size(), speech.messages.size()) << "replies only";
        if (!row.content) {
            EXPECT_TRUE(replies.empty());
            continue;
        }
        ASSERT_EQ(1u, replies.size());
        EXPECT_EQ(row.content, replies[0]->content);
        EXPECT_EQ(row.object, replies[0]->object);
        // The message belongs to the ship that received the order, not to the order's target.
        EXPECT_EQ(ships[0]->id, replies[0]->objectId);
        EXPECT_EQ(51, replies[0]->priority);
        EXPECT_EQ(1000, replies[0]->timeoutMs);
        EXPECT_EQ("humans", replies[0]->race);
        EXPECT_EQ(visual->getPersonaName(), replies[0]->persona);
        EXPECT_EQ(0, replies[0]->personaType) << "a pilot";
    }
    // Another player's order, and a jump of a ship that is not in a star system, say nothing.
    speech.messages.clear();
    // The same move was answered with reply11 in the table, so the silence here comes from the
    // last argument alone.
    visual->showCommandFeedback(200, Ogre::Vector3::ZERO, UNITCOMMAND_MOVE, false);
    ships[0]->locationType = LOCATION_STARLANE;
    // Gate 300 gave reply15 while the ship was in the system; the changed location is the one
    // difference.
    visual->acknowledgeCommand(UNITCOMMAND_JUMP, 300, true);
    EXPECT_TRUE(said(1).empty());
    EXPECT_TRUE(speech.messages.empty());
}

// Tries three ways to have no phrase and expects an empty log each time, on all channels and not
// just on the one for replies.
TEST_F(ShipVoiceTest, ACueTheSpeechCommandsLackSaysNothingRatherThanTheGenericFailure)
{
    std::vector<Spaceship*> ships = shownShips();
    SpaceshipVisual* visual = visualOf(ships[0]);
    // The map holds raw pointers: erasing the entry would not free the command, and freeing it
    // without erasing would leave a dangling pointer in the table.
    delete SpeechCommandTable::getSingleton()->commands[11];
    SpeechCommandTable::getSingleton()->commands.erase(11);
    target(200, SPACEUNIT_PLANET, L"Terra");
    visual->acknowledgeCommand(UNITCOMMAND_MOVE, 200, true);
    visual->speak(-1, 0, "", 50, 1000, false, 1, 1);
    // Cue 12 is in the table, so what silences this call is the 9 where the line before has a 1.
    visual->speak(12, 0, "", 50, 1000, false, 9, 1);
    EXPECT_TRUE(said(1).empty());
    EXPECT_TRUE(speech.messages.empty());
}

// Checks voiceAddress for a lone ship, a group member, the flagship and a leader who is not the
// flagship. Random forms are predicted by replay: seed, draw in the test, seed again, then let the
// visual draw the same numbers. The prediction holds only while voiceAddress keeps the number and
// order of its draws.
TEST_F(ShipVoiceTest, SenderReceiverAndRoleFollowTheShipsPlaceInGroupAndFleet)
{
    std::vector<Spaceship*> ships = shownShips();
    ASSERT_GE(ships.size(), 3u);
    SpaceshipVisual* single = visualOf(ships[0]);
    for (int32_t kind = 0; kind < 4; ++kind) {
        const SpaceshipVisual::VoiceAddress alone = single->voiceAddress(kind);
        EXPECT_EQ(":default", alone.role);
        EXPECT_EQ("c:0", alone.sender);
        EXPECT_EQ(":commandhumans", alone.receiver) << kind;
    }

    SpaceshipGroup* group = grouped(ships);
    Spaceship* leader = group->getLeader();
    ASSERT_NE(nullptr, leader);
    ASSERT_EQ(leader, fleet->getFlagship());
    // Taken from the group's own answer about its leader, so the rows stay right whichever ship
    // leads.
    Spaceship* member = leader == ships[0] ? ships[1] : ships[0];
    // A null senderBelow means a fixed sender of group sign plus ship sign. Otherwise senderBelow
    // is a prefix to the ship's own sign, while senderAbove is the complete text. One row points
    // into the leader's call sign, so that string must not change while the table is in use.
    const struct {
        Spaceship* ship;
        int32_t kind;
        const char* role;
        // A mark of 2.0 lies beyond any draw up to 1.0, so such a row always expects its form
        // below the mark.
        float mark; // the form below the draw's mark, the other above
        const char* senderBelow;
        const char* senderAbove;
        const char* receiverBelow;
        const char* receiverAbove;
    } table[] = {
        {member, 0, ":default", 2.0f, nullptr, nullptr, ":commandhumans", nullptr},
        {member, 1, ":default", 0.6f, nullptr, nullptr, leader->communicationID.c_str(), "humans:fleet g:1"},
        {member, 2, ":default", 2.0f, nullptr, nullptr, "humans:group g:1", nullptr},
        {member, 3, ":default", 2.0f, nullptr, nullptr, "", nullptr},
        {leader, 0, ":flagship", 0.5f, "f:1 g:1 ", "humans:fleet f:1", ":commandhumans", ":commandhumans"},
        {leader, 1, ":flagship", 0.5f, "f:1 g:1 ", "humans:fleet f:1", ":commandhumans", ":commandhumans"},
        {leader, 2, ":flagship", 0.5f, "f:1 g:1 ", "humans:fleet f:1", "humans:fleet f:1", "humans:fleet f:1"},
        {leader, 3, ":flagship", 0.5f, "f:1 g:1 ", "humans:fleet f:1", "", ""},
    };
    for (const auto& row : table)
        for (uint32_t seed = 1; seed < 12; ++seed) {
            SCOPED_TRACE(testing::Message() << row.role << " kind " << row.kind << " seed " << seed);
            seedRandom(seed);
            // Looks ahead at the first number the visual will draw; the second seeding puts the
            // generator back to the start.
            const bool above = randomUpTo(1.0f) > row.mark;
            seedRandom(seed);
            const SpaceshipVisual::VoiceAddress address = visualOf(row.ship)->voiceAddress(row.kind);
            EXPECT_EQ(row.role, address.role);
            const std::string own = row.ship->communicationID;
            // For a flagship with the sign c:0, a draw of 0.3 gives "f:1 g:1 c:0" and a draw of
            // 0.7 gives "humans:fleet f:1", as its mark is 0.5.
            if (row.senderBelow)
                EXPECT_EQ(above ? std::string(row.senderAbove) : row.senderBelow + own, address.sender);
            else
                EXPECT_EQ("g:1 " + own, address.sender);
            // A member's receiver is its only draw; the flagship's sender draws first.
            if (row.receiverAbove && row.ship == member)
                EXPECT_EQ(above ? row.receiverAbove : row.receiverBelow, address.receiver);
            else
                EXPECT_EQ(row.receiverBelow, address.receiver);
        }

    // A leader that is not the flagship: a second group of the fleet, led by the member.
    group->removeShip(member->id);
    SpaceshipGroup* second = fleet->createGroup(L"second", nullptr, true);
    second->communicationID = "g:2";
    second->addShip(member, true);
    // Named after joining the group, so the sign is known whatever joining did to it.
    member->communicationID = "c:m";
    ASSERT_EQ(member, second->getLeader());
    // Needed for the role :leader: if the member had become the flagship, its role and sender
    // would follow the other rules.
    ASSERT_EQ(leader, fleet->getFlagship());
    for (uint32_t seed = 1; seed < 12; ++seed) {
        seedRandom(seed);
        // The first draw belongs to the sender, the second to the receiver. Draws of 0.7 and 0.2
        // would give the sender "humans:group g:2" and the first leader's sign as receiver.
        const bool senderAbove = randomUpTo(1.0f) > 0.6f;
        const bool receiverAbove = randomUpTo(1.0f) > 0.6f;
        seedRandom(seed);
        const SpaceshipVisual::VoiceAddress address = visualOf(member)->voiceAddress(1);
        EXPECT_EQ(":leader", address.role);
        EXPECT_EQ(senderAbove ? "humans:group g:2" : "g:2 " + member->communicationID, address.sender) << seed;
        EXPECT_EQ(receiverAbove ? "humans:fleet f:1" : leader->communicationID, address.receiver) << seed;
        // These extra calls may draw as well; they come after the compared address, and the next
        // round seeds anew.
        EXPECT_EQ("humans:group g:2", visualOf(member)->voiceAddress(2).receiver);
        EXPECT_EQ(":commandhumans", visualOf(member)->voiceAddress(0).receiver);
    }
}

// Each row names the points before the hit and after it and expects the infos in that order. From
// 100 to 90 is a first hit and gives info40; from 100 to 70 also passes a damage stage and adds
// info35; from 90 to 85 passes nothing.
TEST_F(ShipVoiceTest, HullHitsReportTheFirstHitAndTheDamageStageOnlyForOwnShips)
{
    std::vector<Spaceship*> ships = shownShips();
    Spaceship* ship = ships[0];
    SpaceshipVisual* visual = visualOf(ship);
    // With a maximum of 100 the points in the table read as percentages.
    ship->hitpointsmax = 100;
    const struct {
        int32_t faction, before, after;
        std::vector<std::string> infos;
    } table[] = {{0, 100, 90, {"info40"}},           {0, 100, 70, {"info40", "info35"}},
                 {0, 90, 70, {"info35"}},            {0, 90, 85, {}},
                 {0, 50, 30, {}} /* the heavy stage says nothing */, {1, 100, 70, {}}};
    for (const auto& row : table) {
        speech.messages.clear();
        ship->factionID = row.faction;
        // The damage is already taken off when onHit runs; the old value reaches it as an
        // argument.
        ship->hitpoints = row.after;
        visual->onHit(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, row.before, nullptr);
        std::vector<std::string> contents;
        for (const SpeechMessage* message : said(2))
            contents.push_back(message->content);
        EXPECT_EQ(row.infos, contents) << row.faction << " " << row.before << "->" << row.after;
    }
}

// Works like the hull test, with the energy after the hit in the shield and the old one passed in.
// From 60 to 40 crosses the half and gives info36, from 10 to 4 gives info37, and from 60 to 2
// passes both marks but gives info36 alone.
TEST_F(ShipVoiceTest, ShieldHitsReportEachMarkCrossedAndOnlyTheFiftyPercentOneWhenBothAre)
{
    std::vector<Spaceship*> ships = shownShips();
    Spaceship* ship = ships[0];
    ShipShield* shield = ship->getShield();
    // Shields come from the loaded ship data, so a ship without one skips the test instead of
    // failing it.
    if (!shield)
        GTEST_SKIP() << "the first human ship has no shield";
    SpaceshipVisual* visual = visualOf(ship);
    shield->capacity = 100;
    const struct {
        int32_t before;
        float after;
        std::vector<std::string> infos;
    } table[] = {{60, 40.0f, {"info36"}}, {10, 4.0f, {"info37"}}, {60, 2.0f, {"info36"}}, {40, 30.0f, {}}};
    for (const auto& row : table) {
        speech.messages.clear();
        shield->energy = row.after;
        visual->spawnHitEffects(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, row.before);
        std::vector<std::string> contents;
        for (const SpeechMessage* message : said(2))
            contents.push_back(message->content);
        EXPECT_EQ(row.infos, contents) << row.before << "->" << row.after;
    }
    // Below 90 %: under attack only when the draw is above 0.8.
    for (uint32_t seed = 1; seed < 20; ++seed) {
        seedRandom(seed);
        // The draw is foretold by seeding twice. With seeds whose draw is 0.8 or less, the fall
        // from 100 to 85 must stay silent.
        const bool calls = randomUpTo(1.0f) > 0.8f;
        seedRandom(seed);
        speech.messages.clear();
        shield->energy = 85.0f;
        visual->spawnHitEffects(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 100);
        EXPECT_EQ(calls ? 1u : 0u, said(2).size()) << seed;
    }
    ship->factionID = 1;
    shield->energy = 2.0f;
    speech.messages.clear();
    // The same fall from 60 to 2 gave info36 while the ship belonged to faction 0.
    visual->spawnHitEffects(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 60);
    EXPECT_TRUE(said(2).empty()) << "not the local faction's ship";
}

TEST_F(ShipVoiceTest, SelectingAnOwnShipOutsideTheEditorMakesItsPilotAnswer)
{
    std::vector<Spaceship*> ships = shownShips();
    SpaceshipVisual* visual = visualOf(ships[0]);
    GameMessage selected(0);
    visual->sceneEventChannel5(selected);
    auto replies = said(1);
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ("reply22", replies[0]->content) << "the phrase of the queue kind it goes on";
    EXPECT_TRUE(replies[0]->playNext);
    EXPECT_EQ(51, replies[0]->priority);
    EXPECT_EQ(100, replies[0]->timeoutMs);
    // Takes the ring away, so the circle found after the editor's event can only come from that
    // event.
    visual->setSelected(false);

    StartupOptions::getSingleton()->editor = true;
    speech.messages.clear();
    visual->sceneEventChannel5(selected);
    // The flag is shared by the whole process; it is put back at once so that later steps and
    // tests do not run as the editor.
    StartupOptions::getSingleton()->editor = false;
    EXPECT_TRUE(said(1).empty()) << "not in the editor";
    // Selection itself still works in the editor; it is the answer that is left out.
    EXPECT_NE(nullptr, visual->getSelectionCircle());

    visual->setSelected(false);
    ships[0]->factionID = 1;
    speech.messages.clear();
    visual->sceneEventChannel5(selected);
    EXPECT_TRUE(said(1).empty()) << "not another faction's ship";
}

// Follows two deaths in one group of three. The first yields three infos in a fixed order: the
// lost ship's own, a mate's report and the shooter's kill. The second leaves nobody to report, so
// just the dying ship's own info remains.
TEST_F(ShipVoiceTest, ALossIsReportedOnceThroughAGroupMateOrTheFlagshipAndTheShooterReportsTheKill)
{
    std::vector<Spaceship*> ships = shownShips();
    SpaceshipGroup* group = grouped(ships);
    Spaceship* leader = group->getLeader();
    std::vector<Spaceship*> members;
    for (Spaceship* ship : ships)
        if (ship != leader)
            members.push_back(ship);
    // One member dies and the other shoots, which needs a group of exactly three.
    ASSERT_EQ(2u, members.size());
    Spaceship* lost = members[0];
    lost->hitpoints = 0;
    lost->destroyed = true;
    lost->destroyCountdown = 0.0f;
    Spaceship* shooter = members[1];
    visualOf(lost)->onHit(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 10, shooter);
    auto infos = said(2);
    ASSERT_EQ(3u, infos.size());
    EXPECT_EQ("info34", infos[0]->content);
    EXPECT_EQ(lost->id, infos[0]->objectId);
    EXPECT_EQ("", infos[0]->receiver);
    EXPECT_EQ(76, infos[0]->priority);
    EXPECT_TRUE(infos[0]->playNext) << "forced outside a battle";
    EXPECT_EQ("info33", infos[1]->content);
    EXPECT_EQ(leader->id, infos[1]->objectId) << "the first mate in the formation";
    // The reporter shares the group, so the lost ship is named by group and own sign, without the
    // fleet.
    EXPECT_EQ("g:1 " + lost->communicationID, infos[1]->object);
    EXPECT_EQ(5000, infos[1]->timeoutMs);
    // The kill report carries this name itself as content, not a numbered phrase from the table.
    EXPECT_EQ("INFO_BATTLE_TARGET_DESTROYED", infos[2]->content);
    EXPECT_EQ(shooter->id, infos[2]->objectId);
    EXPECT_EQ(shooter->communicationID, infos[2]->sender);
    EXPECT_EQ(":commandhumans", infos[2]->receiver);
    EXPECT_EQ(lost->communicationID, infos[2]->object);
    EXPECT_EQ(visualOf(shooter)->getPersonaName(), infos[2]->persona);
    EXPECT_EQ(10, infos[2]->priority);

    speech.messages.clear();
    // The ship is still destroyed and the shooter is the same; the visual must remember that it
    // has reported the loss.
    visualOf(lost)->onHit(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 0, shooter);
    EXPECT_TRUE(said(2).empty()) << "once per visual";

    // The last member: no mate left but the leader, who is the flagship of the fleet and reports as such
    // when the mates are all gone; a shooter of another faction reports nothing.
    SpaceUnit* foreign = target(400, SPACEUNIT_SPACESHIP);
    // The leader is both the remaining mate and the flagship, so this one flag closes both ways of
    // reporting.
    leader->destroyed = true;
    Spaceship* last = members[1];
    last->hitpoints = 0;
    last->destroyed = true;
    visualOf(last)->onHit(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 10, foreign);
    infos = said(2);
    ASSERT_EQ(1u, infos.size()) << "no living mate, the flagship is destroyed, the shooter is not ours";
    EXPECT_EQ("info34", infos[0]->content);
}

// Covers the two other reporters: another own ship when the lost one has no group, and the
// flagship when the group has no one left.
TEST_F(ShipVoiceTest, TheFlagshipReportsALossWhenNoMateCanAndAShipInNoGroupByTheAliasList)
{
    std::vector<Spaceship*> ships = shownShips();
    // A single ship: the first other living own ship of the alias list.
    Spaceship* single = ships[2];
    single->hitpoints = 0;
    single->destroyed = true;
    visualOf(single)->onHit(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 10, nullptr);
    auto infos = said(2);
    ASSERT_EQ(2u, infos.size());
    EXPECT_EQ("info33", infos[1]->content);
    // Which ship reports is left open; it must be another one and alive.
    EXPECT_NE(single->id, infos[1]->objectId);
    EXPECT_FALSE(data.getSpaceUnit(infos[1]->objectId)->destroyed);
    EXPECT_EQ(single->communicationID, infos[1]->object);

    speech.messages.clear();
    // The third ship is dead by now and stays out of the fleet.
    SpaceshipGroup* group = grouped({ships[0], ships[1]});
    Spaceship* leader = group->getLeader();
    Spaceship* lost = leader == ships[0] ? ships[1] : ships[0];
    // The lost ship alone in the fleet's second group: no mate, the first group's leader is the flagship.
    group->removeShip(lost->id);
    SpaceshipGroup* other = fleet->createGroup(L"other", nullptr, true);
    other->communicationID = "g:2";
    other->addShip(lost, true);
    lost->communicationID = "c:lost";
    ASSERT_EQ(leader, fleet->getFlagship());
    lost->hitpoints = 0;
    lost->destroyed = true;
    visualOf(lost)->onHit(&gun, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X, 10, nullptr);
    infos = said(2);
    ASSERT_EQ(2u, infos.size());
    EXPECT_EQ(leader->id, infos[1]->objectId);
    // The flagship is in another group, so the lost ship's name now begins with the fleet, unlike
    // the "g:1" form between mates.
    EXPECT_EQ("f:1 g:2 c:lost", infos[1]->object);
}

} // namespace

// The shipped speech commands hold every cue a ship speaks: a missing one would leave the ship silent.
TEST(ShippedShipVoice, EveryCueTheShipsSpeakIsAShippedSpeechCommand)
{
    // A local table filled from the shipped file, so the made-up phrases of the other tests play
    // no part.
    SpeechCommandTable table;
    table.load(std::string(VR_CONTENT_DIR) + "/media/audio/speech/commands.xml");
    // The list is kept by hand and matches the reply and info numbers expected above; a new cue in
    // the visual has to be added here as well.
    for (int cue : {1, 2, 4, 5, 6, 9, 10, 11, 12, 13, 15, 16, 17, 21, 22, 29, 30, 31, 33, 34, 35, 36, 37, 40, 41})
        EXPECT_EQ(1u, table.commands.count(cue)) << cue;
}
