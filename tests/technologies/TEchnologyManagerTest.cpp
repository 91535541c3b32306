// The technology manager: research rounds, grants of one technology, trees and everything, the research
// choice and its refusals, the statistics it reports and the announcements it makes.
#include "TechnologyTestSupport.h"

#include "core/MessageDispatcher.h"
#include "core/RaceTypes.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/TEchnologyManager.h"
#include "gamedata/TechSelectionMessage.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsManager.h"
#include "statistics/StatisticsTracker.h"

namespace {
// Drives the technology manager with hand-built factions and technologies, then checks what is
// owned, announced and counted. send() broadcasts a request that the manager, a receiver of
// requests, carries out on the factions in data; what the manager broadcasts in turn lands as
// strings in announcements. The channel picks the action: 0 chooses research, 2 grants a tree, 3
// one technology, 4 everything, 5 and 6 trees up to a level. Rounds run through direct
// processResearch() calls, and this class fixes each faction's points per round so that completion
// is plain arithmetic. addFaction() must come before research(), which dereferences both
// statistics records of the faction.
class FixedResearchEconomy : public Economy {
public:
    explicit FixedResearchEconomy(int32_t perRound) : Economy(nullptr, nullptr), perRound(perRound) {}
    int32_t getResearchPointsPerRound() const override { return perRound; }
    int32_t perRound;
};

// "faction:number@channel/second" for every technology message it sees.
class Announcements : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        // Messages of other types are passed over, so a test's expected list holds technology
        // messages alone.
        if (auto* t = dynamic_cast<TechnologyMessage*>(&message))
            seen.push_back(std::to_string(t->firstId) + ":" + std::to_string(t->value) + "@" +
                           std::to_string(t->channel) + "/" + std::to_string(t->secondId));
        return false;
    }
    // In order of arrival, and several tests compare that order. It grows until a test clears it,
    // so an expectation covers everything since the last clear.
    std::vector<std::string> seen;
};

// Wires requests to the manager and the manager to announcements, with a fresh statistics
// singleton for each test.
class TEchnologyManagerTest : public TechnologyTest {
protected:
    TEchnologyManagerTest()
    {
        // Replaced before any faction exists, because addFaction() creates its record in this
        // singleton and counts from an earlier test would spoil the exact numbers.
        StatisticsManager::replaceSingleton(new StatisticsManager());
        // Counting as on the server.
        data.getStatistics()->enabled = true;
        manager.setGameData(&data);
        manager.addReceiver(&announcements, false);
        requests.addReceiver(&manager, false);
    }
    // The body runs before the members are destroyed, so the singleton goes while data and the
    // manager still exist.
    ~TEchnologyManagerTest() override { StatisticsManager::destroySingleton(); }

    // Builds a faction that is ready for a round and has a record in both statistics stores. With
    // the default of 0 points it gains nothing from rounds, which suits the tests that only send
    // requests.
    Faction* addFaction(int32_t id, int race, int32_t researchPerRound = 0)
    {
        auto* faction = new Faction(&data);
        faction->id = id;
        faction->setRace(race);
        // The ceiling the research choice is tested against: a level 6 technology is refused for
        // it.
        faction->maxTechlevel = 5;
        // The faction comes with an economy of its own; it is freed here because the next line
        // overwrites the only pointer used to reach it.
        delete faction->resources;
        faction->resources = new FixedResearchEconomy(researchPerRound);
        data.addFaction(faction);
        // Runs after addFaction() so that the new faction is among those registered; research()
        // reads its record through getStatistics().
        data.getStatistics()->registerFactions();
        StatisticsManager::getSingleton()->createFactionStatistics(id, L"", race);
        return faction;
    }
    // Sets the fields the manager's decisions depend on: the core says which tree the technology
    // belongs to, the level is compared with limits, and the points are the cost.
    Technology* add(const std::string& id, int32_t numberId, int32_t core, int32_t level, int32_t points = 100)
    {
        Technology* t = addTechnology(id, numberId);
        t->techCore = core;
        t->level = level;
        t->researchPoints = points;
        return t;
    }
    // What value means depends on the channel: a technology number on 0 and 3, a tree on 2, a
    // level on 5 and 6. techCore names the tree for channel 6. The channel itself is set on the
    // message by broadcast().
    void send(int32_t channel, int32_t faction, int32_t value, int32_t techCore = -1, bool xeno = false)
    {
        TechnologyMessage message(TechnologyMessage::FROM_SCREEN, value, techCore);
        message.firstId = faction;
        message.xenoArchaeology = xeno ? 1 : 0;
        requests.broadcast(message, channel);
    }
    // The string Announcements records when the manager reports a gained technology: said(3, 10)
    // is "3:10@1/1", that is faction 3, technology 10, channel 1, second id 1.
    static std::string said(int32_t faction, int32_t numberId)
    {
        return std::to_string(faction) + ":" + std::to_string(numberId) + "@1/1";
    }

