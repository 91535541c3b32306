// The economy through the real client and server: the client's copy of the stock follows every accepted order
// and cancel at once, as the server's does; and a match saved after rounds of building, research, taxes,
// diplomacy and a battle, loaded back through the application's load flow, goes on as the same match — every faction's and
// planet's figures (also those the savegame does not hold but the round reads) and the next three round ends,
// field by field, equal to the match that went on.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <cmath>
#include <cctype>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/Client.h"
#include "core/DiplomacyMessage.h"
#include "core/RaceTypes.h"
#include "core/MessageDispatcher.h"
#include "core/ResourceMananger.h"
#include "e2e/support/AutosaveCheck.h"
#include "e2e/support/BattleScript.h"
#include "e2e/support/ComputerMatch.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/PlayerScript.h"
#include "e2e/support/ViewDigest.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/ConstructionQueueElement.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "ships/SpaceshipLayout.h"
#include "support/TestFiles.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int ROUND_BUDGET = 4000;  // frames from the round button to the next strategy_main
constexpr int ANSWER_FRAMES = 100;
constexpr int COMPARED_ROUNDS = 3;
constexpr int TAX_SLIDER = 0;
constexpr int PLACE_ORDER = 1;
constexpr int ABORT_ORDER = 4;
constexpr int ALLIANCE_REQUEST = 3;

std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
    return text;
}

std::string resourcesLine(const char* what, const Economy* economy)
{
    std::ostringstream line;
    line << what;
    if (economy)
        for (const auto& entry : economy->resources.entries())
            line << " " << entry.first << "=" << number(entry.second);
    return line.str();
}

std::string componentOf(const ProductionOrder* order)
{
    const auto* component = dynamic_cast<const PlanetComponentOrder*>(order);
    return component && component->component ? component->component->id : std::string(order ? "?" : "-");
}

// The figures of one faction: stock, sliders, what its planets yield as the empire screen sums it, research,
// diplomacy, fleets.
void appendFaction(const GameData& data, const Faction& faction, std::ostringstream& out)
{
    const std::string head = "faction " + std::to_string(faction.id) + " ";
    out << head << resourcesLine("stock", faction.resources) << "\n";
    out << head << resourcesLine("stock at round start", faction.resources_on_round_start) << "\n";
    if (const Economy* economy = faction.resources) {
        out << head << "tax " << number(economy->globalTaxRate) << " duty " << number(economy->globalTradeDuty)
            << " budgets " << number(economy->cultureBudget) << " " << number(economy->industryBudget) << " "
            << number(economy->researchBudget) << " " << number(economy->militaryBudget) << "\n";
        out << head << "income " << economy->getIncome() << " industry " << economy->getIndustryExpenses()
            << " research " << economy->getResearchExpenses() << " culture " << economy->getCultureExpenses()
            << " military " << economy->getMilitaryExpenses() << " upkeep " << economy->getUpkeepExpenses()
            << " command " << economy->getCommandPointCapacity() << " research per round "
            << economy->getResearchPointsPerRound() << "\n";
    }
    std::map<int32_t, int32_t> progress;
    for (const auto& entry : faction.researchProgress)
        if (entry.first)
            progress[entry.first->numberId] = entry.second;
    for (const auto& entry : progress)
        out << head << "research " << entry.first << " progress " << entry.second << "\n";
    out << head << "technologies " << faction.technologies.size() << " researching "
        << (faction.actualResearch ? faction.actualResearch->numberId : -1) << "\n";
    for (const auto& other : data.getFactions())
        if (other.first != faction.id)
            out << head << "diplomacy " << other.first << " " << data.getDiplomacyStatus(faction.id, other.first)
                << "\n";
    for (const auto& fleet : faction.fleets) {
        out << head << "fleet " << fleet.first << " " << (fleet.second ? fleet.second->groups.size() : 0) << "\n";
    }
    out << head << "free groups " << faction.freeGroups.size() << "\n";
}

