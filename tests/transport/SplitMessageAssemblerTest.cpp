/*
 * Checks how SplitMessageAssembler joins the parts of a long message. Parts of one message must
 * arrive in order, with the same message number and total, and the output is filled when the last
 * one is in. A refused part drops what was collected, after which a new message can begin at index
 * 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "transport/SplitMessageAssembler.h"

namespace {

using Result = SplitMessageAssembler::Result;
// Each part except the last must have exactly this size.
const size_t kPart = SplitMessageAssembler::PART_BYTES;

TEST(SplitMessageAssemblerTest, PartsInOrderMakeTheMessage) {
    SplitMessageAssembler assembler;
    std::vector<uint8_t> first(kPart, 1);
    std::vector<uint8_t> last(10, 2);
    std::vector<uint8_t> message;
    EXPECT_EQ(assembler.add(7, 0, 2, first.data(), first.size(), message), Result::Incomplete);
    EXPECT_EQ(assembler.add(7, 1, 2, last.data(), last.size(), message), Result::Complete);
    ASSERT_EQ(message.size(), kPart + 10);
    EXPECT_EQ(message.front(), 1);
    EXPECT_EQ(message.back(), 2);
}

// One row of the table below. The name becomes part of the test name, so it may hold only letters,
// digits and underscores.
struct BadPart {
    const char* name;
    uint32_t message;
    uint32_t index;
    uint32_t total;
    size_t bytes;
};

class BadPartTest : public ::testing::TestWithParam<BadPart> {};

// After a good first part of message 7 (of 3), the next part is one of these.
TEST_P(BadPartTest, IsRefused) {
    SplitMessageAssembler assembler;
    // One byte longer than a full part, so that the oversized case still points to memory the
    // vector owns.
    std::vector<uint8_t> part(kPart + 1, 0);
    std::vector<uint8_t> message;
    ASSERT_EQ(assembler.add(7, 0, 3, part.data(), kPart, message), Result::Incomplete);
    const BadPart& p = GetParam();
    EXPECT_EQ(assembler.add(p.message, p.index, p.total, part.data(), p.bytes, message), Result::Bad);
    EXPECT_TRUE(message.empty());
    // Emptied: a fresh message can start again.
    EXPECT_EQ(assembler.add(8, 0, 2, part.data(), kPart, message), Result::Incomplete);
}

// Each row breaks one rule. SkippedIndex has 5 bytes, which a last part may have, so only the
// missing index 1 is wrong; with a total of 3 the indices end at 2, so index 3 is out of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPartTest,
    ::testing::Values(BadPart{"OtherMessage", 8, 1, 3, kPart}, BadPart{"SkippedIndex", 7, 2, 3, 5},
                      BadPart{"RepeatedIndex", 7, 0, 3, kPart}, BadPart{"OtherTotal", 7, 1, 4, kPart},
                      BadPart{"IndexPastTotal", 7, 3, 3, 5}, BadPart{"ShortMiddlePart", 7, 1, 3, kPart - 1},
                      BadPart{"OversizedPart", 7, 1, 3, kPart + 1}, BadPart{"EmptyPart", 7, 1, 3, 0}),
    [](const ::testing::TestParamInfo<BadPart>& info) { return std::string(info.param.name); });

TEST(SplitMessageAssemblerTest, TotalsBeyondTheCapOrOfOnePartAreRefused) {
    std::vector<uint8_t> part(kPart, 0);
    std::vector<uint8_t> message;
    for (uint32_t total : {0u, 1u, SplitMessageAssembler::MAX_PARTS + 1, 0xFFFFFFFFu}) {
        // A new assembler for each total, so that no refusal can depend on the one before.
        SplitMessageAssembler assembler;
        EXPECT_EQ(assembler.add(1, 0, total, part.data(), part.size(), message), Result::Bad) << total;
    }
    SplitMessageAssembler assembler;
    // The cap itself is still accepted; one more was refused above.
    EXPECT_EQ(assembler.add(1, 0, SplitMessageAssembler::MAX_PARTS, part.data(), part.size(), message),
              Result::Incomplete);
}

}  // namespace
