// The order message's forms and the listener's dispatch: every order reaches the catch-all handler, then the
// handler of its kind; nothing is consumed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MessageDispatcher.h"
#include "core/xml/TempProfile.h"
#include "gamedata/UnitCommandType.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/UnitCommandListener.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {

// Records which handlers an order reached, by name.
class RecordingListener : public UnitCommandListener {
public:
    // Takes the base message type, so it also runs for messages that are not unit orders. Each
    // handler appends its name, which lets the tests compare the order of the calls as well as
    // their number.
    void onUnitCommand(GameMessage&) override { calls.push_back("any"); }
    void onIdle(MoveUnitsMessage&) override { calls.push_back("idle"); }
    void onWarp(MoveUnitsMessage&) override { calls.push_back("warp"); }
    void onEmpTarget(MoveUnitsMessage&) override { calls.push_back("emp_target"); }
    void onEmpArea(MoveUnitsMessage&) override { calls.push_back("emp_area"); }
    void onScan(MoveUnitsMessage&) override { calls.push_back("scan"); }
    void onTacticalscan(MoveUnitsMessage&) override { calls.push_back("tacticalscan"); }
    void onXenoresearch(MoveUnitsMessage&) override { calls.push_back("xenoresearch"); }
    void onFighterreturn(MoveUnitsMessage&) override { calls.push_back("fighterreturn"); }
    void onSublightfield(MoveUnitsMessage&) override { calls.push_back("sublightfield"); }
    void onLetRepair(MoveUnitsMessage&) override { calls.push_back("let_repair"); }
    std::vector<std::string> calls;
};

} // namespace

TEST(UnitCommandListenerTest, EachKindReachesItsOwnHandlerAfterTheCatchAll)
{
    // The last four rows are kinds without a handler of their own; they must stop at the catch-all
    // and not fall into a neighbouring handler.
    const struct {
        int32_t kind;
        std::vector<std::string> calls;
    } cases[] = {
        {UNITCOMMAND_IDLE, {"any", "idle"}},
        {UNITCOMMAND_WARP, {"any", "warp"}},
        {UNITCOMMAND_EMP_AREA, {"any", "emp_area"}},
        {UNITCOMMAND_EMP_TARGET, {"any", "emp_target"}},
        {UNITCOMMAND_SCAN, {"any", "scan"}},
        {UNITCOMMAND_XENORESEARCH, {"any", "xenoresearch"}},
        {UNITCOMMAND_FIGHTERRETURN, {"any", "fighterreturn"}},
        {UNITCOMMAND_LET_REPAIR, {"any", "let_repair"}},
        {UNITCOMMAND_TACTICALSCAN, {"any", "tacticalscan"}},
        {UNITCOMMAND_SUBLIGHTFIELD, {"any", "sublightfield"}},
        {27, {"any"}},
        {UNITCOMMAND_NONE, {"any"}},
        {-1, {"any"}},
        {1000, {"any"}},
    };
    for (const auto& c : cases) {
        // A new listener for each kind, since the recorded calls would otherwise add up over the
        // rows.
        RecordingListener listener;
        MoveUnitsMessage order(false, 3, 17, c.kind, -1);
        // False means not consumed, and it is expected for known and unknown kinds alike.
        EXPECT_FALSE(listener.handleMessage(order)) << c.kind;
        EXPECT_EQ(listener.calls, c.calls) << c.kind;
    }
}

TEST(UnitCommandListenerTest, OrdersAreNeverConsumedSoLaterReceiversGetThem)
{
    MessageDispatcher dispatcher;
    RecordingListener first;
    RecordingListener second;
    dispatcher.addReceiver(&first, false);
    dispatcher.addReceiver(&second, false);
    MoveUnitsMessage order(false, 1, 5, UNITCOMMAND_WARP, -1);
    sendMessage(order, dispatcher);
    // The channel was not set by this test; sending the order fills it in.
    EXPECT_EQ(order.channel, MoveUnitsMessage::LISTENER_KIND);
    // Looking at the second receiver is enough: had the first one consumed the order, nothing
    // would have arrived here.
    EXPECT_EQ(second.calls, (std::vector<std::string>{"any", "warp"}));
}

TEST(UnitCommandListenerTest, AnotherKindOfMessageReachesOnlyTheCatchAll)
{
    RecordingListener listener;
    // Carries the type id of a unit order but is a plain GameMessage. A listener that went by the
    // id alone would cast it to a class it is not and read fields it does not have.
    GameMessage other(MSG_MOVE_UNITS);
    listener.handleMessage(other);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"any"});
}

