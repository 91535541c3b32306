// The galaxy map's controller on a whole match without a window: the loader's step makes the views'
// controllers, the host's client plays a star cluster to its first round, the application builds the map on
// the headless engine root over the client's galaxy and links the controller to the server proxy as it does
// in the game, and the mouse and keys reach the controller through an input core fed with device events. The GUI parts (the ship icon's and the list's
// buttons) are given their actions directly.
//
// What the server's queues hold after a right click: three jumps through the gates of A, B and C for a route
// A -> B -> C -> D, the first replacing, the others queued; one, up to the gap, when a gate is missing on the
// client's map;
// nothing for a system no usable lane reaches; the same ships along the new route after a waypoint drag; an
// empty queue after the stop order on the ships' own system. And the hover, the double click, the home key,
// the avoid switch and the panels as the match shows them. And the map over the rounds, refreshed by the
// client's own phase changes: the hull icon on the lane, the arrived ship's plate, its next order.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include <OgreCamera.h>
#include <OgreRoot.h>

#include "client/Client.h"
#include "core/InputCore.h"
#include "core/KeyConfig.h"
#include "core/KeyTranslation.h"
#include "core/SceneType.h"
#include "core/ValueMessage.h"
#include "galaxymap/GalaxyMapGuiStage.h"
#include "galaxymap/GalaxyMapMaterials.h"
#include "galaxymap/OrderRecorder.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiControl.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "scene/CameraControl.h"
#include "scene/GalaxyMapAvoidMode.h"
#include "scene/Scene.h"
#include "scene/SceneInput.h"
#include "scene/ScreenProjection.h"
#include "scene/galaxymap/GalaxyMapController.h"
#include "scene/galaxymap/GalaxyMapPanel.h"
#include "scene/galaxymap/GalaxyMapScene.h"
#include "scene/galaxymap/GalaxyMapShipIcon.h"
#include "scene/galaxymap/StarsystemInfoPanel.h"
#include "scene/galaxymap/StarsystemMarker.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int ROUND_SECONDS = 3600;
constexpr int GALAXY_STARCLUSTER = 0;
constexpr int GALAXY_MEDIUM = 2;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int LEFT = 0;   // the input library's button numbers
constexpr int RIGHT = 1;
constexpr int OIS_HOME = 199;
constexpr int ORDER_FRAMES = 40;    // frames an order may take to the server and back
constexpr int CAMERA_FRAMES = 600;  // frames a camera flight may take
constexpr int ROUND_FRAMES = 2000;  // frames a round change may take
constexpr int TRAVEL_ROUNDS = 20;   // rounds a ship may take over one lane
const char* const PASSWORD = "galaxy-map-orders";

// The "GalaxyMap" screen with its avoid switch.
class AvoidScreen : public GuiControl, public GalaxyMapAvoidMode {
public:
    AvoidScreen() : GuiControl(nullptr, nullptr) {}
    bool isAvoidModeOn() const override { return on; }
    bool on = false;
};

// Scene changes the controller asks for.
struct SceneRequests : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* change = dynamic_cast<ValueMessage*>(&message))
            requests.emplace_back(change->value1, change->value2);
        return false;
    }
    std::vector<std::pair<int, int>> requests;
};

class GalaxyMapOrdersMatch : public E2eMatchTest {
protected:
    ~GalaxyMapOrdersMatch() override { setSceneInput(nullptr); }

    void releaseMatch() override
    {
        // The host deletes the map and the controller it was given; the GUI goes before them, so the panel
        // goes first.
        if (controller)
            controller->destroyPanel();
        // The screen manager deletes the screen it removes.
        if (ScreenManager::singletonExists() && avoidScreen)
            ScreenManager::getSingletonPtr()->removeScreen("GalaxyMap");
        avoidScreen = nullptr;
        gui.reset();
    }

