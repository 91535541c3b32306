// The layout store: keys in text order, the first layout of a key kept, and which operations destroy layouts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "ships/SpaceshipLayout.h"

namespace {
// Collects the ids of destroyed layouts for all tests in this group. Being a set, it shows that a
// layout was destroyed but not how often.
std::set<int>& destroyed()
{
    static std::set<int> ids;
    return ids;
}

class CountedLayout : public SpaceshipLayout {
public:
    explicit CountedLayout(int id) : SpaceshipLayout(L"L" + std::to_wstring(id), id, nullptr) {}
    // The parameter is gone here, so id is the inherited member. The override relies on a virtual
    // base destructor, which makes deletion through a base pointer register too.
    ~CountedLayout() override { destroyed().insert(id); }
};

std::vector<std::string> keysOf(const ShipLayoutCategory& category)
{
    std::vector<std::string> keys;
    for (const auto& entry : category.layouts)
        keys.push_back(entry.first);
    return keys;
}

class ShipLayoutCategoriesTest : public ::testing::Test {
protected:
    // The collection is static and outlives each test, so it is emptied before the next one
    // begins.
    void SetUp() override { destroyed().clear(); }
};
} // namespace

TEST_F(ShipLayoutCategoriesTest, IdsAreKeyedAsTextAndTheFirstLayoutOfAKeyStays)
{
    ShipLayoutCategories set;
    CountedLayout* nine = new CountedLayout(9);
    CountedLayout* ten = new CountedLayout(10);
    CountedLayout* otherTen = new CountedLayout(10);
    EXPECT_TRUE(set.addLayout(nine, "_user_spaceships"));
    EXPECT_TRUE(set.addLayout(ten, "_user_spaceships"));
    // A refused layout is not taken over, so the test still owns it and deletes it at the end.
    EXPECT_FALSE(set.addLayout(otherTen, "_user_spaceships"));
    ShipLayoutCategory* category = set.findCategory("_user_spaceships");
    ASSERT_NE(nullptr, category);
    // Keys compare as text, and '1' sorts before '9', so id 10 precedes id 9.
    EXPECT_EQ((std::vector<std::string>{"10", "9"}), keysOf(*category));
    EXPECT_EQ(ten, category->layouts.at("10"));
    EXPECT_EQ(nullptr, set.addCategory("_user_spaceships"));
    delete otherTen;
}

TEST_F(ShipLayoutCategoriesTest, WhatDestroysLayouts)
{
    ShipLayoutCategories set;
    set.addLayout(new CountedLayout(1), "a");
    set.addLayout(new CountedLayout(2), "a");
    CountedLayout* third = new CountedLayout(3);
    set.addLayout(third, "b");
    // Merging shares the pointers instead of copying the layouts, so "a" and "c" now hold the same
    // objects.
    set.getOrCreateCategory("c")->mergeFrom(set.findCategory("a"));

    SpaceshipLayout* detached = set.findCategory("a")->removeLayout("2", false);
    EXPECT_TRUE(destroyed().empty());
    // "c" still refers to layout 2, so it must let go before the object is deleted below.
    set.findCategory("c")->removeLayout("2", false);
    delete detached;

    set.removeLayout("1", true); // held by "a" and "c", destroyed once
    EXPECT_EQ((std::set<int>{1, 2}), destroyed());
    EXPECT_EQ(nullptr, set.findCategory("c")->removeLayout("1", false));

    // With false the category goes but its layouts live on, leaving third to be deleted by the
    // test.
    set.removeCategory("b", false);
    EXPECT_EQ(nullptr, set.findCategory("b"));
    EXPECT_EQ(0u, destroyed().count(3));
    delete third;
    // Id 3 is used again below, so its earlier record has to go first.
    destroyed().erase(3);
    {
        ShipLayoutCategory loose("loose");
        loose.putLayout("3", new CountedLayout(3), false);
        loose.clear(true);
    }
    EXPECT_EQ(1u, destroyed().count(3));

    set.addLayout(new CountedLayout(4), "a");
    // Layout 4 is now held by two categories, and clear() must still destroy it only once.
    set.getOrCreateCategory("c")->mergeFrom(set.findCategory("a"));
    set.clear();
    EXPECT_EQ(1u, destroyed().count(4));
    EXPECT_TRUE(set.getCategories().empty());
}

TEST_F(ShipLayoutCategoriesTest, OverwritingAKeyDestroysTheOldLayoutAndADestructorNever)
{
    CountedLayout* kept = new CountedLayout(5);
    {
        ShipLayoutCategory category("x");
        category.putLayout("k", new CountedLayout(6), false);
        // The last argument allows replacing an occupied key: layout 6 is destroyed at once and
        // kept takes its place.
        EXPECT_TRUE(category.putLayout("k", kept, true));
        EXPECT_EQ(1u, destroyed().count(6));
    }
    EXPECT_EQ(0u, destroyed().count(5));
    delete kept;
}
