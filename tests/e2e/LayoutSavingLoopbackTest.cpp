// Saving ship layouts over a real server and client in one process: the ship designer on the shipped GUI
// files, the application (E2eHost) as its host. A first save leaves a copy with a fresh id under
// "_user_spaceships" on both sides and the edited layout takes that id; another edit's reply changes nothing;
// saving under the same name keeps one layout of that name one version up; layouts read on the console go to
// the server; deleting the edited layout clears the editor and removes it on both sides; a layout saved so
// is built at a shipyard and the ship exists in both copies after the rounds.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "client/Client.h"
#include "core/RaceTypes.h"
#include "core/Utilities.h"
#include "gamedata/Economy.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/ConstructionQueueElement.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/ProductionOrder.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/MessageDialog.h"
#include "gui/ScreenManager.h"
#include "network/GamePhase.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "support/ShippedGui.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int REPLY_FRAMES = 200;
constexpr int ROUND_SECONDS = 3600;
const char* const PASSWORD = "layout-saving";

class LayoutSavingLoopback : public E2eMatchTest {
protected:
    void SetUp() override
    {
        E2eMatchTest::SetUp();
        if (HasFatalFailure())
            return;
        gui = shippedgui::load();
        if (HasFatalFailure())
            return;
        host = std::make_unique<E2eHost>(environment);
        E2eLobbySetup setup;
        setup.humanSlots = 1;
        ASSERT_TRUE(host->host(PASSWORD, setup)) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
        ASSERT_TRUE(host->setRoundTime(ROUND_SECONDS));
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
        local = host->getLocalFaction();
        ASSERT_NE(local, nullptr);
        served = host->getServerGameData()->getFaction(local->id);
        ASSERT_NE(served, nullptr);
        // The designer as the application makes it when a match begins, on the client's copy.
        designer = new ShipDesignerControl(gui, gui->getOverlay(ShipDesignerControl::SCREEN), host->getClientGameData());
        designer->init();
    }
    // The designer, then the match, then the GUI it was shown on, before the environment goes.
    void releaseMatch() override
    {
        if (ScreenManager::singletonExists() && designer)
            ScreenManager::getSingletonPtr()->removeScreen(ShipDesignerControl::SCREEN);
        designer = nullptr;
        host.reset();
        shippedgui::releaseGui();
    }
    void TearDown() override
    {
        E2eMatchTest::TearDown();
        shippedgui::release();
    }

    void command(const std::string& name, int32_t value = -1, const std::string& text = std::string())
    {
        ActionEvent event(name, value, nullptr, text, std::wstring());
        event.mText = text;
        designer->handleAction(event);
    }
    bool framesUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < REPLY_FRAMES && !done(); ++i)
            host->frame();
        return done();
    }
    bool endRoundsUntil(const std::function<bool()>& done, int rounds)
    {
        int pressedInRound = -1;
        int pressed = 0;
        return host->runUntil(
                   [&] {
                       if (done() || pressed > rounds)
                           return true;
                       const int round = host->getServerGameData()->round;
                       if (host->getClient()->mPhase == PHASE_STRATEGY_MAIN && round != pressedInRound) {
                           pressedInRound = round;
                           ++pressed;
                           host->pressReadyButton();
                       }
                       return false;
                   },
                   PHASE_BUDGET * 4) &&
               done();
    }
    // The user layouts of that name: "<id> v<version>" per layout, in key order.
    static std::vector<std::string> named(const Faction& faction, const std::wstring& name)
    {
        std::vector<std::string> out;
        if (const ShipLayoutCategory* user = faction.layoutCategories.findCategory("_user_spaceships"))
            for (const auto& entry : user->layouts)
                if (entry.second->name == name)
                    out.push_back(std::to_string(entry.second->id) + " v" + std::to_string(entry.second->version));
        return out;
    }
    // A ship the faction can fly: the first of its initial ships the designer's check passes.
    SpaceshipLayout* firstInitialShip() const
    {
        const ShipLayoutCategory* initial = local->layoutCategories.findCategory("_initial_spaceships");
        if (!initial)
            return nullptr;
        for (const auto& entry : initial->layouts)
            if (entry.second && !entry.second->isStructure())
                return entry.second;
        return nullptr;
    }
    void sendConstruction(NetworkCommand order)
    {
        MessageDispatcher screen;
        screen.addReceiver(&host->getClient()->getConstructionReceiver(), false);
        screen.broadcast(order, 1);
    }
    int shipsOf(GameData& data, int32_t layoutId) const
    {
        int count = 0;
        for (const auto& entry : data.getSpaceUnits())
            if (auto* ship = dynamic_cast<Spaceship*>(entry.second))
                count += ship->factionID == local->id && ship->getLayout() && ship->getLayout()->id == layoutId;
        return count;
    }

    GuiManager* gui = nullptr;
    ShipDesignerControl* designer = nullptr;
    Faction* local = nullptr;
    Faction* served = nullptr;
};

