#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MessageDispatcher.h"
#include "network/CommandPayloads.h"
#include "network/NetworkCommand.h"
#include "network/NetworkCommandListener.h"
#include "transport/BitStream.h"

namespace {

NetworkCommand fullCommand() {
    NetworkCommand command(4, 21, 0, 3);
    command.firstId = 2;
    command.channel = 1;
    command.mResultCode = 8;
    command.mUnitId = 501;
    command.mTargetIndex = 2;
    command.mLayoutId = 66;
    command.mDefinitionName = "orbital_shipyard";
    command.mName = L"Neu-\u00d6land \u661f";
    command.mShipId = 900;
    command.mLayoutName = "Laser Mk II";
    command.mPosition[0] = 1.5f;
    command.mPosition[1] = -2.25f;
    command.mPosition[2] = 1000.0f;
    command.mRequester = 12;
    command.mText = L"f\u00fcr die Flotte";
    command.mConstructionId = 14;
    return command;
}

void expectSamePayload(const NetworkCommand& a, const NetworkCommand& b) {
    EXPECT_EQ(a.typeId, MSG_NETWORK_COMMAND);
    EXPECT_EQ(a.firstId, b.firstId);
    EXPECT_EQ(a.channel, b.channel);
    EXPECT_EQ(a.mConstructionType, b.mConstructionType);
    EXPECT_EQ(a.mPlanetId, b.mPlanetId);
    EXPECT_EQ(a.mSlotId, b.mSlotId);
    EXPECT_EQ(a.mResultCode, b.mResultCode);
    EXPECT_EQ(a.mUnitId, b.mUnitId);
    EXPECT_EQ(a.mTargetIndex, b.mTargetIndex);
    EXPECT_EQ(a.mLayoutId, b.mLayoutId);
    EXPECT_EQ(a.mDefinitionName, b.mDefinitionName);
    EXPECT_EQ(a.mName, b.mName);
    EXPECT_EQ(a.mShipId, b.mShipId);
    EXPECT_EQ(a.mLayoutName, b.mLayoutName);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.mPosition[i], b.mPosition[i]);
    }
    EXPECT_EQ(a.mText, b.mText);
    EXPECT_EQ(a.mConstructionId, b.mConstructionId);
}

TEST(NetworkCommandTest, ConstructorsSetTheirFieldsAndLeaveDefaults) {
    const NetworkCommand byType(4, 10, 5, 2);
    EXPECT_EQ(byType.typeId, MSG_NETWORK_COMMAND);
    EXPECT_EQ(byType.mConstructionType, 4);
    EXPECT_EQ(byType.mPlanetId, 10);
    EXPECT_EQ(byType.secondId, 5);
    EXPECT_EQ(byType.mSlotId, 2);
    EXPECT_EQ(byType.firstId, -1);
    EXPECT_EQ(byType.channel, -1);
    EXPECT_EQ(byType.mResultCode, 0);
    EXPECT_EQ(byType.mConstructionId, -1);

    const NetworkCommand byKind(10, 2, 5);
    EXPECT_EQ(byKind.mConstructionType, -1);
    EXPECT_EQ(byKind.mPlanetId, 10);
    EXPECT_EQ(byKind.mSlotId, 2);
    EXPECT_EQ(byKind.secondId, 5);

    const NetworkCommand rename(10, std::wstring(L"Ny\u00e4"));
    EXPECT_EQ(rename.secondId, 0);
    EXPECT_EQ(rename.mName, L"Ny\u00e4");
    EXPECT_EQ(rename.mSlotId, -1);

    const NetworkCommand progress(77);
    EXPECT_EQ(progress.secondId, 1);
    EXPECT_EQ(progress.mUnitId, 77);
    EXPECT_EQ(progress.mPlanetId, -1);
}

TEST(NetworkCommandTest, CloneCopiesEveryField) {
    const NetworkCommand original = fullCommand();
    std::unique_ptr<GameMessage> copy = original.clone();
    auto* command = dynamic_cast<NetworkCommand*>(copy.get());
    ASSERT_NE(command, nullptr);
    expectSamePayload(*command, original);
    EXPECT_EQ(command->secondId, original.secondId);
    EXPECT_EQ(command->mRequester, original.mRequester);
}

TEST(NetworkCommandTest, ClientReaderGetsEveryFieldWithSecondIdThree) {
    const NetworkCommand sent = fullCommand();
    BitStream stream;
    CommandPayloads::writeCommandToClient(stream, sent, [](BitStream& s) { s.writeInt32(4242); });
    int32_t planetForm = 0;
    NetworkCommand read(-1, -1, -1);
    ASSERT_TRUE(CommandPayloads::readCommandOnClient(stream, read,
                                                     [&](BitStream& s) { return s.readInt32(planetForm); }));
    expectSamePayload(read, sent);
    EXPECT_EQ(read.secondId, 3);
    EXPECT_EQ(read.mRequester, 12);
    EXPECT_EQ(planetForm, 4242);
}

