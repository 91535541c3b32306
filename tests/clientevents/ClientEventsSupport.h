#pragma once
// What the client event tests share: screens that record the match operations called on them, a host that
// records message boxes and the mission and quit requests, receivers that keep copies of what a source sent,
// and a rig with the local client, its match of two factions, a temporary profile (logs there) and the
// screens. The rig owns everything it made.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/ClientHost.h"
#include "client/RemoteServer.h"
#include "core/GameMessage.h"
#include "core/MessageReceiver.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gui/ContentPane.h"
#include "gui/GuiControl.h"
#include "gui/ScreenManager.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "core/SceneType.h"
#include "screens/MatchScreen.h"
#include "support/TestFiles.h"
#include "transport/BitStream.h"
#include "transport/TransportPacket.h"

// One trace for every recording stand-in, in call order.
inline std::vector<std::string>& eventTrace()
{
    static std::vector<std::string> calls;
    return calls;
}

inline void traceCall(const std::string& call) { eventTrace().push_back(call); }

inline int traceCount(const std::string& call)
{
    int count = 0;
    for (const std::string& entry : eventTrace())
        count += entry == call ? 1 : 0;
    return count;
}

// A screen that writes "<name>.<operation>" for each match operation, and its showing and hiding.
struct EventScreen : GuiControl, MatchScreen {
    EventScreen(ContentPane* pane, const std::string& name) : GuiControl(nullptr, pane), name(name) {}
    void setActive(bool active) override
    {
        traceCall(name + (active ? ".show" : ".hide"));
        GuiControl::setActive(active);
    }
    void showNetworkStatus(const std::string& text) override { traceCall(name + ".showNetworkStatus " + text); }
    void hideNetworkStatus() override { traceCall(name + ".hideNetworkStatus"); }
    void showDirectConnect() override { traceCall(name + ".showDirectConnect"); }
    void showPasswordRequest() override { traceCall(name + ".showPasswordRequest"); }
    void onLobbyGameSettings(GameMessage&) override { traceCall(name + ".onLobbyGameSettings"); }
    void onLobbyPlayerSlot(GameMessage&) override { traceCall(name + ".onLobbyPlayerSlot"); }
    void updateLoadGameButton() override { traceCall(name + ".updateLoadGameButton"); }
    void setLoadGamePending() override { traceCall(name + ".setLoadGamePending"); }
    void updateResearchBar() override { traceCall(name + ".updateResearchBar"); }
    void updateResources() override { traceCall(name + ".updateResources"); }
    void showBattleLogButton() override { traceCall(name + ".showBattleLogButton"); }
    void markForRefresh() override { traceCall(name + ".markForRefresh"); }
    void refresh() override { traceCall(name + ".refresh"); }
    void resetScreen() override { traceCall(name + ".resetScreen"); }
    void buildBattlePanels(BattleRecord* record) override
    {
        traceCall(name + ".buildBattlePanels" + (record ? "" : " none"));
    }
    void onResearchFinished(GameMessage&) override { traceCall(name + ".onResearchFinished"); }
    void onDiplomacyEvent(GameMessage&) override { traceCall(name + ".onDiplomacyEvent"); }
    void onPlanetChanged(GameMessage&) override { traceCall(name + ".onPlanetChanged"); }
    void setLayoutIdToOpen(const std::string& from, const std::string& to) override
    {
        traceCall(name + ".setLayoutIdToOpen " + from + " " + to);
    }
    void showResult(bool won) override { traceCall(name + (won ? ".showResult won" : ".showResult lost")); }
    void onSaveGameAnswered(const std::string& path, bool saved) override
    {
        traceCall(name + ".onSaveGameAnswered " + path + (saved ? " saved" : " failed"));
    }
    std::string name;
};

struct RecordingHost : ClientHost {
    Scene* getCurrentScene() const override { return scene; }
    SceneController* getSceneController(int view) const override { return view == BATTLE ? controller : nullptr; }
    void showMessage(const std::string& key) override { traceCall("message " + key); }
    void startPendingMission() override { traceCall("host.startPendingMission"); }
    void requestPendingMissionStart() override { traceCall("host.requestPendingMissionStart"); }
    void quitApplication() override { traceCall("host.quit"); }
    Scene* scene = nullptr;
    SceneController* controller = nullptr;
};