void appendPlanet(const Planet& planet, std::ostringstream& out)
{
    const std::string head = "planet " + std::to_string(planet.id) + " ";
    out << head << "owner " << planet.factionID << "\n";
    if (const PlanetDynamics* d = planet.getDynamics()) {
        out << head << "people " << d->nativePopulation << " " << d->additionalPopulation << " parts " << d->humanPart
            << " " << d->xorPart << " " << d->arthroxPart << " capacity " << d->maxPopulationActual << " growth "
            << number(d->populationGrowth) << " density " << number(d->urbanDensity) << "\n";
        out << head << "morale " << number(d->moral) << " target " << number(d->targetMoral) << " productivity "
            << number(d->productivity) << " pollution " << d->pollutionValue << " " << d->pollutionTrend << "\n";
        out << head << "culture " << d->culturePoints << " need " << d->cultureNeed << " production "
            << d->productionPoints << " boost " << d->productionBoost << " research " << d->researchPoints
            << " defence " << d->defensePoints << " troops " << d->droppedTroops << " " << d->droppedEnemyTroops
            << "\n";
        out << head << "shifts " << number(d->taxrateShift) << " " << number(d->cultureBudgetShift) << " "
            << number(d->industryBudgetShift) << " " << number(d->researchBudgetShift) << " "
            << number(d->militaryBudgetShift) << "\n";
    }
    for (const auto& entry : planet.getSlots()) {
        const PlanetBuildingEvent* slot = entry.second;
        if (!slot || !slot->getOrder())
            continue;
        out << head << "slot " << slot->id << " " << componentOf(slot->getOrder()) << " finished "
            << slot->buildingFinished << " queue " << slot->constructionQueueId << " remaining "
            << number(slot->getOrder()->getRemainingProductionPoints()) << "\n";
    }
    const ConstructionQueue& queue = planet.getConstructionQueue();
    for (const auto& element : queue.getElements())
        out << head << "queued " << element->constructionID << " by " << element->factionID << " slot "
            << element->planetSlotID << " unit " << element->spaceUnitID << " "
            << componentOf(element->order) << " remaining "
            << number(element->order ? element->order->getRemainingProductionPoints() : -1.0f) << "\n";
    if (!queue.getElements().empty())
        out << head << "queue counter " << queue.getIdCounter() << "\n";
}

// Everything a round reads and a screen shows of the match, one line per figure; `left` names a faction whose
// own lines, planets and units are left out (-1 none).
std::string matchFigures(const GameData& data, int32_t left = -1)
{
    std::ostringstream out;
    out << "round " << data.round << "\n";
    for (const auto& entry : data.getFactions())
        if (entry.second && entry.first != left)
            appendFaction(data, *entry.second, out);
    std::map<int32_t, const Planet*> planets;
    if (const GalaxyData* galaxy = data.getGalaxy())
        for (const Starsystem* system : galaxy->getStarsystems())
            for (const Planet* planet : system->planets)
                if (planet && (left == -1 || planet->factionID != left))
                    planets[planet->id] = planet;
    for (const auto& entry : planets)
        appendPlanet(*entry.second, out);
    for (const auto& entry : data.getSpaceUnits()) {
        const SpaceUnit* unit = entry.second;
        if (!unit || (unit->unitType != SPACEUNIT_SPACESHIP && unit->unitType != SPACEUNIT_STRUCTURE &&
                      unit->unitType != SPACEUNIT_DEEPSPACESTRUCTURE))
            continue;
        if (left != -1 && unit->factionID == left)
            continue;
        out << "unit " << unit->id << " kind " << unit->unitType << " owner " << unit->factionID << " at "
            << unit->locationType << ":" << unit->locationID << " hp " << unit->hitpoints << "\n";
    }
    return out.str();
}

// Every differing line of two figure texts (at most `limit`), so one run names all the losses.
std::string describeFigureDifferences(const std::string& expected, const std::string& actual, size_t limit = 30)
{
    auto split = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> left = split(expected);
    const std::vector<std::string> right = split(actual);
    std::ostringstream out;
    size_t shown = 0;
    for (size_t i = 0; i < std::max(left.size(), right.size()) && shown < limit; ++i) {
        const std::string a = i < left.size() ? left[i] : "(end)";
        const std::string b = i < right.size() ? right[i] : "(end)";
        if (a == b)
            continue;
        out << "\n  went on: " << a << "\n  loaded:  " << b;
        ++shown;
    }
    return out.str();
}

