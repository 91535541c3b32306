/*
 * Checks the records in which the planner keeps what it knows, and the store that holds them. A
 * record's flags say which of its fields are known, and the tests build on that: a pattern
 * compares the fields its own flags mark, and removing a record clears its flags while old values
 * stay behind. The store keeps a table per category, grows it in steps and hands freed records out
 * again. The record tests use facts built by hand, the store tests a fresh store each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/planner/AIFactStore.h"

namespace {

AIFactLocation at(int type, int id, float x, float y, float z)
{
    AIFactLocation location;
    location.type = type;
    location.id = id;
    location.x = x;
    location.y = y;
    location.z = z;
    return location;
}

// A ship fact with every field known.
AIFact fullShip()
{
    AIFact fact;
    fact.flags = 0x3ff;
    fact.category = WMFC_SHIP;
    fact.id = 11;
    fact.index = 2;
    fact.faction = 3;
    fact.value = 1.5f;
    fact.location = at(0, 4, 10.0f, 20.0f, 30.0f);
    fact.componentKind = 1;
    fact.type = 10;
    fact.factClass = 5;
    fact.unitCommand = 16;
    return fact;
}

TEST(AIFactTest, PatternsMatchOnASubsetOfFlagsAndEveryMarkedField)
{
    const AIFact record = fullShip();
    // The edits change the pattern and leave the record alone. The row with an unmarked difference
    // marks the id, 0x2, and changes the faction, whose bit is 0x8, so the difference is not
    // looked at. The type of a location is not compared, though its id and coordinates are.
    const struct {
        const char* name;
        uint32_t flags;
        void (*edit)(AIFact&);
        bool expected;
    } cases[] = {
        {"category only", 0x1, [](AIFact&) {}, true},
        {"other category", 0x1, [](AIFact& p) { p.category = WMFC_PLANET; }, false},
        {"no flags", 0x0, [](AIFact& p) { p.id = 99; }, true},
        {"id", 0x2, [](AIFact&) {}, true},
        {"other id", 0x2, [](AIFact& p) { p.id = 12; }, false},
        {"unmarked field differs", 0x2, [](AIFact& p) { p.faction = 7; }, true},
        {"other index", 0x4, [](AIFact& p) { p.index = 3; }, false},
        {"other faction", 0x8, [](AIFact& p) { p.faction = -1; }, false},
        {"other value", 0x20, [](AIFact& p) { p.value = 1.25f; }, false},
        {"other component kind", 0x40, [](AIFact& p) { p.componentKind = 0; }, false},
        {"other type", 0x80, [](AIFact& p) { p.type = 0; }, false},
        {"other class", 0x100, [](AIFact& p) { p.factClass = 4; }, false},
        {"other unit command", 0x200, [](AIFact& p) { p.unitCommand = 4; }, false},
        {"location of another type", 0x10, [](AIFact& p) { p.location.type = 1; }, true},
        {"location z apart by 0.5", 0x10, [](AIFact& p) { p.location.z += 0.5f; }, false},
        {"location x apart by less than the tolerance", 0x10, [](AIFact& p) { p.location.x += 0.0000001f; },
         true},
        {"location of another id", 0x10, [](AIFact& p) { p.location.id = 5; }, false},
        {"everything", 0x3ff, [](AIFact&) {}, true},
    };
    for (const auto& c : cases) {
        AIFact pattern = record;
        pattern.flags = c.flags;
        c.edit(pattern);
        EXPECT_EQ(c.expected, AIFact::matches(record, pattern)) << c.name;
    }

    AIFact lacking = record;
    // 0x3ff without 0x200 leaves 0x1ff. The pattern asks for 0x201, and though both hold unit
    // command 16, the record does not mark it as known: equal values are not enough.
    lacking.flags = 0x3ff & ~0x200u;
    AIFact pattern = record;
    pattern.flags = 0x201;
    EXPECT_FALSE(AIFact::matches(lacking, pattern)) << "a bit the record lacks";
}

TEST(AIFactTest, DefaultFactAndLocationWritesAndCopies)
{
    const AIFact fresh;
    EXPECT_EQ(0u, fresh.flags);
    EXPECT_EQ(0, fresh.used);
    EXPECT_EQ(-1, fresh.category);
    EXPECT_EQ(-1, fresh.location.type);
    EXPECT_EQ(-1, fresh.location.id);

    AIFact fact;
    fact.setLocation(at(0, 4, 1.0f, 2.0f, 3.0f));
    EXPECT_EQ(0x10u, fact.flags);
    EXPECT_EQ(1, fact.changed);
    fact.setLocation(at(2, 4, 1.0f, 2.0f, 3.0f)); // only the type differs: equal
    // The mark is written anew by each call: the first write moved the id from -1 to 4 and gave 1,
    // the equal second one takes it back to 0. Whoever needs it has to read it before the next
    // write.
    EXPECT_EQ(0, fact.changed);
    EXPECT_EQ(2, fact.location.type);           // but copied all the same

    AIFact target;
    // Both marks are set beforehand to show that copyFields takes over flags and fields but leaves
    // the target's own changed and used as they are.
    target.changed = 1;
    target.used = 1;
    target.copyFields(fullShip());
    EXPECT_EQ(0x3ffu, target.flags);
    EXPECT_EQ(11, target.id);
    EXPECT_EQ(16, target.unitCommand);
    EXPECT_EQ(1, target.changed);
    EXPECT_EQ(1, target.used);
}

TEST(AIFactTest, DescribeNamesEveryKnownField)
{
    const struct {
        const char* name;
        void (*build)(AIFact&);
        const char* expected;
    } cases[] = {
        {"bare category", [](AIFact& f) { f.category = WMFC_ASTEROIDS; }, "WMFC_ASTEROIDS"},
        {"ship with every field", [](AIFact& f) { f = fullShip(); },
         "WMFC_SHIP ID:11 Index:2 Faction:3 Value:1.5 Location:starsystem 4 (10,20,30) CompType:shipcomponent "
         "UnitCommand:colonize Type:Miner Class:support"},
        {"star system",
         [](AIFact& f) {
             f.category = WMFC_STARSYSTEM;
             f.flags = 0x1 | 0x4 | 0x20;
             // For a star system the index is printed as the wanted reinforcements, and the value
             // decides between the words: 0.5 gives explored, 0 gives unexplored.
             f.index = 3;
             f.value = 0.5f;
         },
         "WMFC_STARSYSTEM Wanted Reinforcements:3 explored"},
        {"unexplored star system",
         [](AIFact& f) {
             f.category = WMFC_STARSYSTEM;
             f.flags = 0x21;
             f.value = 0.0f;
         },
         "WMFC_STARSYSTEM unexplored"},
        {"planet roles",
         [](AIFact& f) {
             f.category = WMFC_PLANET;
             f.flags = 0x101;
             f.factClass = 2;
         },
         "WMFC_PLANET PlanetType:Research"},
        {"invalid planet role",
         [](AIFact& f) {
             f.category = WMFC_PLANET;
             f.flags = 0x101;
             f.factClass = 9;
         },
         "WMFC_PLANET PlanetType:INVALID"},
        {"planet-component need",
         [](AIFact& f) {
             f.category = WMFC_NEEDS;
             f.flags = 0x1 | 0x40 | 0x80 | 0x100;
             // The component kind picks the names. With kind 0, type 11 reads shipyard and class 0
             // defense; the next row leaves the kind unmarked, and the same type comes out as the
             // plain number 11.
             f.componentKind = 0;
             f.type = 11;
             f.factClass = 0;
         },
         "WMFC_NEEDS CompType:planetcomponent Type:shipyard Class:defense"},
        {"type and class without a component kind",
         [](AIFact& f) {
             f.category = WMFC_NEEDS;
             f.flags = 0x1 | 0x80 | 0x100;
             f.type = 11;
             f.factClass = 3;
         },
         "WMFC_NEEDS Type:11 Class:3"},
        {"other component kind",
         [](AIFact& f) {
             f.category = WMFC_NEEDS;
             f.flags = 0x1 | 0x40;
             f.componentKind = 7;
         },
         "WMFC_NEEDS CompType:unknown"},
        {"location without an id, used",
         [](AIFact& f) {
             f.category = WMFC_SHIP;
             f.flags = 0x11;
             f.location = at(1, -1, 0.5f, 0.0f, -2.0f);
             // The used mark has no bit among these flags, yet it is printed. The id of -1 is left
             // out of the location text.
             f.used = 1;
         },
         "WMFC_SHIP Location:starlane (0.5,0,-2) (Used)"},
    };
    for (const auto& c : cases) {
        AIFact fact;
        fact.flags = 0x1;
        c.build(fact);
        EXPECT_EQ(c.expected, fact.describe()) << c.name;
    }
}

TEST(AIFactStoreTest, ARemovedRecordIsReusedWithItsOldFieldsAndOnlyItsCategoryKnown)
{
    AIFactStore store;
    AIFact pattern = fullShip();
    AIFact* first = store.addCopy(pattern);
    AIFact* second = store.addCopy(pattern);
    ASSERT_TRUE(first && second);
    first->used = 1;
    store.dirty = 0;
    store.remove(first);
    EXPECT_EQ(1, store.dirty);
    EXPECT_EQ(0u, first->flags);
    EXPECT_EQ(0, first->used);
    EXPECT_EQ(second, store.findFirst(pattern, false)) << "a freed record is absent to queries";

    second->changed = 0;
    store.remove(second);
    // Last freed, first reused.
    AIFact* reused = store.add(WMFC_SHIP);
    EXPECT_EQ(second, reused);
    EXPECT_EQ(first, store.add(WMFC_SHIP));
    EXPECT_EQ(AIFact::FIELD_CATEGORY, reused->flags);
    // A reused record still holds id 11 and unit command 16, but their bits are off. Whoever adds
    // a record has to write a field before marking it, or the stale value counts as known.
    EXPECT_EQ(11, reused->id);
    EXPECT_EQ(16, reused->unitCommand);
    EXPECT_EQ(0, reused->changed) << "same category as before";
    EXPECT_EQ(1, store.add(WMFC_PLANET)->changed) << "a new record had category -1";

    store.remove(reused);
    store.remove(reused); // twice: the record must not be handed out twice
    EXPECT_EQ(reused, store.add(WMFC_SHIP));
    EXPECT_NE(reused, store.add(WMFC_SHIP));
}

TEST(AIFactStoreTest, GrowingByEightKeepsEveryRecord)
{
    AIFactStore store;
    // Filling INITIAL_RECORDS leaves the capacity alone, the next record adds GROWTH, and the last
    // one, a single record beyond that, adds GROWTH a second time.
    const int total = AIFactTable::INITIAL_RECORDS + AIFactTable::GROWTH + 1;
    for (int i = 0; i < total; ++i) {
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
        pattern.category = WMFC_NEEDS;
        pattern.id = i;
        ASSERT_NE(nullptr, store.addCopy(pattern));
        if (i + 1 == AIFactTable::INITIAL_RECORDS) {
            EXPECT_EQ(AIFactTable::INITIAL_RECORDS, store.table(WMFC_NEEDS).getCapacity());
        }
    }
    EXPECT_EQ(AIFactTable::INITIAL_RECORDS + 2 * AIFactTable::GROWTH, store.table(WMFC_NEEDS).getCapacity());
    for (int i = 0; i < total; ++i) {
        AIFact pattern;
        pattern.flags = AIFact::FIELD_ID;
        // The category picks the table although its bit is not set in the pattern. Record i must
        // then be found at index i, so growing has kept the order too.
        pattern.category = WMFC_NEEDS;
        pattern.id = i;
        const AIFact* found = store.findFirst(pattern, false);
        ASSERT_NE(nullptr, found) << i;
        EXPECT_EQ(&store.table(WMFC_NEEDS).record(i), found);
    }
}

TEST(AIFactStoreTest, CategoryMinusOneSearchesEveryTableInCategoryOrder)
{
    AIFactStore store;
    for (int category : {WMFC_NEEDS, WMFC_PLANET, WMFC_STARSYSTEM}) {
        AIFact* fact = store.add(category);
        fact->flags |= AIFact::FIELD_ID;
        fact->id = 5;
    }
    // This ship has no id marked, so the id pattern must pass it by. The other three were added as
    // need, planet and star system but come back in the order of their tables.
    store.add(WMFC_SHIP)->used = 1;
    AIFact pattern;
    pattern.flags = AIFact::FIELD_ID;
    pattern.id = 5;
    std::vector<AIFact*> found;
    EXPECT_TRUE(store.collect(pattern, found, false));
    ASSERT_EQ(3u, found.size());
    EXPECT_EQ(WMFC_PLANET, found[0]->category);
    EXPECT_EQ(WMFC_STARSYSTEM, found[1]->category);
    EXPECT_EQ(WMFC_NEEDS, found[2]->category);
    EXPECT_EQ(found[0], store.findFirst(pattern, false));

    pattern.category = WMFC_STARSYSTEM;
    EXPECT_EQ(found[1], store.findFirst(pattern, false)) << "one table only";

    // The last argument of findFirst and collect asks for unused records alone: with true the
    // marked star system is skipped, with false it is still found. markUnused takes the same
    // pattern and frees it for the next search.
    found[1]->used = 1;
    EXPECT_EQ(nullptr, store.findFirst(pattern, true));
    EXPECT_EQ(found[1], store.findFirst(pattern, false));
    std::vector<AIFact*> none;
    EXPECT_FALSE(store.collect(pattern, none, true));
    store.markUnused(pattern);
    EXPECT_EQ(0, found[1]->used);

    // For a category without a table, both the search and add answer with null, so the result of
    // add has to be checked before it is written to.
    pattern.category = 9;
    EXPECT_EQ(nullptr, store.findFirst(pattern, false)) << "no such table";
    EXPECT_EQ(nullptr, store.add(9));
}

} // namespace
