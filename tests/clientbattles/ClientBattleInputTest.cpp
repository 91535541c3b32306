// Hostile or broken battle messages: every one cut at each byte length, and counts of 2^31-1 where a count or
// length travels, is refused as malformed with nothing of it applied.
#include "clientbattles/ClientBattleSupport.h"

#include <climits>
#include <functional>
#include <tuple>

namespace {

class ClientBattleInputTest : public ClientBattleWorld {
protected:
    // Both ships exist on the server and as client twins before the battle starts. The client then
    // enters battle 7, and its record is set to running before the start message is fed, so the
    // tests begin in a battle under way.
    void SetUp() override
    {
        ClientBattleWorld::SetUp();
        shooter = twin(30, 0, Ogre::Vector3::ZERO, layoutWith({laser, engine}));
        target = twin(31, 1, Ogre::Vector3(60, 0, 0), layoutWith({shieldGenerator, engine}));
        start();
        registry = &enterBattle(7);
        remote().findBattle(7)->state = BattleRecord::STATE_RUNNING;
        BitStream started;
        BattlePayloads::writeBattleStart(started, 7);
        feed(started);
    }

    // What a message could change on the client.
    auto snapshot() const
    {
        // The values are copied into a tuple, so a snapshot taken before a message can be compared
        // with one taken after it. The record of battle 7 is dereferenced without a check, so it
        // has to stay with the client throughout a test, also after the end message 159 was fed.
        const Spaceship& mirror = *target.second;
        return std::make_tuple(remote().getBattles().size(), remote().getCurrentBattleId(),
                               remote().findBattle(7)->state, registry->bulletCount(), registry->beamCount(),
                               registry->rocketCount(), client->events.size(), mirror.hitpoints,
                               mirror.getShield()->energy, mirror.position.x, mirror.velocity);
    }
    RemoteServer& remote() const { return *client->getRemoteServer(); }

    // The messages of one battle step as the server's physics sends them, and the rest by their writers.
    std::vector<std::pair<std::string, BitStream>> battleMessages()
    {
        std::vector<std::pair<std::string, BitStream>> messages;
        // Appends an empty stream and runs the writer on it at once, so the messages stand, and
        // are later fed, in the order of these calls. The writers may capture by reference because
        // none is kept.
        auto add = [&](const std::string& name, const std::function<void(BitStream&)>& write) {
            messages.emplace_back(name, BitStream());
            write(messages.back().second);
        };
        add("155", [](BitStream& out) {
            BattleRecord announced(9, SYSTEM, {0, 1, 2}, true, 1.0f, -1.0f, false);
            BattlePayloads::writeNewBattle(out, 9, announced);
        });
        add("156", [](BitStream& out) { BattlePayloads::writeNoMoreBattles(out); });
        add("158", [](BitStream& out) { BattlePayloads::writeBattleInit(out, 7); });
        add("159", [](BitStream& out) { BattlePayloads::writeBattleEnd(out, 7); });
        add("161", [](BitStream& out) { BattlePayloads::writeBattleStart(out, 7); });
        add("177", [](BitStream& out) {
            ValueMessage pause(MSG_BATTLE_VALUE, 1, -1, 0, 7);
            pause.channel = 7;
            BattlePayloads::writeBattleValue(out, pause);
        });
        add("164", [&](BitStream& out) {
            out.writeUInt8(164);
            out.writeInt32(7);
            out.writeInt32(555);
            // The weapon number comes from the client's twin, since the client reads this message.
            // The shot given to the physics further down uses the number from the server's ship.
            out.writeInt32(weaponOf(*shooter.second)->instanceNumber);
            out.writeInt32(30);
            out.writeInt32(31);
            out.writeCompressedString("T/Laser");
            // Taken in threes, the nine floats are 0, 0, 0, then 1, 0, 0 from i = 3, then 0, 1, 0
            // with the 1 at i = 7.
            for (int i = 0; i < 9; ++i)
                out.writeFloat(i == 3 || i == 7 ? 1.0f : 0.0f);
            out.writeFloat(20.0f);
        });
        add("195", [&](BitStream& out) {
            out.writeUInt8(195);
            out.writeInt32(7);
            out.writeInt32(weaponOf(*shooter.second)->instanceNumber);
            out.writeInt32(30);
        });
        add("167", [&](BitStream& out) {
            out.writeUInt8(167);
            out.writeInt32(7);
            // Writing the entry also applies the hit to the server's ship; the client's twin
            // changes only once the message is fed.
            BulletDatas::writeHitEntry(out, *target.first, cannon, Ogre::Vector3(0, 0, 1), Ogre::Vector3::UNIT_Z, 30,
                                       shooter.first, nullptr);
            // Closes the list: a hit begins with a unit id, and -1 in its place means that no more
            // follow.
            out.writeInt32(-1);
        });
        WeaponEvent shot;
        shot.component = cannon;
        shot.ship = shooter.first;
        shot.weaponIndex = weaponOf(*shooter.first)->instanceNumber;
        shot.start = Ogre::Vector3(5, 0, 0);
        shot.direction = Ogre::Vector3::UNIT_X;
        // The shot and the beam are fired before the steps, so the physics has both to report when
        // it sends the messages collected below.
        physics->onWeaponFired(shot);
        fireBeam(shooter.first, 31);
        target.first->getShield()->energy = 10.0f;
        steps(2);
        for (uint8_t id : {162, 163, 165}) {
            // The physics sent these itself during the two steps, and the last one of each id is
            // taken. to_string gets the id as an int, so the name is "162" and not a character.
            const SentMessage sent = outlet.last(id);
            messages.emplace_back(std::to_string(id), BitStream(sent.bytes.data(), sent.bytes.size()));
        }
        return messages;
    }