class SavedMatchEconomy : public E2eMatchTest {
protected:
    void releaseMatch() override { script.reset(); }
    void startMatch(int computers)
    {
        host = std::make_unique<E2eHost>(environment);
        E2eLobbySetup setup;
        setup.computerSlots = computers;
        ASSERT_TRUE(host->host("economy-secret", setup)) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
        actForThePlayer();
        drain();
    }
    // The player's round button and battles from now on (the screens' part a test does not drive itself).
    void actForThePlayer()
    {
        script = std::make_unique<PlayerScript>(*host->getClient());
        script->strategyMain = [this](int) { return roundButton; };
    }
    void act()
    {
        if (script)
            script->act(E2eHost::FRAME_SECONDS);
    }
    void drain(int frames = 20)
    {
        for (int i = 0; i < frames; ++i)
            host->frame();
    }
    // The round button, then frames (the player's battles fought) until the next round's strategy_main.
    bool endRound()
    {
        const int before = host->timesSeen(PHASE_STRATEGY_MAIN);
        roundButton = true;
        const bool reached = host->runUntil(
            [&] {
                act();
                return host->timesSeen(PHASE_STRATEGY_MAIN) > before;
            },
            ROUND_BUDGET);
        roundButton = false;
        drain();
        return reached;
    }
    bool framesUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < ANSWER_FRAMES; ++i) {
            host->frame();
            if (done())
                return true;
        }
        return false;
    }

    GameData& client() { return *host->getClientGameData(); }
    int32_t own() const { return host->getClient()->getFactionId(); }

    std::unique_ptr<PlayerScript> script;
    bool roundButton = false;

    // The planet screen's orders, the research screen's choice, the empire screen's tax slider and the
    // diplomacy screen's request, as those screens hand them to the client.
    void sendConstruction(NetworkCommand order, int channel)
    {
        MessageDispatcher screen;
        screen.addReceiver(&host->getClient()->getConstructionReceiver(), false);
        order.secondId = 0;
        screen.broadcast(order, channel);
    }
    void drop(int32_t planetId, int32_t slotId, const std::string& definition)
    {
        NetworkCommand order(-1, planetId, 0, slotId);
        order.mDefinitionName = definition;
        sendConstruction(order, PLACE_ORDER);
    }
    void cancel(int32_t planetId, const ConstructionQueueElement& entry)
    {
        NetworkCommand abort(planetId, entry.planetSlotID, 0);
        abort.mConstructionId = entry.constructionID;
        sendConstruction(abort, ABORT_ORDER);
    }
    void research(const Technology& technology)
    {
        MessageDispatcher screen;
        screen.addReceiver(&host->getClient()->getTechnologyReceiver(), false);
        TechnologyMessage message(TechnologyMessage::FROM_SCREEN, technology.numberId);
        screen.broadcast(message, 0);
    }
    void setTaxRate(float rate)
    {
        MessageDispatcher screen;
        screen.addReceiver(&host->getClient()->getPlanetSliderReceiver(), false);
        PlanetSliderChangeMessage tax(0, rate, -1);
        screen.broadcast(tax, TAX_SLIDER);
    }
    void requestAlliance(int32_t target)
    {
        MessageDispatcher screen;
        screen.addReceiver(&host->getClient()->getDiplomacyReceiver(), false);
        DiplomacyMessage message(0, own(), target);
        screen.broadcast(message, ALLIANCE_REQUEST);
    }

    // The home planet of the faction in `data`, and a free surface slot of it.
    Planet* homePlanet(GameData& data) const
    {
        const Faction* faction = data.getFaction(own());
        return faction ? data.getGalaxy()->findPlanet(faction->homePlanetID) : nullptr;
    }
    static const PlanetBuildingEvent* freeSlot(const Planet& planet)
    {
        for (const auto& entry : planet.getSlots())
            if (entry.second && !entry.second->getOrder() && entry.second->type != SLOT_ORBIT)
                return entry.second;
        return nullptr;
    }
    std::string raceComponent(const std::string& rest) const
    {
        std::string race = raceTypeToString(server().getFaction(own())->race);
        race[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(race[0])));
        return race + "/" + rest;
    }
    GameData& server() const { return *host->getServer()->getGameData(); }
    const Technology* researchable() const
    {
        std::vector<Technology*> open;
        server().getFaction(own())->getResearchableTechnologies(open);
        for (const Technology* technology : open)
            if (technology && technology->researchPoints > 0)
                return technology;
        return nullptr;
    }
    // The figures of the server's match and of the client's copy now and after each of the next round ends.
    void recordRounds(int32_t left, std::vector<std::string>& match, std::vector<std::string>& copy)
    {
        match.push_back(matchFigures(server(), left));
        copy.push_back(clientFigures(left));
        for (int round = 0; round < COMPARED_ROUNDS; ++round) {
            ASSERT_TRUE(endRound()) << host->describePhases();
            match.push_back(matchFigures(server(), left));
            copy.push_back(clientFigures(left));
        }
    }
    // The client's copy as the comparison reads it. Its stock at the round's start is the client's own
    // bookkeeping (the server does not send it) and starts afresh at a load: left out here.
    std::string clientFigures(int32_t left)
    {
        std::istringstream in(matchFigures(client(), left));
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (line.find(" stock at round start") == std::string::npos)
                kept += line + "\n";
        return kept;
    }
    // The construction manager's refusals so far, for a failure's message.
    static std::string refusals()
    {
        std::string text;
        for (const std::string& line : logFileLines("log.txt"))
            if (line.find("refused") != std::string::npos || line.find("Error #") != std::string::npos)
                text += "\n  " + line;
        return text;
    }
    static float stockOf(const GameData& data, int32_t faction, ResourceType type)
    {
        const Faction* f = data.getFaction(faction);
        return f && f->resources ? f->resources->resources.get(type) : -1.0f;
    }
};

