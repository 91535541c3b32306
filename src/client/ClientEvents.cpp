// The local client's event handlers: what a local screen raises is forwarded to the server once (origin 0
// becomes 5 with the client's id), what the server confirms (origin 3) updates the client's copy of the
// match and the screens, every other origin is passed over. Also the battle events, the connection states
// the proxy reports, leaving the game, the end of the match for a faction and the orders of own units.
#include "client/Client.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioSystem.h"
#include "audio/AudioSystemMessage.h"
#include "audio/MusicMessage.h"
#include "audio/SoundMessage.h"
#include "audio/SpeechMessage.h"
#include "audio/SpeechPersonas.h"
#include "client/ClientHost.h"
#include "client/ClientScreens.h"
#include "core/DiplomacyMessage.h"
#include "core/GameStartParameters.h"
#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/TextMessage.h"
#include "core/ValueMessage.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/QuitRequestMessageBase.h"
#include "gamedata/SpaceshipVisualView.h"
#include "gamedata/SpeechCommandTable.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommands.h"
#include "network/BattleRecord.h"
#include "network/ServerBase.h"
#include "network/SessionObserver.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "core/SceneType.h"
#include "screens/MatchScreen.h"
#include "ships/BattleProjectileRegistry.h"
#include "ships/BulletDatas.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/Spaceship.h"

