#pragma once
// Which faction the local player plays, for names shown to that player: the application installs a source
// (a client); without one (a headless server) there is no local faction. One process-wide slot, main thread.
#include <cstdint>
#include <functional>

class LocalFaction {
public:
    using Source = std::function<int32_t()>;

    // An empty source uninstalls.
    static void setSource(Source source);
    // -1 without a source.
    static int32_t getId();

private:
    static Source& slot();
};
