#pragma once
// The process setting of a whole match without a window: content/ as working directory, a fresh per-process
// profile folder (USERPROFILE) whose "User.xml" names a free server port, fixed globals (a non-zero random
// seed), a headless engine root for the ship models (or the window test's own root, when one is open) and the
// game-data registries loaded by the loader's own sub-steps. Set up once per test or benchmark process (CTest runs each test in a process of its own).
#include <cstdint>
#include <string>

namespace Ogre {
class DefaultHardwareBufferManager;
class LogManager;
class Root;
} // namespace Ogre

class E2eEnvironment {
public:
    static constexpr int RANDOM_SEED = 4711;

    E2eEnvironment();
    ~E2eEnvironment();
    E2eEnvironment(const E2eEnvironment&) = delete;
    E2eEnvironment& operator=(const E2eEnvironment&) = delete;

    // Sets everything up; false (with the reason in error()) when a step fails.
    bool setUp();
    void tearDown();
    const std::string& error() const { return failure; }
    const std::string& profileFolder() const { return home; }
    // Writes "User.xml" again with a newly probed free port (the retry after a port in use).
    uint16_t writeProfileWithFreePort();

private:
    bool enterContentFolder();
    bool makeProfileFolder();
    void startEngineRoot();
    void loadGameData();
    void releaseGameData();

    std::string failure;
    std::string home;
    std::string previousFolder;
    std::string previousProfile;
    bool hadProfile = false;
    Ogre::LogManager* logManager = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::DefaultHardwareBufferManager* buffers = nullptr;
};
