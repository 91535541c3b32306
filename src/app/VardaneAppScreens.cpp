// The client of a match wired to the screens and the view controllers, and unwired again in exactly the
// opposite sense. A screen that does not exist (or offers no such link) is passed over.
#include "app/VardaneApp.h"

#include <algorithm>

#include "core/KeyedMessageDispatcher.h"
#include "core/MessageDispatcher.h"
#include "gamedata/ChannelSubscriptions.h"
#include "gui/GuiControl.h"
#include "gui/ScreenManager.h"
#include "client/Client.h"
#include "scene/SceneController.h"
#include "scene/galaxymap/GalaxyMapController.h"
#include "starsystem/StrategyStarsystemController.h"
#include "starsystem/StrategyStarsystemGui.h"
#include "client/RemoteServer.h"
#include "core/SceneType.h"
#include "screens/MatchScreen.h"

namespace {

// The screen part that a match talks to; null when the screen is missing or is no match screen.
MatchScreen* findMatchScreen(const char* name)
{
    // A cast of a null pointer gives null, so a failed lookup needs no test of its own; only the
    // manager has to be checked before it is used.
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    return screens ? dynamic_cast<MatchScreen*>(screens->getScreen(name)) : nullptr;
}

// One link of the table: a screen's sender and the client's receiver (or the other way round).
using SenderOf = MessageDispatcher* (MatchScreen::*)();
// The sender is a member pointer, applied to the screen found under the name, and the receiver is
// a function applied to the client. Both are resolved when a link is made or undone, so the tables
// hold no pointer to a live screen or client.
struct ScreenToClient {
    const char* screen;
    SenderOf sender;
    MessageReceiver& (*receiver)(Client&);
};

// These wrappers give the client's getters one common signature, with the result as a
// MessageReceiver reference, so that they fit the receiver column of the tables.
MessageReceiver& gameFlowOf(Client& client) { return client.getGameFlowReceiver(); }
MessageReceiver& chatOf(Client& client) { return client.getChatReceiver(); }
MessageReceiver& technologyOf(Client& client) { return client.getTechnologyReceiver(); }
MessageReceiver& slidersOf(Client& client) { return client.getPlanetSliderReceiver(); }
MessageReceiver& diplomacyOf(Client& client) { return client.getDiplomacyReceiver(); }
MessageReceiver& constructionOf(Client& client) { return client.getConstructionReceiver(); }

// The screens' senders before the in-game menu's subscriptions, in registration order.
const ScreenToClient kMenuLinks[] = {
    {"MainMenu", &MatchScreen::getActionSender, gameFlowOf},
    {"MainMenu/Campaign", &MatchScreen::getActionSender, gameFlowOf},
    {"MainMenu/TechnologySelection", &MatchScreen::getActionSender, gameFlowOf},
    {"MainBarAndButtons", &MatchScreen::getActionSender, gameFlowOf},
    {"Lobby", &MatchScreen::getActionSender, gameFlowOf},
    {"Lobby", &MatchScreen::getChatSender, chatOf},
};
// ... and after them.
const ScreenToClient kMatchLinks[] = {
    {"Research", &MatchScreen::getTechnologySender, technologyOf},
    {"Empire", &MatchScreen::getSliderSender, slidersOf},
    {"Diplomacy", &MatchScreen::getDiplomacySender, diplomacyOf},
    {"PlanetManagement", &MatchScreen::getConstructionSender, constructionOf},
    {"PlanetManagement", &MatchScreen::getSliderSender, slidersOf},
};

// N is deduced from the table, so a new row is linked and unlinked without a count to maintain.
// Connecting and disconnecting walk the same rows, which keeps the two in step.
template <size_t N>
void linkScreens(const ScreenToClient (&links)[N], Client& client, bool connect)
{
    for (const ScreenToClient& link : links) {
        MatchScreen* screen = findMatchScreen(link.screen);
        // A missing screen and a screen without this sender both end as null here; the row is
        // skipped and the remaining rows are still handled.
        MessageDispatcher* sender = screen ? (screen->*link.sender)() : nullptr;
        if (!sender)
            continue;
        // Receivers are not remembered but fetched again from the client, so the removal must be
        // given the same client that was connected.
        if (connect)
            sender->addReceiver(&link.receiver(client), false);
        else
            sender->removeReceiver(&link.receiver(client));
    }
}

// Passed as the key when the client's own receivers are registered; the pre-battle screen's
// receiver is registered under the client's id instead.
const int kAnyKey = -1;

} // namespace

// Uses find, so asking for an unknown view adds no entry to the map. An entry that holds null
// gives the same result as no entry, and callers need to test only the pointer.
SceneController* VardaneApp::findSceneController(int view) const
{
    auto found = sceneControllers.find(view);
    return found == sceneControllers.end() ? nullptr : found->second;
}