TEST_F(LayoutSavingLoopback, AFirstSaveTakesTheServersIdAndAShipyardBuildsTheLayout)
{
    SpaceshipLayout* shipped = firstInitialShip();
    ASSERT_NE(shipped, nullptr);
    SpaceshipLayout design(*shipped);
    design.id = -1;
    design.name = L"";
    designer->openLayout(&design);
    ASSERT_NE(designer->getCurrentLayout(), nullptr);
    ASSERT_EQ(designer->getCurrentLayout()->id, -1);

    // The first save: the Save-As dialog, the name, OK.
    command("SaveLayout");
    MessageDialog* saveAs = designer->getDialog("SaveAsDialog");
    ASSERT_TRUE(saveAs->isVisible()) << "the layout passes the designer's check";
    saveAs->setInputText(L"Lancer");
    ::testing::internal::CaptureStdout();
    command("ShipDesigner/SaveAsDialog", -1, "OK");
    const bool replied = framesUntil([&] { return named(*local, L"Lancer").size() == 1; });
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(replied) << "the server's copy reached the client";
    ASSERT_EQ(named(*served, L"Lancer"), named(*local, L"Lancer")) << "the same id on both sides";
    const int32_t first = served->findLayoutByName(L"Lancer")->id;
    EXPECT_NE(first, -1);
    EXPECT_EQ(designer->getCurrentLayout()->id, first);
    EXPECT_NE(printed.find("ID set to open layout: " + std::to_string(first) + "\n"), std::string::npos) << printed;
    // Another edit's reply only rebuilds the browser.
    designer->setLayoutIdToOpen("00000000-0000-4000-8000-000000000000", std::to_string(first + 100));
    EXPECT_EQ(designer->getCurrentLayout()->id, first);

    // Saving again under the same name: one layout of that name, a version up, the server's new id.
    command("SaveLayout");
    ASSERT_TRUE(framesUntil([&] {
        return named(*local, L"Lancer").size() == 1 && local->findLayoutByName(L"Lancer")->id != first;
    })) << "the replacement reached the client";
    EXPECT_EQ(named(*served, L"Lancer"), named(*local, L"Lancer"));
    const SpaceshipLayout* replaced = served->findLayoutByName(L"Lancer");
    EXPECT_EQ(replaced->version, 2);
    EXPECT_EQ(served->findLayoutById(first), nullptr);
    const int32_t second = replaced->id;

    // The console's layouts go to the server as new user layouts (in a match the client's copy is the
    // server's): written, read back, and a second Lancer comes from the server.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("vr-layout-saving-" + std::to_string(::getpid()) + ".xml")).string();
    ASSERT_TRUE(designer->onConsoleCommand(L"save_layouts", {utf8ToWide(file)}));
    ASSERT_TRUE(designer->onConsoleCommand(L"load_layouts", {utf8ToWide(file)}));
    std::filesystem::remove(file);
    ASSERT_TRUE(framesUntil([&] { return named(*local, L"Lancer").size() == 2; })) << "the read layout came back";
    EXPECT_EQ(named(*served, L"Lancer"), named(*local, L"Lancer"));

    // Deleting the edited layout: the editor is cleared, then both sides lose it.
    command("LayoutBrowser/LayoutSelected", second);
    ASSERT_NE(designer->getCurrentLayout(), nullptr);
    ASSERT_EQ(designer->getCurrentLayout()->id, second);
    designer->deleteLayout(second);
    EXPECT_EQ(designer->getCurrentLayout(), nullptr);
    ASSERT_TRUE(framesUntil([&] { return local->findLayoutById(second) == nullptr; }));
    EXPECT_EQ(served->findLayoutById(second), nullptr);
    ASSERT_EQ(named(*served, L"Lancer").size(), 1u);
    const int32_t built = std::stoi(named(*served, L"Lancer").front());

    // A shipyard on the home planet's orbit, then the saved layout ordered there.
    GameData& server = *host->getServerGameData();
    Starsystem* home = server.getGalaxy()->getStarsystem(served->homeSystemID);
    ASSERT_NE(home, nullptr);
    std::vector<Planet*> own;
    home->collectPlanetsOfFaction(own, served->id);
    ASSERT_FALSE(own.empty());
    Planet* planet = own.front();
    PlanetBuildingEvent* orbit = planet->findFreeSlot(SLOT_ORBIT);
    ASSERT_NE(orbit, nullptr);
    const SpaceshipLayout* yardLayout = local->findLayoutByName(L"_Shipyard");
    ASSERT_NE(yardLayout, nullptr);
    // The match's stock does not pay for both at the start: the test pays.
    for (int type = 0; type <= 4; ++type)
        served->resources->resources.add(static_cast<ResourceType>(type), 100000.0f);
    NetworkCommand yard(planet->id, orbit->id, 0);
    yard.mConstructionType = PlanetConstructionManager::KIND_STRUCTURE;
    std::string race = raceTypeToString(served->race);
    race[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(race[0])));
    yard.mDefinitionName = race + "/Orbital/Shipyard1";
    yard.mLayoutId = yardLayout->id;
    yard.mPosition[0] = planet->position.x + 400.0f;
    yard.mPosition[2] = planet->position.z;
    sendConstruction(yard);
    ASSERT_TRUE(framesUntil([&] { return orbit->getOrder() != nullptr; })) << "the shipyard order was placed";
    orbit->getOrder()->setRemainingProductionPoints(0.0f);
    ASSERT_TRUE(endRoundsUntil([&] { return orbit->buildingFinished; }, 3)) << host->describePhases();

    NetworkCommand ship(planet->id, orbit->id, 0);
    ship.mConstructionType = PlanetConstructionManager::KIND_SHIP;
    ship.mLayoutId = built;
    sendConstruction(ship);
    ASSERT_TRUE(framesUntil([&] { return planet->getConstructionQueue().firstActiveElement() != nullptr; }))
        << "the build order was accepted";
    ConstructionQueueElement* entry = planet->getConstructionQueue().firstActiveElement();
    ASSERT_NE(entry->order, nullptr);
    entry->order->setRemainingProductionPoints(0.0f);
    ASSERT_TRUE(endRoundsUntil([&] { return shipsOf(server, built) == 1 && shipsOf(*host->getClientGameData(), built) == 1; },
                               4))
        << "the ship in both copies; phases: " << host->describePhases();
}

} // namespace
