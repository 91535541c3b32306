// Requests that act on single units and designs: self-destruction in and out of a battle, the kill command and
// its hit message, ship layouts stored and removed, stargate locks and the unit-state updates.
#include <iostream>

#include "commandhandlers/HandlerWorld.h"
#include "gamedata/Faction.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Technology.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ModuleMount.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsTracker.h"
#include "network/RefusalLog.h"
#include "ships/ShipShield.h"

namespace {

// Sets up one system with a unit of each kind the server tells apart: ships 20 (faction 0), 30
// (faction 1) and 40 (neutral, -1), structure 25, planet 50 and stargate 60, the last three owned
// by faction 0. The tests refer to them by these ids.
class UnitRequestsTest : public HandlerWorld {
protected:
    void SetUp() override
    {
        HandlerWorld::SetUp();
        // Each refusal reads the clock an interval after the one before: every refusal here gets its line.
        server->getRefusalLog().setClock([this] { return refusalClock += RefusalLog::INTERVAL; });
        // Without this the layouts built on the default hull would be refused for the hull before
        // the check under test is reached.
        researchHull(hull);
        addShip(20, 0);
        addShip(30, 1, Ogre::Vector3(40, 0, 0));
        addShip(40, -1);
        auto* structure = new Spaceship(25, SPACEUNIT_DEEPSPACESTRUCTURE, 0, SYSTEM, Ogre::Vector3(0, 0, 40),
                                        &engineLayout());
        match->addSpaceUnit(structure, false);
        match->addSpaceUnit(new SpaceUnit(50, SPACEUNIT_PLANET, 0, SYSTEM, 0, Ogre::Vector3(500, 0, 0)), false);
        match->addSpaceUnit(new Stargate(SpaceUnit(60, SPACEUNIT_STARGATE, 0, SYSTEM, 0, Ogre::Vector3(900, 0, 0)),
                                         3, "gate"),
                            false);
    }
    // Moves on by one interval with each reading, so no refusal is held back as coming too soon
    // after the last.
    double refusalClock = 0.0;
    // The weapon killUnit looks for; without it nothing is sent. The damage is far above what a
    // test ship withstands, and `ingame` is false so that a player's layout holding it is refused
    // as not in play.
    WeaponComponent* killComponent()
    {
        WeaponComponent* kill = shaped(new WeaponComponent("KILL_TORVEX"));
        kill->damageAmount = 100000;
        kill->ingame = false;
        return kill;
    }
    // A hull of the world that both factions have researched: a hull no technology unlocks is refused.
    ShipHull* researchedHull(const std::string& id) { return researchHull(hullOf(id)); }
    // Ties the hull to one shared technology, made on the first call and given to factions 0 and 1
    // once, however many hulls follow. It needs the match's factions, so it can run only after the
    // base SetUp.
    ShipHull* researchHull(ShipHull* made)
    {
        if (!frames) {
            frames = technology("T/Frames");
            for (int32_t faction : {0, 1})
                match->getFaction(faction)->addTechnology(frames);
        }
        made->setTechnology(frames);
        return made;
    }
    // The fixture owns the technologies. The returned pointer stays valid as the vector grows,
    // because the vector moves only the unique_ptrs. Numbers start at 1: the size is read before
    // the new entry is added.
    Technology* technology(const std::string& id)
    {
        technologies.push_back(std::make_unique<Technology>(id, static_cast<int32_t>(technologies.size()) + 1));
        return technologies.back().get();
    }
    // Sums over the faction's categories, so a layout stored under the wrong one still shows up as
    // a change. A null category counts as empty.
    size_t layoutCount(int32_t factionId) const
    {
        size_t count = 0;
        for (const auto& category : match->getFaction(factionId)->layoutCategories.getCategories())
            count += category.second ? category.second->layouts.size() : 0;
        return count;
    }

