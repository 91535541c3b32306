/*
 * Checks that a definition group returns its items in ascending number and deletes them only when
 * it was created as owning. A counter raised by each destructor shows the moment of every
 * deletion, so a leak and a double delete both change the expected count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/DefinitionGroup.h"

namespace {

// Counts its own destructions so a test can see who deleted what.
struct Counted {
    explicit Counted(int& deaths) : deaths(deaths) {}
    ~Counted() { ++deaths; }
    // A reference, so the count outlives the object; the counter must be declared before anything
    // that refers to it.
    int& deaths;
};

TEST(DefinitionGroupTest, ItemsComeInAscendingNumber) {
    int a = 1, b = 2, c = 3;
    DefinitionGroup<int> group("lasers");
    group.setItem(3, &c);
    group.setItem(-1, &a);
    group.setItem(2, &b);
    std::vector<int> numbers;
    for (const auto& entry : group.getItems()) {
        numbers.push_back(entry.first);
    }
    EXPECT_EQ(numbers, (std::vector<int>{-1, 2, 3}));
    EXPECT_EQ(group.getName(), "lasers");
    EXPECT_EQ(group.getItem(2), &b);
    EXPECT_EQ(group.getItem(7), nullptr);
}

TEST(DefinitionGroupTest, OnlyAnOwningGroupDeletesItsItems) {
    int deaths = 0;
    Counted shared(deaths);
    {
        DefinitionGroup<Counted> borrowed("hulls");
        borrowed.setItem(1, &shared);
        // Replacing an item with itself must not delete it in a borrowing group; shared lives on
        // the stack.
        borrowed.setItem(1, &shared);
    }
    EXPECT_EQ(deaths, 0);
    {
        DefinitionGroup<Counted> owning("humans/EngineGlow", true);
        owning.setItem(1, new Counted(deaths));
        owning.setItem(1, new Counted(deaths));  // the replaced one goes at once
        EXPECT_EQ(deaths, 1);
        owning.setItem(2, new Counted(deaths));
        // Removing hands the item to the caller without deleting it, so the count stays at 1 until
        // the delete below.
        Counted* taken = owning.removeItem(2);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(deaths, 1);
        delete taken;
        EXPECT_EQ(owning.removeItem(2), nullptr);
    }
    // One replaced, one deleted by hand, and the last one deleted with the group.
    EXPECT_EQ(deaths, 3);
}

}  // namespace
