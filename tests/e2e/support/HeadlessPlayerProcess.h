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
    HeadlessPlayerProcess() = default;
    ~HeadlessPlayerProcess();
    HeadlessPlayerProcess(const HeadlessPlayerProcess&) = delete;
    HeadlessPlayerProcess& operator=(const HeadlessPlayerProcess&) = delete;

    // Starts the child; `rounds` is how many rounds it plays before it leaves. False when it cannot start.
    bool start(const std::string& host, uint16_t port, const std::string& password, int rounds);
    // Without blocking: true while the child runs.
    bool running();
    // Ends the child (if it still runs) and returns its exit status (-1 when killed or never started).
    int finish();
    // The digests written so far, one per round reached, in order.
    std::vector<std::string> digests() const;
    const std::string& digestFile() const { return file; }

private:
    pid_t child = -1;
    int status = -1;
    std::string file;
    std::string profile;
};