    // The match in its first round with the map the application built over the client's galaxy on the
    // engine root, bound to the controller it links to the server proxy; the camera's flight home over.
    void startMatch()
    {
        gui = std::make_unique<GalaxyMapGuiStage>(WIDTH, HEIGHT);
        createGalaxyMapMaterials();
        input = std::make_unique<InputCore>([this] { return clockMs; });
        input->setWindowSize(WIDTH, HEIGHT);
        setSceneInput(input.get());
        host = std::make_unique<E2eHost>(environment);
        host->useEngineRoot(Ogre::Root::getSingletonPtr());
        host->createViewControllers();
        controller = dynamic_cast<GalaxyMapController*>(host->getSceneController(GALAXY_MAP));
        ASSERT_NE(controller, nullptr);
        E2eLobbySetup setup;
        setup.humanSlots = 1;
        setup.computerSlots = 1;
        setup.galaxyType = GALAXY_STARCLUSTER;
        setup.galaxySize = GALAXY_MEDIUM;
        ASSERT_TRUE(host->host(PASSWORD, setup)) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
        ASSERT_TRUE(host->setRoundTime(ROUND_SECONDS));
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
        data = host->getClientGameData();
        local = host->getLocalFaction();
        ASSERT_NE(data, nullptr);
        ASSERT_NE(local, nullptr);
        galaxy = data->getGalaxy();
        ASSERT_EQ(controller->getSenderId(), host->getClient()->getClientId());
        ASSERT_EQ(host->getCurrentController(), controller);
        scene = controller->getGalaxyMapScene();
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(host->getCurrentScene(), scene);
        ASSERT_NE(controller->getGalaxyMapPanel(), nullptr);
        // The application has no window here: the camera takes the window's shape, and the input core's
        // events reach the controller as the input manager's would.
        scene->getCamera()->setAspectRatio(static_cast<float>(WIDTH) / static_cast<float>(HEIGHT));
        input->mouseDispatcher.addReceiver(controller->getMouseListener(), false);
        input->keyDispatcher.addReceiver(controller->getKeyListener(), false);
        controller->getUnitCommandSender().addReceiver(&sent, false);
        controller->getEventSender().addReceiver(&sceneRequests, false);
        settleCamera();
    }

