// Which handler each channel reaches, per listener interface, and whether the broadcast goes on.
#include "core/BattleListener.h"
#include "core/ChatListener.h"
#include "core/DiplomacyListener.h"
#include "core/KeyEventListener.h"
#include "core/MessageDispatcher.h"
#include "core/MissionEventListener.h"
#include "core/MouseEventListener.h"
#include "core/PairNotification.h"
#include "core/PhaseListener.h"
#include "core/SceneEventListener.h"
#include "core/messages/RecordingReceiver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Names = std::vector<std::string>;

// Every overridden handler notes its name and answers true only when named in consuming.
struct Spy {
    // Names pile up in call order and are not cleared between deliveries, so a spy reused for two
    // broadcasts would hold both. expectTable therefore builds a new spy for each row.
    Names seen;
    std::set<std::string> consuming;
    // The name is stored before the answer is worked out, so a handler that consumes the message
    // still shows up in seen. With consuming left empty, every handler answers false.
    bool note(const char* handler) {
        seen.push_back(handler);
        return consuming.count(handler) != 0;
    }
};

// The stringized method name is what lands in seen, so the strings in the tables must match the
// method names letter for letter. The override keyword turns a handler renamed or retyped in the
// interface into a compile error instead of a spy method that is no longer called.
#define SPY_HANDLER(handler, Type) \
    bool handler(Type&) override { return note(#handler); }

// The listener base lets the spy go to deliver() as a MessageReceiver, while the Spy base holds
// the lists the test sets and reads. The other spies are built the same way.
class BattleSpy : public BattleListener, public Spy {
public:
    // Declaration order is not channel order: this handler stands first but is expected on channel
    // 2, and the pause handler stands before the end handler although they belong to channels 7
    // and 6. The numbers are pinned in the BattleChannels table.
    SPY_HANDLER(BattleListenerReadyToRumble, ValueMessage)
    SPY_HANDLER(BattleListenerNewBattle, ValueMessage)
    SPY_HANDLER(BattleListenerNoMoreBattles, ValueMessage)
    SPY_HANDLER(BattleListenerSetParticipantFlag, ValueMessage)
    SPY_HANDLER(BattleListenerInitBattle, ValueMessage)
    SPY_HANDLER(BattleListenerStartBattle, ValueMessage)
    SPY_HANDLER(BattleListenerPauseBattle, ValueMessage)
    SPY_HANDLER(BattleListenerResumeBattle, ValueMessage)
    SPY_HANDLER(BattleListenerEndBattle, ValueMessage)
    SPY_HANDLER(BattleListenerFactionRetreated, ValueMessage)
};

// phaseHook is expected ahead of the channel's own handler, and alone on channels that have none,
// so it must be overridden here for the tables to see it.
class PhaseSpy : public PhaseListener, public Spy {
public:
    SPY_HANDLER(phasePregameLobby, PhaseMessage)
    SPY_HANDLER(phasePregameTechchooser, PhaseMessage)
    SPY_HANDLER(phasePregameResumeGame, PhaseMessage)
    SPY_HANDLER(phaseInitServer, PhaseMessage)
    SPY_HANDLER(phaseInitGamedata, PhaseMessage)
    SPY_HANDLER(phaseInitFinish, PhaseMessage)
    SPY_HANDLER(phaseStrategyPreUpdate, PhaseMessage)
    SPY_HANDLER(phaseStrategyPreRefresh, PhaseMessage)
    SPY_HANDLER(phaseStrategyMain, PhaseMessage)
    SPY_HANDLER(phaseStrategyPost, PhaseMessage)
    SPY_HANDLER(phaseBattlePre, PhaseMessage)
    SPY_HANDLER(phaseBattleMain, PhaseMessage)
    SPY_HANDLER(phaseBattlePost, PhaseMessage)
    SPY_HANDLER(phaseUpdate, PhaseMessage)
    SPY_HANDLER(phaseEnd, PhaseMessage)
    SPY_HANDLER(phaseHook, PhaseMessage)
};

class DiplomacySpy : public DiplomacyListener, public Spy {
public:
    SPY_HANDLER(requestCeasefire, DiplomacyMessage)
    SPY_HANDLER(acceptCeasefire, DiplomacyMessage)
    SPY_HANDLER(refuseCeasefire, DiplomacyMessage)
    SPY_HANDLER(requestAlliance, DiplomacyMessage)
    SPY_HANDLER(acceptAlliance, DiplomacyMessage)
    SPY_HANDLER(refuseAlliance, DiplomacyMessage)
    SPY_HANDLER(declareWar, DiplomacyMessage)
    SPY_HANDLER(giveToGuild, DiplomacyMessage)
    SPY_HANDLER(useGuildBonus, DiplomacyMessage)
    SPY_HANDLER(diplomacyHook, DiplomacyMessage)
};

// Both handlers are expected for one and the same message, so the order inside seen is part of the
// check.
class ChatSpy : public ChatListener, public Spy {
public:
    SPY_HANDLER(ChatListenerShow, TextMessage)
    SPY_HANDLER(ChatListenerRoute, TextMessage)
};

// The handlers take the base GameMessage, which is why the key tests can send a plain one. The
// same holds for the mouse, mission and scene spies.
class KeySpy : public KeyEventListener, public Spy {
public:
    SPY_HANDLER(keyDown, GameMessage)
    SPY_HANDLER(keyUp, GameMessage)
    SPY_HANDLER(keyStroke, GameMessage)
    SPY_HANDLER(filterKeyEvent, GameMessage)
};

class MouseSpy : public MouseEventListener, public Spy {
public:
    SPY_HANDLER(mouseDown, GameMessage)
    SPY_HANDLER(mouseUp, GameMessage)
    SPY_HANDLER(mouseDoubleClick, GameMessage)
    SPY_HANDLER(mouseMove, GameMessage)
    SPY_HANDLER(mouseDrag, GameMessage)
    SPY_HANDLER(filterMouseEvent, GameMessage)
};

class MissionSpy : public MissionEventListener, public Spy {
public:
    SPY_HANDLER(missionEventHook, GameMessage)
    SPY_HANDLER(missionEventChannel1, GameMessage)
    SPY_HANDLER(missionEventChannel0, GameMessage)
};

// sceneEventUnrouted is overridden as well, so that a channel reaching it by mistake would add a
// name to seen and fail the exact comparison.
class SceneSpy : public SceneEventListener, public Spy {
public:
    SPY_HANDLER(sceneEventChannel0, GameMessage)
    SPY_HANDLER(sceneEventChannel1, GameMessage)
    SPY_HANDLER(sceneEventChannel5, GameMessage)
    SPY_HANDLER(sceneEventChannel6, GameMessage)
    SPY_HANDLER(sceneEventChannel9, GameMessage)
    SPY_HANDLER(sceneEventChannel2, GameMessage)
    SPY_HANDLER(sceneEventChannel4, GameMessage)
    SPY_HANDLER(sceneEventChannel3, GameMessage)
    SPY_HANDLER(sceneEventChannel10, GameMessage)
    SPY_HANDLER(sceneEventChannel11, GameMessage)
    SPY_HANDLER(sceneEventUnrouted, GameMessage)
    SPY_HANDLER(sceneEventChannel12, GameMessage)
    SPY_HANDLER(sceneEventChannel8, GameMessage)
    SPY_HANDLER(sceneEventChannel7, GameMessage)
    SPY_HANDLER(sceneEventChannel13, GameMessage)
};

// Keeps two observations apart: what broadcast() answered, and whether the receiver registered
// after the listener was still called.
struct Delivery {
    bool result;
    bool reachedNext;
};

// Broadcasts through a dispatcher whose second receiver shows whether the broadcast went on.
Delivery deliver(MessageReceiver& listener, GameMessage& message, int32_t channel) {
    std::vector<HandledCall> calls;
    RecordingReceiver next("next", calls);
    MessageDispatcher dispatcher;
    // The listener must be registered first, because receivers are called in registration order
    // and next stands for whoever comes after it. Passing false asks for direct delivery: the
    // handlers run inside broadcast() and their answer counts. A queued listener would leave seen
    // empty until it was drained.
    dispatcher.addReceiver(&listener, false);
    dispatcher.addReceiver(&next, false);
    bool result = dispatcher.broadcast(message, channel);
    return {result, !calls.empty()};
}

// One table row. The names in expected are in call order, and an empty list means that the channel
// reaches no handler.
struct ChannelCase {
    int32_t channel;
    Names expected;
};

// Sends the same message once per row, each time to a new spy and through a new dispatcher.
// Reusing the message works because broadcast() stamps the row's channel on it. No spy consumes
// anything here, so the rows test routing and nothing else.
template <typename SpyType>
void expectTable(GameMessage& message, const std::vector<ChannelCase>& table) {
    for (const ChannelCase& c : table) {
        // All rows fail at the same source lines, so the trace adds the channel number that tells
        // them apart.
        SCOPED_TRACE("channel " + std::to_string(c.channel));
        SpyType spy;
        Delivery delivery = deliver(spy, message, c.channel);
        // Comparing the whole list catches a missing handler, an extra one and a wrong order
        // alike.
        EXPECT_EQ(spy.seen, c.expected);
        // With nothing consuming, the broadcast has to answer false and go on, also for rows whose
        // channel reaches no handler.
        EXPECT_FALSE(delivery.result);
        EXPECT_TRUE(delivery.reachedNext);
    }
}

// Channels 0 to 9 each reach exactly one handler, with no hook before it. The rows for 10 and -1
// lie just outside that range on either side and expect silence.
TEST(ListenerTables, BattleChannels) {
    ValueMessage message(MSG_BATTLE_VALUE, -1, 3, 1, 2);
    expectTable<BattleSpy>(message, {{0, {"BattleListenerNewBattle"}},
                                     {1, {"BattleListenerNoMoreBattles"}},
                                     {2, {"BattleListenerReadyToRumble"}},
                                     {3, {"BattleListenerSetParticipantFlag"}},
                                     {4, {"BattleListenerInitBattle"}},
                                     {5, {"BattleListenerStartBattle"}},
                                     {6, {"BattleListenerEndBattle"}},
                                     {7, {"BattleListenerPauseBattle"}},
                                     {8, {"BattleListenerResumeBattle"}},
                                     {9, {"BattleListenerFactionRetreated"}},
                                     {10, {}},
                                     {-1, {}}});
}

// The position in phases fixes the channel, shifted by one, since channel 0 has no phase of its
// own. Reordering the array changes what the test demands.
TEST(ListenerTables, PhaseChannelsAfterHook) {
    const char* phases[] = {"phasePregameLobby",     "phasePregameTechchooser", "phasePregameResumeGame",
                            "phaseInitServer",       "phaseInitGamedata",       "phaseInitFinish",
                            "phaseStrategyPreUpdate", "phaseStrategyPreRefresh", "phaseStrategyMain",
                            "phaseStrategyPost",     "phaseBattlePre",          "phaseBattleMain",
                            "phaseBattlePost",       "phaseUpdate",             "phaseEnd"};
    // These three channels lie outside 1 to 15, so the hook is expected to run alone.
    std::vector<ChannelCase> table = {{0, {"phaseHook"}}, {16, {"phaseHook"}}, {-1, {"phaseHook"}}};
    // Channel 1 takes phases[0], phasePregameLobby, and channel 15 takes phases[14], phaseEnd. The
    // upper bound must stay equal to the number of names in the array.
    for (int32_t k = 1; k <= 15; ++k) {
        table.push_back({k, {"phaseHook", phases[k - 1]}});
    }
    PhaseMessage message(4);
    expectTable<PhaseSpy>(message, table);
}

// Unlike the phases, the actions start at channel 0, so the array index is the channel itself:
// channel 6 expects diplomacyHook and then actions[6], declareWar. Channels 9, 12 and -1 expect
// the hook alone.
TEST(ListenerTables, DiplomacyChannelsAfterHook) {
    const char* actions[] = {"requestCeasefire", "acceptCeasefire", "refuseCeasefire",
                             "requestAlliance",  "acceptAlliance",  "refuseAlliance",
                             "declareWar",       "giveToGuild",     "useGuildBonus"};
    std::vector<ChannelCase> table = {{9, {"diplomacyHook"}}, {12, {"diplomacyHook"}}, {-1, {"diplomacyHook"}}};
    for (int32_t k = 0; k <= 8; ++k) {
        table.push_back({k, {"diplomacyHook", actions[k]}});
    }
    DiplomacyMessage message(0, 1, 2);
    expectTable<DiplomacySpy>(message, table);
}

// The channel does not select a handler here: three unrelated numbers give the same pair of calls,
// in the same order.
TEST(ListenerTables, ChatRoutesBeforeShowingOnAnyChannel) {
    TextMessage message(0, 2, 1, -1, L"hello");
    expectTable<ChatSpy>(message, {{0, {"ChatListenerRoute", "ChatListenerShow"}},
                                   {3, {"ChatListenerRoute", "ChatListenerShow"}},
                                   {42, {"ChatListenerRoute", "ChatListenerShow"}}});
}

// The hook runs on all three channels, and channel 2 shows that it still runs when no channel
// handler follows.
TEST(ListenerTables, MissionHookThenChannelOneOrZero) {
    PairNotification message(1, 2);
    expectTable<MissionSpy>(message, {{0, {"missionEventHook", "missionEventChannel0"}},
                                      {1, {"missionEventHook", "missionEventChannel1"}},
                                      {2, {"missionEventHook"}}});
}

TEST(ListenerTables, SceneEventChannels) {
    // The eleventh handler (sceneEventUnrouted) is reached by no channel.
    std::vector<ChannelCase> table = {{14, {}}, {-1, {}}};
    // The expected name is built from the number, so channel 8 must reach sceneEventChannel8
    // wherever that method is declared. No hook comes first in this interface.
    for (int32_t k = 0; k <= 13; ++k) {
        table.push_back({k, {"sceneEventChannel" + std::to_string(k)}});
    }
    // A plain GameMessage has no clone, which does no harm here because the spy is registered for
    // direct delivery.
    GameMessage message(MSG_OBJECT);
    expectTable<SceneSpy>(message, table);
}

// Channel 1 has a handler in the battle, phase and diplomacy tables, so an empty seen list can be
// put down to the message kind and not to the channel number. Ignoring the message must not end
// the broadcast either.
TEST(ListenerTables, TypedInterfacesIgnoreOtherKinds) {
    GameMessage stranger(MSG_QUIT_REQUEST);
    BattleSpy battle;
    PhaseSpy phase;
    DiplomacySpy diplomacy;
    ChatSpy chat;
    for (MessageReceiver* listener : std::vector<MessageReceiver*>{&battle, &phase, &diplomacy, &chat}) {
        EXPECT_TRUE(deliver(*listener, stranger, 1).reachedNext);
    }
    EXPECT_THAT(battle.seen, IsEmpty());
    EXPECT_THAT(phase.seen, IsEmpty());
    EXPECT_THAT(diplomacy.seen, IsEmpty());
    EXPECT_THAT(chat.seen, IsEmpty());
}

// For battle and phase listeners a handler's true is dropped: the start handler on channel 5
// consumes, yet the broadcast answers false and reaches the next receiver. The key and mouse
// suites below expect the opposite.
TEST(ListenerTables, HandlersAnsweringTrueDoNotStopOrdinaryInterfaces) {
    BattleSpy battle;
    battle.consuming = {"BattleListenerStartBattle"};
    ValueMessage message(MSG_BATTLE_VALUE);
    Delivery delivery = deliver(battle, message, 5);
    EXPECT_FALSE(delivery.result);
    EXPECT_TRUE(delivery.reachedNext);

    PhaseSpy phase;
    // The hook answering true must not hold back phaseEnd on channel 15, so both names are
    // expected.
    phase.consuming = {"phaseHook", "phaseEnd"};
    PhaseMessage phaseMessage;
    EXPECT_TRUE(deliver(phase, phaseMessage, 15).reachedNext);
    EXPECT_THAT(phase.seen, ElementsAre("phaseHook", "phaseEnd"));
}

// Key and mouse listeners answer with the result: a consumed event ends the broadcast.
struct InputCase {
    // Ends up in the test's name through the lambda of the instantiation, so it has to be unique
    // within its suite and made of characters that GoogleTest accepts in names.
    const char* name;
    int32_t channel;
    std::set<std::string> consuming;
    Names expected;
    // One flag serves two checks: it is the expected answer of broadcast(), and its negation says
    // whether the next receiver is reached.
    bool expectedResult;
};

// Keys and mouse share InputCase but need a fixture each, since cases are instantiated per
// fixture.
class KeyEvents : public ::testing::TestWithParam<InputCase> {};

TEST_P(KeyEvents, HookThenChannelHandlerWithItsResult) {
    const InputCase& c = GetParam();
    KeySpy spy;
    spy.consuming = c.consuming;
    GameMessage message(MSG_KEY, -1, -1, c.channel);
    Delivery delivery = deliver(spy, message, c.channel);
    EXPECT_EQ(spy.seen, c.expected);
    EXPECT_EQ(delivery.result, c.expectedResult);
    EXPECT_EQ(delivery.reachedNext, !c.expectedResult);
}

// HookConsumes names keyDown as consuming too, yet expects filterKeyEvent alone, because a hook
// that answers true ends the handling before the channel handler. OtherChannel arms all three
// channel handlers, but channel 0 reaches none of them, so the answer stays false.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyEvents,
    ::testing::Values(
        InputCase{"DownNotConsumed", 1, {}, {"filterKeyEvent", "keyDown"}, false},
        InputCase{"DownConsumed", 1, {"keyDown"}, {"filterKeyEvent", "keyDown"}, true},
        InputCase{"UpConsumed", 2, {"keyUp"}, {"filterKeyEvent", "keyUp"}, true},
        InputCase{"StrokeConsumed", 3, {"keyStroke"}, {"filterKeyEvent", "keyStroke"}, true},
        InputCase{"HookConsumes", 1, {"filterKeyEvent", "keyDown"}, {"filterKeyEvent"}, true},
        InputCase{"OtherChannel", 0, {"keyDown", "keyUp", "keyStroke"}, {"filterKeyEvent"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

class MouseEvents : public ::testing::TestWithParam<InputCase> {};

// Same expectations as for keys: the hook runs first, then the channel's handler if the hook let
// the event pass, and whichever of them answers true ends the broadcast.
TEST_P(MouseEvents, HookThenChannelHandlerWithItsResult) {
    const InputCase& c = GetParam();
    MouseSpy spy;
    spy.consuming = c.consuming;
    GameMessage message(MSG_MOUSE, -1, -1, c.channel);
    Delivery delivery = deliver(spy, message, c.channel);
    EXPECT_EQ(spy.seen, c.expected);
    EXPECT_EQ(delivery.result, c.expectedResult);
    EXPECT_EQ(delivery.reachedNext, !c.expectedResult);
}

// Channels 1 to 5 cover the five mouse handlers. Channel 6 lies past them, so mouseMove is armed
// but not reached, and the hook's false becomes the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseEvents,
    ::testing::Values(
        InputCase{"Move", 1, {}, {"filterMouseEvent", "mouseMove"}, false},
        InputCase{"DownConsumed", 2, {"mouseDown"}, {"filterMouseEvent", "mouseDown"}, true},
        InputCase{"UpConsumed", 3, {"mouseUp"}, {"filterMouseEvent", "mouseUp"}, true},
        InputCase{"DragConsumed", 4, {"mouseDrag"}, {"filterMouseEvent", "mouseDrag"}, true},
        InputCase{"DoubleClickConsumed", 5, {"mouseDoubleClick"}, {"filterMouseEvent", "mouseDoubleClick"}, true},
        InputCase{"HookConsumes", 2, {"filterMouseEvent", "mouseDown"}, {"filterMouseEvent"}, true},
        InputCase{"OtherChannel", 6, {"mouseMove"}, {"filterMouseEvent"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
