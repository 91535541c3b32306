/*
 * Builds and tears down the local participant of a match and passes its calls on to the server
 * proxy. The constructor sets the singleton, registers the audio receivers that are published at
 * that moment, creates the proxy and then listens to its connection states; the destructor undoes
 * these registrations. The stored receiver pointers tie the two ends together: a receiver
 * published after construction is neither registered nor removed here. connect, update and
 * getGameData work through the proxy, and the last two tolerate its absence.
 */
#include "client/Client.h"

#include "audio/AudioManagers.h"
#include "audio/AudioSystem.h"
#include "client/ClientHost.h"
#include "client/ClientScreens.h"
#include "core/Logging.h"
#include "gamedata/GameData.h"

namespace {

Client* singleton = nullptr;

// The audio system's command receiver, null without a host or an audio system that publishes one.
MessageReceiver* publishedAudioSystemReceiver()
{
    ClientHost* host = ClientHost::get();
    AudioSystem* audio = host ? host->getAudioSystem() : nullptr;
    return audio ? audio->getCommandReceiver() : nullptr;
}

// Registers a published receiver once, for direct delivery; remembers it for the destructor.
void registerPublished(MessageDispatcher& source, MessageReceiver* published, MessageReceiver*& stored)
{
    // Stored even when the source already has the receiver, so the destructor removes it in that
    // case too.
    stored = published;
    if (published && !source.hasReceiver(published))
        source.addReceiver(published, false);
}

void unregisterStored(MessageDispatcher& source, MessageReceiver* stored)
{
    if (stored)
        source.removeReceiver(stored);
}

} // namespace

Client::Client(const std::wstring& name) : SessionPlayer(name, 0), emitterNumber(nextEmitterNumber())
{
    singleton = this;
    registerPublished(musicSource, getMusicManagerReceiver(), musicReceiver);
    registerPublished(soundSource, getSoundManagerReceiver(), soundReceiver);
    registerPublished(speechSource, getSpeechManagerReceiver(), speechReceiver);
    registerPublished(audioSystemSource, publishedAudioSystemReceiver(), audioSystemReceiver);
    // Has to precede the next registration, because getRemoteServer() is only a cast of mServer.
    mServer = new RemoteServer(this);
    mOwnsServer = true;
    getRemoteServer()->connectionStateSource.addReceiver(static_cast<ForwardingReceiver*>(this), false);
    connectLobbyChannels();
}

Client::~Client()
{
    for (const char* name : {"Battle", "StrategyStarsystem", "MessageTicker"})
        ClientScreens::hide(name);
    // A client constructed later has overwritten the pointer and keeps it.
    if (singleton == this)
        singleton = nullptr;
    unregisterStored(musicSource, musicReceiver);
    unregisterStored(soundSource, soundReceiver);
    unregisterStored(speechSource, speechReceiver);
    unregisterStored(audioSystemSource, audioSystemReceiver);
    // Done in this body because the proxy is still alive here; the base destructor deletes it
    // afterwards.
    if (mServer)
        getRemoteServer()->connectionStateSource.removeReceiver(static_cast<ForwardingReceiver*>(this));
    // The participant part disconnects every channel and deletes the proxy.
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
