// MoveUnits on a galaxy of star systems 1 - 2 - 3 - 4 (gates on the first two lanes, none on the third) and
// a system 5 without lanes: the orders for the local faction's ships go through the client's connection, a
// mission faction's through the server's in-process path; ships in the marker's system get one move, ships
// elsewhere their route's jumps and then the move; the unit collection's faction rule and its lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gamedata/GalaxyData.h"
#include "gamedata/Marker.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "missions/Instruction.h"
#include "missions/InstructionFactory.h"
#include "missions/MissionServerServices.h"
#include "ships/MoveUnitsMessage.h"
#include "MissionMatchFixture.h"

namespace {

// An order as a line: "<road> k<kind> q<queued> t<target id> u<ids>".
std::string orderLine(const std::string& road, const MoveUnitsMessage& order)
{
    // Ids keep the order's own sequence and are joined by commas, with no comma before the first:
    // units 30 and 31 sent by the client as an unqueued move without a target give "client k1 q0
    // t-1 u30,31".
    std::string ids;
    for (int32_t id : order.unitIds)
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    return road + " k" + std::to_string(order.commandKind) + " q" + std::to_string(order.queued) + " t" +
           std::to_string(order.targetId) + " u" + ids;
}

// Takes the place of the client's connection: the fixture sets it as the host's receiver for unit
// commands. Messages of other types pass without a trace.
class OrderLog : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        if (auto* order = dynamic_cast<MoveUnitsMessage*>(&message)) {
            lines->push_back(orderLine("client", *order));
            positions->push_back(order->targetPosition);
        }
        return false;
    }
    // Borrowed from the fixture, which sets both pointers before a test body runs. FactionOrders
    // writes to the same two vectors, so the sequence of orders stays visible even across the two
    // roads.
    std::vector<std::string>* lines = nullptr;
    std::vector<Ogre::Vector3>* positions = nullptr;
};

// Takes the place of the server's in-process path. The faction arrives as a separate argument
// rather than in the order, so it goes into the road's name, as in "faction1".
class FactionOrders : public MissionServerServices {
public:
    MessageDispatcher* getUnitVisibilitySource() override { return nullptr; }
    void moveUnitsForFaction(const MoveUnitsMessage& order, int32_t factionId) override
    {
        lines->push_back(orderLine("faction" + std::to_string(factionId), order));
        positions->push_back(order.targetPosition);
    }
    std::vector<std::string>* lines = nullptr;
    std::vector<Ogre::Vector3>* positions = nullptr;
};

using Lines = std::vector<std::string>;

// Extends the match of the base fixture, whose systems 1 and 2 and lane 100 are used here, to the
// galaxy described above. Both order roads are replaced by recorders, so a test runs a label and
// compares the recorded lines.
class MoveUnitsInstruction : public MissionMatchTest {
protected:
    MoveUnitsInstruction()
    {
        GalaxyData* galaxy = server->getGalaxy();
        // Systems come first, then lanes, then gates: the gate loops below look up both the lane
        // and the systems at its two ends and dereference what they find.
        for (int32_t id : {3, 4, 5})
            galaxy->addStarsystem(new Starsystem(server.get(), id, L"S" + std::to_wstring(id)));
        galaxy->getStarsystem(3)->aliasName = L"Far";
        galaxy->addStarlane(new Starlane(101, 2, 3));
        galaxy->addStarlane(new Starlane(102, 3, 4));
        // Lanes 100 and 101 get a gate at both ends, because a ship leaves through the gate of the
        // system it is in. A route from 1 to 3 therefore uses the gate of lane 100 in system 1 and
        // that of lane 101 in system 2.
        for (int32_t lane : {100, 101})
            for (int32_t end : {galaxy->getStarlane(lane)->from, galaxy->getStarlane(lane)->to})
                galaxy->getStarsystem(end)->createStargate(galaxy->getStarlane(lane), server.get(), true);
        // With false as the last argument, lane 102 still serves as a route from 3 to 4, but a
        // jump over it finds no stargate. The last test depends on that difference.
        galaxy->getStarsystem(3)->createStargate(galaxy->getStarlane(102), server.get(), false);
        galaxy->getStarsystem(4)->createStargate(galaxy->getStarlane(102), server.get(), false);
        // System 5 is left out here as it is left out of the lanes, which makes it the unreachable
        // target.
        for (int32_t faction : {0, 1, 2})
            for (int32_t system : {1, 2, 3, 4})
                server->getFaction(faction)->exploredStarsystems.insert(system);
        for (const auto& marker : {std::make_pair(L"Near", 1), std::make_pair(L"Dock", 3), std::make_pair(L"End", 4),
                                   std::make_pair(L"Lost", 5)}) {
            auto* made = new Marker();
            made->alias = marker.first;
            made->starsystemID = marker.second;
            // The one coordinate that is set, so a move to any of these markers must carry the
            // position (7, 0, 0).
            made->x = 7.0f;
            server->getGalaxy()->addMarker(made);
        }
        client.lines = services.lines = &lines;
        client.positions = services.positions = &positions;
        host.unitCommands = &client;
        // The installed services are global and point at a member of this fixture. The destructor
        // uninstalls them in its body, which runs before the members are destroyed.
        MissionServerServices::install(&services);
    }
    ~MoveUnitsInstruction() override { MissionServerServices::install(nullptr); }

