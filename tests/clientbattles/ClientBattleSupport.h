#pragma once
// The battle feed's test world: the battle tests' server side (a running battle 7 between factions 0 and 1 in
// system 1, its physics and a recording outlet) with the damage globals, and a client side built from the same
// setup: a second match holding twins of the server's ships, owned by the proxy of a client whose battle
// handlers only record what they are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/Globals.h"
#include "core/MessageReceiver.h"
#include "gamedata/SpaceshipVisualView.h"
#include "network/BattlePayloads.h"
#include "ships/BattleProjectileRegistry.h"
#include "ships/DataMessage.h"
#include "ships/ShipArmor.h"
#include "ships/ShipShield.h"

// One battle event as the client's listener got it.
struct HeardEvent {
    int32_t channel;
    int32_t firstId;
    int32_t origin;
    int32_t value1;
    int32_t value2;

    bool operator==(const HeardEvent& other) const
    {
        return channel == other.channel && firstId == other.firstId && origin == other.origin &&
               value1 == other.value1 && value2 == other.value2;
    }
};

inline std::ostream& operator<<(std::ostream& out, const HeardEvent& event)
{
    return out << "{ch" << event.channel << " id" << event.firstId << " o" << event.origin << " v" << event.value1
               << " b" << event.value2 << "}";
}

// The local client with its battle handlers replaced by a record.
class BattleClient : public Client {
public:
    BattleClient() : Client(L"battle client") {}

    bool BattleListenerNewBattle(ValueMessage& message) override { return heard(message); }
    bool BattleListenerNoMoreBattles(ValueMessage& message) override { return heard(message); }
    bool BattleListenerInitBattle(ValueMessage& message) override { return heard(message); }
    bool BattleListenerStartBattle(ValueMessage& message) override { return heard(message); }
    bool BattleListenerEndBattle(ValueMessage& message) override { return heard(message); }
    bool BattleListenerPauseBattle(ValueMessage& message) override { return heard(message); }
    bool BattleListenerResumeBattle(ValueMessage& message) override { return heard(message); }

    std::vector<HeardEvent> events;

private:
    bool heard(const ValueMessage& message)
    {
        events.push_back({message.channel, message.firstId, message.secondId, message.value1, message.value2});
        return false;
    }
};

// A ship's visual that keeps the poses it is sent.
class PoseVisual : public SpaceshipVisualView {
public:
    void setTargetPose(const UnitPose& pose) override { poses.push_back(pose); }
    void showLevelUp() override {}
    void applyWarpTemplate() override {}
    void removeWarpEffect() override {}
    void notifyInOptimalAttackRange() override {}
    bool isVisualDead() const override { return false; }

    std::vector<UnitPose> poses;
};

// Keeps the data events (their projectile and channel) and counts the unit-pose events.
struct ProjectileListener : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* data = dynamic_cast<DataMessage*>(&message))
            announced.push_back({data->object, message.channel});
        else if (message.typeId == MSG_UNIT_POSE)
            ++poseEvents;
        return false;
    }
    std::vector<std::pair<void*, int32_t>> announced;
    int poseEvents = 0;
};

class ClientBattleWorld : public BattleWorld {
protected:
    using PacketResult = RemoteServer::PacketResult;

    void SetUp() override
    {
        BattleWorld::SetUp();
        Globals::destroySingleton();
        ASSERT_TRUE(Globals::getSingleton()->load(std::string(VR_FIXTURES_DIR) + "/damage/globals.xml"));
        hull->shipclass = 3;
        shieldGenerator->energy = 100;
        shieldGenerator->reloadRate = 10;
        shieldGenerator->reloadDelay = 5.0f;
        client = std::make_unique<BattleClient>();
        clientGame = new GameData("client");
        for (int32_t id : {0, 1, 2}) {
            auto* faction = new Faction(clientGame);
            faction->id = id;
            clientGame->addFaction(faction);
        }
        remote().setGameData(clientGame, true);
    }
    void TearDown() override
    {
        client.reset();
        Spaceship::setImmunityGameData(nullptr);
        BattleWorld::TearDown();
    }

    RemoteServer& remote() { return *client->getRemoteServer(); }

    // The same ship in both matches: the server's first, then the client's.
    std::pair<Spaceship*, Spaceship*> twin(int32_t id, int32_t faction, const Ogre::Vector3& at,
                                           const SpaceshipLayout& layout)
    {
        Spaceship* server = ship(id, faction, at, layout);
        auto* mirror = new Spaceship(id, SPACEUNIT_SPACESHIP, faction, SYSTEM, at, &layout);
        clientGame->addSpaceUnit(mirror, false);
        return {server, mirror};
    }

    static std::vector<uint8_t> bytesOf(const BitStream& message)
    {
        return std::vector<uint8_t>(message.getData(), message.getData() + message.getNumberOfBytesUsed());
    }
    // The message as the packet handler passes it on: its id byte taken.
    PacketResult feed(const std::vector<uint8_t>& bytes)
    {
        BitStream in(bytes.data(), bytes.size());
        uint8_t id = 0;
        in.readUInt8(id);
        return remote().handleBattleMessage(id, in);
    }
    PacketResult feed(const BitStream& message) { return feed(bytesOf(message)); }
    PacketResult feed(const SentMessage& message) { return feed(message.bytes); }

    // 155 for a battle like the server's record, under that id and star system.
    static BitStream newBattle(int32_t battleId, int32_t starsystem = SYSTEM)
    {
        BattleRecord announced(battleId, starsystem, {0, 1}, false, 12.5f, 300.0f, false);
        BitStream message;
        BattlePayloads::writeNewBattle(message, battleId, announced);
        return message;
    }
    // Announces the battle and makes it the client's current one.
    BattleProjectileRegistry& enterBattle(int32_t battleId = 7)
    {
        EXPECT_EQ(PacketResult::Handled, feed(newBattle(battleId)));
        client->mCurrentBattle = battleId;
        BattleRecord* entered = remote().findBattle(battleId);
        return *entered->projectiles;
    }

    static void writeVector3(BitStream& stream, const Ogre::Vector3& v)
    {
        stream.writeFloat(v.x);
        stream.writeFloat(v.y);
        stream.writeFloat(v.z);
    }

    static void expectSameShip(const Spaceship& server, const Spaceship& mirror)
    {
        EXPECT_EQ(server.hitpoints, mirror.hitpoints);
        EXPECT_EQ(server.experience, mirror.experience);
        EXPECT_EQ(server.level, mirror.level);
        EXPECT_EQ(server.destroyed, mirror.destroyed);
        EXPECT_EQ(server.armor->current, mirror.armor->current);
        ASSERT_EQ(server.getShield() != nullptr, mirror.getShield() != nullptr);
        if (server.getShield()) {
            EXPECT_EQ(server.getShield()->energy, mirror.getShield()->energy);
            EXPECT_EQ(server.getShield()->hold, mirror.getShield()->hold);
        }
        for (const auto& entry : server.getInstances())
            EXPECT_EQ(entry.second->hitpoints, mirror.getInstances().at(entry.first)->hitpoints);
    }

    static bool networkLogged(const std::string& part)
    {
        const auto lines = TempProfile::logLines("logNetwork.txt");
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::unique_ptr<BattleClient> client;
    GameData* clientGame = nullptr; // owned by the client's proxy
};