namespace {

// Routing states of an event (its second id).
const int32_t FROM_LOCAL_SCREEN = 0;
// Used only for a retreat raised in the battle view; the other handlers here test for 0 and 3.
const int32_t FROM_LOCAL_BATTLE_VIEW = 2;
const int32_t CONFIRMED = 3;
// Differs from both 0 and 3, so a handler that meets its own forwarded message again neither
// forwards nor applies it.
const int32_t SENT_BY_CLIENT = 5;

// Commands of the audio sources.
const int32_t SPEECH_SAY = 2;
const int32_t SPEECH_STOP = 5;
const int32_t MUSIC_EVENT = 4;
const int32_t MUSIC_MODE = 8;
const int32_t AUDIO_SYSTEM_LEVEL = 9;
const int32_t SOUND_PAUSE_MODE = 10;

// Speech commands of the voice-overs.
const int SPEECH_PLANET_RENAMED = 45;
const int SPEECH_CONSTRUCTION_DONE = 46;
const int SPEECH_NEW_LAYOUT_BUILT = 54;
const int SPEECH_RESEARCH_FINISHED = 55;

// The battle source's key of the server.
const int32_t SERVER_KEY = -1;

Scene* currentScene()
{
    ClientHost* host = ClientHost::get();
    return host ? host->getCurrentScene() : nullptr;
}

SceneController* battleController()
{
    ClientHost* host = ClientHost::get();
    return host ? host->getSceneController(BATTLE) : nullptr;
}

// Runs the operation only if a screen of that name is found, so handlers can address screens that
// do not exist at the moment without checking first.
template <class Operation>
void onScreen(const char* name, Operation operation)
{
    if (MatchScreen* screen = ClientScreens::find(name))
        operation(*screen);
}

// Forwards a local event to the server: the client's id as sender, marked as sent, on the event's channel.
void forward(GameMessage& message, int32_t clientId, MessageDispatcher& source)
{
    // The message is changed in place, so the caller's object carries the client id and origin 5
    // afterwards. Handlers therefore return right after forwarding and read no routing state from
    // it again.
    message.firstId = clientId;
    message.secondId = SENT_BY_CLIENT;
    source.broadcast(message, message.channel);
}

// Gives null without a server or for an unknown battle id; callers either test the record or hand
// the null on.
BattleRecord* findBattle(ServerBase* server, int32_t battleId)
{
    if (!server)
        return nullptr;
    auto it = server->getBattles().find(battleId);
    return it == server->getBattles().end() ? nullptr : it->second;
}

// The sound manager's interpolation mode (0 off, 1 on).
void sendSoundMode(MessageDispatcher& source, int32_t mode)
{
    SoundMessage sound(mode);
    source.broadcast(sound, SOUND_PAUSE_MODE);
}

void sendMusicEvent(MessageDispatcher& source, const char* event, float intensity)
{
    MusicMessage music = MusicMessage::named(event, intensity);
    source.broadcast(music, MUSIC_EVENT);
}

// Frees the samples of the scene being left (the flag clear keeps what still plays), with the listener at
// the origin; then one audio tick at once, so the unloading happens before the scene changes.
void setBattleAudioLevel(MessageDispatcher& source, float level)
{
    AudioSystemMessage audio(level, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Y);
    source.broadcast(audio, AUDIO_SYSTEM_LEVEL);
    ClientHost* host = ClientHost::get();
    if (AudioSystem* system = host ? host->getAudioSystem() : nullptr)
        system->tick();
}

// The scene's two battle receivers on (or off) the two event sources of the battle's simulation.
void connectBattleReceivers(BattleRecord* record, bool connect)
{
    // A client's record carries its simulation as the projectile registry: the clock hears its step events,
    // the effect listener its new projectiles. A scene deleted before the end has left both already.
    Scene* scene = currentScene();
    if (!scene || !record || !record->projectiles)
        return;
    // The index pairs each source with the scene's receiver: 0 is the step events, 1 the new
    // projectiles. getBattleReceiver has to keep the same order, or each receiver would hear the
    // other's events.
    MessageDispatcher* sources[2] = {&record->projectiles->eventSource, &record->projectiles->dispatcher};
    for (int index = 0; index < 2; ++index) {
        MessageReceiver* receiver = scene->getBattleReceiver(index);
        if (!receiver)
            continue;
        // The receivers are taken from the scene that is current now, for connecting and for
        // disconnecting alike, so only the current scene's receivers can be removed.
        if (connect)
            sources[index]->addReceiver(receiver, false);
        else
            sources[index]->removeReceiver(receiver);
    }
}

// The star-system view drops its element list and redraws the sight rings when they are shown.
void refreshStarsystem()
{
    Scene* scene = currentScene();
    if (scene && scene->getViewType() == STARSYSTEM)
        scene->refreshStarsystemElements();
}

// The slider setting of the channel: 0..5 the faction's economy, 6..10 the planet's dynamics.
float* sliderSetting(Faction& faction, int32_t channel, int32_t planetId)
{
    // The channel alone selects the setting, and planetId plays no part in this range. Channel 2,
    // for example, gives militaryBudget.
    if (channel >= 0 && channel <= 5) {
        Economy* economy = faction.resources;
        if (!economy)
            return nullptr;
        // The order is the channel numbering of the slider messages; moving an entry would make a
        // slider write into another budget.
        float* settings[6] = {&economy->globalTaxRate,  &economy->globalTradeDuty, &economy->militaryBudget,
                              &economy->researchBudget, &economy->cultureBudget,   &economy->industryBudget};
        return settings[channel];
    }
    if (channel < 6 || channel > 10)
        return nullptr;
    // Looked up through the faction, so a planet the faction does not find, or one without
    // dynamics, yields null and the message changes no value.
    Planet* planet = faction.findPlanet(planetId);
    PlanetDynamics* dynamics = planet ? planet->getDynamics() : nullptr;
    if (!dynamics)
        return nullptr;
    // This order differs from the economy's: channel 6 is research and channel 10 the tax rate.
    // Channel 8 becomes index 2, cultureBudgetShift.
    float* shifts[5] = {&dynamics->researchBudgetShift, &dynamics->industryBudgetShift,
                        &dynamics->cultureBudgetShift, &dynamics->militaryBudgetShift, &dynamics->taxrateShift};
    return shifts[channel - 6];
}

const char* refusalKey(int reason)
{
    // An unknown reason, including the -1 the caller passes for an unusable value, gives null, and
    // then no message is shown.
    switch (reason) {
    case RemoteServer::REFUSED_BANNED: return "[COULD_NOT_CONNECT_DUE_TO_BAN]";
    case RemoteServer::REFUSED_INCOMPATIBLE: return "[COULD_NOT_CONNECT_DUE_TO_WRONG_VERSION]";
    case RemoteServer::REFUSED_ATTEMPT_FAILED: return "[COULD_NOT_CONNECT_DUE_TO_TIMEOUT]";
    case RemoteServer::REFUSED_NO_FREE_SLOT: return "[COULD_NOT_CONNECT_DUE_TO_SERVER_FULL]";
    default: return nullptr;
    }
}

// "[RECEIVING_GAMEDATA] 42%": the fraction in whole percent.
std::string downloadText(float fraction)
{
    // The finite test comes first because clamping lets a NaN through and lround has no defined
    // result for it. 0.424 gives 42, 1.7 is clamped to 100, and NaN or an infinity gives 0.
    const float percent = std::isfinite(fraction) ? std::min(std::max(fraction, 0.0f), 1.0f) * 100.0f : 0.0f;
    return "[RECEIVING_GAMEDATA] " + std::to_string(static_cast<long>(std::lround(percent))) + "%";
}

}  // namespace

