// The initial game data of a match that starts with foreign ships in sight (a loaded match's battle): the
// faction's copy of the match holds only its own units, so the foreign ones it sees must follow that copy,
// each with its visibility, or the client's match never holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "gamedata/SpaceUnitType.h"
#include "network/GamePhase.h"

namespace {

const int HUMAN = 0;
const int COMPUTER = 1;

// Also records the copy of the match ("137 f<faction>") and the visibility ("189 f<faction> u<unit>...").
class InitialDataNetwork : public RecordingNetwork {
public:
    void sendGameData(const GameData&, int32_t factionId) override
    {
        sends.push_back("137 f" + std::to_string(factionId));
    }
    void sendUnitVisibility(int32_t factionId, const std::vector<UnitVisibilityRecord>& records) override
    {
        std::string line = "189 f" + std::to_string(factionId);
        for (const UnitVisibilityRecord& record : records)
            line += " u" + std::to_string(record.unitId) + (record.visible ? "+" : "-");
        sends.push_back(line);
    }
};

class InitialDataServer : public TestServer {
public:
    using TestServer::TestServer;
    using Server::sendInitialGameData;
};

class InitialGameDataTest : public ServerWithOpponentLinkTest {
protected:
    static SpaceUnit* unitIn(int id, int kind, int faction, int system)
    {
        return new SpaceUnit(id, kind, faction, system, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
    }

    static size_t indexOf(const std::vector<std::string>& sends, const std::string& line, size_t from = 0)
    {
        from = std::min(from, sends.size());
        return static_cast<size_t>(std::find(sends.begin() + static_cast<std::ptrdiff_t>(from), sends.end(), line) -
                                   sends.begin());
    }
};

TEST_F(InitialGameDataTest, ForeignShipsInSightFollowTheFactionsCopyWithTheirVisibility)
{
    InitialDataServer server(false, true);
    GameData* match = makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, COMPUTER}});
    server.attach(match);
    auto* network = new InitialDataNetwork();
    server.setNetwork(network);
    server.setPhase(PHASE_INIT_SERVER, false);
    ASSERT_TRUE(match->addSpaceUnit(unitIn(500, SPACEUNIT_SPACESHIP, 0, 7), false));
    ASSERT_TRUE(match->addSpaceUnit(unitIn(600, SPACEUNIT_SPACESHIP, 1, 7), false));
    ASSERT_TRUE(match->addSpaceUnit(unitIn(601, SPACEUNIT_STRUCTURE, 1, 7), false));
    ASSERT_TRUE(match->addSpaceUnit(unitIn(700, SPACEUNIT_SPACESHIP, 1, 8), false));  // out of sight
    server.setPhase(PHASE_INIT_GAMEDATA, false);
    network->takeSends();

    server.sendInitialGameData();
    const std::vector<std::string> sends = network->takeSends();
    std::string all;
    for (const std::string& line : sends)
        all += line + "; ";

    const size_t copy = indexOf(sends, "137 f0");
    ASSERT_LT(copy, sends.size()) << all;
    EXPECT_EQ(indexOf(sends, "137 f1"), sends.size()) << "a computer faction gets no copy; " << all;
    const size_t ship = indexOf(sends, "139 f0 u600");
    const size_t structure = indexOf(sends, "139 f0 u601");
    // The visibility computed before any copy went out reaches a client that has no match yet: it comes again.
    const size_t sight = indexOf(sends, "189 f0 u600+ u601+", copy);
    EXPECT_LT(copy, ship) << all;
    EXPECT_LT(copy, structure) << all;
    EXPECT_LT(std::max(ship, structure), sight) << "the visibility after the units it names; " << all;
    EXPECT_LT(sight, sends.size()) << all;
    EXPECT_EQ(indexOf(sends, "139 f0 u500"), sends.size()) << "an own unit travels in the copy; " << all;
    EXPECT_EQ(indexOf(sends, "139 f0 u700"), sends.size()) << "a ship out of sight stays unknown; " << all;
}

} // namespace
