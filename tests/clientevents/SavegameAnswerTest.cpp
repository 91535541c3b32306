// The server's answer to a savegame request (184): the file lands under the per-user folder only while a
// request is pending, through a temporary file, and a cut answer changes nothing.
#include <filesystem>
#include <fstream>

#include "clientevents/ClientEventsSupport.h"
#include "network/SavegamePayloads.h"
#include "support/BitStreamCuts.h"

namespace {

using Result = RemoteServer::PacketResult;
namespace fs = std::filesystem;

// A proxy on its own, whose pending request the test sets.
struct SaveServer : RemoteServer {
    // Puts the proxy into the state of waiting for an answer without a request having to be sent;
    // an empty name stands for no request.
    void setPending(const std::string& name) { pendingSaveGame = name; }
};

// Runs a lone proxy against a temporary profile, with a recording host and two recording screens.
// A test sets the pending name, feeds in an answer and then checks the files on disk, the trace
// and whether the request is still open.
class SavegameAnswer : public ::testing::Test {
protected:
    SavegameAnswer()
    {
        eventTrace().clear();
        // The new manager must be in place before the two screens are created, as their calls are
        // what the tests read from the trace.
        ScreenManager::replaceSingleton(new ScreenManager());
        pane = std::make_unique<ContentPane>("MainMenu");
        menuPane = std::make_unique<ContentPane>("IngameMainMenu");
        new EventScreen(pane.get(), "MainMenu");
        new EventScreen(menuPane.get(), "IngameMainMenu");
        ClientHost::set(&host);
        source = profile.writeFile("source.sav", content);
    }
    // The host's address is withdrawn and the manager destroyed here, in the body, while the host
    // and both panes still exist; members are destroyed only after the body has run.
    ~SavegameAnswer() override
    {
        ClientHost::set(nullptr);
        ScreenManager::destroySingleton();
    }

    // Takes the id from the first byte and so needs a message that is not empty. The cut test
    // calls the proxy directly for that reason.
    Result handle(const BitStream& message)
    {
        BitStream in(message.getData(), message.getNumberOfBytesUsed());
        return server.handleEventMessage(message.getData()[0], in);
    }
    // The file's content is read from the source path, not passed in, so the expected result of a
    // save is the text in content.
    BitStream answer(bool success) const
    {
        BitStream stream;
        SavegamePayloads::writeSavegameAnswer(stream, success, source);
        return stream;
    }
    fs::path savedFile(const std::string& name) const
    {
        return fs::path(profile.path()) / "Documents" / "My Games" / "Halcyrex Studios" / "Vardane Reach" / name;
    }
    int folderFiles() const
    {
        const fs::path folder = savedFile("");
        // A missing folder counts as no files; the directory iterator would throw on it.
        if (!fs::exists(folder))
            return 0;
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // The logs live in the same folder.
            const bool log = fs::relative(entry.path(), folder).begin()->string() == "logs";
            count += entry.is_regular_file() && !log ? 1 : 0;
        }
        return count;
    }

    TempProfile profile{true};
    RecordingHost host;
    std::unique_ptr<ContentPane> pane;
    std::unique_ptr<ContentPane> menuPane;
    SaveServer server;
    // The closing words differ from the filling, so a file that lost its end would not compare
    // equal.
    std::string content = std::string(2000, 'v') + "end of the savegame";
    std::string source;
};

TEST_F(SavegameAnswer, SuccessWritesThePendingFileUnderTheUserFolder)
{
    // The name has a backslash and a subfolder that the test does not create: the save must turn
    // the one into a path separator and make the other. The menu still hears the name as it was
    // requested.
    server.setPending("savegames\\match one.xml");
    EXPECT_EQ(handle(answer(true)), Result::Handled);
    const fs::path saved = savedFile("savegames/match one.xml");
    EXPECT_EQ(readTextFile(saved.string()), content);
    EXPECT_EQ(folderFiles(), 1);  // no temporary file left behind
    EXPECT_EQ(server.getPendingSaveGame(), "");
    EXPECT_EQ(eventTrace(), (std::vector<std::string>{"MainMenu.hideNetworkStatus",
                                                      "IngameMainMenu.onSaveGameAnswered savegames\\match one.xml saved",
                                                      "message [GAME_HAS_BEEN_SAVED]"}));
    EXPECT_FALSE(server.isDownloading());
}