    std::vector<std::unique_ptr<Technology>> technologies;
    Technology* frames = nullptr;
};

// `removed` stands for two results at once: the unit leaves the match, and one 140 line goes out
// for it.
struct SelfDestructCase {
    const char* what;
    int clientId;
    int32_t unitId;
    bool removed;
};

} // namespace

TEST_F(UnitRequestsTest, SelfDestructOutsideABattleRemovesOnlyOwnShipsAndStructures)
{
    // The neutral ship has faction -1, so a client the server does not know must not pass as its
    // owner. Structure 25 is destroyed by client 11, not 10: sharing the faction is enough.
    const SelfDestructCase cases[] = {
        {"another faction's ship", 10, 30, false}, {"a planet", 10, 50, false},   {"a stargate", 10, 60, false},
        {"an unknown unit", 10, 77, false},        {"a neutral ship, unknown client", 99, 40, false},
        {"own ship", 10, 20, true},                {"own deep-space structure", 11, 25, true},
    };
    for (const SelfDestructCase& c : cases) {
        // Unit 77 is missing from the start, so its absence afterwards must not count as a
        // removal. For 77 the expected presence is false && true = false, for ship 30 true && true
        // = true, for ship 20 true && false = false.
        const bool present = match->getSpaceUnit(c.unitId) != nullptr;
        server->handleSelfDestruct(c.unitId, c.clientId);
        EXPECT_EQ(present && !c.removed, match->getSpaceUnit(c.unitId) != nullptr) << c.what;
        const std::vector<std::string> expected =
            c.removed ? std::vector<std::string>{"140 u" + std::to_string(c.unitId) + " 1"} : std::vector<std::string>{};
        EXPECT_EQ(expected, network->take()) << c.what;
    }
}

TEST_F(UnitRequestsTest, SelfDestructInABattleLeavesTheShipToTheBattleStep)
{
    BattleRecord* battle = server->addBattleOver(SYSTEM);
    // The rest means nothing unless the battle has really taken the ship in, since a ship outside
    // a battle is removed at once.
    ASSERT_EQ(1u, battle->physics->units.count(20));
    server->handleSelfDestruct(20, 10);
    // Still in the world and the match until the battle's next step takes it out.
    ASSERT_NE(nullptr, match->getSpaceUnit(20));
    EXPECT_TRUE(match->getSpaceUnit(20)->destroyed);
    EXPECT_TRUE(network->take().empty());
    // The step finds the ship marked as destroyed, takes it out of the battle's world and the
    // match, and only then is the removal announced.
    battle->physics->stepBattle(0.1f);
    EXPECT_EQ(nullptr, match->getSpaceUnit(20));
    EXPECT_EQ(0u, battle->physics->units.count(20));
    EXPECT_EQ(std::vector<std::string>{"140 u20 1"}, network->take());
}

