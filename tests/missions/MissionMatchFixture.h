/*
 * Builds a small match and stands in for the interfaces that missions act through. The fixture's
 * constructor fills both copies, gives the fake host raw pointers to them and registers the host
 * and the GUI recorder globally. From then on, calls made through those interfaces end up in plain
 * lists and counters that a test reads directly. Tests steer the answers by setting the fakes'
 * public fields. The helpers that add ships and planets change the server's copy only, so the
 * client's keeps just its galaxy and factions unless a test adds more. The destructor takes the
 * global registrations back before the objects behind them go.
 */
#pragma once
// The match the goal and instruction tests run on: two copies (server and client) of a galaxy with star
// systems 1 ("Kelvar") and 2 joined by lane 100, factions 0 (the local one), 1 and 2, and a host that hands
// them out and records what the missions ask of the view, the music, the technology listener and the
// profile; a GUI access that records its calls. Both are installed while the fixture lives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameMessage.h"
#include "core/MessageReceiver.h"
#include "core/PlayerProfile.h"
#include "core/ResourceMananger.h"
#include "core/ValueMessage.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/TechnologyMessage.h"
#include "missions/Mission.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionHost.h"
#include "missions/MissionManager.h"
#include "MissionTestSupport.h"
#include "ships/Spaceship.h"

// Keeps a copy of the scene requests and technology messages it hears.
class RequestRecorder : public MessageReceiver {
public:
    struct Heard {
        int32_t type;
        int32_t channel;
        // For a ValueMessage these two hold value1 and value2, for a TechnologyMessage value and
        // techCore, so read them together with the type.
        int32_t first;
        int32_t second;
    };
    bool handleMessage(GameMessage& message) override
    {
        // The class of the message decides how it is read. One that is neither of the two leaves
        // no entry, so the size of the list does not count everything that was sent.
        if (auto* value = dynamic_cast<ValueMessage*>(&message))
            heard.push_back({message.typeId, message.channel, value->value1, value->value2});
        else if (auto* technology = dynamic_cast<TechnologyMessage*>(&message))
            heard.push_back({message.typeId, message.channel, technology->value, technology->techCore});
        return false;
    }
    std::vector<Heard> heard;
};

class FakeMissionHost : public MissionHost {
public:
    GameData* getServerGameData() const override { return server; }
    GameData* getClientGameData() const override { return client; }
    // Looked up in the client's copy, so a change made to faction 0 of the server's copy does not
    // show here. Without a client copy the answer is null.
    Faction* getLocalFaction() const override { return client ? client->getFaction(0) : nullptr; }
    int getCurrentSceneType() const override { return sceneType; }
    std::vector<int32_t> getSelectedUnitIds() const override { return selection; }
    bool setCameraPositionAndLookAt(const Ogre::Vector3& position, const Ogre::Vector3& point) override
    {
        // A refused move is not recorded: with hasCamera off, the caller gets false and
        // cameraMoves stays as it was.
        if (!hasCamera)
            return false;
        cameraMoves.push_back({position, point});
        return true;
    }
    MessageReceiver* getSceneRequestReceiver() override { return &scenes; }
    MessageReceiver* getUnitCommandReceiver() const override { return unitCommands; }
    // The view's unit visuals, as lines: "remove <unit>", "show <unit>", "explode <unit> <template>".
    void removeUnitVisual(int32_t unitId) override { visuals.push_back("remove " + std::to_string(unitId)); }
    void createUnitVisualIfSceneShown(SpaceUnit* unit) override
    {
        // A null unit is noted as "show -1" instead of being dereferenced, so a test can see that
        // it was passed.
        visuals.push_back("show " + std::to_string(unit ? unit->id : -1));
    }
    bool startUnitExplosion(const SpaceUnit& unit, const std::string& templateId, const Ogre::Vector3& offset) override
    {
        visuals.push_back("explode " + std::to_string(unit.id) + " " + templateId);
        // The offset is not part of the text line. Since visuals also takes "remove" and "show"
        // lines, the nth offset belongs to the nth "explode" line, not to the nth entry of
        // visuals.
        explosionOffsets.push_back(offset);
        return true;
    }
    void requestReturnToMainMenu() override { ++returnRequests; }
    void triggerMusic(int32_t themeId, float intensity, bool hold) override
    {
        music.push_back({themeId, intensity, hold});
    }
    MessageReceiver* getTechnologyReceiver() const override { return &technology; }
    PlayerProfile* getPlayerProfile() const override { return profile; }
    // Only counts the request; nothing is stored, and the profile itself stays null until a test
    // sets one.
    void writePlayerProfile() override { ++profileWrites; }

    struct Music {
        int32_t theme;
        float intensity;
        bool hold;
    };
    // Both copies are borrowed: the fixture owns them and sets these pointers in its constructor.
    GameData* server = nullptr;
    GameData* client = nullptr;
    int sceneType = -1;
    std::vector<int32_t> selection;
    bool hasCamera = true;
    std::vector<std::pair<Ogre::Vector3, Ogre::Vector3>> cameraMoves;
    mutable RequestRecorder scenes;
    // Mutable because getTechnologyReceiver() is const but has to hand out a pointer through which
    // messages can be recorded.
    mutable RequestRecorder technology;
    int returnRequests = 0;
    std::vector<Music> music;
    PlayerProfile* profile = nullptr;
    int profileWrites = 0;
    std::vector<std::string> visuals;
    MessageReceiver* unitCommands = nullptr;
    std::vector<Ogre::Vector3> explosionOffsets;
};