TEST(MoveUnitsMessageTest, BuildersSetTheDocumentedDefaults)
{
    const MoveUnitsMessage empty = MoveUnitsMessage::createEmpty();
    EXPECT_EQ(empty.typeId, MSG_MOVE_UNITS);
    EXPECT_EQ(empty.issuerId(), -1);
    EXPECT_EQ(empty.secondId, 5);
    EXPECT_EQ(empty.commandKind, UNITCOMMAND_NONE);
    EXPECT_EQ(empty.extra, -1);
    EXPECT_TRUE(empty.unitIds.empty());

    // A unit id of -1 stands for no unit and leaves the list empty, whereas 0 is a real id and is
    // kept, as the order to a point below shows.
    const MoveUnitsMessage noUnit(true, 4, -1, UNITCOMMAND_ATTACK, 9);
    EXPECT_TRUE(noUnit.unitIds.empty());
    EXPECT_TRUE(noUnit.queued);
    EXPECT_EQ(noUnit.targetId, 9);

    const MoveUnitsMessage toPoint = MoveUnitsMessage::createToPosition(
        4, false, 0, UNITCOMMAND_MOVE, Ogre::Vector3(1, 2, 3), -1, 7, true);
    EXPECT_EQ(toPoint.unitIds, std::vector<int32_t>{0});
    EXPECT_EQ(toPoint.targetPosition, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(toPoint.extra, 7);
    EXPECT_TRUE(toPoint.flag2);
}

TEST(MoveUnitsMessageTest, RoundTripCarriesEveryFieldAndTheChannel)
{
    // The coordinates are exactly representable as floats, so they can be compared for equality
    // after the round trip.
    MoveUnitsMessage order = MoveUnitsMessage::createToPosition(6, true, 11, UNITCOMMAND_JUMP,
                                                                Ogre::Vector3(-5.5f, 0.25f, 1e6f), 42, 3, true);
    order.unitIds.push_back(12);
    order.channel = 5;
    BitStream stream;
    // Eleven 32-bit values and two single bits make 354 bits. The size check catches a field that
    // is added to or dropped from the format.
    order.serialize(stream);
    // int32 issuer, channel, two bits, kind, target, 3 floats, extra, count, two ids.
    EXPECT_EQ(stream.getNumberOfBitsUsed(), 32u * 11 + 2);

    MoveUnitsMessage read = MoveUnitsMessage::createEmpty();
    read.unitIds.push_back(99); // reading appends
    ASSERT_TRUE(read.deserialize(stream));
    EXPECT_EQ(read.issuerId(), 6);
    EXPECT_EQ(read.channel, 5);
    // This value is not among the streamed fields; the 5 is already set by createEmpty().
    EXPECT_EQ(read.secondId, 5);
    EXPECT_TRUE(read.queued);
    EXPECT_TRUE(read.flag2);
    EXPECT_EQ(read.commandKind, UNITCOMMAND_JUMP);
    EXPECT_EQ(read.targetId, 42);
    EXPECT_EQ(read.targetPosition, Ogre::Vector3(-5.5f, 0.25f, 1e6f));
    EXPECT_EQ(read.extra, 3);
    // The 99 put in beforehand stays in front of the two ids read, so a message that is reused for
    // reading keeps its old ids unless they are cleared.
    EXPECT_EQ(read.unitIds, (std::vector<int32_t>{99, 11, 12}));

    std::unique_ptr<GameMessage> copy = read.clone();
    // The cast succeeds only if clone() made a full order and not just a copy of the base part.
    auto* cloned = dynamic_cast<MoveUnitsMessage*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->unitIds, read.unitIds);
}

TEST(MoveUnitsMessageTest, ShortOrHostileStreamsAreRefusedWithoutCrash)
{
    TempProfile profile(true);
    MoveUnitsMessage order(false, 2, 8, UNITCOMMAND_MOVE, -1);
    BitStream whole;
    order.serialize(whole);
    // Steps of 7 cut inside values as well as between them. With one id the stream has 10 x 32 + 2
    // = 322 bits, so the last cut, at 315, lacks only part of that id and must still fail.
    for (size_t bits = 0; bits < whole.getNumberOfBitsUsed(); bits += 7) {
        BitStream cut = firstBitsOf(whole, bits);
        MoveUnitsMessage read = MoveUnitsMessage::createEmpty();
        EXPECT_FALSE(read.deserialize(cut)) << bits;
        EXPECT_LE(read.unitIds.size(), 1u);
    }

    BitStream hostile;
    MoveUnitsMessage header(false, 2, -1, UNITCOMMAND_MOVE, -1);
    header.unitIds.clear();
    // A header claiming two billion ids with none behind it.
    header.serialize(hostile);
    // Without ids the count is the last value written, so going back 32 bits makes the next write
    // replace just the count.
    hostile.setWriteOffset(hostile.getNumberOfBitsUsed() - 32);
    hostile.writeInt32(2000000000);
    MoveUnitsMessage read = MoveUnitsMessage::createEmpty();
    // The count has to be checked against the bits that are left before it is used: room for two
    // billion ids of 4 bytes would be about 8 GB.
    EXPECT_FALSE(read.deserialize(hostile));
    EXPECT_TRUE(read.unitIds.empty());

    BitStream negative;
    header.serialize(negative);
    negative.setWriteOffset(negative.getNumberOfBitsUsed() - 32);
    negative.writeInt32(-4);
    // A negative count is no list at all: refused like a forged one.
    MoveUnitsMessage none = MoveUnitsMessage::createEmpty();
    // A loop up to a negative count would simply not run and the read would pass as an empty list,
    // so this needs a check of its own.
    EXPECT_FALSE(none.deserialize(negative));
    EXPECT_TRUE(none.unitIds.empty());
}