// ---- voice-overs ----

namespace {

// A null faction means silence, so callers can pass the result of a failed lookup directly. The
// race of the faction selects the speaking persona, while the command selects the text.
void sayVoiceOver(MessageDispatcher& speechSource, Faction* faction, int command)
{
    if (!faction)
        return;
    const std::string race = raceTypeToString(faction->race);
    const std::string& text = SpeechCommandTable::getSingleton()->find(command, 1, true, false);
    // The faction's notification persona, naming the race as caller and addressee; the persona is looked
    // up under the type it was chosen for.
    const int notification = 1;
    SpeechMessage speech(nextPersonaName(race, notification), text, race);
    speech.personaType = notification;
    speech.sender = race;
    speech.receiver = race;
    speech.priority = 50;
    speech.timeoutMs = 5000;
    speechSource.broadcast(speech, SPEECH_SAY);
}

}  // namespace

// ---- match end and own orders ----

void Client::onFactionLost(int factionId)
{
    // The defeat of another faction changes nothing on this client's screens; a victory, by
    // contrast, opens the statistics whoever has won.
    if (factionId != mFactionId)
        return;
    hideStrategyScreens();
    // The result is set before the screen is shown, so it does not open with an earlier one.
    onScreen("MatchStatistics", [](MatchScreen& screen) { screen.showResult(false); });
    ClientScreens::show("MatchStatistics");
}

void Client::onFactionWon(int factionId)
{
    // When another faction wins, the result on the screen is left as it was, for example the
    // defeat already entered by onFactionLost.
    if (factionId == mFactionId)
        onScreen("MatchStatistics", [](MatchScreen& screen) { screen.showResult(true); });
    ClientScreens::show("MatchStatistics");
}

void Client::onOwnUnitsCommanded(MoveUnitsMessage& order)
{
    GameData* data = mServer ? mServer->getGameData() : nullptr;
    if (!data)
        return;
    const UnitCommandDefinition* definition = UnitCommands::getCommand(order.commandKind);
    // Only command types 1 and 2 redraw the movement lines. An unknown command kind has no
    // definition and counts as not moving, but its feedback is still shown below.
    const bool moves = definition && (definition->type == 1 || definition->type == 2);
    // Tells orders given by this client from those another client gave; the unit's visual receives
    // the difference with the feedback.
    const bool own = order.firstId == mClientId;
    for (int32_t unitId : order.unitIds) {
        SpaceUnit* unit = data->getSpaceUnit(unitId);
        // An id the local copy does not know is skipped, and the rest of the batch is still
        // handled.
        if (!unit)
            continue;
        Scene* scene = currentScene();
        if (moves && scene && scene->getViewType() == GALAXY_MAP)
            scene->refreshMovementLines();
        // Units that are not spaceships, and ships without a visual, give no command feedback.
        auto* ship = dynamic_cast<Spaceship*>(unit);
        if (SpaceshipVisualView* visual = ship ? ship->getVisual() : nullptr)
            visual->showCommandFeedback(order.targetId, order.targetPosition, order.commandKind, own);
    }
}

