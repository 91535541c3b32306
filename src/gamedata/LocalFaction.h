#pragma once
// Which faction the local player plays, for names and colours shown to that player: the application installs
// the sources (a client); without them (a headless server) there is no local faction. Process-wide slots,
// main thread.
#include <cstdint>
#include <functional>

class FactionDefinition;

class LocalFaction {
public:
    using Source = std::function<int32_t()>;
    using DefinitionSource = std::function<const FactionDefinition*()>;

    // An empty source uninstalls.
    static void setSource(Source source);
    // -1 without a source.
    static int32_t getId();
    // The local faction itself (its team colours); null without a source or a local faction.
    static void setDefinitionSource(DefinitionSource source);
    static const FactionDefinition* getDefinition();

private:
    static Source& slot();
    static DefinitionSource& definitionSlot();
};