    // The research counts of a faction's match totals, equal in its manager record: max output, main,
    // extra and overall technologies.
    std::vector<int32_t> research(int32_t id) const
    {
        const LayoutStatistics& own = *data.getFaction(id)->getStatistics();
        const FactionStatistics& managed = *StatisticsManager::getSingleton()->getFactionStatistics(id, false);
        EXPECT_EQ(own.maxResearchOutput, managed.maxResearchOutput);
        EXPECT_EQ(own.overallTechs, managed.overallTechs);
        return {own.maxResearchOutput, own.mainTechs, own.extraTechs, own.overallTechs};
    }

    // Declared first, so it is destroyed last and outlives the manager that was given its address.
    GameData data;
    TEchnologyManager manager;
    Announcements announcements;
    MessageDispatcher requests;
};
} // namespace

// With 60 points a round against a cost of 100, the first round leaves 60 and the second reaches
// 120, which completes the target. The surplus 20 stays in that technology's progress and moves to
// no other.
TEST_F(TEchnologyManagerTest, ATargetCompletesOnceItsPointsAreReachedAndTheRestIsLost)
{
    Faction* faction = addFaction(3, RACE_HUMANS, 60);
    Technology* target = add("H1", 10, 2, 1);
    faction->actualResearch = target;
    manager.processResearch();
    EXPECT_EQ(60, faction->researchProgress[target]);
    EXPECT_FALSE(faction->hasTechnology(target));
    EXPECT_TRUE(announcements.seen.empty());
    manager.processResearch();
    EXPECT_TRUE(faction->hasTechnology(target));
    EXPECT_EQ(120, faction->researchProgress[target]);
    EXPECT_EQ(nullptr, faction->actualResearch);
    EXPECT_EQ(std::vector<std::string>{said(3, 10)}, announcements.seen);
    EXPECT_EQ((std::vector<int32_t>{60, 1, 0, 1}), research(3));
}

// Completing X1 brings its diamond follower along at once, while X2, an ordinary follower of the
// same technology, stays to be researched.
TEST_F(TEchnologyManagerTest, OnlyFactionsWithATargetResearchAndJunctionsComeWithTheirTechnology)
{
    Faction* idle = addFaction(1, RACE_XOR, 500);
    Faction* busy = addFaction(2, RACE_XOR, 500);
    Technology* target = add("X1", 10, 2, 1);
    Technology* junction = add("Xor/DiamondTech_11", 11, 0, 1, -1);
    junction->diamond = 1;
    Technology* plain = add("X2", 12, 0, 2);
    Technology::linkRequirement(plain, target);
    Technology::linkRequirement(junction, target);
    busy->actualResearch = target;
    manager.processResearch();
    EXPECT_TRUE(idle->researchProgress.empty());
    EXPECT_TRUE(idle->technologies.empty());
    EXPECT_EQ((std::vector<Technology*>{target, junction}), busy->technologies);
    // The junction is announced before the technology that brought it, although the faction lists
    // them the other way round.
    EXPECT_EQ((std::vector<std::string>{said(2, 11), said(2, 10)}), announcements.seen);
    // Xor's own tree is 0; this target is of the human tree.
    EXPECT_EQ((std::vector<int32_t>{500, 0, 1, 1}), research(2));
    // A faction without a target does not even get its 500 points counted as research output.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0}), research(1));
}

// A technology of the race's own tree counts as main and one of another race's tree as extra.
// RACE_TELLUR gets neither, yet its overall count still rises.
TEST_F(TEchnologyManagerTest, StatisticsCountMainAndExtraTechnologiesOnlyForThePlayableRaces)
{
    struct Case {
        int race;
        int32_t core;
        const char* kind;
    };
    int32_t id = 0;
    for (const Case& c : {Case{RACE_HUMANS, 2, "main"}, Case{RACE_XOR, 0, "main"}, Case{RACE_ARTHROX, 1, "main"},
                          Case{RACE_ARTHROX, 2, "extra"}, Case{RACE_TELLUR, 2, nullptr}}) {
        ++id;
        Faction* faction = addFaction(id, c.race, 1000);
        faction->actualResearch = add("T" + std::to_string(id), id, c.core, 1);
        manager.processResearch();
        // kind is null for the race that gets neither count, so it is tested before a string is
        // built from it.
        const bool main = c.kind && std::string(c.kind) == "main";
        const bool extra = c.kind && std::string(c.kind) == "extra";
        EXPECT_EQ((std::vector<int32_t>{1000, main ? 1 : 0, extra ? 1 : 0, 1}), research(id)) << c.race << "/" << c.core;
    }
}

