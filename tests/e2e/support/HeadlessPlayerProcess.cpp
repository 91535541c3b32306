/*
 * Runs the player program as a child process with a temporary profile folder and reads back the
 * files left there. start() prepares folder, arguments, environment and password pipe before it
 * forks; running() polls and records the exit status, and finish() kills a child that is still
 * there. A positive child means a process not yet waited for. The folder outlives the child, so
 * results can be read until the next start() or the destructor removes them.
 */
#include "e2e/support/HeadlessPlayerProcess.h"
#include "support/TestPaths.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// The password goes through a pipe on the child's standard input, written before the child starts: it
// must fit the pipe's buffer, and a line holds it.
const size_t MAX_PASSWORD_BYTES = 1024;
// Bounds the closing loop when the system's limit is unknown or very high.
const long MAX_CLOSED_DESCRIPTOR = 65536;

// The parent's environment with the child's own profile and temporary folder in place of the parent's.
std::vector<std::string> childEnvironment(const std::string& profile)
{
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        // Searching from position 0 tests the beginning only. The inherited entries must go, as a
        // name listed twice could resolve to the parent's value.
        if (text.rfind("USERPROFILE=", 0) != 0 && text.rfind("TMPDIR=", 0) != 0)
            entries.push_back(text);
    }
    entries.push_back("USERPROFILE=" + profile);
    entries.push_back("TMPDIR=" + profile);
    return entries;
}

// The pointers lead into the strings, which must stay alive and unchanged until the exec; execve()
// needs the closing null.
std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(&text[0]);
    pointers.push_back(nullptr);
    return pointers;
}

bool writeAll(int descriptor, const std::string& bytes)
{
    size_t written = 0;
    // write() may take part of the bytes: if it takes 6 of 10, the next turn sends the other 4.
    while (written < bytes.size()) {
        const ssize_t step = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (step <= 0)
            return false;
        written += static_cast<size_t>(step);
    }
    return true;
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void execChild(int passwordPipe, int errorFile, char* const* argv, char* const* envp)
{
    if (dup2(passwordPipe, STDIN_FILENO) < 0 || dup2(errorFile, STDERR_FILENO) < 0)
        _exit(127);
    // The host's sockets and files stay with the host.
    long last = sysconf(_SC_OPEN_MAX);
    if (last < 0 || last > MAX_CLOSED_DESCRIPTOR)
        last = MAX_CLOSED_DESCRIPTOR;
    // The descriptors passed in are closed here too when above 2; their duplicates at 0 and 2
    // remain.
    for (long descriptor = STDERR_FILENO + 1; descriptor < last; ++descriptor)
        close(static_cast<int>(descriptor));
    execve(argv[0], argv, envp);
    // Reached only when execve() failed; the parent then sees status 127. _exit() skips the exit
    // handlers and stream buffers copied from the parent.
    _exit(127);
}

} // namespace

HeadlessPlayerProcess::~HeadlessPlayerProcess()
{
    // The child has to be gone before its folder is, or it could still be writing there.
    finish();
    removeProfile();
}

bool HeadlessPlayerProcess::start(const std::string& host, uint16_t port, const std::string& password, int rounds,
                                  bool talk, bool lobbyTalk)
{
    if (child > 0 || password.size() > MAX_PASSWORD_BYTES || password.find('\n') != std::string::npos)
        return false;
    removeProfile();
    status = -1;
    std::string pattern = (std::filesystem::temp_directory_path() / "vr-e2e-player-XXXXXX").string();
    if (!mkdtemp(&pattern[0]))
        return false;
    // Recorded at once, so a failure further down still leaves the folder for removeProfile() to
    // find.
    profile = pattern;
    file = profile + "/digests.txt";

    // Every argument is data handed to the program as it is: no shell reads it.
    std::vector<std::string> arguments = {VR_E2E_PLAYER_PROGRAM, host, std::to_string(port), "-",
                                          std::to_string(rounds), file};
    if (talk)
        arguments.push_back("--talk");
    if (lobbyTalk)
        arguments.push_back("--lobby-talk");
    std::vector<std::string> environment = childEnvironment(profile);
    // Built before the fork, since allocating between fork and exec can deadlock if another thread
    // held the allocator's lock.
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);

    const int errorFile = open(errorOutputFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errorFile < 0)
        return false;
    int passwordPipe[2];
    if (pipe(passwordPipe) != 0) {
        close(errorFile);
        return false;
    }
    const bool written = writeAll(passwordPipe[1], password + "\n");
    // Closed before the fork, so the child inherits no writing end and meets the end of input
    // after the line.
    close(passwordPipe[1]);
    if (!written) {
        close(passwordPipe[0]);
        close(errorFile);
        return false;
    }
    const pid_t started = fork();
    if (started == 0)
        execChild(passwordPipe[0], errorFile, argv.data(), envp.data());
    close(passwordPipe[0]);
    close(errorFile);
    if (started < 0)
        return false;
    child = started;
    return true;
}