// Links the client's events to this object and the screens, the screens' senders to the client's
// receivers, and finally the view controllers. Pair each call with disconnectClientFromScreens
// while the same client is still set.
void VardaneApp::connectClientToScreens()
{
    if (!client)
        return;
    // The application has more than one listener base, and the cast names the one that gets the
    // scene requests. The removal must pass the same base pointer to match this registration.
    client->getSceneRequestSender().addReceiver(static_cast<SceneRequestListener*>(this), false);
    client->addObserver(this);
    MatchScreen* preBattle = findMatchScreen("PreBattle");
    // The second argument is the client's id here, not the flag that the lobby's senders take in
    // the same place.
    if (preBattle && preBattle->getBattleReceiver())
        client->getBattleSender().addReceiver(preBattle->getBattleReceiver(), client->getClientId());
    MatchScreen* lobby = findMatchScreen("Lobby");
    if (lobby && lobby->getLobbyReceiver())
        client->getLobbyEventSender().addReceiver(lobby->getLobbyReceiver(), false);
    if (lobby && lobby->getChatReceiver())
        client->getChatSender().addReceiver(lobby->getChatReceiver(), false);
    linkScreens(kMenuLinks, *client, true);
    MatchScreen* ingameMenu = findMatchScreen("IngameMainMenu");
    if (ingameMenu && ingameMenu->getChannelSubscriptions())
        ingameMenu->getChannelSubscriptions()->add(&client->getIngameMenuReceiver(), kAnyKey);
    linkScreens(kMatchLinks, *client, true);
    if (preBattle && preBattle->getBattleSender())
        preBattle->getBattleSender()->addReceiver(&client->getBattleReceiver(), kAnyKey);
    linkControllers(true);
}

// Runs the steps of connectClientToScreens backwards and looks the screens up again by name. The
// client must still be alive, because its own senders and receivers are what the removals are
// matched against.
void VardaneApp::disconnectClientFromScreens()
{
    if (!client)
        return;
    // Linked last, so released first. This also clears the handlers that hold the client and its
    // server proxy as raw pointers.
    linkControllers(false);
    MatchScreen* preBattle = findMatchScreen("PreBattle");
    if (preBattle && preBattle->getBattleSender())
        preBattle->getBattleSender()->removeReceiver(&client->getBattleReceiver());
    linkScreens(kMatchLinks, *client, false);
    MatchScreen* ingameMenu = findMatchScreen("IngameMainMenu");
    // This removal takes no key, so it does not depend on the one used when connecting.
    if (ingameMenu && ingameMenu->getChannelSubscriptions())
        ingameMenu->getChannelSubscriptions()->removeEverywhere(&client->getIngameMenuReceiver());
    linkScreens(kMenuLinks, *client, false);
    MatchScreen* lobby = findMatchScreen("Lobby");
    if (lobby && lobby->getChatReceiver())
        client->getChatSender().removeReceiver(lobby->getChatReceiver());
    if (lobby && lobby->getLobbyReceiver())
        client->getLobbyEventSender().removeReceiver(lobby->getLobbyReceiver());
    if (preBattle && preBattle->getBattleReceiver())
        client->getBattleSender().removeReceiver(preBattle->getBattleReceiver());
    client->removeObserver(this);
    client->getSceneRequestSender().removeReceiver(static_cast<SceneRequestListener*>(this));
}

// Makes or clears the controllers' links from one set of pairs. It uses the client without a test,
// so the caller has to make sure that there is one.
void VardaneApp::linkControllers(bool connect)
{
    // The unit orders of the two strategy views go to the server proxy, their view commands to the game flow.
    MessageReceiver* unitOrders = static_cast<UnitCommandListener*>(client->getRemoteServer());
    MessageReceiver* gameFlow = &client->getGameFlowReceiver();
    SceneController* starsystem = findSceneController(STARSYSTEM);
    SceneController* galaxyMap = findSceneController(GALAXY_MAP);
    // An address is taken only from a controller that exists; otherwise the row holds a null
    // sender and the loop skips it. With only the star system's controller registered, two of the
    // four rows are linked.
    const std::pair<MessageDispatcher*, MessageReceiver*> links[] = {
        {starsystem ? &starsystem->getUnitCommandSender() : nullptr, unitOrders},
        {galaxyMap ? &galaxyMap->getUnitCommandSender() : nullptr, unitOrders},
        {galaxyMap ? &galaxyMap->getViewCommandSender() : nullptr, gameFlow},
        {starsystem ? &starsystem->getViewCommandSender() : nullptr, gameFlow},
    };
    for (const auto& link : links) {
        if (!link.first)
            continue;
        if (connect)
            link.first->addReceiver(link.second, false);
        else
            link.first->removeReceiver(link.second);
    }
    // The galaxy map's orders name the client as their sender.
    if (auto* map = dynamic_cast<GalaxyMapController*>(galaxyMap))
        map->setSenderId(connect ? client->getClientId() : -1);
    // The star-system HUD's self-destruction requests go to the server proxy (message 144).
    if (StrategyStarsystemGui* hud = StrategyStarsystemGui::find()) {
        // The lambda copies this raw pointer and can use it only while the proxy lives;
        // disconnecting replaces the lambda with an empty sender.
        RemoteServer* proxy = client->getRemoteServer();
        hud->setSelfDestructSender(connect ? StrategyStarsystemGui::SelfDestructSender(
                                                 [proxy](int32_t unitId) { proxy->sendSelfDestruct(unitId); })
                                           : StrategyStarsystemGui::SelfDestructSender());
    }
    // A missing controller and one of another class both give null here, and neither gets a sender
    // id or a pause handler.
    if (auto* strategy = dynamic_cast<StrategyStarsystemController*>(starsystem)) {
        strategy->setSenderId(connect ? client->getClientId() : -1);
        // The lambda captures this client and not the application, so a later change of the member
        // would not redirect it. The handler must be cleared before the client is deleted.
        Client* owner = client;
        strategy->setBattlePauseHandler(connect ? StrategyStarsystemController::BattlePauseHandler(
                                                      [owner](bool pause, int32_t battleId) {
                                                          pause ? owner->pauseBattle(battleId)
                                                                : owner->resumeBattle(battleId);
                                                      })
                                                : StrategyStarsystemController::BattlePauseHandler());
    }
}
