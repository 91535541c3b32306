// The ship events that only the ship itself knows about (a warp's start and end, the shield reset at the end
// of a round) reach the clients through the server's front end while the server has one, and through no
// front end that is gone.
#include "RoundWorld.h"
#include "ships/SpaceshipMessageSender.h"

namespace {

// The round network, with the three ship messages as "196 u<unit>", "197 u<unit>", "192 u<unit> c<capacity>".
class ShipNetwork : public RoundNetwork {
public:
    void sendWarpStart(int32_t unitId) override { shipSends.push_back("196 u" + std::to_string(unitId)); }
    void sendWarpEnd(int32_t unitId) override { shipSends.push_back("197 u" + std::to_string(unitId)); }
    void sendShield(int32_t unitId, int32_t capacity) override
    {
        shipSends.push_back("192 u" + std::to_string(unitId) + " c" + std::to_string(capacity));
    }
    std::vector<std::string> shipSends;
};

}  // namespace

class ShipMessagesTest : public RoundTest {
protected:
    void SetUp() override
    {
        RoundTest::SetUp();
        ships = new ShipNetwork();
        server->setNetwork(ships);
    }
    ShipNetwork* ships = nullptr;
};

TEST_F(ShipMessagesTest, AShipsWarpAndShieldResetGoOutThroughTheFrontEnd)
{
    Spaceship* ship = addShip(40, 0, WEST);
    ship->startWarp(true);
    ship->endWarp(true);
    ASSERT_NE(SpaceshipMessageSender::getInstance(), nullptr) << "the front end speaks for the ships";
    SpaceshipMessageSender::getInstance()->sendShieldUpdate(*ship, 50);
    EXPECT_EQ(ships->shipSends, (std::vector<std::string>{"196 u40", "197 u40", "192 u40 c50"}));
}

TEST_F(ShipMessagesTest, NoSenderOutlivesItsFrontEndOrItsServer)
{
    server->setNetwork(nullptr);
    EXPECT_EQ(SpaceshipMessageSender::getInstance(), nullptr) << "without a front end nothing is sent";

    auto* replacement = new ShipNetwork();
    server->setNetwork(replacement);
    Spaceship* ship = addShip(41, 0, WEST);
    ship->startWarp(true);
    EXPECT_EQ(replacement->shipSends, (std::vector<std::string>{"196 u41"})) << "the new front end speaks";

    server.reset();
    EXPECT_EQ(SpaceshipMessageSender::getInstance(), nullptr) << "gone with the server";
}