TEST_F(SavedMatchEconomy, TheClientsStockFollowsADropACancelAndASecondDropItNoLongerCovers)
{
    ASSERT_NO_FATAL_FAILURE(startMatch(0));
    Planet* served = homePlanet(server());
    Planet* copy = homePlanet(client());
    ASSERT_NE(served, nullptr);
    ASSERT_NE(copy, nullptr);
    const PlanetBuildingEvent* free = freeSlot(*copy);
    ASSERT_NE(free, nullptr) << "the home planet has a free slot";
    // The planet's state read with each answer makes its slots anew: the id stays.
    const int32_t slot = free->id;
    const std::string factory = raceComponent("Industrial/Factory1");
    const auto* definition =
        ResourceMananger::getSingleton()->getResource<PlanetComponentDefinition>("PlanetComponents", factory);
    ASSERT_NE(definition, nullptr) << factory;
    const ResourceSet& cost = definition->getCosts();
    ASSERT_FALSE(cost.empty());

    const Faction* mine = client().getFaction(own());
    const auto sameStock = [&] { return server().getFaction(own())->resources->resources == mine->resources->resources; };
    ASSERT_TRUE(sameStock()) << "both copies start alike";
    const ResourceSet before = mine->resources->resources;

    // The drop: the server pays, and so does the client's copy, in the same answer.
    drop(copy->id, slot, factory);
    ASSERT_TRUE(framesUntil([&] { return !copy->getConstructionQueue().getElements().empty(); }))
        << "the order was accepted";
    EXPECT_TRUE(sameStock()) << resourcesLine("server", server().getFaction(own())->resources) << " / "
                             << resourcesLine("client", mine->resources);
    EXPECT_NE(mine->resources->resources, before) << "the client's stock was charged";

    // The cancel refunds both at once.
    const ConstructionQueueElement* entry = copy->getConstructionQueue().getElements().front().get();
    cancel(copy->id, *entry);
    ASSERT_TRUE(framesUntil([&] { return copy->getConstructionQueue().getElements().empty(); }))
        << "the cancel was accepted";
    EXPECT_TRUE(sameStock());
    EXPECT_EQ(mine->resources->resources, before) << "the client's stock got the refund";
    EXPECT_EQ(served->factionID, own()) << "the planet stays the player's";
    EXPECT_EQ(served->getSlot(slot)->getOrder(), nullptr) << "the cancel empties the slot";

    // A treasury that covers one factory but not two: after the first drop the client's stock no longer
    // covers the second, so the build list offers it no more (its "can afford" test reads this stock).
    for (Faction* faction : {server().getFaction(own()), client().getFaction(own())})
        for (const auto& part : cost.entries())
            faction->resources->resources.set(part.first, part.second * 1.5f);
    ASSERT_TRUE(mine->resources->resources.covers(cost));
    drop(copy->id, slot, factory);
    ASSERT_TRUE(framesUntil([&] { return !copy->getConstructionQueue().getElements().empty(); })) << refusals();
    EXPECT_TRUE(sameStock());
    EXPECT_FALSE(mine->resources->resources.covers(cost)) << "the charged stock does not cover a second factory";
}