bool HeadlessPlayerProcess::running()
{
    if (child <= 0)
        return false;
    int result = 0;
    const pid_t reaped = waitpid(child, &result, WNOHANG);
    if (reaped == 0)
        return true;
    // A normal exit with 3 gives 3; an end by a signal or a failed wait gives -1.
    status = reaped == child && WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    // Once waited for, a process id can be reused by the system, so it is forgotten here and not
    // killed later.
    child = -1;
    return false;
}

int HeadlessPlayerProcess::finish()
{
    if (!running())
        return status;
    kill(child, SIGKILL);
    int result = 0;
    pid_t reaped = -1;
    do {
        reaped = waitpid(child, &result, 0);
    } while (reaped < 0 && errno == EINTR);
    // Killed here: whatever it would have returned, it did not finish on its own.
    status = -1;
    child = -1;
    return status;
}

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The child's file: per round "@round N <bytes>\n", the digest's bytes, "\n@end\n"; "@phases ..." at its end.
std::vector<std::string> HeadlessPlayerProcess::digests() const
{
    std::vector<std::string> rounds;
    if (file.empty())
        return rounds;
    const std::string text = readAll(file);
    const std::string head = "@round ";
    const std::string tail = "\n@end\n";
    size_t at = 0;
    while (text.compare(at, head.size(), head) == 0) {
        const size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            break;
        // For "@round 1 5", a newline, "hello" and the end mark, the line ends at 10, the body
        // starts at 11, the mark at 16 and the next round at 22.
        std::istringstream line(text.substr(at + head.size(), lineEnd - at - head.size()));
        long round = 0;
        unsigned long bytes = 0;
        // Rounds must count up from 1 without gaps; at the first mismatch the rounds already read
        // are kept.
        if (!(line >> round >> bytes) || round != static_cast<long>(rounds.size()) + 1)
            break;
        // Comparing bytes with what remains avoids a sum that could overflow, and keeps the
        // position given to compare() within the text.
        const size_t body = lineEnd + 1;
        // A round cut short (the child killed while writing) is not a digest.
        if (bytes > text.size() - body || text.compare(body + bytes, tail.size(), tail) != 0)
            break;
        rounds.push_back(text.substr(body, bytes));
        at = body + bytes + tail.size();
    }
    return rounds;
}

std::string HeadlessPlayerProcess::errorOutput() const
{
    return profile.empty() ? std::string() : readAll(errorOutputFile());
}

std::vector<std::string> HeadlessPlayerProcess::talkLines() const
{
    std::vector<std::string> lines;
    if (profile.empty())
        return lines;
    std::istringstream text(readAll(profile + "/" + TALK_FILE));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

std::vector<int> HeadlessPlayerProcess::phasesSeen() const
{
    std::vector<int> phases;
    if (file.empty())
        return phases;
    const std::string text = readAll(file);
    // The last occurrence counts, since a digest earlier in the file may contain the same text.
    const size_t at = text.rfind("@phases");
    if (at == std::string::npos || (at > 0 && text[at - 1] != '\n'))
        return phases;
    // 7 is the length of "@phases". Without a newline the count becomes huge and substr() stops at
    // the end of the text.
    std::istringstream line(text.substr(at + 7, text.find('\n', at) - at - 7));
    int phase = 0;
    while (line >> phase)
        phases.push_back(phase);
    return phases;
}

void HeadlessPlayerProcess::removeProfile()
{
    if (profile.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    // With both paths empty, the reading methods return empty results instead of looking for
    // removed files.
    profile.clear();
    file.clear();
}