    std::unique_ptr<Instruction> parse(const std::string& label)
    {
        // A label can yield several instructions, while these tests expect one and take ownership
        // of it. The expectation does not abort, so a label that yields nothing returns null.
        std::vector<Instruction*> made = parseInstructionLabel(label);
        EXPECT_EQ(1u, made.size()) << label;
        return std::unique_ptr<Instruction>(made.empty() ? nullptr : made.front());
    }
    void run(const std::string& label) { parse(label)->execute(); }
    int32_t gate(int32_t system, int32_t lane) const
    {
        // Gate ids are looked up instead of written into the tests, because they are not chosen
        // where the gates are created.
        return server->getGalaxy()->getStarsystem(system)->findStargateByStarlane(lane)->id;
    }
    bool logged(const std::string& line) const
    {
        // Reads the log afresh at each call and matches whole lines, so a line with an additional
        // "ERROR: " prefix would not count.
        const Lines all = logs.lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    Lines lines;
    std::vector<Ogre::Vector3> positions;
    OrderLog client;
    FactionOrders services;
};

TEST_F(MoveUnitsInstruction, ShipsInTheMarkersSystemGetOneMoveAndShipsTwoJumpsAwayTheirChain)
{
    Spaceship* here = addShip(30, LOCAL, 1, L"Here");
    addShip(31, LOCAL, 1, L"Also");
    run("MoveUnits(unitAliases:Here,Also targetMarkerAlias:Near)");
    // Both ships share one order: kind 1 is the move, it is not queued, and -1 stands for no
    // target unit.
    EXPECT_EQ((Lines{"client k1 q0 t-1 u30,31"}), lines);
    EXPECT_EQ(Ogre::Vector3(7.0f, 0.0f, 0.0f), positions.back());
    EXPECT_EQ(Ogre::Vector3(7.0f, 0.0f, 0.0f), here->destination) << "the server's copy is steered at once";

    lines.clear();
    run("MoveUnits(unitAliases:Here,Also targetMarkerAlias:Dock)");
    const std::string g1 = std::to_string(gate(1, 100)), g2 = std::to_string(gate(2, 101));
    // Kind 2 is the jump, aimed at a gate. Only the first order is unqueued and so replaces what
    // the ships were doing; the second jump and the closing move are queued behind it. The gates
    // are those on the departure side, in systems 1 and 2.
    EXPECT_EQ((Lines{"client k2 q0 t" + g1 + " u30,31", "client k2 q1 t" + g2 + " u30,31", "client k1 q1 t-1 u30,31"}),
              lines);
    EXPECT_EQ(Ogre::Vector3(7.0f, 0.0f, 0.0f), positions.back());
}

TEST_F(MoveUnitsInstruction, AMissionFactionsOrdersTakeTheInProcessPathAndTheLocalOnesTheClients)
{
    addShip(40, 1, 2);
    addShip(41, 1, 2);
    addShip(42, 1, 1);
    addShip(43, 1, 2, L"", false, SPACEUNIT_STRUCTURE);
    // No unit is named, so the faction and the star system choose the ships. From system 2 to the
    // marker in 3 it is one jump, over lane 101, and then the move.
    run("MoveUnits(factionID:1 starsystemID:2 targetMarkerAlias:Dock)");
    const std::string g2 = std::to_string(gate(2, 101));
    EXPECT_EQ((Lines{"faction1 k2 q0 t" + g2 + " u40,41", "faction1 k1 q1 t-1 u40,41"}), lines)
        << "the structure is never ordered, the ship in system 1 is not asked for";
}

TEST_F(MoveUnitsInstruction, TheStarsystemAliasIsUsedOnlyOnceValidationHasResolvedIt)
{
    addShip(40, 1, 3);
    addShip(41, 1, 1);
    // The instruction object is kept, unlike in run(), because validate() stores the resolved star
    // system in it and the second execute() has to see that.
    auto instruction = parse("MoveUnits(factionID:1 starsystemAlias:Far targetMarkerAlias:Dock)");
    instruction->execute();
    // Ship 40 is already in the marker's system 3 and gets one move; ship 41 in system 1 needs two
    // jumps and a move, so 1 + 3 = 4 orders.
    EXPECT_EQ(4u, lines.size()) << "before validation every ship of the faction: one move, a chain of three";
    lines.clear();
    EXPECT_TRUE(instruction->validate(server.get()));
    instruction->execute();
    EXPECT_EQ((Lines{"faction1 k1 q0 t-1 u40"}), lines) << "after it only the ships in Far";
}

TEST_F(MoveUnitsInstruction, MixedFactionsUnknownUnitsAndSystemsAreLogged)
{
    addShip(30, LOCAL, 1, L"A");
    addShip(40, 1, 1, L"B");
    // The first unit found sets the faction, here A with the local faction 0. B, the unknown alias
    // and the unknown id are each logged and dropped, and the order still goes out for A.
    run("MoveUnits(unitAliases:A,B,Nobody unitIDs:404 targetMarkerAlias:Near)");
    EXPECT_EQ((Lines{"client k1 q0 t-1 u30"}), lines) << "B is left out";
    EXPECT_TRUE(logged("InstructionMoveUnits uses different factions: 0, 1, can only use one, using:0"));
    EXPECT_TRUE(logged("ERROR: InstructionMoveUnits uses unknown SpaceUnitAlias: Nobody"));
    EXPECT_TRUE(logged("ERROR: InstructionMoveUnits uses unknown SpaceUnitID: 404"));

    lines.clear();
    // Route errors go to log.txt, not to the mission log, and the whole file is compared below, so
    // it has to start empty.
    clearLogFile("log.txt");
    run("MoveUnits(unitAliases:A targetMarkerAlias:Lost)");
    EXPECT_TRUE(lines.empty()) << "no way to a system without lanes";
    EXPECT_EQ((Lines{"unknown way to Starsystem 5 for faction0"}), logFileLines("log.txt")) << "named by id";
    server->getGalaxy()->getStarsystem(5)->aliasName = L"Island";
    clearLogFile("log.txt");
    run("MoveUnits(unitAliases:A targetMarkerAlias:Lost)");
    EXPECT_EQ((Lines{"unknown way to Starsystem Island for faction0"}), logFileLines("log.txt")) << "or by alias";
    run("MoveUnits(unitAliases:A targetMarkerAlias:Nowhere)");
    EXPECT_TRUE(lines.empty()) << "no marker, nothing";

    logs.clear();
    // Validation reports the mixed factions as an error, with a prefix that the same finding lacks
    // during execution. It goes on after each finding, so one call lists all three, and the exact
    // comparison needs the log cleared first.
    EXPECT_FALSE(parse("MoveUnits(unitAliases:A,B starsystemID:9 starsystemAlias:Nowhere targetMarkerAlias:Near)")
                     ->validate(server.get()));
    EXPECT_EQ((Lines{"ERROR: InstructionMoveUnits uses different factions: 0, 1, can only use one, using:0",
                     "ERROR: InstructionMoveUnits uses unknown starsystemID: 9",
                     "ERROR: InstructionMoveUnits uses unknown starsystemAlias: Nowhere"}),
              logs.lines());
}

TEST_F(MoveUnitsInstruction, AHopWithoutAStargateIsSkippedAndTheChainGoesOn)
{
    addShip(30, LOCAL, 1, L"A");
    clearLogFile("log.txt");
    // The route has three hops, 1 to 2, 2 to 3 and 3 to 4. The last one has no gate and adds only
    // a log line, so two jumps remain and the closing move is still queued behind them.
    run("MoveUnits(unitAliases:A targetMarkerAlias:End)");
    EXPECT_EQ((Lines{"couldn't find stargate"}), logFileLines("log.txt")) << "the hop from 3 to 4";
    const std::string g1 = std::to_string(gate(1, 100)), g2 = std::to_string(gate(2, 101));
    EXPECT_EQ((Lines{"client k2 q0 t" + g1 + " u30", "client k2 q1 t" + g2 + " u30", "client k1 q1 t-1 u30"}), lines);
}

} // namespace