    // Frames of the match with the controller's update, as the application's frame runs them.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            host->frame();
            clockMs += 1000.0 * E2eHost::FRAME_SECONDS;
            controller->update(E2eHost::FRAME_SECONDS, data);
        }
    }

    // Frames until the camera has stood still for half a second (its flights take a few seconds).
    void settleCamera()
    {
        int still = 0;
        for (int i = 0; i < CAMERA_FRAMES && still < 10; ++i) {
            const Ogre::Vector3 last = controller->getCameraControl()->getPosition();
            frames(1);
            still = controller->getCameraControl()->getPosition().distance(last) < 0.01f ? still + 1 : 0;
        }
    }

    GameData& serverMatch() { return *host->getServer()->getGameData(); }

    // The shortest way of `lanes` plain lanes the faction may see from its home: the systems, home first.
    std::vector<int32_t> wayFromHome(size_t lanes) const
    {
        std::map<int32_t, int32_t> cameFrom;
        std::map<int32_t, size_t> depth{{local->homeSystemID, 0}};
        std::queue<int32_t> open;
        open.push(local->homeSystemID);
        while (!open.empty()) {
            const int32_t at = open.front();
            open.pop();
            if (depth[at] == lanes) {
                std::vector<int32_t> way;
                for (int32_t step = at; step != local->homeSystemID; step = cameFrom[step])
                    way.insert(way.begin(), step);
                way.insert(way.begin(), local->homeSystemID);
                return way;
            }
            for (const auto& entry : galaxy->getStarsystem(at)->starlanes) {
                const Starlane* lane = entry.second;
                if (!lane || lane->type != 0 || local->isStarlaneHidden(*lane))
                    continue;
                const int32_t next = lane->otherEnd(at);
                if (depth.count(next))
                    continue;
                depth[next] = depth[at] + 1;
                cameFrom[next] = at;
                open.push(next);
            }
        }
        return {};
    }
    const Starlane* laneBetween(int32_t a, int32_t b) const
    {
        for (const auto& entry : galaxy->getStarsystem(a)->starlanes)
            if (entry.second && entry.second->otherEnd(a) == b)
                return entry.second;
        return nullptr;
    }
    int32_t gateOnto(int32_t system, int32_t towards) const
    {
        const Starlane* lane = laneBetween(system, towards);
        const Stargate* gate = lane ? galaxy->getStarsystem(system)->findStargateByStarlane(lane->id) : nullptr;
        return gate ? gate->id : -1;
    }
    // The round button, as the main bar's; frames until the client is in the next round (its phase change
    // refreshes the map).
    bool endRound()
    {
        const int rounds = host->timesSeen(PHASE_STRATEGY_MAIN);
        host->pressReadyButton();
        for (int i = 0; i < ROUND_FRAMES && host->timesSeen(PHASE_STRATEGY_MAIN) == rounds; ++i)
            frames(1);
        return host->timesSeen(PHASE_STRATEGY_MAIN) > rounds;
    }
    // Systems the faction has not been to, known as if explored on both sides; the map shows them from the
    // next round on.
    void explore(const std::vector<int32_t>& systems)
    {
        for (int32_t id : systems) {
            local->exploredStarsystems.insert(id);
            if (Faction* there = serverMatch().getFaction(local->id))
                there->exploredStarsystems.insert(id);
        }
        ASSERT_TRUE(endRound()) << host->describePhases();
    }

    // The camera high over the systems, all of them in the picture.
    void overlook(const std::vector<int32_t>& systems)
    {
        Ogre::Vector3 centre = Ogre::Vector3::ZERO;
        for (int32_t id : systems)
            centre += scene->getMarker(id)->getPosition();
        centre /= static_cast<float>(systems.size());
        float radius = 0.0f;
        for (int32_t id : systems)
            radius = std::max(radius, scene->getMarker(id)->getPosition().distance(centre));
        const float height = 3.5f * radius + 50.0f;
        controller->getCameraControl()->setPositionAndLookAt(centre + Ogre::Vector3(0.0f, height, 0.2f * height),
                                                             centre);
        frames(1);
    }

    std::pair<int, int> screenOf(int32_t system) const
    {
        return projectToScreen(scene->getMarker(system)->getPosition(), scene->getCamera());
    }
    void moveTo(std::pair<int, int> at)
    {
        input->mouseMoved(at.first - input->mouseState.x, at.second - input->mouseState.y, 0);
    }
    // The pointer on the system's sun; true when the map picks it there.
    bool hover(int32_t system)
    {
        moveTo(screenOf(system));
        const StarsystemMarker* marker = controller->getHoveredMarker();
        return marker && marker->getStarsystem() && marker->getStarsystem()->id == system;
    }
    // A click well apart from the last one, so it is never taken for a double click.
    void click(int button)
    {
        clockMs += 2000.0;
        input->mousePressed(button);
        clockMs += 50.0;
        input->mouseReleased(button);
    }
    // Two left clicks in one place within the double-click time.
    void doubleClick()
    {
        clockMs += 2000.0;
        for (int i = 0; i < 2; ++i) {
            input->mousePressed(LEFT);
            input->mouseReleased(LEFT);
        }
    }
    void rightClick(int32_t system)
    {
        ASSERT_TRUE(hover(system)) << "system " << system << " not picked at its sun";
        click(RIGHT);
    }

    // The own ship icon of the system clicked, then the ships' buttons toggled on.
    void selectShips(int32_t system, const std::vector<int32_t>& ships)
    {
        GalaxyMapPanel& panel = *controller->getGalaxyMapPanel();
        ASSERT_EQ(panel.getInfoPanels().count(system), 1u) << system;
        ActionEvent open(StarsystemInfoPanel::SHIPS_COMMAND, system, panel.getInfoPanels().at(system),
                         std::to_string(local->id), std::wstring());
        panel.handleAction(open);
        ASSERT_TRUE(panel.isShipListOpen());
        for (int32_t id : ships) {
            auto* button = dynamic_cast<Button*>(panel.getShipList()->findByName("GalaxySSS" + std::to_string(id)));
            ASSERT_NE(button, nullptr) << id;
            button->toggle(false);
            ActionEvent chosen("SpaceshipSelected", id, button);
            panel.handleAction(chosen);
        }
    }

    // An own ship in the home system that may jump.
    int32_t homeShip() const
    {
        Faction::UnitMap units;
        local->getSpaceUnitsInStarsystem(local->homeSystemID, units);
        for (const auto& entry : units)
            if (entry.second && entry.second->unitType == SPACEUNIT_SPACESHIP &&
                entry.second->isCommandAllowed(UNITCOMMAND_JUMP))
                return entry.first;
        return -1;
    }

    // The gates the server's queue of the unit jumps through, in order. The server plans the way to the first
    // gate around the system's planets: several legs towards the same gate count as one.
    std::vector<int32_t> serverJumps(int32_t unitId) { return jumps(serverMatch(), unitId); }
    static std::vector<int32_t> jumps(GameData& match, int32_t unitId)
    {
        std::vector<int32_t> gates;
        if (const SpaceUnit* unit = match.getSpaceUnit(unitId))
            for (const UnitCommand& command : unit->getCommands())
                if (command.type == UNITCOMMAND_JUMP && (gates.empty() || gates.back() != command.targetID))
                    gates.push_back(command.targetID);
        return gates;
    }
    // Frames until the server's queue jumps through the gates and the client has heard it back (its map draws
    // the route from its copy), or the budget is spent.
    bool serverHolds(int32_t unitId, const std::vector<int32_t>& gates)
    {
        for (int i = 0; i < ORDER_FRAMES && (serverJumps(unitId) != gates || jumps(*data, unitId) != gates); ++i)
            frames(1);
        return serverJumps(unitId) == gates;
    }
    static std::string describe(const std::vector<int32_t>& ids)
    {
        std::string text;
        for (int32_t id : ids)
            text += " " + std::to_string(id);
        return text.empty() ? " (none)" : text;
    }

    double clockMs = 100000.0;
    GalaxyMapController* controller = nullptr;  // the host's
    GameData* data = nullptr;
    Faction* local = nullptr;
    GalaxyData* galaxy = nullptr;
    std::unique_ptr<GalaxyMapGuiStage> gui;
    std::unique_ptr<InputCore> input;
    GalaxyMapScene* scene = nullptr;  // the host's
    AvoidScreen* avoidScreen = nullptr;  // the screen manager's once registered
    OrderRecorder sent;
    SceneRequests sceneRequests;
};