TEST_F(UnitRequestsTest, KillSendsOneHitWhoseRecordLengthCoversTheRecord)
{
    killComponent();
    hull->shipclass = 5; // a counted ship class
    // Losses go to two records, the match's own and the one in the singleton. Both must exist, and
    // the match's must be enabled and have its factions registered, before the kill that they are
    // to count.
    StatisticsManager::getSingleton()->createFactionStatistics(0, L"owner", 0);
    match->getStatistics()->enabled = true;
    match->getStatistics()->registerFactions();
    // A ship that the hit destroys and a planet that survives it must give the same form of
    // message.
    for (int32_t unitId : {20, 50}) {
        // Cleared for each unit so that index 0 below is this unit's hit and not the one before.
        network->broadcasts.clear();
        network->broadcastBits.clear();
        server->killUnit(unitId);
        ASSERT_EQ(1u, network->broadcasts.size()) << unitId;
        const std::vector<uint8_t>& bytes = network->broadcasts[0];
        BitStream in(bytes.data(), bytes.size());
        // Reads the message in the order it was written: id, battle, hit unit, component name, six
        // floats, shooter, record length, the record itself and a closing number. A field added to
        // the message has to be added here at the same place.
        uint8_t id = 0;
        int32_t battleId = 0, hitUnit = 0, shooter = 0, length = 0, end = 0;
        std::string name;
        float v[6] = {};
        ASSERT_TRUE(in.readUInt8(id) && in.readInt32(battleId) && in.readInt32(hitUnit) &&
                    in.readCompressedString(name));
        for (float& f : v)
            ASSERT_TRUE(in.readFloat(f));
        ASSERT_TRUE(in.readInt32(shooter) && in.readInt32(length));
        // The length counts bits, as the read offset does, so adding the two jumps over the record
        // without decoding it. setReadOffset also fails the test if the length points past the
        // data.
        ASSERT_TRUE(length >= 0 && in.setReadOffset(in.getReadOffset() + static_cast<size_t>(length)));
        ASSERT_TRUE(in.readInt32(end));
        EXPECT_EQ(167, id);
        // No battle is running and no unit fired, so both the battle and the shooter are -1.
        EXPECT_EQ(-1, battleId);
        EXPECT_EQ(unitId, hitUnit);
        EXPECT_EQ("KILL_TORVEX", name);
        EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 0, 1}), std::vector<float>(v, v + 6));
        EXPECT_EQ(-1, shooter);
        // This number follows the skipped record. With a wrong length it would be read from
        // shifted bits, and the next check would not end exactly at the number of bits sent.
        EXPECT_EQ(-1, end);
        EXPECT_EQ(network->broadcastBits[0], in.getReadOffset());
    }
    // The killed ship has left the match; the planet, which the hit does not destroy, stays.
    EXPECT_EQ(nullptr, match->getSpaceUnit(20));
    EXPECT_NE(nullptr, match->getSpaceUnit(50));
    // The ship counts as its owner's loss of its hull class, in both records; the planet's hit counts nothing.
    const FactionStatistics::CountMap lost = {{hull->shipclass, 1}};
    EXPECT_EQ(lost, match->getFaction(0)->getStatistics()->shipLosses);
    EXPECT_EQ(lost, StatisticsManager::getSingleton()->getFactionStatistics(0, false)->shipLosses);
}

TEST_F(UnitRequestsTest, AKilledShipOutsideABattleLeavesTheMatch)
{
    killComponent();
    // No battle step will come to collect the ship, so the kill itself has to remove it and send
    // the 140. The 167 must come first, while the ship it names is still known to its receivers.
    server->killUnit(20);
    EXPECT_EQ(nullptr, match->getSpaceUnit(20));
    EXPECT_EQ((std::vector<std::string>{"167", "140 u20 1"}), network->take()) << "the hit, then the removal";
}

