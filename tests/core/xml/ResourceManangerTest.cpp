/*
 * Tests a registry that keeps records under a category and a name, each category being one table
 * for one record type. The tests add, look up, walk, replace and remove records, then compare the
 * table's state and the lines of logResources.txt with what is expected. Ownership is followed
 * through a static count of live records, since some calls delete a record and others only forget
 * it. The fixture deletes what is left in its categories after each test, so a record living on a
 * test's stack has to be out of the tables by then.
 */
#include <set>

#include <gtest/gtest.h>

#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"

namespace {

// A record that counts its live instances, so a test sees which calls delete records.
struct Hull {
    explicit Hull(std::string n) : name(std::move(n)) { ++alive; }
    ~Hull() { --alive; }
    std::string name;
    // Counts stack and heap instances alike, so a test with a local Hull expects one more than the
    // table owns.
    static int alive;
};
int Hull::alive = 0;

struct Font {
    int size = 0;
};

class Registry : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone. Passing true deletes the records still held, so
    // the final count also catches a record that a call dropped without deleting or handing back.
    void TearDown() override
    {
        registry.releaseCategory("ShipHulls", true);
        registry.releaseCategory("Other", true);
        EXPECT_EQ(Hull::alive, 0);
    }
    std::vector<std::string> resourceLog() const { return TempProfile::logLines("logResources.txt"); }

    // Declared before the registry, so the log folder exists before the registry is built and is
    // removed only after it is destroyed.
    TempProfile profile{true};
    ResourceMananger registry;
};

} // namespace

TEST_F(Registry, AMissIsLoggedOnlyInAnExistingCategory)
{
    // The category does not exist yet, and a miss there writes nothing. The first successful add
    // creates the category, after which the same miss is logged.
    EXPECT_EQ(registry.getResource<Hull>("ShipHulls", "Cruiser"), nullptr);
    EXPECT_TRUE(resourceLog().empty());

    ASSERT_TRUE(registry.addResource("ShipHulls", "Frigate", new Hull("Frigate")));
    EXPECT_EQ(registry.getResource<Hull>("ShipHulls", "Cruiser"), nullptr);
    EXPECT_EQ(resourceLog(), std::vector<std::string>{"ShipHulls ---- resource not found: Cruiser"});
    EXPECT_EQ(registry.getResource<Hull>("ShipHulls", "Frigate")->name, "Frigate");
}

TEST_F(Registry, ATakenNameIsRefusedAndTheFirstRecordStays)
{
    Hull* first = new Hull("first");
    // Lives on the stack because the add must refuse it. If the table took it, TearDown would
    // delete an object that never came from new.
    Hull second("second");
    EXPECT_TRUE(registry.addResource("ShipHulls", "Frigate", first));
    EXPECT_FALSE(registry.addResource("ShipHulls", "Frigate", &second));
    EXPECT_EQ(resourceLog(), std::vector<std::string>{"resource 'Frigate' already exists"});
    EXPECT_EQ(registry.getTable<Hull>("ShipHulls")->get("Frigate"), first);
}

TEST_F(Registry, TheSameRecordUnderASecondNameIsRefusedSilently)
{
    Hull* hull = new Hull("h");
    EXPECT_TRUE(registry.addResource("ShipHulls", "Frigate", hull));
    // A table holds a record once, whatever the name. Unlike a taken name, this refusal leaves no
    // log line.
    EXPECT_FALSE(registry.addResource("ShipHulls", "1001", hull));
    EXPECT_TRUE(resourceLog().empty());
    // The check covers one table only, so a second category may index the same record under
    // another key.
    EXPECT_TRUE(registry.addResource("ShipHullsByNumberID", "1001", hull));
    // Two tables now point at one Hull. The second index is released with false, leaving
    // TearDown's release of ShipHulls as the only delete; true in both places would delete it
    // twice.
    registry.releaseCategory("ShipHullsByNumberID", false);
    EXPECT_EQ(Hull::alive, 1);
}

TEST_F(Registry, AnotherRecordTypeIsRefusedNotCast)
{
    Hull* hull = new Hull("h");
    Font font;
    ASSERT_TRUE(registry.addResource("ShipHulls", "Frigate", hull));
    EXPECT_FALSE(registry.addResource("ShipHulls", "Arial", &font));
    EXPECT_EQ(registry.getResource<Font>("ShipHulls", "Frigate"), nullptr);
    EXPECT_EQ(registry.getTable<Font>("ShipHulls"), nullptr);
    EXPECT_EQ(registry.getTable<Hull>("ShipHulls")->size(), 1u);
    // One line for each of the three refused calls above: the add, the lookup and the table
    // request with Font. The size check with the right type adds none.
    const std::vector<std::string> expected(3, "ShipHulls holds another record type");
    EXPECT_EQ(resourceLog(), expected);
}

TEST_F(Registry, AWalkVisitsEachRecordOnce)
{
    registry.addResource("ShipHulls", "only", new Hull("only"));
    ResourceTable<Hull>* table = registry.getTable<Hull>("ShipHulls");
    // remove gives the record back to the caller, who has to delete it. The table itself stays, so
    // the walk below runs on an empty but existing table.
    delete table->remove("only");
    EXPECT_EQ(table->first(), nullptr);
    EXPECT_EQ(table->next(), nullptr);

    for (int n : {1, 2, 50}) {
        // Deletes the records of the round before, which also frees their names: h0 is used again
        // in every round.
        table->clear(true);
        for (int i = 0; i < n; ++i)
            table->add(new Hull("h" + std::to_string(i)), "h" + std::to_string(i));
        // A multiset keeps repeats, so both sizes are needed. With two records, a walk giving h0
        // twice would have size 2 here but only 1 distinct name.
        std::multiset<std::string> seen;
        for (Hull* h = table->first(); h; h = table->next())
            seen.insert(h->name);
        EXPECT_EQ(seen.size(), static_cast<size_t>(n));
        EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), static_cast<size_t>(n));
        EXPECT_EQ(table->next(), nullptr);
    }
}

