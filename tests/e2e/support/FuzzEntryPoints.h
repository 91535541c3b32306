#pragma once
// The fuzz entry points: each hands one input to one of the game's readers of outside input in the setting it
// meets it in (the game's content loaded; the packet handlers in a live match with a hostile peer). The
// libFuzzer programs of tests/fuzz and the corpus replay of the e2e tests run the same ones; each also makes
// its own small seeds, the committed corpus.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class E2eEnvironment;
class E2eHost;
class HostileMatch;

// What the entry points share: the environment, set up once, and the live match, played again when an input
// ended it.
class FuzzWorld {
public:
    FuzzWorld();
    ~FuzzWorld();
    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

    // False with the reason in error() when the environment does not set up.
    bool setUp();
    // The match in strategy_main with its peer; null (reason in error()) when it cannot be played.
    HostileMatch* liveMatch();
    // A file of the profile folder for an input that a reader takes by path.
    std::string scratchPath(const std::string& name) const;
    const std::string& error() const { return failure; }

private:
    std::unique_ptr<E2eEnvironment> environment;
    std::unique_ptr<E2eHost> host;
    std::unique_ptr<HostileMatch> match;
    std::string failure;
};

struct FuzzEntryPoint {
    const char* name;  // the corpus folder's name as well: "tests/fuzz/corpus/<name>"
    void (*run)(FuzzWorld& world, const uint8_t* data, size_t size);
    // The entry point's seeds, made from the live match and the content; each a name and its bytes.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> (*seeds)(FuzzWorld& world);
};

const std::vector<FuzzEntryPoint>& fuzzEntryPoints();
// Null for an unknown name.
const FuzzEntryPoint* findFuzzEntryPoint(const std::string& name);
// The committed corpus of the source tree: "<checkout>/tests/fuzz/corpus".
std::string fuzzCorpusFolder();
