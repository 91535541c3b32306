#include "client/Client.h"

#include "core/Logging.h"
#include "gamedata/GameData.h"

namespace {
Client* singleton = nullptr;
}

Client::Client(const std::wstring& name) : SessionPlayer(name, 0)
{
    singleton = this;
    mServer = new RemoteServer(this);
    mOwnsServer = true;
    getRemoteServer()->connectionStateSource.addReceiver(static_cast<ForwardingReceiver*>(this), false);
    connectLobbyChannels();
}

Client::~Client()
{
    if (singleton == this)
        singleton = nullptr;
    if (mServer)
        getRemoteServer()->connectionStateSource.removeReceiver(static_cast<ForwardingReceiver*>(this));
}

Client* Client::getSingleton() { return singleton; }

bool Client::connect(const std::string& host, uint16_t port, const std::string& password)
{
    const bool started = getRemoteServer()->connect(host, port, password);
    logNetwork(started ? "Client: connection started" : "!! Client: can't connect");
    return started;
}

void Client::update(float dt)
{
    if (mServer)
        mServer->update(dt);
}

GameData* Client::getGameData() const { return mServer ? mServer->getGameData() : nullptr; }
