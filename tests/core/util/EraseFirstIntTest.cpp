/*
 * Checks that erasing a value from an integer vector removes its first occurrence only, keeps the
 * order of the rest, and leaves the vector unchanged when the value is absent or the vector empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Utilities.h"

namespace {

TEST(EraseFirstIntTest, RemovesOnlyTheFirstMatchKeepingTheOrder)
{
    struct Case {
        std::vector<int32_t> values;
        int32_t erased;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{3, 5, 3}, 3, {5, 3}},
        {{3, 5, 3}, 7, {3, 5, 3}},
        {{1, 2, 3, 4}, 3, {1, 2, 4}},
        {{}, 1, {}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> values = c.values;
        eraseFirstInt(c.erased, values);
        EXPECT_EQ(c.expected, values) << "erasing " << c.erased;
    }
}

} // namespace
