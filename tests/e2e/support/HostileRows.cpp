#include "e2e/support/HostileRows.h"

std::vector<HostileRow> hostileRows(const GameData&, int32_t)
{
    return {};
}

HostileRow lastHostileRow()
{
    return {"one 40 MB message", std::vector<uint8_t>(40u * 1024u * 1024u, 0)};
}