TEST(NetworkCommandTest, ServerReaderGivesSecondIdFiveAndNoRequester) {
    const NetworkCommand sent = fullCommand();
    BitStream stream;
    CommandPayloads::writeCommandToServer(stream, sent);
    NetworkCommand read(-1, -1, -1);
    ASSERT_TRUE(CommandPayloads::readCommandOnServer(stream, read));
    expectSamePayload(read, sent);
    EXPECT_EQ(read.secondId, 5);
    EXPECT_EQ(read.mRequester, -1);
}

TEST(NetworkCommandTest, CutCommandLeavesTheTargetUntouched) {
    BitStream whole;
    CommandPayloads::writeCommandToServer(whole, fullCommand());
    // Every byte boundary of the message, field boundaries among them.
    for (size_t bytes = 1; bytes < whole.getNumberOfBytesUsed(); ++bytes) {
        BitStream cut(whole.getData(), bytes);
        NetworkCommand read(99, 98, 97);
        EXPECT_FALSE(CommandPayloads::readCommandOnServer(cut, read)) << bytes;
        EXPECT_EQ(read.mPlanetId, 99);
        EXPECT_EQ(read.secondId, 97);
        EXPECT_EQ(read.firstId, -1);
        EXPECT_EQ(cut.getReadOffset(), 0u);
    }
    // A planet form that does not read refuses the client's message too.
    BitStream stream(whole.getData(), whole.getNumberOfBytesUsed());
    NetworkCommand read(99, 98, 97);
    EXPECT_FALSE(CommandPayloads::readCommandOnClient(stream, read, [](BitStream&) { return false; }));
    EXPECT_EQ(read.mPlanetId, 99);
}

// Records which of its parts a command reached, in order.
class RecordingListener : public NetworkCommandListener {
public:
    std::vector<std::string> calls;
    bool startConstruction(NetworkCommand&) override { return note("1"); }
    bool abortConstruction(NetworkCommand&) override { return note("4"); }
    bool removeConstruction(NetworkCommand&) override { return note("6"); }
    bool renamePlanet(NetworkCommand&) override { return note("9"); }
    bool constructionEvent(NetworkCommand&) override { return note("0"); }
    bool unassignedConstructionEvent(NetworkCommand&) override { return note("-1"); }
    bool constructionResult(NetworkCommand&) override { return note("2"); }
    bool structureProgress(NetworkCommand&) override { return note("8"); }
    bool networkCommandHook(NetworkCommand&) override { return note("hook"); }

private:
    bool note(const std::string& what) {
        calls.push_back(what);
        return true;  // a handler's answer must not end the broadcast
    }
};

TEST(NetworkCommandTest, ListenerCallsTheHookThenTheChannelHandler) {
    struct Case {
        int32_t channel;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {1, {"hook", "1"}},  {4, {"hook", "4"}},  {6, {"hook", "6"}}, {9, {"hook", "9"}},
        {0, {"hook", "0"}},  {-1, {"hook", "-1"}}, {2, {"hook", "2"}}, {8, {"hook", "8"}},
        {7, {"hook"}},       {3, {"hook"}},        {5, {"hook"}},      {10, {"hook"}},
    };
    for (const Case& c : cases) {
        RecordingListener listener;
        NetworkCommand command(5, 1, 0);
        command.channel = c.channel;
        EXPECT_FALSE(listener.handleMessage(command)) << c.channel;
        EXPECT_EQ(listener.calls, c.expected) << c.channel;
    }
}

TEST(NetworkCommandTest, ListenerIgnoresOtherMessages) {
    RecordingListener listener;
    GameMessage other(MSG_TEXT, -1, -1, 1);
    EXPECT_FALSE(listener.handleMessage(other));
    EXPECT_TRUE(listener.calls.empty());
}

TEST(NetworkCommandTest, LaterReceiversStillGetTheCommand) {
    RecordingListener first;
    RecordingListener direct;
    RecordingListener queued;
    MessageDispatcher source;
    source.addReceiver(&first, false);
    source.addReceiver(&direct, false);
    source.addReceiver(&queued, true);
    NetworkCommand command(5, 1, 0);
    source.broadcast(command, 9);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"hook", "9"}));
    EXPECT_EQ(direct.calls, (std::vector<std::string>{"hook", "9"}));
    ASSERT_EQ(queued.getQueuedCount(), 1u);
    queued.processMessages();
    EXPECT_EQ(queued.calls, (std::vector<std::string>{"hook", "9"}));
}

}  // namespace