// Granting an owned technology still lifts its progress from 5 to the full 250, drops it as the
// target and announces it, but does not list it a second time.
TEST_F(TEchnologyManagerTest, AGrantSetsTheProgressClearsTheTargetAndAnnouncesEvenWhenOwned)
{
    Faction* faction = addFaction(4, RACE_HUMANS);
    Technology* owned = add("H1", 10, 2, 1, 250);
    faction->addTechnology(owned);
    faction->researchProgress[owned] = 5;
    faction->actualResearch = owned;
    send(3, 4, 10);
    EXPECT_EQ(250, faction->researchProgress[owned]);
    EXPECT_EQ(nullptr, faction->actualResearch);
    EXPECT_EQ(1u, faction->technologies.size());
    EXPECT_EQ(std::vector<std::string>{said(4, 10)}, announcements.seen);
    EXPECT_EQ(0u, countLines("Xeno-Archology", "log.txt"));

    // An unknown technology and an unknown faction each leave one log line and no announcement, so
    // the count stays at the one from the first grant.
    send(3, 4, 99);
    send(3, 8, 10);
    EXPECT_EQ(1u, announcements.seen.size());
    EXPECT_EQ(1u, countLines("no technology with number id '99'"));
    EXPECT_EQ(1u, countLines("no faction with id '8'"));
}

TEST_F(TEchnologyManagerTest, TreesAreGrantedUpToALevel)
{
    Faction* faction = addFaction(5, RACE_HUMANS);
    add("Ion", 20, 5, 0);
    add("Ion1", 21, 5, 1);
    add("Ion2", 22, 5, 2);
    add("Odd", 23, 12, 0);
    add("Human0", 24, 2, 0);
    add("Human1", 25, 2, 1);
    // Neither number is accepted as a tree: nothing is announced and the faction keeps just tree
    // 2, which it has from its race.
    for (int32_t refused : {15, -1})
        send(2, 5, refused);
    EXPECT_TRUE(announcements.seen.empty());
    EXPECT_EQ(std::vector<int>{2}, faction->techTrees);

    // Channel 2 adds the tree and grants its level 0 alone: Ion comes, Ion1 and Ion2 wait.
    send(2, 5, 5);
    EXPECT_EQ((std::vector<int>{2, 5}), faction->techTrees);
    EXPECT_EQ(std::vector<std::string>{said(5, 20)}, announcements.seen);
    // Tree 12 is no tree a faction keeps, but its level-0 technologies are granted all the same.
    send(2, 5, 12);
    EXPECT_EQ((std::vector<int>{2, 5}), faction->techTrees);
    EXPECT_TRUE(faction->hasTechnology(technology("Odd")));

    announcements.seen.clear();
    // Channel 5 raises all the faction's trees to the given level. Human0 and Human1 come first,
    // then Ion1; Ion is owned already and is not announced again.
    send(5, 5, 1);
    EXPECT_EQ((std::vector<std::string>{said(5, 24), said(5, 25), said(5, 21)}), announcements.seen);
    announcements.seen.clear();
    // Channel 6 does the same for the one tree in techCore, here tree 5 up to level 2, so just
    // Ion2 is new.
    send(6, 5, 2, 5);
    EXPECT_EQ(std::vector<std::string>{said(5, 22)}, announcements.seen);
}

// Unlike a grant on channel 3, this one passes over what is owned without announcing it. Far shows
// that neither the faction's highest level of 5 nor its own trees limit the grant: it has level 9
// and core 7.
TEST_F(TEchnologyManagerTest, GrantingEverythingSkipsLevel50AndTechnologiesWithoutACore)
{
    Faction* faction = addFaction(6, RACE_ARTHROX);
    Technology* owned = add("Owned", 30, 1, 0);
    faction->addTechnology(owned);
    add("Plain", 31, 1, 3);
    add("Hidden", 32, 1, 50);
    add("Coreless", 33, -1, 1);
    add("Far", 34, 7, 9);
    send(4, 6, 0);
    EXPECT_EQ((std::vector<std::string>{said(6, 31), said(6, 34)}), announcements.seen);
    EXPECT_FALSE(faction->hasTechnology(technology("Hidden")));
    EXPECT_FALSE(faction->hasTechnology(technology("Coreless")));
}