TEST_F(SavegameAnswer, SuccessReplacesAnOlderFileOfTheName)
{
    fs::create_directories(savedFile(""));
    // The temporary stream is closed at the end of this statement, so the older text is on disk
    // before the answer arrives.
    std::ofstream(savedFile("old.xml")) << "older content";
    server.setPending("old.xml");
    EXPECT_EQ(handle(answer(true)), Result::Handled);
    EXPECT_EQ(readTextFile(savedFile("old.xml").string()), content);
}

// An answer nobody asked for is read and accepted as a message but must not put a file on the
// player's disk.
TEST_F(SavegameAnswer, SuccessWithoutARequestWritesNothing)
{
    EXPECT_EQ(handle(answer(true)), Result::Handled);
    EXPECT_EQ(folderFiles(), 0);
    EXPECT_EQ(traceCount("message [GAME_HAS_BEEN_SAVED]"), 0);
}

TEST_F(SavegameAnswer, FailureShowsTheMessageAndEndsTheRequest)
{
    server.setPending("a.xml");
    EXPECT_EQ(handle(answer(false)), Result::Handled);
    EXPECT_EQ(folderFiles(), 0);
    EXPECT_EQ(traceCount("message [GAME_COULD_NOT_BE_SAVED]"), 1);
    EXPECT_EQ(server.getPendingSaveGame(), "");
    // A late success for the ended request is ignored.
    EXPECT_EQ(handle(answer(true)), Result::Handled);
    EXPECT_EQ(folderFiles(), 0);
}

TEST_F(SavegameAnswer, AFileThatCannotBeWrittenIsReported)
{
    // A folder in the way of the file.
    fs::create_directories(savedFile("blocked.xml") / "inside");
    server.setPending("blocked.xml");
    EXPECT_EQ(handle(answer(true)), Result::Handled);
    EXPECT_EQ(traceCount("message [GAME_COULD_NOT_BE_SAVED]"), 1);
    EXPECT_EQ(server.getPendingSaveGame(), "");
    EXPECT_TRUE(fs::is_directory(savedFile("blocked.xml")));
    EXPECT_FALSE(fs::exists(savedFile("blocked.xml.tmp")));
}

// The in-game menu reports the save only now, with the outcome the player sees in the message box.
TEST_F(SavegameAnswer, TheInGameMenuHearsTheOutcomeOfItsOwnRequestOnly)
{
    struct Case {
        const char* what;
        const char* pending;  // empty: no request
        bool success;
        bool blocked;         // a folder in the way of the file
        const char* heard;    // empty: nothing
    };
    // Each request has its own file name, so the file or folder one case leaves behind cannot
    // influence the next.
    const Case cases[] = {
        {"written", "a.xml", true, false, "IngameMainMenu.onSaveGameAnswered a.xml saved"},
        {"refused by the server", "b.xml", false, false, "IngameMainMenu.onSaveGameAnswered b.xml failed"},
        {"not writable here", "c.xml", true, true, "IngameMainMenu.onSaveGameAnswered c.xml failed"},
        {"no request", "", true, false, ""},
    };
    for (const Case& c : cases) {
        eventTrace().clear();
        if (c.blocked)
            fs::create_directories(savedFile(c.pending) / "inside");
        server.setPending(c.pending);
        EXPECT_EQ(handle(answer(c.success)), Result::Handled) << c.what;
        int heard = 0;
        // Counts calls that begin with this name whatever their outcome, so a second report with a
        // different result would be noticed; the exact text is checked separately below.
        for (const std::string& call : eventTrace())
            heard += call.rfind("IngameMainMenu.onSaveGameAnswered", 0) == 0 ? 1 : 0;
        EXPECT_EQ(heard, *c.heard ? 1 : 0) << c.what;
        if (*c.heard)
            EXPECT_EQ(traceCount(c.heard), 1) << c.what;
    }
}

TEST_F(SavegameAnswer, ACutAnswerChangesNothing)
{
    const BitStream whole = answer(true);
    server.setPending("cut.xml");
    for (size_t length = 0; length < whole.getNumberOfBytesUsed(); ++length) {
        SCOPED_TRACE(length);
        eventTrace().clear();
        BitStream cut = firstBitsOf(whole, length * 8);
        BitStream in(cut.getData(), cut.getNumberOfBytesUsed());
        // The id comes from the whole message, because the shortest cut is empty.
        EXPECT_EQ(server.handleEventMessage(whole.getData()[0], in), Result::Malformed);
        EXPECT_TRUE(eventTrace().empty());
        // The request stays open after a cut answer, unlike after a failure, which ends it.
        EXPECT_EQ(server.getPendingSaveGame(), "cut.xml");
        EXPECT_EQ(folderFiles(), 0);
    }
}

}  // namespace