TEST_F(SavedMatchEconomy, AShipyardBuiltIsTheServersUnitOnceAndBuiltOnTheClient)
{
    ASSERT_NO_FATAL_FAILURE(startMatch(0));
    Planet* copy = homePlanet(client());
    Planet* served = homePlanet(server());
    ASSERT_NE(copy, nullptr);
    int32_t orbit = -1;
    for (const auto& entry : copy->getSlots())
        if (entry.second && entry.second->type == SLOT_ORBIT && !entry.second->getOrder())
            orbit = entry.second->id;
    ASSERT_NE(orbit, -1) << "a free orbit slot";
    const SpaceshipLayout* yard = client().getFaction(own())->findLayoutByName(L"_Shipyard");
    ASSERT_NE(yard, nullptr);
    // The test's treasury pays for the yard.
    for (Faction* faction : {server().getFaction(own()), client().getFaction(own())})
        for (int type = 0; type <= 4; ++type)
            faction->resources->resources.add(static_cast<ResourceType>(type), 100000.0f);
    NetworkCommand order(PlanetConstructionManager::KIND_STRUCTURE, copy->id, 0, orbit);
    order.mLayoutId = yard->id;
    order.mDefinitionName = raceComponent("Orbital/Shipyard1");
    order.mPosition[0] = copy->position.x + 400.0f;
    order.mPosition[2] = copy->position.z;
    sendConstruction(order, PLACE_ORDER);
    ASSERT_TRUE(framesUntil([&] { return served->getSlot(orbit)->getOrder() != nullptr; })) << refusals();
    for (int round = 0; round < 12 && !served->getSlot(orbit)->buildingFinished; ++round)
        ASSERT_TRUE(endRound()) << host->describePhases();
    ASSERT_TRUE(served->getSlot(orbit)->buildingFinished) << "the yard was built";
    EXPECT_TRUE(copy->getSlot(orbit)->buildingFinished) << "the client's copy shows it built";
    const auto* yardOrder = dynamic_cast<const OrbitalStructureOrder*>(served->getSlot(orbit)->getOrder());
    ASSERT_NE(yardOrder, nullptr);
    const SpaceUnit* shown = client().getSpaceUnit(yardOrder->orbitalStructureID);
    ASSERT_NE(shown, nullptr) << "the client holds the server's unit under the server's id";
    EXPECT_EQ(shown->unitType, SPACEUNIT_STRUCTURE);
    EXPECT_FLOAT_EQ(shown->getCompletion(), 1.0f) << "drawn built, not as a wireframe";
    std::string doubles;
    for (const std::string& line : logFileLines("log.txt"))
        if (line.find("Double ID ERROR") != std::string::npos)
            doubles += "\n  " + line;
    EXPECT_EQ(doubles, "") << "every new unit reaches the client once";
}