// Overlays, screens, cursor and element texts share one list, so a test can check the order
// between different kinds of call. Mission texts are dropped.
class RecordingGuiAccess : public MissionGuiAccess {
public:
    void showOverlay(const std::string& name) override { calls.push_back("show " + name); }
    void hideOverlay(const std::string& name) override { calls.push_back("hide " + name); }
    // Answers from activeScreen alone. showScreen() and hideScreen() do not change it, so a test
    // that needs a screen to be active sets the field itself.
    bool isScreenActive(const std::string& name) const override { return name == activeScreen; }
    void hideScreen(const std::string& name) override { calls.push_back("hideScreen " + name); }
    void showScreen(const std::string& name) override { calls.push_back("showScreen " + name); }
    void showMissionText(const std::string&, const std::string&) override {}
    void hideMissionText(const std::string&) override {}
    void setMouseCursorVisible(bool visible) override { calls.push_back(visible ? "cursor on" : "cursor off"); }
    void setElementText(const std::string& name, const std::string& text) override
    {
        calls.push_back("text " + name + " = " + text);
    }
    std::vector<std::string> calls;
    std::string activeScreen;
};

class MissionMatchTest : public ::testing::Test {
protected:
    static constexpr int32_t LOCAL = 0;

    MissionMatchTest()
    {
        // The manager is a singleton that this fixture never destroys, so variables left by an
        // earlier test would still be there.
        MissionManager::getSingleton()->mBoolVars.clear();
        MissionManager::getSingleton()->mIntVars.clear();
        server = makeCopy("Server");
        client = makeCopy("Client");
        host.server = server.get();
        host.client = client.get();
        MissionHost::set(&host);
        MissionManager::setGuiAccess(&gui);
    }
    ~MissionMatchTest() override
    {
        // This body runs before the members are destroyed, so the global pointers to gui and host
        // are gone before those objects are. The mission is also dropped while both copies of the
        // match still exist.
        MissionManager::setGuiAccess(nullptr);
        MissionHost::set(nullptr);
        MissionManager::getSingleton()->setMission(nullptr);
        MissionManager::getSingleton()->currentCampaign = nullptr;
        MissionManager::getSingleton()->mBoolVars.clear();
        MissionManager::getSingleton()->mIntVars.clear();
    }

    // Each call builds its own objects with the same ids, so a change to one copy stays out of the
    // other until something carries it over.
    static std::unique_ptr<GameData> makeCopy(const std::string& name)
    {
        auto match = std::make_unique<GameData>(name);
        auto* galaxy = new GalaxyData(match.get());
        match->setGalaxy(galaxy);
        for (int32_t id : {1, 2}) {
            // The names come out as "S1" and "S2". Only system 1 gets an alias, which leaves
            // system 2 as the case without one.
            auto* system = new Starsystem(match.get(), id, L"S" + std::to_wstring(id));
            if (id == 1)
                system->aliasName = L"Kelvar";
            galaxy->addStarsystem(system);
        }
        // The lane refers to systems 1 and 2 by id; both are in the galaxy before it is added, and
        // registering comes last.
        galaxy->addStarlane(new Starlane(100, 1, 2));
        galaxy->registerStarlanes();
        for (int32_t id : {0, 1, 2}) {
            auto* faction = new Faction(match.get());
            faction->id = id;
            faction->resources = new Economy(nullptr, nullptr);
            faction->resources->faction = faction;
            match->addFaction(faction);
        }
        return match;
    }

    // A ship in a star system (or, with onLane, on lane 100) of the server's copy.
    Spaceship* addShip(int32_t id, int32_t faction, int32_t system, const std::wstring& alias = L"",
                       bool onLane = false, int32_t type = SPACEUNIT_SPACESHIP)
    {
        // With onLane the system argument is ignored: addShip(5, 0, 2, L"", true) puts the ship at
        // location 100, not 2. The location type set next has to agree, as the id alone does not
        // tell a lane from a system.
        auto* ship = new Spaceship(id, type, faction, onLane ? 100 : system, Ogre::Vector3::ZERO, nullptr);
        ship->locationType = onLane ? LOCATION_STARLANE : LOCATION_STARSYSTEM;
        ship->aliasName = alias;
        server->addSpaceUnit(ship, false);
        return ship;
    }

    Planet* addPlanet(int32_t id, int32_t faction, int32_t system, const std::wstring& alias = L"")
    {
        auto* planet = new Planet(Ogre::Vector3::ZERO, id, 0, nullptr, 0, 0, L"P", nullptr);
        planet->locationType = LOCATION_STARSYSTEM;
        planet->locationID = system;
        planet->factionID = faction;
        planet->aliasName = alias;
        server->addSpaceUnit(planet, false);
        // The planet is entered twice, as a unit of the match and in its system's own list. The
        // system is used unchecked, so the id must be one the galaxy has, 1 or 2 here.
        server->getGalaxy()->getStarsystem(system)->planets.push_back(planet);
        return planet;
    }

    // Declared first, so it is set up before the other members and outlives them.
    MissionLogSandbox logs;
    std::unique_ptr<GameData> server;
    std::unique_ptr<GameData> client;
    FakeMissionHost host;
    RecordingGuiAccess gui;
};