// ---- connection states ----

bool Client::consumeMessage(GameMessage& message)
{
    // Channel 0 is not a connection state; false leaves it to onReady. Every other channel counts
    // as consumed, even one the switch below does not know.
    if (message.channel == 0)
        return false;
    auto* state = dynamic_cast<PlayerReadyMessage*>(&message);
    // The one float carries the refusal reason or the download fraction, depending on the channel.
    // A message of another type reads as 0.
    const float value = state ? state->floatValue : 0.0f;
    // Only the first notice gets through: after a kick, the loss of the connection that follows
    // does not put a second message over the first. The flag is set here and never cleared in this
    // handler.
    auto once = [this](const char* key) {
        if (mConnectionNoticeShown)
            return false;
        mConnectionNoticeShown = true;
        ClientScreens::showMessage(key);
        return true;
    };
    auto hideStatus = [] { onScreen("MainMenu", [](MatchScreen& menu) { menu.hideNetworkStatus(); }); };
    // Everything after the notice also depends on its being the first, so several end states in a
    // row ask the host for the pending mission only once.
    auto endConnection = [&](const char* key) {
        if (!once(key))
            return;
        hideStatus();
        if (ClientHost* host = ClientHost::get())
            host->requestPendingMissionStart();
    };
    switch (message.channel) {
    case 2: ClientScreens::hide("MainMenu/ServerBrowser"); break;
    case RemoteServer::CONNECTION_LOST: endConnection("[CONNECTION_TO_SERVER_LOST]"); break;
    case RemoteServer::CONNECTION_ENDED_BY_SERVER: endConnection("[SERVER_ENDED_CONNECTION]"); break;
    case RemoteServer::CONNECTION_KICKED: endConnection("[YOU_HAVE_BEEN_KICKED]"); break;
    case RemoteServer::CONNECTION_REFUSED: {
        // The reason arrives as a float and is rounded before it is compared. The range is checked
        // before the cast, because converting a float that does not fit an int is undefined. 1.9
        // becomes reason 2; 7 or NaN becomes -1 and shows no text.
        const float rounded = std::isfinite(value) ? std::round(value) : -1.0f;
        if (const char* key = refusalKey(rounded >= 0.0f && rounded <= 3.0f ? static_cast<int>(rounded) : -1)) {
            ClientScreens::showMessage(key);
            // Set without asking whether a notice was shown before, so a refusal is always
            // reported. A connection end that follows then stays silent and does not request the
            // pending mission.
            mConnectionNoticeShown = true;
        }
        // Runs for an unknown reason as well, so the player gets back to the direct-connect view
        // even when there was no text to show.
        hideStatus();
        onScreen("MainMenu", [](MatchScreen& menu) { menu.showDirectConnect(); });
        break;
    }
    case RemoteServer::CONNECTION_DOWNLOAD_PROGRESS: {
        const std::string text = downloadText(value);
        onScreen("MainMenu", [&text](MatchScreen& menu) { menu.showNetworkStatus(text); });
        break;
    }
    case RemoteServer::CONNECTION_GAMEDATA_RECEIVED: hideStatus(); break;
    case RemoteServer::CONNECTION_INVALID_PASSWORD:
    case 10: onScreen("MainMenu/ServerBrowser", [](MatchScreen& browser) { browser.showPasswordRequest(); }); break;
    default: break;
    }
    return true;
}

// ---- leave game ----

void Client::onNotification3(GameMessage& message)
{
    message.firstId = mClientId;
    // Sent before the host is asked for anything, so the leave notice goes out ahead of quitting
    // or starting the next mission, and also when there is no host.
    leaveGameSource.dispatch(ChannelSubscriptions::TARGET_SECOND_LIST, message);
    auto* request = dynamic_cast<QuitRequestMessageBase*>(&message);
    // A message that is not a quit request counts as mode 0 and so quits the application. Modes
    // other than 0 and 1 send the notice and do nothing more.
    const int32_t mode = request ? request->getMode() : 0;
    ClientHost* host = ClientHost::get();
    if (!host)
        return;
    if (mode == 0)
        host->quitApplication();
    else if (mode == 1)
        host->startPendingMission();
}