TEST_F(SavedMatchEconomy, ALoadedMatchGoesOnAsTheMatchThatWentOn)
{
    ASSERT_NO_FATAL_FAILURE(startMatch(1));
    const int32_t player = own();
    int32_t computer = -1;
    for (const auto& entry : server().getFactions())
        if (entry.first != own() && !entry.second->InvisibleForDiplomacy)
            computer = entry.first;
    ASSERT_NE(computer, -1) << "a computer faction";

    // Round 1: a factory, a research project, the tax at 50 %, an alliance request.
    Planet* home = homePlanet(client());
    ASSERT_NE(home, nullptr);
    const PlanetBuildingEvent* slot = freeSlot(*home);
    ASSERT_NE(slot, nullptr);
    drop(home->id, slot->id, raceComponent("Industrial/Factory1"));
    slot = nullptr;
    ASSERT_TRUE(framesUntil([&] { return !home->getConstructionQueue().getElements().empty(); }));
    const Technology* technology = researchable();
    ASSERT_NE(technology, nullptr) << "something to research";
    research(*technology);
    setTaxRate(0.5f);
    requestAlliance(computer);
    ASSERT_TRUE(framesUntil([&] { return server().getFaction(own())->actualResearch == technology; }));
    ASSERT_TRUE(endRound()) << host->describePhases();
    // Round 2: a second building, and the computer's ships at war in the home system: a battle at the round's
    // end, fought out; a cease-fire then keeps the next rounds free of battles (their shots are chance).
    if (const PlanetBuildingEvent* second = freeSlot(*home)) {
        drop(home->id, second->id, raceComponent("Research/Laboratory1"));
        framesUntil([&] { return home->getConstructionQueue().getElements().size() >= 2; });
    }
    ASSERT_TRUE(bringFleetsTogether(server(), player, computer)) << "both have ships";
    const auto hullPoints = [&] {
        double sum = 0.0;
        for (const auto& entry : server().getSpaceUnits())
            if (entry.second && entry.second->unitType == SPACEUNIT_SPACESHIP && !entry.second->destroyed)
                sum += entry.second->hitpoints;
        return sum;
    };
    const double hullBefore = hullPoints();
    ASSERT_TRUE(endRound()) << host->describePhases();
    EXPECT_GT(script->battles().attackOrders(), 0) << "the player fought";
    EXPECT_LT(hullPoints(), hullBefore) << "the battle cost hull points";
    for (GameData* copy : {&server(), &client()}) {
        copy->setDiplomacyStatus(player, computer, DIPLOMACY_CEASEFIRE);
        copy->setDiplomacyStatus(computer, player, DIPLOMACY_CEASEFIRE);
    }

    // The round end's autosave, kept aside: the next round end writes over it.
    const std::string autosave = skirmishAutosavePath();
    roundButton = true;
    std::vector<int> phases;
    ASSERT_TRUE(runUntilAutosave(*host, autosave, ROUND_BUDGET, phases, [&] { act(); })) << describePhaseList(phases);
    roundButton = false;
    const std::string kept = std::filesystem::path(autosave).parent_path().string() + "/economy-kept.xml";
    std::filesystem::copy_file(autosave, kept, std::filesystem::copy_options::overwrite_existing);
    const int before = host->timesSeen(PHASE_STRATEGY_MAIN);
    ASSERT_TRUE(host->runUntil(
        [&] {
            act();
            return host->timesSeen(PHASE_STRATEGY_MAIN) > before;
        },
        ROUND_BUDGET));
    drain();

    // The match that goes on: the round it opens and the next three round ends. The computer opponent's plans
    // are no part of the savegame: it thinks afresh on entering the loaded round and may build elsewhere, so
    // its own figures are left out (the autosave test holds the loaded match to the file as a whole).
    std::vector<std::string> wentOn, wentOnClient;
    ASSERT_NO_FATAL_FAILURE(recordRounds(computer, wentOn, wentOnClient));

    // The same from the savegame, loaded as a player loads it.
    script.reset();
    const SinglePlayerRestart restart = restartSinglePlayer(*host, kept, PHASE_BUDGET);
    ASSERT_TRUE(restart.reachedRound) << restart.error;
    actForThePlayer();
    ASSERT_EQ(restart.factionId, player) << "the load gives the player the saved faction";
    drain();
    std::vector<std::string> loaded, loadedClient;
    ASSERT_NO_FATAL_FAILURE(recordRounds(computer, loaded, loadedClient));
    for (size_t i = 0; i < wentOn.size(); ++i) {
        EXPECT_EQ(describeFigureDifferences(wentOn[i], loaded[i]), "") << "the server's match, round end " << i;
        EXPECT_EQ(describeFigureDifferences(wentOnClient[i], loadedClient[i]), "")
            << "the client's copy, round end " << i;
    }
    std::filesystem::remove(kept);
}

} // namespace
