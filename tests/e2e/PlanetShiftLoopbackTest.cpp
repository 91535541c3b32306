// A planet's tax shift on the one-process road: released on the host's client (as the planet management
// screen sends it), it reaches the server's planet, comes back as 182 and the client's copy then holds the
// same value; a value the server refuses changes neither copy. Frames are counted, never timed.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include "client/Client.h"
#include "core/MessageDispatcher.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/Starsystem.h"
#include "network/GamePhase.h"
#include "network/Server.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int ANSWER_BUDGET = 100;
constexpr int32_t TAX_SHIFT_CHANNEL = 10;

class PlanetShiftLoopback : public E2eMatchTest {
protected:
    // The shift as the screen's slider source hands it to the client.
    void release(int32_t planetId, float shift)
    {
        MessageDispatcher screen;
        screen.addReceiver(&host->getClient()->getPlanetSliderReceiver(), false);
        PlanetSliderChangeMessage change(0, shift, planetId);
        screen.broadcast(change, TAX_SHIFT_CHANNEL);
    }
    static float shiftOf(const GameData* match, int32_t planetId)
    {
        const Planet* planet = match && match->getGalaxy() ? match->getGalaxy()->findPlanet(planetId) : nullptr;
        return planet && planet->getDynamics() ? planet->getDynamics()->taxrateShift : -1.0f;
    }
    // A planet of the host's faction in the client's copy.
    int32_t ownPlanet() const
    {
        const Faction* own = host->getLocalFaction();
        const GalaxyData* galaxy = host->getClientGameData() ? host->getClientGameData()->getGalaxy() : nullptr;
        if (!own || !galaxy)
            return -1;
        for (Starsystem* system : galaxy->getStarsystems())
            for (const Planet* planet : system->planets)
                if (planet->factionID == own->id)
                    return planet->id;
        return -1;
    }
};

} // namespace

TEST_F(PlanetShiftLoopback, AReleasedShiftIsAppliedByTheServerAndEchoedAndARefusedOneChangesNothing)
{
    host = std::make_unique<E2eHost>(environment);
    ASSERT_TRUE(host->host("")) << host->error();
    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
    const int32_t planet = ownPlanet();
    ASSERT_NE(planet, -1) << "the host's faction owns a planet";
    GameData* server = host->getServerGameData();
    GameData* client = host->getClientGameData();
    ASSERT_FLOAT_EQ(shiftOf(server, planet), 0.0f);

    release(planet, 0.15f);
    ASSERT_TRUE(host->runUntil([&] { return shiftOf(client, planet) == 0.15f; }, ANSWER_BUDGET))
        << "the client's copy: " << shiftOf(client, planet);
    EXPECT_FLOAT_EQ(shiftOf(server, planet), 0.15f);

    // Beyond the screens' range: the server refuses it and sends nothing back.
    release(planet, 0.9f);
    for (int frame = 0; frame < ANSWER_BUDGET; ++frame)
        host->frame();
    EXPECT_FLOAT_EQ(shiftOf(server, planet), 0.15f);
    EXPECT_FLOAT_EQ(shiftOf(client, planet), 0.15f);
}