    // In both pairs the first is the server's ship and the second the client's twin.
    std::pair<Spaceship*, Spaceship*> shooter;
    std::pair<Spaceship*, Spaceship*> target;
    BattleProjectileRegistry* registry = nullptr;
};

// All messages go to one client, so its state builds up and the snapshot is taken anew for each
// cut. Message 195 has one byte and three 32-bit numbers, 13 bytes, so it is cut to 1 up to 12
// bytes and then fed whole. A message of a single byte is only fed whole.
TEST_F(ClientBattleInputTest, EveryMessageCutAtEachByteIsRefusedWhole)
{
    for (const auto& named : battleMessages()) {
        const std::vector<uint8_t> whole = bytesOf(named.second);
        for (size_t length = 1; length < whole.size(); ++length) {
            const auto before = snapshot();
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
            EXPECT_EQ(PacketResult::Malformed, feed(cut)) << named.first << " cut to " << length;
            EXPECT_EQ(before, snapshot()) << named.first << " cut to " << length;
        }
        // Shows that the refusals came from the cuts and not from a badly built message.
        EXPECT_NE(PacketResult::Malformed, feed(whole)) << named.first << " whole";
    }
    // One bullet from the shot and one rocket from 164: no cut left an extra one behind.
    EXPECT_EQ(1u, registry->bulletCount());
    EXPECT_EQ(1u, registry->rocketCount());
}

TEST_F(ClientBattleInputTest, CountsOfTwoToTheThirtyOneAreRefused)
{
    const int32_t huge = INT32_MAX;
    // Each message is well formed up to the place its name tells, so the reader gets as far as the
    // huge number or the endless list.
    std::vector<std::pair<std::string, BitStream>> messages(5);
    messages[0].first = "155 factions";
    messages[0].second.writeUInt8(155);
    messages[0].second.writeInt32(9);
    messages[0].second.writeInt32(SYSTEM);
    messages[0].second.writeBit(false);
    messages[0].second.writeFloat(1.0f);
    messages[0].second.writeFloat(-1.0f);
    messages[0].second.writeInt32(huge);
    messages[1].first = "162 units";
    messages[1].second.writeUInt8(162);
    messages[1].second.writeInt32(7);
    messages[1].second.writeInt32(huge);
    messages[2].first = "162 beams";
    messages[2].second.writeUInt8(162);
    messages[2].second.writeInt32(7);
    messages[2].second.writeInt32(0);
    // Zero units and a clear bit for an empty bullet list lead straight to the beam count. The
    // four zeros after it are far less than that count asks for.
    messages[2].second.writeBit(false);
    messages[2].second.writeInt32(huge);
    for (int i = 0; i < 4; ++i)
        messages[2].second.writeInt32(0);
    messages[3].first = "162 bullets";
    messages[3].second.writeUInt8(162);
    messages[3].second.writeInt32(7);
    messages[3].second.writeInt32(0);
    // Bullets have no count, so the list is made long and its closing clear bit is left out. With
    // 32-bit numbers an entry takes 34 bits; 1000 of them and the 72 bits before make 34072,
    // exactly 4259 bytes, so no padding bit can pass for the end.
    for (int i = 0; i < 1000; ++i) {
        messages[3].second.writeBit(true);
        messages[3].second.writeInt32(i);
        messages[3].second.writeBit(false);
    }
    messages[4].first = "167 record length";
    messages[4].second.writeUInt8(167);
    messages[4].second.writeInt32(7);
    messages[4].second.writeInt32(31);
    messages[4].second.writeCompressedString(cannon->id);
    for (int i = 0; i < 6; ++i)
        messages[4].second.writeFloat(0.0f);
    messages[4].second.writeInt32(30);
    messages[4].second.writeInt32(huge);
    // Only 256 bits follow the claimed record length. They are all ones, so a reader that ignored
    // the length would find a closing -1 here and accept the message.
    for (int i = 0; i < 8; ++i)
        messages[4].second.writeInt32(-1);

    for (const auto& named : messages) {
        const auto before = snapshot();
        EXPECT_EQ(PacketResult::Malformed, feed(named.second)) << named.first;
        EXPECT_EQ(before, snapshot()) << named.first;
    }
}

} // namespace
