#pragma once
// The game data's way to the hull records of the ship data: the ship side (or a test) installs a resolver
// from hull id to HullFacts; without one every hull is unknown. One process-wide slot, main thread only; the
// resolver owns what it returns.
#include <functional>
#include <string>

struct HullFacts;

class HullDirectory {
public:
    using Resolver = std::function<const HullFacts*(const std::string& hullId)>;

    // An empty resolver uninstalls.
    static void setResolver(Resolver resolver);
    // Null for an empty id, an unknown hull or without a resolver (the resolver logs its own misses).
    static const HullFacts* find(const std::string& hullId);

private:
    static Resolver& slot();
};
