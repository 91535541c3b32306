// The computer opponent's battle tactics: one AIClient::update in battle_main on a running battle with 10, 50
// and 200 own armed ships against as many hostile ones in one star system (time and orders per update; it
// grows with own x hostile, every own ship searching every hostile one). The orders go through the server's
// checked order handler, as in a match.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>

#include "ai/AIClient.h"
#include "core/EventSource.h"
#include "core/MessageReceiver.h"
#include "core/PhaseMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "network/BattleRecord.h"
#include "network/GamePhase.h"
#include "network/Server.h"

namespace {

const int OWN = 1;
const int ENEMY = 2;
const int SYSTEM = 5;

class BenchServer : public Server {
public:
    using Server::Server;
    void startGame() override {}
    using Server::addBattle;
};

// Counts the orders leaving the opponent's unit-command source.
class OrderCounter : public MessageReceiver {
public:
    bool handleMessage(GameMessage&) override
    {
        ++orders;
        return false;
    }
    int64_t orders = 0;
};

GameData* makeMatch(int perSide)
{
    auto* parameters = new GameCreationParameters();
    parameters->clearFactionDefinitions();
    auto* match = new GameData("Server");
    match->initWithoutStream(parameters, nullptr);
    match->setGalaxy(new GalaxyData());
    for (int id : {OWN, ENEMY}) {
        FactionDefinition definition;
        definition.id = id;
        definition.name = L"faction";
        definition.slotStatus = 2;
        definition.playerType = 1;
        match->addFaction(new Faction(definition, match));
    }
    match->setDiplomacyStatus(OWN, ENEMY, 4);
    int32_t id = 100;
    for (int side : {OWN, ENEMY})
        for (int i = 0; i < perSide; ++i) {
            const float x = static_cast<float>(i * 7 % 101) + (side == OWN ? 0.0f : 300.0f);
            auto* unit = new SpaceUnit(id++, SPACEUNIT_SPACESHIP, side, SYSTEM, LOCATION_STARSYSTEM,
                                       Ogre::Vector3(x, static_cast<float>(i % 13), 0.0f));
            unit->commandMask = 1u << UNITCOMMAND_ATTACK;
            match->addSpaceUnit(unit, false);
        }
    return match;
}

void BM_BattleTacticsUpdate(benchmark::State& state)
{
    const int perSide = static_cast<int>(state.range(0));
    BenchServer server(makeMatch(perSide), true);
    AIClient opponent(L"AIClient 1");
    opponent.mServer = &server;
    opponent.mClientId = 3;
    opponent.mFactionId = OWN;
    server.registerPlayer(&opponent, OWN);
    BattleRecord* battle = server.addBattle(SYSTEM, {OWN, ENEMY});
    ValueMessage told(MSG_BATTLE_VALUE, -1, 3, -1, battle->id);
    opponent.BattleListenerNewBattle(told);
    opponent.BattleListenerInitBattle(told);
    battle->state = BattleRecord::STATE_RUNNING;
    OrderCounter counter;
    opponent.unitCommandSource.addReceiver(&counter, false);
    PhaseMessage phase(0);
    phase.channel = PHASE_BATTLE_MAIN;
    opponent.phaseHook(phase);
    for (auto _ : state)
        opponent.update(0.05f);
    opponent.unitCommandSource.removeReceiver(&counter);
    state.counters["orders_per_update"] =
        benchmark::Counter(static_cast<double>(counter.orders) / static_cast<double>(state.iterations()));
    state.SetComplexityN(static_cast<int64_t>(perSide) * perSide);
}
BENCHMARK(BM_BattleTacticsUpdate)->Arg(10)->Arg(50)->Arg(200)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
