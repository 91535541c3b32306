// Hits (167) replayed on the client: the server's own hit routine writes each record, the client's twin of
// the ship reads it and must end equal to the server's copy, also when a hit before it names a unit the client
// lacks or a record is longer than its replay reads.
#include "clientbattles/ClientBattleSupport.h"

namespace {

class ClientBattleHitTest : public ClientBattleWorld {
protected:
    void SetUp() override
    {
        ClientBattleWorld::SetUp();
        enterBattle(7);
        message.writeUInt8(167);
        message.writeInt32(7);
    }
    // One hit entry through the server's routine, on the server's ship.
    void hitOnServer(Spaceship& target, int32_t shooterId = 50)
    {
        BulletDatas::writeHitEntry(message, target, cannon, Ogre::Vector3(0, 0, 1), Ogre::Vector3::UNIT_Z, shooterId,
                                   game->getSpaceUnit(shooterId), nullptr);
    }
    PacketResult send()
    {
        message.writeInt32(-1);
        return feed(message);
    }

    BitStream message;
};

TEST_F(ClientBattleHitTest, HitOnAnUnknownUnitStillAppliesTheNextOne)
{
    twin(50, 0, Ogre::Vector3(-50, 0, 0), layoutWith({laser, engine}));
    Spaceship* lost = ship(40, 1, Ogre::Vector3::ZERO, layoutWith({shieldGenerator, engine}));
    auto target = twin(41, 1, Ogre::Vector3(10, 0, 0), layoutWith({shieldGenerator, engine}));
    cannon->damageAmount = 150;

    hitOnServer(*lost);
    hitOnServer(*target.first);
    hitOnServer(*target.first);
    hitOnServer(*target.first);
    ASSERT_LT(target.first->hitpoints, target.first->hitpointsmax) << "the hits must reach the hull";
    EXPECT_EQ(PacketResult::Handled, send());

    EXPECT_TRUE(networkLogged("ERROR: unknown SpaceUnit 40 hit!"));
    expectSameShip(*target.first, *target.second);
    EXPECT_TRUE(target.second->getLastHitReadOk());
}

TEST_F(ClientBattleHitTest, RecordLongerThanItsReplayIsLoggedAndSteppedOver)
{
    auto target = twin(41, 1, Ogre::Vector3::ZERO, layoutWith({shieldGenerator, engine}));
    cannon->damageAmount = 60;
    // A hit whose record carries five bits its replay does not read.
    message.writeInt32(41);
    message.writeCompressedString(cannon->id);
    writeVector3(message, Ogre::Vector3(0, 0, 1));
    writeVector3(message, Ogre::Vector3::UNIT_Z);
    message.writeInt32(-1);
    BitStream record;
    target.first->applyHit(cannon, Ogre::Vector3(0, 0, 1), Ogre::Vector3::UNIT_Z, nullptr, true, record, nullptr);
    message.writeInt32(static_cast<int32_t>(record.getNumberOfBitsUsed() + 5));
    BitStream reader(record.getData(), record.getNumberOfBytesUsed());
    for (size_t bit = 0; bit < record.getNumberOfBitsUsed(); ++bit) {
        bool value = false;
        reader.readBit(value);
        message.writeBit(value);
    }
    message.writeBits(0x1f, 5);
    hitOnServer(*target.first);
    EXPECT_EQ(PacketResult::Handled, send());

    EXPECT_TRUE(networkLogged("hit record of unit 41 replayed"));
    expectSameShip(*target.first, *target.second);
}

TEST_F(ClientBattleHitTest, HitsWithoutTheirEndChangeNothing)
{
    auto target = twin(41, 1, Ogre::Vector3::ZERO, layoutWith({shieldGenerator, engine}));
    const float energy = target.second->getShield()->energy;
    hitOnServer(*target.first);
    EXPECT_EQ(PacketResult::Malformed, feed(message)) << "no closing -1";
    EXPECT_EQ(energy, target.second->getShield()->energy);
}

} // namespace