TEST_F(TEchnologyManagerTest, TheResearchChoiceRefusesWhatTheScreenWouldNotOffer)
{
    Faction* faction = addFaction(7, RACE_HUMANS);
    Technology* root = add("Root", 40, 2, 0);
    Technology* next = add("Next", 41, 2, 1);
    Technology* locked = add("Locked", 42, 2, 1);
    Technology* high = add("High", 43, 2, 6);
    Technology* other = add("Other", 44, 2, 1);
    locked->name = "[tech_locked_name]";
    Technology::linkRequirement(next, root);
    Technology::linkRequirement(locked, other);
    // High's requirement is owned, so its level, 6 against a highest of 5, is the one reason left
    // to refuse it.
    Technology::linkRequirement(high, root);
    faction->addTechnology(root);

    struct Case {
        int32_t numberId;
        const char* reason;
    };
    // Each refused choice must leave the target empty and log its own reason exactly once.
    for (const Case& c : {Case{40, "is owned already"}, Case{42, "lacks its required technologies"},
                          Case{43, "is above the faction's highest technology level"}}) {
        send(0, 7, c.numberId);
        EXPECT_EQ(nullptr, faction->actualResearch) << c.numberId;
        EXPECT_EQ(1u, countLines(c.reason)) << c.numberId;
    }
    send(0, 7, 41);
    EXPECT_EQ(next, faction->actualResearch);

    // The xeno flag grants at once, whatever the requirements.
    send(0, 7, 42, -1, true);
    EXPECT_TRUE(faction->hasTechnology(locked));
    // Granting a technology other than the target leaves the current research running.
    EXPECT_EQ(next, faction->actualResearch);
    EXPECT_EQ(std::vector<std::string>{said(7, 42)}, announcements.seen);
    EXPECT_EQ(1u, countLines("TEchnologyManager:: Granted Tech through Xeno-Archology: " + locked->name, "log.txt"));
}

// The hook sees each message, even on channels 8 and -1, where no handler follows; on 0, 1 and 7
// it comes before the handler.
TEST_F(TEchnologyManagerTest, TheListenerRunsTheHookFirstAndOnlyChannels0To7ReachAHandler)
{
    class Recording : public TechnologyListener {
    public:
        void technologyHook(TechnologyMessage& m) override { calls.push_back("hook" + std::to_string(m.channel)); }
        void selectResearch(TechnologyMessage&) override { calls.push_back("select"); }
        void technologyResearched(TechnologyMessage&) override { calls.push_back("researched"); }
        void technologyChannel7(TechnologyMessage&) override { calls.push_back("seven"); }
        std::vector<std::string> calls;
    } listener;
    MessageDispatcher source;
    source.addReceiver(&listener, false);
    TechnologyMessage message;
    for (int32_t channel : {0, 1, 7, 8, -1})
        source.broadcast(message, channel);
    EXPECT_EQ((std::vector<std::string>{"hook0", "select", "hook1", "researched", "hook7", "seven", "hook8",
                                        "hook-1"}),
              listener.calls);
}

// The constructor arguments are second id, value and tech core, in that order. Faction and channel
// start at -1, so a sender has to fill them in.
TEST_F(TEchnologyManagerTest, MessagesStartWithoutFactionOrChannelAndCloneWhole)
{
    const TechnologyMessage plain;
    const TechnologyMessage withValue(5, 12);
    const TechnologyMessage withCore(0, 3, 7);
    for (const TechnologyMessage* m : {&plain, &withValue, &withCore}) {
        EXPECT_EQ(219, m->typeId);
        EXPECT_EQ(-1, m->firstId);
        EXPECT_EQ(-1, m->channel);
        EXPECT_EQ(0, m->xenoArchaeology);
    }
    EXPECT_EQ(0, plain.secondId);
    EXPECT_EQ(-1, plain.value);
    EXPECT_EQ(-1, plain.techCore);
    EXPECT_EQ(5, withValue.secondId);
    EXPECT_EQ(-1, withValue.techCore);
    EXPECT_EQ(7, withCore.techCore);

    TechnologyMessage full(3, 42, 6);
    full.firstId = 2;
    full.channel = 3;
    full.xenoArchaeology = 1;
    const auto copy = full.clone();
    const auto* typed = dynamic_cast<const TechnologyMessage*>(copy.get());
    ASSERT_NE(nullptr, typed);
    // Compared through the cloned object's own type, so a clone that dropped a derived field such
    // as techCore 6 would show.
    EXPECT_EQ((std::vector<int32_t>{2, 3, 3, 42, 6, 1}),
              (std::vector<int32_t>{typed->firstId, typed->secondId, typed->channel, typed->value, typed->techCore,
                                    typed->xenoArchaeology}));
}

// The arguments are second id and value: 2 and -1 come back in those places, while the first id
// keeps its default of -1 and the channel is the 1 set before cloning.
TEST_F(TEchnologyManagerTest, TheLobbysSelectionMessageCarriesOneNumber)
{
    TechSelectionMessage message(2, -1);
    message.channel = 1;
    const auto copy = message.clone();
    const auto* typed = dynamic_cast<const TechSelectionMessage*>(copy.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ((std::vector<int32_t>{210, -1, 2, 1, -1}),
              (std::vector<int32_t>{typed->typeId, typed->firstId, typed->secondId, typed->channel, typed->value}));
}
