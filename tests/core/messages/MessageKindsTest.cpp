// The core's message kinds: what their constructors fill in and that a clone copies everything.
#include "core/CameraMessage.h"
#include "core/DiplomacyMessage.h"
#include "core/PairNotification.h"
#include "core/PhaseMessage.h"
#include "core/TextMessage.h"
#include "core/ValueMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Clones a message and checks the fields that the kinds share, leaving the payload to the caller.
// The channel is set first, so that the copy is compared with a value other than the initial -1.
// Returns null if the copy is not a Kind, which is why callers assert on the result before reading
// it.
template <typename Kind>
std::unique_ptr<Kind> cloneOf(Kind& original, int32_t channel) {
    original.channel = channel;
    std::unique_ptr<GameMessage> copy = original.clone();
    EXPECT_NE(copy.get(), &original);
    auto* typed = dynamic_cast<Kind*>(copy.get());
    EXPECT_NE(typed, nullptr) << "a clone keeps the kind";
    // copy and typed point to the same object, so the first owner lets go before the second takes
    // over. Otherwise it would be deleted twice.
    copy.release();
    std::unique_ptr<Kind> result(typed);
    if (result) {
        EXPECT_EQ(result->typeId, original.typeId);
        EXPECT_EQ(result->firstId, original.firstId);
        EXPECT_EQ(result->secondId, original.secondId);
        EXPECT_EQ(result->channel, channel);
    }
    return result;
}

// A null clone is the base kind's answer, and code that queues copies has to expect it.
TEST(MessageKinds, BaseKindHasNoCopy) {
    GameMessage base(MSG_QUIT_REQUEST);
    EXPECT_EQ(base.clone(), nullptr);
    EXPECT_EQ(base.firstId, -1);
    EXPECT_EQ(base.secondId, -1);
    EXPECT_EQ(base.channel, -1);
}

TEST(MessageKinds, SceneChangeRequest) {
    ValueMessage message = makeSceneChangeMessage(2, 10017);
    EXPECT_EQ(message.typeId, MSG_SCENE_CHANGE);
    EXPECT_EQ(message.firstId, -1);
    EXPECT_EQ(message.secondId, -1);
    EXPECT_EQ(message.value1, 2);
    EXPECT_EQ(message.value2, 10017);
    auto copy = cloneOf(message, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value1, 2);
    EXPECT_EQ(copy->value2, 10017);
}

TEST(MessageKinds, PhaseMessage) {
    PhaseMessage message(12);
    EXPECT_EQ(message.typeId, MSG_PHASE);
    auto copy = cloneOf(message, 9);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 12);
    EXPECT_EQ(PhaseMessage().value, -1);
}

// The two forms fill secondId differently: the constructor puts its first argument there, while
// withDetails() leaves 0. withDetails(4, 2, 150) sets party1 to 4, party2 to -1 and the details to
// 2 and 150.
TEST(MessageKinds, DiplomacyForms) {
    DiplomacyMessage relation(1, 4, 6);
    EXPECT_EQ(relation.typeId, MSG_DIPLOMACY);
    EXPECT_EQ(relation.firstId, -1);
    EXPECT_EQ(relation.secondId, 1);
    EXPECT_EQ(relation.party1, 4);
    EXPECT_EQ(relation.party2, 6);

    DiplomacyMessage guild = DiplomacyMessage::withDetails(4, 2, 150);
    EXPECT_EQ(guild.firstId, -1);
    EXPECT_EQ(guild.secondId, 0);
    EXPECT_EQ(guild.party1, 4);
    EXPECT_EQ(guild.party2, -1);
    auto copy = cloneOf(guild, 7);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->party1, 4);
    EXPECT_EQ(copy->party2, -1);
    EXPECT_EQ(copy->detail1, 2);
    EXPECT_EQ(copy->detail2, 150);
}

TEST(MessageKinds, TextMessageCopiesItsText) {
    // The arguments are not in field order: the first, 3, becomes secondId and the third, 5,
    // becomes firstId.
    auto original = std::make_unique<TextMessage>(3, 2, 5, 17, L"gr\u00fc\u00dfe");
    EXPECT_EQ(original->typeId, MSG_TEXT);
    EXPECT_EQ(original->firstId, 5);
    EXPECT_EQ(original->secondId, 3);
    auto copy = cloneOf(*original, 2);
    original.reset();  // the copy owns its own text
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 17);
    EXPECT_EQ(copy->text, L"gr\u00fc\u00dfe");
}

TEST(MessageKinds, CameraMessage) {
    CameraMessage message(10005, Ogre::Vector3(1.5f, -2.0f, 3.25f));
    EXPECT_EQ(message.typeId, MSG_CAMERA);
    auto copy = cloneOf(message, 4);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 10005);
    // These coordinates are exact in binary floating point, and a copy must match them without
    // tolerance.
    EXPECT_EQ(copy->position, Ogre::Vector3(1.5f, -2.0f, 3.25f));
}

TEST(MessageKinds, PairNotification) {
    PairNotification message(10001, 10002);
    EXPECT_EQ(message.typeId, MSG_PAIR_NOTIFICATION);
    EXPECT_EQ(message.firstId, -1);
    // The 3 is set by the constructor and comes from neither argument.
    EXPECT_EQ(message.secondId, 3);
    auto copy = cloneOf(message, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->partyA, 10001);
    EXPECT_EQ(copy->partyB, 10002);
}

}  // namespace