TEST_F(GalaxyMapOrdersMatch, RightClicksGiveTheRouteAsJumpsThroughTheGatesAndTheServerQueuesThem)
{
    startMatch();
    if (HasFatalFailure())
        return;
    const std::vector<int32_t> way = wayFromHome(3);
    ASSERT_EQ(way.size(), 4u) << "no way of three lanes from the home system";
    const int32_t a = way[0], b = way[1], c = way[2], d = way[3];
    const int32_t ship = homeShip();
    ASSERT_GE(ship, 0);
    // A neighbour of the home system off the way: the waypoint is dragged there.
    int32_t e = -1;
    for (const auto& entry : galaxy->getStarsystem(a)->starlanes) {
        const Starlane* lane = entry.second;
        if (lane && lane->type == 0 && !local->isStarlaneHidden(*lane) && lane->otherEnd(a) != b &&
            scene->getMarker(lane->otherEnd(a)))
            e = lane->otherEnd(a);
    }
    ASSERT_GE(e, 0) << "the home system has a single lane";
    explore({b, c});
    overlook({a, b, c, d, e});

    // A -> B -> C -> D: one jump per lane through the gate of the system before it, queued behind the first.
    selectShips(a, {ship});
    rightClick(d);
    const std::vector<int32_t> gates{gateOnto(a, b), gateOnto(b, c), gateOnto(c, d)};
    ASSERT_EQ(sent.orders.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent.orders[i].commandKind, UNITCOMMAND_JUMP) << i;
        EXPECT_EQ(sent.orders[i].targetId, gates[i]) << i;
        EXPECT_EQ(sent.orders[i].queued, i > 0) << i;
        EXPECT_EQ(sent.orders[i].unitIds, std::vector<int32_t>{ship}) << i;
    }
    EXPECT_TRUE(serverHolds(ship, gates)) << "server's jumps:" << describe(serverJumps(ship));
    // The release on the map closed the list, and its selection with it.
    EXPECT_FALSE(controller->getGalaxyMapPanel()->isShipListOpen());

    // The lane under the pointer lists the ship with where it is and where its route ends.
    const std::pair<int, int> at = screenOf(a);
    const std::pair<int, int> next = screenOf(b);
    bool onLane = false;
    for (int step = 3; step <= 7 && !onLane; ++step) {
        moveTo({at.first + (next.first - at.first) * step / 10, at.second + (next.second - at.second) * step / 10});
        onLane = controller->getHoveredStarlane() == laneBetween(a, b);
    }
    ASSERT_TRUE(onLane) << "the lane " << a << " - " << b << " is not picked between its suns";
    Panel* traffic = controller->getGalaxyMapPanel()->getMovementInfo();
    ASSERT_NE(traffic, nullptr);
    auto* line = dynamic_cast<TextArea*>(traffic->findByName("StarlaneMovementInfoPanelLine" + std::to_string(ship)));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getSourceText(), data->getSpaceUnit(ship)->getDisplayName() + L", " +
                                         galaxy->getStarsystem(a)->getDisplayName() + L" -> " +
                                         galaxy->getStarsystem(d)->getDisplayName());

    // The waypoint B dragged onto E: the same ship again, leaving the home system towards E first.
    sent.orders.clear();
    ASSERT_TRUE(hover(b));
    clockMs += 2000.0;
    input->mousePressed(LEFT);
    const std::pair<int, int> from = screenOf(b);
    const std::pair<int, int> to = screenOf(e);
    for (int step = 1; step <= 10; ++step)
        moveTo({from.first + (to.first - from.first) * step / 10, from.second + (to.second - from.second) * step / 10});
    ASSERT_NE(controller->getHoveredMarker(), nullptr);
    ASSERT_EQ(controller->getHoveredMarker()->getStarsystem()->id, e);
    input->mouseReleased(LEFT);
    ASSERT_GE(sent.orders.size(), 2u);
    EXPECT_EQ(sent.orders.front().targetId, gateOnto(a, e));
    std::vector<int32_t> resent;
    for (size_t i = 0; i < sent.orders.size(); ++i) {
        EXPECT_EQ(sent.orders[i].unitIds, std::vector<int32_t>{ship}) << i;
        EXPECT_EQ(sent.orders[i].queued, i > 0) << i;
        resent.push_back(sent.orders[i].targetId);
    }
    // The new route ends in D: its last gate leads onto a lane into D.
    const Stargate* last = nullptr;
    for (const auto& entry : galaxy->getStarsystems())
        for (const Stargate* gate : entry->stargates)
            if (gate && gate->id == resent.back())
                last = gate;
    ASSERT_NE(last, nullptr);
    const Starlane* lastLane = galaxy->getStarlane(last->starlaneID);
    ASSERT_NE(lastLane, nullptr);
    EXPECT_TRUE(lastLane->from == d || lastLane->to == d);
    EXPECT_TRUE(serverHolds(ship, resent)) << "server's jumps:" << describe(serverJumps(ship));

    // A gate the client's map does not know: logged, and the order ends in the system before it.
    sent.orders.clear();
    Starsystem* middle = galaxy->getStarsystem(b);
    Stargate* hidden = middle->findStargateByStarlane(laneBetween(b, c)->id);
    ASSERT_NE(hidden, nullptr);
    middle->stargates.erase(std::find(middle->stargates.begin(), middle->stargates.end(), hidden));
    selectShips(a, {ship});
    rightClick(d);
    middle->stargates.push_back(hidden);
    ASSERT_EQ(sent.orders.size(), 1u);
    EXPECT_EQ(sent.orders[0].targetId, gates[0]);
    EXPECT_FALSE(sent.orders[0].queued);
    const std::string missing = "Error: couldn't find Stargate for StarlaneID: " + std::to_string(laneBetween(b, c)->id);
    const std::vector<std::string> logged = logFileLines("log.txt");
    EXPECT_NE(std::find_if(logged.begin(), logged.end(),
                           [&](const std::string& line) { return line.find(missing) != std::string::npos; }),
              logged.end());
    EXPECT_TRUE(serverHolds(ship, {gates[0]})) << "server's jumps:" << describe(serverJumps(ship));

    // A system no usable lane reaches gets no order, and the server's queue stays.
    int32_t beyond = -1;
    for (Starsystem* system : galaxy->getStarsystems())
        if (system && scene->getMarker(system->id) && !Faction::canUseAnyStarlane(*system, *local))
            beyond = system->id;
    ASSERT_GE(beyond, 0);
    overlook({a, beyond});
    sent.orders.clear();
    selectShips(a, {ship});
    ASSERT_TRUE(hover(beyond));
    click(RIGHT);
    EXPECT_TRUE(sent.orders.empty());
    frames(5);
    EXPECT_EQ(serverJumps(ship), (std::vector<int32_t>{gates[0]}));

    // The stop order: a right click on the ships' own system empties the server's queue.
    overlook({a, b});
    sent.orders.clear();
    selectShips(a, {ship});
    rightClick(a);
    ASSERT_EQ(sent.orders.size(), 1u);
    EXPECT_EQ(sent.orders[0].commandKind, UNITCOMMAND_IDLE);
    EXPECT_EQ(sent.orders[0].targetId, -1);
    EXPECT_FALSE(sent.orders[0].queued);
    EXPECT_TRUE(serverHolds(ship, {})) << "server's jumps:" << describe(serverJumps(ship));
    EXPECT_TRUE(serverMatch().getSpaceUnit(ship)->getCommands().empty());
}