// ---- lobby ----

namespace {

// A local lobby change goes to the server interface's lobby listener only, still marked local.
void forwardLobbyEvent(Client& client, GameMessage& message, int32_t channel)
{
    // Only the sender is filled in; the origin stays 0, unlike in forward. That is why a single
    // listener is addressed: a broadcast reaching this client's own lobby handlers would be taken
    // for a new local change and forwarded again.
    message.firstId = client.mClientId;
    if (client.mServer)
        client.lobbySource.sendTo(message, channel, static_cast<LobbyListener*>(client.mServer));
}

}  // namespace

// A local change is not shown from here; the lobby screen is updated once the server's confirmed
// message comes back. The slot changes below work the same way on channel 1.
void Client::onGameCreationParametersChanged(GameMessage& message)
{
    if (message.secondId == FROM_LOCAL_SCREEN)
        forwardLobbyEvent(*this, message, 0);
    else if (message.secondId == CONFIRMED)
        onScreen("Lobby", [&message](MatchScreen& lobby) { lobby.onLobbyGameSettings(message); });
}

void Client::onFactionDefinitionChanged(GameMessage& message)
{
    if (message.secondId == FROM_LOCAL_SCREEN)
        forwardLobbyEvent(*this, message, 1);
    else if (message.secondId == CONFIRMED)
        onScreen("Lobby", [&message](MatchScreen& lobby) { lobby.onLobbyPlayerSlot(message); });
}

// Only the way to the server is handled; a confirmed client info changes nothing here.
void Client::onClientInfoChanged(GameMessage& message)
{
    if (message.secondId == FROM_LOCAL_SCREEN)
        forwardLobbyEvent(*this, message, 2);
}

// ---- technology, sliders, diplomacy, construction, chat ----

void Client::technologyHook(TechnologyMessage& message)
{
    if (message.secondId == FROM_LOCAL_SCREEN) {
        // The local copy stays untouched until the server's confirmation arrives as a second
        // message with origin 3.
        forward(message, mClientId, technologySource);
        return;
    }
    if (message.secondId != CONFIRMED)
        return;
    // Only channels 0 and 1 carry a technology number in value. On any other channel the pointer
    // stays null, and the faction's current research is cleared below.
    Technology* technology = nullptr;
    if (message.channel == 0 || message.channel == 1)
        technology = ResourceMananger::getSingleton()->getResource<Technology>("TechnologiesNumberId",
                                                                               std::to_string(message.value));
    GameData* data = mServer ? mServer->getGameData() : nullptr;
    // Channel 1 is the one that speaks, and technologies marked diamond are left out.
    if (message.channel == 1 && technology && !technology->diamond)
        sayVoiceOver(speechSource, data ? data->getFaction(mFactionId) : nullptr, SPEECH_RESEARCH_FINISHED);
    // In a confirmed message firstId is a faction id, whereas forward writes the client id into
    // the same field on the way out.
    if (Faction* faction = data ? data->getFaction(message.firstId) : nullptr)
        faction->actualResearch = technology;
    // The research of other factions is stored in the copy too, but does not touch the local
    // player's research displays; the report log below hears of every confirmed message.
    if (message.firstId == mFactionId) {
        onScreen("Research", [](MatchScreen& screen) { screen.markForRefresh(); });
        onScreen("MainBarAndButtons", [](MatchScreen& screen) { screen.updateResearchBar(); });
    }
    onScreen("ReportLog", [&message](MatchScreen& screen) { screen.onResearchFinished(message); });
}