TEST_F(UnitRequestsTest, ADestroyedShipInABattleThatDoesNotStepLeavesAtOnce)
{
    killComponent();
    // In these four states no step can be relied on to remove the ship. Leaving it only marked as
    // destroyed, as in a running battle, would keep it in the match.
    const struct {
        const char* what;
        int32_t state;
        bool selfDestruct;
    } cases[] = {
        {"self-destruct, paused", BattleRecord::STATE_PAUSED, true},
        {"self-destruct, starting", BattleRecord::STATE_CREATED, true},
        {"self-destruct, initialised", BattleRecord::STATE_INITIALISED, true},
        {"self-destruct, ended", BattleRecord::STATE_ENDED, true},
        {"kill, paused", BattleRecord::STATE_PAUSED, false},
        {"kill, ended", BattleRecord::STATE_ENDED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has removed ship 20, so it is added again, before the battle is made,
        // for the battle to take it in.
        if (!match->getSpaceUnit(20))
            addShip(20, 0);
        BattleRecord* battle = server->addBattleOver(SYSTEM);
        battle->state = c.state;
        ASSERT_EQ(1u, battle->physics->units.count(20));
        // Drops anything sent while the ship and the battle were set up, so the comparison below
        // sees only the destruction.
        network->take();
        if (c.selfDestruct)
            server->handleSelfDestruct(20, 10);
        else
            server->killUnit(20);
        EXPECT_EQ(nullptr, match->getSpaceUnit(20));
        EXPECT_EQ(0u, battle->physics->units.count(20)) << "the battle's world lets it go too";
        const std::vector<std::string> removal{"140 u20 1"};
        const std::vector<std::string> hitAndRemoval{"167", "140 u20 1"};
        EXPECT_EQ(c.selfDestruct ? removal : hitAndRemoval, network->take());
        // The next case puts a new battle over the same system and must not meet this one.
        server->clearBattles();
    }
}

TEST_F(UnitRequestsTest, KillWithoutTheUnitOrTheComponentSendsNothing)
{
    // Must come before killComponent(): the ship exists and only the weapon is missing. The second
    // call has the weapon but no unit. The network is read once, at the end, for both.
    server->killUnit(20);
    EXPECT_FALSE(match->getSpaceUnit(20)->destroyed);
    killComponent();
    server->killUnit(77);
    EXPECT_TRUE(network->take().empty());
}

namespace {

// `refusal` is the text after "refused: " in the log line, so it has to match the server's wording
// exactly.
struct LayoutCase {
    const char* name;
    int32_t factionId;
    const char* refusal;  // empty: stored
};

} // namespace

TEST_F(UnitRequestsTest, LayoutsAreCheckedBeforeTheyAreStored)
{
    // Only faction 0 gets the engine's technology. The same engine is therefore accepted in the
    // first case and refused for faction 1 in the second.
    Technology* engines = technology("T/Engines");
    engine->setTechnology(engines);
    match->getFaction(0)->addTechnology(engines);
    // Made directly and not through hullOf, so the world does not know it; strayGun likewise skips
    // shaped(). The test has to own both, and as they are declared before `built` they outlive the
    // layouts that point to them.
    ShipHull* stray = new ShipHull("T/Hull/Stray");
    std::unique_ptr<ShipHull> strayOwner(stray);
    std::unique_ptr<WeaponComponent> strayGun(new WeaponComponent("T/StrayGun"));
    ShipHull* secret = hullOf("T/Hull/Secret");
    // This technology is given to neither faction. The free hull below has no technology at all,
    // which is refused with a reason of its own.
    secret->setTechnology(technology("T/Secret"));
    ShipHull* free = hullOf("T/Hull/Free");
    free->setTechnology(nullptr);

    // Keeps a copy of the layout beside its case. Each pair has its own allocation, so its address
    // does not change while `built` grows.
    struct Built {
        LayoutCase c;
        SpaceshipLayout layout;
    };
    std::vector<std::unique_ptr<Built>> built;
    auto add = [&](LayoutCase c, SpaceshipLayout layout) {
        built.push_back(std::unique_ptr<Built>(new Built{c, SpaceshipLayout(layout)}));
    };
    add({"Researched", 0, ""}, layoutWith({engine, reactor}));
    add({"EngineNotResearched", 1, "component T/Engine not researched"}, layoutWith({engine}));
    add({"KillComponent", 0, "component KILL_TORVEX not in play"}, layoutWith({reactor, killComponent()}));
    add({"UnknownHull", 0, "unknown hull"}, layoutWith({reactor}, stray));
    add({"UnknownComponent", 0, "unknown component T/StrayGun"}, layoutWith({strayGun.get()}));
    add({"HullNotResearched", 0, "hull T/Hull/Secret not researched"}, layoutWith({reactor}, secret));
    add({"HullOfNoTechnology", 0, "hull T/Hull/Free unlocked by no technology"}, layoutWith({reactor}, free));

    for (const auto& entry : built) {
        const LayoutCase& c = entry->c;
        // Counted anew for each entry, because accepted layouts stay stored and raise the count
        // for those after them.
        const size_t before = layoutCount(c.factionId);
        ::testing::internal::CaptureStdout();
        server->onShipLayoutAdded(&entry->layout, "_user_spaceships", c.factionId, "7");
        const std::string printed = ::testing::internal::GetCapturedStdout();
        const std::vector<std::string> sends = network->take();
        if (std::string(c.refusal).empty()) {
            ASSERT_EQ(1u, sends.size()) << c.name;
            // "153 l" is five characters long, so the number starts at index 5 and stoi stops at
            // the blank: "153 l42 f0 r7" gives 42.
            const int32_t stored = std::stoi(sends[0].substr(5));
            // The server gives the stored copy an id of its own. The client's id appears only in
            // the printed line, and the "7" passed with the request comes back as r7.
            EXPECT_NE(entry->layout.id, stored) << c.name;
            EXPECT_EQ("153 l" + std::to_string(stored) + " f0 r7", sends[0]) << c.name;
            EXPECT_EQ("Server: layout " + std::to_string(stored) + " added. old id: " + std::to_string(entry->layout.id) + "\n",
                      printed) << c.name;
            EXPECT_NE(nullptr, match->getFaction(0)->findLayoutById(stored)) << c.name;
            EXPECT_EQ(before + 1, layoutCount(c.factionId)) << c.name;
        } else {
            EXPECT_TRUE(sends.empty()) << c.name;
            EXPECT_EQ("", printed) << c.name;
            EXPECT_EQ(before, layoutCount(c.factionId)) << c.name;
            EXPECT_TRUE(hasLine(TempProfile::logLines("logNetwork.txt"),
                                "Server::onShipLayoutAdded: layout " + std::to_string(entry->layout.id) + " of faction " +
                                    std::to_string(c.factionId) + " refused: " + c.refusal))
                << c.name;
        }
    }
}

namespace {

// `category` is the one the client claims. The expected one follows from the hull, as the cases
// with ships and stations swapped show.
struct GeometryCase {
    const char* name;
    const char* category;
    const char* refusal;  // empty: stored
};

} // namespace

// The body of a 153 is the client's word: category, name, placements and modules are all checked again.
TEST_F(UnitRequestsTest, CategoryNameAndGeometryOfAStoredLayoutAreChecked)
{
    ShipHull* moduleHull = researchedHull("T/Hull/Module");
    moduleHull->modulesize = 3;
    ShipHull* carrier = researchedHull("T/Hull/Carrier");
    // The constructor takes the mount's number and then its size: mount 1 has size 3, mount 2 has
    // size 4. getModuleMount below takes them the other way round, size first. The module of size
    // 3 therefore fits only mount 1.
    carrier->addModuleMount(new ModuleMount(1, 3, 0));
    carrier->addModuleMount(new ModuleMount(2, 4, 0));
    ShipHull* station = researchedHull("T/Hull/Station");
    // This hull type makes `_user_deepspace` the required category; the other hulls here need
    // `_user_spaceships`.
    station->hulltype = 2;

    // Builds a carrier layout with one pod per listed mount. A mount listed twice gives two pods
    // on it, and nullptr gives a pod on no mount.
    auto withModules = [&](std::vector<ModuleMount*> mounts) {
        SpaceshipLayout layout = layoutWith({engine}, carrier);
        for (ModuleMount* mount : mounts)
            layout.addModuleRecord(
                new LayoutHullBinding(new SpaceshipLayout(L"Pod", nextSpaceshipLayoutId(), moduleHull), mount, &layout));
        return layout;
    };
    ModuleMount* fitting = carrier->getModuleMount(3, 1);
    ModuleMount* otherSize = carrier->getModuleMount(4, 2);
    // Has the same number and size as the carrier's mount 1 but is not one of the carrier's
    // mounts. Equal values must not be enough to pass.
    ModuleMount stray(1, 3, 0);

    std::vector<std::pair<GeometryCase, SpaceshipLayout>> cases;
    cases.push_back({{"Ship", "_user_spaceships", ""}, layoutWith({engine, reactor})});
    cases.push_back({{"StationUnderDeepSpace", "_user_deepspace", ""}, layoutWith({reactor}, station)});
    cases.push_back({{"ShipUnderDeepSpace", "_user_deepspace", "category _user_deepspace is not _user_spaceships"},
                     layoutWith({engine})});
    cases.push_back({{"StationUnderShips", "_user_spaceships", "category _user_spaceships is not _user_deepspace"},
                     layoutWith({reactor}, station)});
    cases.push_back({{"InitialCategory", "_initial_spaceships", "category _initial_spaceships is not _user_spaceships"},
                     layoutWith({engine})});
    {
        // The engine already covers 0,0. The reactor is the one reported, so parts are tried in
        // the order they were added and the later one is at fault.
        SpaceshipLayout overlapping = layoutWith({engine});
        overlapping.addComponent(0, 0, reactor, ORIENTATION_HORIZONTAL);
        cases.push_back({{"Overlapping", "_user_spaceships", "component T/Reactor does not fit at 0,0"}, overlapping});
        SpaceshipLayout offHull = layoutWith({});
        offHull.addComponent(7, 0, engine, ORIENTATION_HORIZONTAL);
        cases.push_back({{"OffTheHullCells", "_user_spaceships", "component T/Engine does not fit at 7,0"}, offHull});
        // A negative cell must be refused like one beyond the hull, before it is used to look
        // anything up on the board.
        SpaceshipLayout offBoard = layoutWith({});
        offBoard.addComponent(-1, 0, engine, ORIENTATION_HORIZONTAL);
        cases.push_back({{"OffTheBoard", "_user_spaceships", "component T/Engine does not fit at -1,0"}, offBoard});
    }
    cases.push_back({{"ModuleOnMount", "_user_spaceships", ""}, withModules({fitting})});
    cases.push_back({{"ModuleOnNoMount", "_user_spaceships", "module T/Hull/Module on a missing mount"},
                     withModules({nullptr})});
    cases.push_back({{"ModuleOnAnotherHullsMount", "_user_spaceships", "module T/Hull/Module on a missing mount"},
                     withModules({&stray})});
    // The first pod takes mount 1, so the identical second one finds it occupied.
    cases.push_back({{"ModuleOnTakenMount", "_user_spaceships", "module T/Hull/Module on taken mount 1"},
                     withModules({fitting, fitting})});
    cases.push_back({{"ModuleOfOtherSize", "_user_spaceships", "module T/Hull/Module does not fit mount 2"},
                     withModules({otherSize})});
    {
        // The limit is inclusive: 64 characters are stored, 65 are refused.
        SpaceshipLayout longest = layoutWith({engine});
        longest.name = std::wstring(64, L'a');
        cases.push_back({{"SixtyFourCharacters", "_user_spaceships", ""}, longest});
        SpaceshipLayout tooLong = layoutWith({engine});
        tooLong.name = std::wstring(65, L'a');
        cases.push_back({{"SixtyFiveCharacters", "_user_spaceships", "name longer than 64 characters"}, tooLong});
        SpaceshipLayout control = layoutWith({engine});
        control.name = L"Lan\ncer";
        cases.push_back({{"ControlCharacter", "_user_spaceships", "name contains control characters"}, control});
    }

    for (auto& entry : cases) {
        const GeometryCase& c = entry.first;
        // Stored cases add to faction 0 as the loop goes on, so the count is compared with the one
        // just before the call.
        const size_t before = layoutCount(0);
        ::testing::internal::CaptureStdout();
        server->onShipLayoutAdded(&entry.second, c.category, 0, "");
        ::testing::internal::GetCapturedStdout();
        const std::vector<std::string> sends = network->take();
        if (std::string(c.refusal).empty()) {
            EXPECT_EQ(1u, sends.size()) << c.name;
            EXPECT_EQ(before + 1, layoutCount(0)) << c.name;
        } else {
            EXPECT_TRUE(sends.empty()) << c.name;
            EXPECT_EQ(before, layoutCount(0)) << c.name;
            EXPECT_TRUE(hasLine(TempProfile::logLines("logNetwork.txt"),
                                "Server::onShipLayoutAdded: layout " + std::to_string(entry.second.id) +
                                    " of faction 0 refused: " + c.refusal))
                << c.name;
        }
    }
}

TEST_F(UnitRequestsTest, EachAdditionGetsItsOwnIdAndRemovalAnnouncesIt)
{
    // One design is sent twice unchanged, so the two stored copies can differ only by the ids the
    // server gives them. Faction 9 does not exist, and its request must add no third message.
    SpaceshipLayout design = layoutWith({engine});
    ::testing::internal::CaptureStdout();
    server->onShipLayoutAdded(&design, "_user_spaceships", 0, "-1");
    server->onShipLayoutAdded(&design, "_user_spaceships", 0, "-1");
    server->onShipLayoutAdded(&design, "_user_spaceships", 9, "-1");  // no such faction
    ::testing::internal::GetCapturedStdout();
    const std::vector<std::string> sends = network->take();
    ASSERT_EQ(2u, sends.size());
    // The two lines share faction and request text, so a difference between them can only be the
    // layout id.
    ASSERT_NE(sends[0], sends[1]);
    const int32_t first = std::stoi(sends[0].substr(5));
    ::testing::internal::CaptureStdout();
    server->onShipLayoutRemoved(first, 0);
    EXPECT_EQ("Server: layout " + std::to_string(first) + " removed\n", ::testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, match->getFaction(0)->findLayoutById(first));
    // Two were stored and one removed: the copy with the other id has to stay, though it came from
    // the same design.
    EXPECT_EQ(1u, layoutCount(0));
    EXPECT_EQ(std::vector<std::string>{"154 l" + std::to_string(first) + " f0"}, network->take());
}

TEST_F(UnitRequestsTest, StargateLocksOnlyStargatesAndLogsTheRest)
{
    // Neither the missing unit 77 nor ship 20 may cause a message. They get different log lines,
    // so the two mistakes can be told apart.
    server->sendLockStargateForFaction(77, 1, true, false);
    server->sendLockStargateForFaction(20, 1, true, false);
    EXPECT_TRUE(network->take().empty());
    const std::vector<std::string> lines = TempProfile::logLines("log.txt");
    EXPECT_TRUE(hasLine(lines, "Error: sendLockStargateForFaction: can't find Stargate with ID:77"));
    EXPECT_TRUE(hasLine(lines, "Error: sendLockStargateForFaction: SpaceUnit with ID '20' isn't of type Stargate"));
    server->sendLockStargateForFaction(60, 1, true, false);
    // The cast is valid because SetUp made unit 60 as a Stargate. The lock is kept per faction:
    // faction 1 is entered at the gate, and the message names both the gate and the faction.
    EXPECT_EQ(1u, static_cast<Stargate*>(match->getSpaceUnit(60))->lockedFactions.count(1));
    EXPECT_EQ(std::vector<std::string>{"175 g60 f1 1"}, network->take());
}

TEST_F(UnitRequestsTest, ShieldUpdateOnlyForAShipWithAShield)
{
    // Ship 20 has no shield, and the update must stop there without sending a line.
    server->sendShieldUpdate(*static_cast<Spaceship*>(match->getSpaceUnit(20)));
    EXPECT_TRUE(network->take().empty());
    // The layout has to be built with a shield generator, since the ship gets its shield from its
    // parts when it is constructed.
    SpaceshipLayout shielded = layoutWith({shieldGenerator, reactor});
    auto* ship = new Spaceship(21, SPACEUNIT_SPACESHIP, 0, SYSTEM, Ogre::Vector3::ZERO, &shielded);
    match->addSpaceUnit(ship, false);
    // Stops the test here if no shield was made, because the expected line below reads through
    // that pointer.
    ASSERT_NE(nullptr, ship->getShield());
    server->sendShieldUpdate(*ship);
    // Nothing has hit the new ship, so the strength sent equals the shield's full capacity.
    EXPECT_EQ(std::vector<std::string>{"192 u21 " + std::to_string(ship->getShield()->capacity)}, network->take());
}