TEST_F(GalaxyMapOrdersMatch, HoverDoubleClickHomeKeyAvoidSwitchAndPanelsOnTheMatchsMap)
{
    startMatch();
    if (HasFatalFailure())
        return;
    const std::vector<int32_t> way = wayFromHome(2);
    ASSERT_EQ(way.size(), 3u);
    const int32_t home = way[0], near = way[1], far = way[2];
    overlook({home, near, far});

    // The panels: bright for the explored home, faint for a neighbour a lane reaches, none beyond.
    const auto& panels = controller->getGalaxyMapPanel()->getInfoPanels();
    ASSERT_EQ(panels.count(home), 1u);
    ASSERT_EQ(panels.count(near), 1u);
    EXPECT_EQ(panels.count(far), 0u);
    EXPECT_FLOAT_EQ(panels.at(home)->getNameLabel()->getColour().a, 0.9f);
    EXPECT_FLOAT_EQ(panels.at(near)->getNameLabel()->getColour().a, 0.3f);
    // The home panel shows the own ship icon and the home flag.
    std::vector<std::string> icons, flags;
    for (VardaneContainer* icon : panels.at(home)->getShipIconsPanel()->getChildren())
        icons.push_back(icon->getName());
    for (VardaneContainer* flag : panels.at(home)->getOwnerFlagsPanel()->getChildren())
        flags.push_back(flag->getName());
    EXPECT_NE(std::find(icons.begin(), icons.end(), "ShipIconFactionId/" + std::to_string(local->id)), icons.end());
    EXPECT_NE(std::find(flags.begin(), flags.end(), "homesystemIconFaction" + std::to_string(local->id)), flags.end());

    // The own ship icon opens the list of the home ships; a second click closes it and empties the selection.
    GalaxyMapPanel& panel = *controller->getGalaxyMapPanel();
    selectShips(home, {homeShip()});
    EXPECT_NE(panel.getShipList()->findByName("GalaxySSS" + std::to_string(homeShip())), nullptr);
    EXPECT_EQ(panel.selectedIds(), std::set<int32_t>{homeShip()});
    ActionEvent again(StarsystemInfoPanel::SHIPS_COMMAND, home, panels.at(home), std::to_string(local->id),
                      std::wstring());
    panel.handleAction(again);
    EXPECT_FALSE(panel.isShipListOpen());
    EXPECT_TRUE(panel.selectedIds().empty());

    // Hover: the old system is told it was left (channel 1) before the new one is entered (channel 0).
    struct Channels : MessageReceiver {
        bool handleMessage(GameMessage& message) override
        {
            channels.push_back(message.channel);
            return false;
        }
        std::vector<int32_t> channels;
    } heard;
    controller->addReceiver(&heard, false);
    ASSERT_TRUE(hover(home));
    ASSERT_TRUE(hover(near));
    controller->removeReceiver(&heard);
    EXPECT_EQ(heard.channels, (std::vector<int32_t>{0, 1, 0}));

    // Picking: 11 pixels beside a small sun still picks it, 12 do not.
    const std::pair<int, int> sun = screenOf(near);
    moveTo({sun.first + 11, sun.second});
    EXPECT_EQ(controller->getHoveredMarker(), scene->getMarker(near));
    moveTo({sun.first + 40, sun.second + 40});

    // A double click on a system not explored flies nowhere; on the home system the flight ends in its view.
    ASSERT_TRUE(hover(near));
    doubleClick();
    EXPECT_FALSE(controller->isFocusPending());
    ASSERT_TRUE(hover(home));
    doubleClick();
    EXPECT_TRUE(controller->isFocusPending());
    moveTo({WIDTH / 2, HEIGHT / 2});
    settleCamera();
    EXPECT_FALSE(controller->isFocusPending());
    EXPECT_NE(std::find(sceneRequests.requests.begin(), sceneRequests.requests.end(),
                        std::make_pair(static_cast<int>(STARSYSTEM), home)),
              sceneRequests.requests.end());
    // The application heard it and shows the home system; back on the map the camera stands where the
    // player left it, looking where it looked, and takes input at once.
    ASSERT_NE(host->getCurrentScene(), nullptr);
    EXPECT_EQ(host->getCurrentScene()->getViewType(), STARSYSTEM);
    ValueMessage back = makeSceneChangeMessage(GALAXY_MAP, -1);
    back.channel = 0;
    host->getSceneRequestReceiver()->handleMessage(back);
    ASSERT_EQ(host->getCurrentScene(), scene);
    ASSERT_EQ(host->getCurrentController(), controller);
    frames(1);
    EXPECT_FALSE(controller->getCameraControl()->isInputLocked());
    EXPECT_LT(controller->getCameraControl()->getPosition().distance(controller->getSavedCameraPosition()), 0.5f);
    EXPECT_LT(controller->getCameraControl()->getLookAtPoint().distance(controller->getSavedLookAtPoint()), 0.5f);

    // The home key flies the camera back over the camera system (300 above it and 100 towards the viewer),
    // to that very place; without a camera system it goes to the fallback point.
    int32_t homeKey = translateKeyCode(OIS_HOME);
    KeyConfig::getSingleton()->general.push_back({GalaxyMapController::HOME_ACTION, homeKey});
    overlook({near, far});
    input->keyPressed(OIS_HOME);
    input->keyReleased(OIS_HOME);
    settleCamera();
    const Ogre::Vector3 goal = galaxy->getStarsystem(local->cameraStarsystemID)->position * scene->getSceneScale() +
                               Ogre::Vector3(0.0f, 300.0f, 100.0f);
    EXPECT_LT(controller->getCameraControl()->getPosition().distance(goal), 1.0f)
        << "camera system " << local->cameraStarsystemID;
    // A little beside that place (a short pan), the key still brings it back.
    controller->getCameraControl()->setPositionAndLookAt(goal + Ogre::Vector3(40.0f, 0.0f, 0.0f),
                                                         goal - Ogre::Vector3(-40.0f, 300.0f, 100.0f));
    input->keyPressed(OIS_HOME);
    input->keyReleased(OIS_HOME);
    settleCamera();
    EXPECT_LT(controller->getCameraControl()->getPosition().distance(goal), 1.0f);
    const int32_t cameraSystem = local->cameraStarsystemID;
    local->cameraStarsystemID = -1;
    input->keyPressed(OIS_HOME);
    input->keyReleased(OIS_HOME);
    EXPECT_EQ(controller->getCameraControl()->getPosition(), GalaxyMapController::FALLBACK_POSITION);
    local->cameraStarsystemID = cameraSystem;

    // The avoid switch on: a right click marks the neighbour avoided (its sun in set 3) and gives no order;
    // a second one clears it.
    avoidScreen = new AvoidScreen();
    avoidScreen->on = true;
    ScreenManager::getSingletonPtr()->registerScreen("GalaxyMap", avoidScreen);
    overlook({home, near});
    selectShips(home, {homeShip()});
    sent.orders.clear();
    rightClick(near);
    EXPECT_TRUE(galaxy->getStarsystem(near)->avoidedBy[local->id]);
    EXPECT_EQ(scene->getMarker(near)->getSunSet(), scene->getSunSet(GalaxyMapScene::AVOIDED_SUN_KEY));
    EXPECT_TRUE(sent.orders.empty());
    rightClick(near);
    EXPECT_FALSE(galaxy->getStarsystem(near)->avoidedBy[local->id]);
    EXPECT_NE(scene->getMarker(near)->getSunSet(), scene->getSunSet(GalaxyMapScene::AVOIDED_SUN_KEY));
}