void Client::onSliderChange(PlanetSliderChangeMessage& message)
{
    // The slider's new value goes to the server first; the economy figure in the local copy
    // follows only with the confirmation.
    if (message.secondId == FROM_LOCAL_SCREEN) {
        forward(message, mClientId, planetSliderSource);
        return;
    }
    if (message.secondId != CONFIRMED)
        return;
    GameData* data = mServer ? mServer->getGameData() : nullptr;
    Faction* faction = data ? data->getFaction(message.firstId) : nullptr;
    // Null for an unknown faction, channel or planet. The screens below are refreshed all the
    // same, and so return to the value the copy holds.
    float* setting = faction ? sliderSetting(*faction, message.channel, message.planetId) : nullptr;
    // A value that is not a number would poison every later economy figure.
    if (setting && std::isfinite(message.value))
        *setting = message.value;
    onScreen("PlanetManagement", [&message](MatchScreen& screen) { screen.onPlanetChanged(message); });
    onScreen("Empire", [](MatchScreen& screen) { screen.refresh(); });
    onScreen("MainBarAndButtons", [](MatchScreen& screen) { screen.updateResearchBar(); });
}

// The result is false on every path, whether the message was forwarded, applied or passed over.
// Confirmed messages only refresh screens here; no relation between factions is written to the
// copy.
bool Client::diplomacyHook(DiplomacyMessage& message)
{
    if (message.secondId == FROM_LOCAL_SCREEN) {
        forward(message, mClientId, diplomacySource);
        return false;
    }
    if (message.secondId != CONFIRMED)
        return false;
    onScreen("ReportLog", [&message](MatchScreen& screen) { screen.onDiplomacyEvent(message); });
    onScreen("Diplomacy", [](MatchScreen& screen) { screen.markForRefresh(); });
    onScreen("MainBarAndButtons", [](MatchScreen& screen) { screen.updateResources(); });
    return false;
}

bool Client::networkCommandHook(NetworkCommand& command)
{
    if (command.secondId == FROM_LOCAL_SCREEN) {
        forward(command, mClientId, constructionSource);
        return false;
    }
    if (command.secondId != CONFIRMED)
        return false;
    GameData* data = mServer ? mServer->getGameData() : nullptr;
    // On channel 0 with result 6, mLayoutName holds the name of a component, not of a layout. Ship
    // id -1 or an empty name means there is nothing to remove, and a ship the copy does not know
    // is passed over.
    if (command.channel == 0 && command.mResultCode == 6 && command.mShipId != -1 && !command.mLayoutName.empty()) {
        if (auto* ship = data ? dynamic_cast<Spaceship*>(data->getSpaceUnit(command.mShipId)) : nullptr)
            ship->removeComponentByName(command.mLayoutName);
    }
    if (command.channel == 2) {
        // The voice-over speaks for the local faction; if it is not in the copy, sayVoiceOver
        // stays silent.
        Faction* faction = data ? data->getFaction(mFactionId) : nullptr;
        // -1 stands for nothing to say and is kept by results not listed in the switch, and by
        // result 2 when the faction has no statistics.
        int speech = -1;
        switch (command.mResultCode) {
        case 2:
            // The layout statistics keep no per-layout table yet, so a layout counts as new.
            if (faction && faction->statistics)
                speech = SPEECH_NEW_LAYOUT_BUILT;
            break;
        case 4:
        case 8: speech = SPEECH_CONSTRUCTION_DONE; break;
        case 9:
            // Refreshed here as well as for channel 9 below: this 9 is a result code on channel 2,
            // the other is a channel of its own.
            refreshStarsystem();
            speech = SPEECH_PLANET_RENAMED;
            break;
        default: break;
        }
        if (speech >= 0)
            sayVoiceOver(speechSource, faction, speech);
    }
    if (command.channel == 9)
        refreshStarsystem();
    // Reached by every confirmed command whatever its channel or result, so the planet screen is
    // refreshed even when nothing above matched.
    onScreen("PlanetManagement", [](MatchScreen& screen) { screen.markForRefresh(); });
    return false;
}