TEST_F(Registry, RemovingDuringAWalkKeepsTheWalkGoing)
{
    for (int i = 0; i < 20; ++i)
        registry.addResource("ShipHulls", "h" + std::to_string(i), new Hull("h" + std::to_string(i)));
    ResourceTable<Hull>* table = registry.getTable<Hull>("ShipHulls");
    int visited = 0;
    // Visits 1, 3, up to 19 delete the current record, so 10 of 20 remain. By the time next()
    // runs, h may already be deleted; the walk therefore has to find its place without reading
    // that record.
    for (Hull* h = table->first(); h; h = table->next()) {
        ++visited;
        if (visited % 2)
            delete table->remove(h->name);
    }
    EXPECT_EQ(visited, 20);
    EXPECT_EQ(table->size(), 10u);
}

TEST_F(Registry, ClearDeletesRecordsOnlyWhenAsked)
{
    Hull kept("kept");
    registry.addResource("ShipHulls", "kept", &kept);
    // With false the table forgets the record but leaves it alive, which a stack object needs.
    registry.getTable<Hull>("ShipHulls")->clear(false);
    EXPECT_EQ(kept.name, "kept");
    EXPECT_EQ(registry.getTable<Hull>("ShipHulls")->size(), 0u);

    registry.addResource("ShipHulls", "owned", new Hull("owned"));
    // The two are kept, on the stack and no longer in the table, and owned, in the table.
    // clear(true) may delete only the second.
    EXPECT_EQ(Hull::alive, 2);
    registry.getTable<Hull>("ShipHulls")->clear(true);
    EXPECT_EQ(Hull::alive, 1);
    EXPECT_TRUE(registry.addResource("ShipHulls", "again", new Hull("again"))) << "the table stays usable";
}

TEST_F(Registry, ReplaceDeletesTheOldRecordButNeverTheNewOne)
{
    Hull* original = new Hull("original");
    registry.addResource("ShipHulls", "Frigate", original);
    ResourceTable<Hull>* table = registry.getTable<Hull>("ShipHulls");

    // Replacing a record by itself with the delete flag set must not delete it, or the table would
    // hold a dangling pointer.
    EXPECT_TRUE(table->replace(original, "Frigate", true));
    EXPECT_EQ(table->get("Frigate")->name, "original");

    Hull* newer = new Hull("newer");
    // Without the flag a taken name is refused as in a plain add, and newer still belongs to the
    // test. The next call passes true, which deletes original and brings the count from 2 to 1.
    EXPECT_FALSE(table->replace(newer, "Frigate", false));
    EXPECT_EQ(resourceLog(), std::vector<std::string>{"resource 'Frigate' already exists"});
    EXPECT_TRUE(table->replace(newer, "Frigate", true));
    EXPECT_EQ(table->get("Frigate"), newer);
    EXPECT_EQ(Hull::alive, 1);
}

TEST_F(Registry, RemoveHandsTheRecordBack)
{
    registry.addResource("ShipHulls", "Frigate", new Hull("Frigate"));
    Hull* taken = registry.removeResource<Hull>("ShipHulls", "Frigate");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(registry.getResource<Hull>("ShipHulls", "Frigate"), nullptr);
    // The single line comes from the lookup just before; the successful remove logged nothing.
    EXPECT_EQ(resourceLog(), std::vector<std::string>{"ShipHulls ---- resource not found: Frigate"});
    EXPECT_EQ(registry.removeResource<Hull>("ShipHulls", "Frigate"), nullptr);
    EXPECT_EQ(registry.removeResource<Hull>("NoCategory", "Frigate"), nullptr);
    // Adding the record again gives it back to the table, so TearDown deletes it.
    EXPECT_TRUE(registry.addResource("ShipHulls", "Frigate", taken)) << "it is no longer in the table";
}

TEST_F(Registry, AReleasedCategoryStartsAgainEmpty)
{
    // Releasing a category that was never created must do nothing.
    registry.releaseCategory("NoCategory", true);
    registry.addResource("ShipHulls", "a", new Hull("a"));
    registry.addResource("ShipHulls", "b", new Hull("b"));
    registry.releaseCategory("ShipHulls", true);
    EXPECT_EQ(Hull::alive, 0);
    EXPECT_EQ(registry.getTable<Hull>("ShipHulls"), nullptr);

    Font font;
    EXPECT_TRUE(registry.addResource("ShipHulls", "f", &font)) << "a new table for a new record type";
    EXPECT_EQ(registry.getTable<Font>("ShipHulls")->size(), 1u);
    // The Font is a local, so its table is dropped with false before the test ends; TearDown would
    // otherwise release it with true.
    registry.releaseCategory("ShipHulls", false);
}

TEST(ResourceManangerSingleton, DestroyingItFreesTablesButNotRecords)
{
    TempProfile profile(false);
    Hull hull("kept");
    ResourceMananger* first = ResourceMananger::getSingleton();
    EXPECT_EQ(first, ResourceMananger::getSingleton());
    first->addResource("ShipHulls", "kept", &hull);
    ResourceMananger::destroySingleton();
    // Reading the name after the destroy shows that the table went without its record.
    EXPECT_EQ(hull.name, "kept");
    EXPECT_EQ(ResourceMananger::getSingleton()->getTable<Hull>("ShipHulls"), nullptr);
    ResourceMananger::destroySingleton();
    // The second call finds no instance and must accept that.
    ResourceMananger::destroySingleton();
}
