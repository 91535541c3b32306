#pragma once
// The one process-wide counter of space-unit ids: the last id handed out, 9999 at start, so the first
// unit made in play gets 10000. Main thread only.
#include <cstdint>

class SpaceUnitIDManager {
public:
    static constexpr int32_t INITIAL_LAST_USED_ID = 9999;

    // Increments the last-used id and returns it.
    static int32_t nextID();
    // Raises the last-used id, with a line in "log.txt"; a lower or equal id changes nothing.
    static void setLastUsedID(int32_t id);
    // The same raise without the log line, for ids read from files.
    static void raiseLastUsedID(int32_t id);
    static int32_t getLastUsedID();
    // Back to 9999 (the editor's discard, and tests).
    static void reset();

private:
    static int32_t lastUsedID;
};