bool Client::ChatListenerRoute(TextMessage& message)
{
    // Both directions leave through chatSource. A line typed here goes out marked 5 with the
    // client's id; a confirmed line is passed on unchanged, with its origin 3, to the listeners of
    // its channel.
    if (message.secondId == FROM_LOCAL_SCREEN)
        forward(message, mClientId, chatSource);
    else if (message.secondId == CONFIRMED)
        chatSource.broadcast(message, message.channel);
    return false;
}

// ---- battles ----

bool Client::BattleListenerNewBattle(ValueMessage& message)
{
    logNetwork("Client: got new battle");
    // Entered even when no record is found, because BattleListenerEndBattle decides from this list
    // whether to answer ready. The panel builder may therefore receive a null record.
    mPendingBattles.push_back(message.value2);
    BattleRecord* record = findBattle(mServer, message.value2);
    onScreen("PreBattle", [record](MatchScreen& screen) { screen.buildBattlePanels(record); });
    return false;
}

bool Client::BattleListenerNoMoreBattles(ValueMessage&)
{
    logNetwork("Client: no more battles");
    // With no battle left to wait for, the client answers ready here; otherwise the answer comes
    // from BattleListenerEndBattle once the last pending battle is over.
    sendReady();
    return false;
}

bool Client::BattleListenerReadyToRumble(ValueMessage& message)
{
    if (message.secondId != FROM_LOCAL_SCREEN)
        return false;
    message.firstId = mClientId;
    message.secondId = SENT_BY_CLIENT;
    // The server gets the faction as well as the client id. sendToKey addresses the server's key
    // alone, so other listeners of the battle source do not receive the request.
    message.value1 = mFactionId;
    battleSource.sendToKey(message, 2, SERVER_KEY);
    return false;
}

// The client has nothing to apply for this event.
bool Client::BattleListenerSetParticipantFlag(ValueMessage&) { return false; }

bool Client::BattleListenerInitBattle(ValueMessage& message)
{
    const int32_t battleId = message.value2;
    logNetwork("Client: INIT_BATTLE event received for battle " + std::to_string(battleId));
    mCurrentBattle = battleId;
    BattleRecord* record = findBattle(mServer, battleId);
    // Without a record only the scene change and the receivers are left out; the battle
    // controller, the participant message and the sound are still set up.
    if (record) {
        ValueMessage scene = makeSceneChangeMessage(BATTLE, record->starsystemId);
        // Requested before connectBattleReceivers, which takes its receivers from whatever scene
        // is current when it is called.
        sceneSource.broadcast(scene, 0);
    }
    ClientScreens::hide("PreBattle");
    connectBattleReceivers(record, true);
    if (SceneController* controller = battleController()) {
        controller->setBattleMode(true, battleId);
        controller->setActive(true);
        // From here on the events raised in the battle view, such as a retreat with origin 2,
        // reach this client's battle handlers. BattleListenerEndBattle removes the registration
        // again.
        controller->getBattleSender().addReceiver(static_cast<BattleListener*>(this), SERVER_KEY);
    }
    // Tells the listeners of channel 3 which faction this client brings into which battle; the
    // origin is 5, as with every message the client sends on its own account.
    ValueMessage participant(MSG_BATTLE_VALUE, mClientId, SENT_BY_CLIENT, mFactionId, battleId);
    battleSource.broadcast(participant, 3);
    // Interpolation stays on while the battle runs: a pause switches it off, resuming switches it
    // on, and the end of the battle switches it off for good.
    sendSoundMode(soundSource, 1);
    sendMusicEvent(musicSource, "battleIdle", 0.5f);
    return false;
}

bool Client::BattleListenerStartBattle(ValueMessage& message)
{
    logNetwork("Client: START_BATTLE event received for battle " + std::to_string(message.value2));
    setBattleAudioLevel(audioSystemSource, 1.0f);
    sendMusicEvent(musicSource, "battleAction", 0.05f);
    // Clears the figures of every faction in the copy, not only of those taking part in this
    // battle.
    if (GameData* data = mServer ? mServer->getGameData() : nullptr)
        for (const auto& entry : data->getFactions())
            if (entry.second)
                entry.second->clearBattleStatistics(true);
    ClientScreens::show("Battle");
    ClientScreens::show("StrategyStarsystem");
    return false;
}

