#pragma once
// Starts e2e_headless_player as a child process with a profile folder of its own (USERPROFILE), joining a
// host with a password and writing each round's view digest to a file; reads the digests back. Owned by the
// host test; the destructor ends a child still running.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class HeadlessPlayerProcess {
public:
    // The name the child's client joins with (the host's chat shows it).
    static constexpr const wchar_t* PLAYER_NAME = L"HeadlessPlayer";
    // A talking child's line to everyone, the line it waits for from the host, the tax rate it sets in its first
    // round, and the file beside the digests where it notes what it was shown.
    static constexpr const wchar_t* REMOTE_LINE = L"Greetings from the remote";
    static constexpr const wchar_t* HOST_LINE = L"Greetings from the host";
    static constexpr float REMOTE_TAX_RATE = 0.35f;
    static constexpr const char* TALK_FILE = "talk.txt";
    // What a child that talks in the lobby says there, once it holds a faction.
    static constexpr const wchar_t* LOBBY_LINE = L"Hello from the lobby";

    HeadlessPlayerProcess() = default;
    ~HeadlessPlayerProcess();
    HeadlessPlayerProcess(const HeadlessPlayerProcess&) = delete;
    HeadlessPlayerProcess& operator=(const HeadlessPlayerProcess&) = delete;

    // Starts the child; `rounds` is how many rounds it plays before it leaves. A talking child says its line and
    // sets its tax rate in its first round (rounds must be 2 or more); one that talks in the lobby says its lobby
    // line there and notes the chat it is shown. False when it cannot start.
    bool start(const std::string& host, uint16_t port, const std::string& password, int rounds, bool talk = false,
               bool lobbyTalk = false);
    // Without blocking: true while the child runs.
    bool running();
    // Ends the child (if it still runs) and returns its exit status (-1 when killed or never started).
    int finish();
    // The digests written so far, one per round reached, in order.
    std::vector<std::string> digests() const;
    const std::string& digestFile() const { return file; }
    // A talking child's notes so far, one line each: "chat <text>" per chat line shown, "tax <rate> round 1".
    std::vector<std::string> talkLines() const;
    // The phases the child's client was in (folded), as it wrote them when it stopped; empty before.
    std::vector<int> phasesSeen() const;
    // The child's profile folder (removed with this object); its logs are copied to "logs" there.
    const std::string& profileFolder() const { return profile; }
    // What the child wrote on standard error (its failure line), kept in its profile folder.
    std::string errorOutput() const;

private:
    void removeProfile();
    std::string errorOutputFile() const { return profile + "/stderr.txt"; }

    pid_t child = -1;
    int status = -1;
    std::string file;
    std::string profile;
};