// Keeps a copy of every message it gets, with the channel it came on.
struct KeepingReceiver : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        kept.push_back(message.clone());
        return false;
    }
    template <class T>
    T* at(size_t index) const
    {
        return index < kept.size() ? dynamic_cast<T*>(kept[index].get()) : nullptr;
    }
    std::vector<std::unique_ptr<GameMessage>> kept;
};

// The names of every screen the client talks to.
inline const std::vector<std::string>& clientScreenNames()
{
    static const std::vector<std::string> names = {
        "MainMenu", "MainMenu/ServerBrowser", "Lobby", "MainBarAndButtons", "PreBattle", "ReportLog",
        "PlanetManagement", "Empire", "Research", "Diplomacy", "ShipDesigner", "MatchStatistics", "Battle",
        "StrategyStarsystem", "MessageTicker", "Galaxymap", "IngameMainMenu", "SelectionPanel", "BattleLog"};
    return names;
}

// The local client (client id 7, faction 1) with a match of factions 1 and 2, each with an economy, the
// screens registered and the host installed. The profile folder is a temporary one, the logs go there.
class ClientRig {
public:
    static constexpr int CLIENT_ID = 7;
    static constexpr int LOCAL_FACTION = 1;
    static constexpr int OTHER_FACTION = 2;

    ClientRig()
    {
        eventTrace().clear();
        ScreenManager::replaceSingleton(new ScreenManager());
        for (const std::string& name : clientScreenNames()) {
            panes.emplace_back(new ContentPane(name));
            new EventScreen(panes.back().get(), name);
        }
        ClientHost::set(&host);
        client = std::make_unique<Client>(L"Player");
        client->mClientId = CLIENT_ID;
        client->mFactionId = LOCAL_FACTION;
        server()->setGameData(makeMatch(), true);
        eventTrace().clear();
    }
    ~ClientRig()
    {
        client.reset();
        ClientHost::set(nullptr);
        ScreenManager::destroySingleton();
    }
    ClientRig(const ClientRig&) = delete;
    ClientRig& operator=(const ClientRig&) = delete;

    RemoteServer* server() const { return client->getRemoteServer(); }
    GameData* match() const { return server()->getGameData(); }
    Faction* faction(int id) const { return match()->getFaction(id); }

    // Hands a whole message to the proxy's packet handler the way the peer delivers it.
    void deliver(const BitStream& message)
    {
        TransportPacket packet;
        packet.data.assign(message.getData(), message.getData() + message.getNumberOfBytesUsed());
        server()->handlePacket(packet);
    }
    // The events block alone, reading from the id byte.
    RemoteServer::PacketResult handle(const BitStream& message)
    {
        BitStream in(message.getData(), message.getNumberOfBytesUsed());
        uint8_t id = 0;
        if (!in.readUInt8(id))
            return RemoteServer::PacketResult::Malformed;
        in.setReadOffset(0);
        return server()->handleEventMessage(id, in);
    }

    int networkLogCount(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : TempProfile::logLines("logNetwork.txt"))
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    TempProfile profile{true};
    RecordingHost host;
    std::unique_ptr<Client> client;

private:
    static GameData* makeMatch()
    {
        auto* parameters = new GameCreationParameters();
        parameters->clearFactionDefinitions();
        auto* data = new GameData("Client");
        data->initWithoutStream(parameters, nullptr);
        data->setGalaxy(new GalaxyData());
        for (int id : {LOCAL_FACTION, OTHER_FACTION}) {
            FactionDefinition definition;
            definition.id = id;
            definition.name = L"faction " + std::to_wstring(id);
            definition.race = 1;
            auto* faction = new Faction(definition, data);
            if (!faction->resources)
                faction->resources = new Economy(faction, nullptr);
            data->addFaction(faction);
        }
        return data;
    }

    std::vector<std::unique_ptr<ContentPane>> panes;
};