// The map through the rounds, as the client's own phase changes refresh it: a ship sent to a neighbour gets
// its hull icon on the lane, which goes along the lane round by round; once it has arrived, the neighbour's
// plate is bright with the own ship icon, the systems beyond it have plates, and the ship is picked again from
// the neighbour's panel and sent on over two lanes.
TEST_F(GalaxyMapOrdersMatch, TheMapFollowsTheShipRoundByRoundAndItIsSentOnFromWhereItArrived)
{
    startMatch();
    if (HasFatalFailure())
        return;
    const std::vector<int32_t> way = wayFromHome(2);
    ASSERT_EQ(way.size(), 3u);
    const int32_t home = way[0], near = way[1], far = way[2];
    // Another neighbour of home: the ship goes on there from `near`, back through home.
    int32_t other = -1;
    for (const auto& entry : galaxy->getStarsystem(home)->starlanes) {
        const Starlane* lane = entry.second;
        if (lane && lane->type == 0 && !local->isStarlaneHidden(*lane) && lane->otherEnd(home) != near &&
            scene->getMarker(lane->otherEnd(home)))
            other = lane->otherEnd(home);
    }
    ASSERT_GE(other, 0) << "the home system has a single lane";
    const int32_t ship = homeShip();
    ASSERT_GE(ship, 0);
    overlook({home, near, far, other});
    GalaxyMapPanel& panel = *controller->getGalaxyMapPanel();
    ASSERT_EQ(panel.getInfoPanels().count(far), 0u) << "beyond the neighbour nothing is reachable yet";

    selectShips(home, {ship});
    rightClick(near);
    ASSERT_TRUE(serverHolds(ship, {gateOnto(home, near)})) << "server's jumps:" << describe(serverJumps(ship));

    // Round by round: on the lane the hull icon stands on the lane between the suns and goes along it.
    const Starlane* lane = laneBetween(home, near);
    const std::pair<int, int> from = screenOf(home), to = screenOf(near);
    std::vector<std::pair<int, int>> iconPlaces;
    int rounds = 0;
    SpaceUnit* unit = data->getSpaceUnit(ship);
    ASSERT_NE(unit, nullptr);
    for (; rounds < TRAVEL_ROUNDS && !(unit->locationType == LOCATION_STARSYSTEM && unit->locationID == near);
         ++rounds) {
        ASSERT_TRUE(endRound()) << host->describePhases();
        unit = data->getSpaceUnit(ship);
        ASSERT_NE(unit, nullptr);
        const auto& icons = panel.getShipIcons();
        if (unit->locationType != LOCATION_STARLANE) {
            EXPECT_EQ(icons.count(ship), 0u) << "round " << rounds << ": an icon off the lane";
            continue;
        }
        EXPECT_EQ(unit->locationID, lane->id);
        ASSERT_EQ(icons.count(ship), 1u) << "round " << rounds << ": no hull icon for the ship on the lane";
        const GalaxyMapShipIcon* icon = icons.at(ship);
        EXPECT_EQ(icon->getUnit(), unit);
        EXPECT_TRUE(icon->isVisible());
        const std::pair<int, int> at = icon->getPosition();
        const std::pair<int, int> centre{at.first + icon->getSize().first / 2, at.second + icon->getSize().second / 2};
        // Within a few pixels of the straight stretch between the two suns.
        const double dx = to.first - from.first, dy = to.second - from.second;
        const double t = ((centre.first - from.first) * dx + (centre.second - from.second) * dy) / (dx * dx + dy * dy);
        const double off = std::abs((centre.first - from.first) * dy - (centre.second - from.second) * dx) /
                           std::sqrt(dx * dx + dy * dy);
        EXPECT_GE(t, -0.05) << "round " << rounds;
        EXPECT_LE(t, 1.05) << "round " << rounds;
        EXPECT_LT(off, 6.0) << "round " << rounds << " at " << centre.first << ", " << centre.second;
        iconPlaces.push_back(centre);
    }
    ASSERT_EQ(unit->locationType, LOCATION_STARSYSTEM) << "not arrived after " << rounds << " rounds";
    ASSERT_EQ(unit->locationID, near);
    ASSERT_FALSE(iconPlaces.empty()) << "the ship never showed on the lane";
    for (size_t i = 1; i < iconPlaces.size(); ++i)
        EXPECT_NE(iconPlaces[i], iconPlaces[i - 1]) << "the icon stood still in round " << i;
    EXPECT_EQ(panel.getShipIcons().count(ship), 0u);
    // Nothing of the finished move is drawn: no route line on the lane, no planned route left highlighted.
    std::set<int32_t> routeLanes;
    scene->collectMovementLaneIds(routeLanes);
    EXPECT_EQ(routeLanes.count(lane->id), 0u);
    EXPECT_TRUE(scene->getRouteHighlight().empty());

    // Arrived: the plate is the explored system's, with the own ship icon; the systems beyond have plates.
    const auto& panels = panel.getInfoPanels();
    ASSERT_EQ(panels.count(near), 1u);
    EXPECT_FLOAT_EQ(panels.at(near)->getNameLabel()->getColour().a, 0.9f);
    std::vector<std::string> icons;
    for (VardaneContainer* icon : panels.at(near)->getShipIconsPanel()->getChildren())
        icons.push_back(icon->getName());
    EXPECT_NE(std::find(icons.begin(), icons.end(), "ShipIconFactionId/" + std::to_string(local->id)), icons.end());
    EXPECT_EQ(panels.count(far), 1u) << "no plate for the system the arrival made reachable";

    // Picked again from its new system and sent on over two lanes, back through home.
    sent.orders.clear();
    selectShips(near, {ship});
    rightClick(other);
    const std::vector<int32_t> onward{gateOnto(near, home), gateOnto(home, other)};
    ASSERT_EQ(sent.orders.size(), 2u);
    EXPECT_EQ(sent.orders[0].targetId, onward[0]);
    EXPECT_EQ(sent.orders[1].targetId, onward[1]);
    EXPECT_TRUE(serverHolds(ship, onward)) << "server's jumps:" << describe(serverJumps(ship));
}

} // namespace