bool Client::BattleListenerEndBattle(ValueMessage& message)
{
    const int32_t battleId = message.value2;
    logNetwork("Client: END_BATTLE event received for battle " + std::to_string(battleId));
    setBattleAudioLevel(audioSystemSource, 0.0f);
    // Has to use the same record as at the start, since the event sources belong to its projectile
    // registry. With the record or scene gone, the call does nothing.
    connectBattleReceivers(findBattle(mServer, battleId), false);
    if (SceneController* controller = battleController()) {
        controller->setBattleMode(false, battleId);
        controller->setActive(false);
        controller->getBattleSender().removeReceiver(static_cast<BattleListener*>(this));
    }
    // Removed before the list is tested below, or the battle that just ended would keep the client
    // from answering ready. An id that was never announced is tolerated.
    auto pending = std::find(mPendingBattles.begin(), mPendingBattles.end(), battleId);
    if (pending != mPendingBattles.end())
        mPendingBattles.erase(pending);
    for (const char* name : {"Battle", "StrategyStarsystem"}) {
        ClientScreens::hide(name);
        // Reset after hiding, so the next battle does not open the screens with the contents of
        // this one.
        onScreen(name, [](MatchScreen& screen) { screen.resetScreen(); });
    }
    // With battles 4 and 7 pending, the end of 4 leaves 7 in the list and brings PreBattle back;
    // only the end of 7 empties it, offers the battle log and sends ready.
    if (mPendingBattles.empty()) {
        onScreen("BattleLog", [](MatchScreen& screen) { screen.showBattleLogButton(); });
        sendReady();
    } else {
        ClientScreens::show("PreBattle");
    }
    sendSoundMode(soundSource, 0);
    MusicMessage music = MusicMessage::flagged(true);
    musicSource.broadcast(music, MUSIC_MODE);
    // The braces make this a variable; with parentheses the line would declare a function.
    SpeechMessage silence{std::string()};
    speechSource.broadcast(silence, SPEECH_STOP);
    return false;
}

bool Client::BattleListenerPauseBattle(ValueMessage&)
{
    GameStartParameters parameters;
    // Walks over a copy of the list, so an observer that registers or unregisters during the call
    // does not invalidate the loop.
    for (SessionObserver* observer : std::vector<SessionObserver*>(observers))
        observer->onBattlePaused(parameters);
    sendSoundMode(soundSource, 0);
    return false;
}

bool Client::BattleListenerResumeBattle(ValueMessage&)
{
    GameStartParameters parameters;
    // Copied for the same reason as when pausing.
    for (SessionObserver* observer : std::vector<SessionObserver*>(observers))
        observer->onBattleResumed(parameters);
    sendSoundMode(soundSource, 1);
    return false;
}

bool Client::BattleListenerFactionRetreated(ValueMessage& message)
{
    const int32_t battleId = message.value2;
    // The battle view marks its retreat with origin 2 instead of 0; a message with 0 would match
    // neither branch and be dropped.
    if (message.secondId == FROM_LOCAL_BATTLE_VIEW) {
        message.value1 = mFactionId;
        message.firstId = mClientId;
        message.secondId = SENT_BY_CLIENT;
        battleSource.sendToKey(message, 9, SERVER_KEY);
        logNetwork("Client: fire FactionRetreated Event for battle " + std::to_string(battleId));
        // The player goes back to the galaxy map at once, without waiting for the confirmation.
        // The battle stays in mPendingBattles, and the controller stays in battle mode, until
        // BattleListenerEndBattle.
        ValueMessage scene = makeSceneChangeMessage(GALAXY_MAP, 0);
        sceneSource.broadcast(scene, 0);
    } else if (message.secondId == CONFIRMED) {
        // A confirmed retreat, the local faction's included, is only logged; value1 is the faction
        // that withdrew.
        logNetwork("Client: Faction " + std::to_string(message.value1) + " retreated in battle " +
                   std::to_string(battleId));
    }
    return false;
}
