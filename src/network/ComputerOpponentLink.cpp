/*
 * Keeps one process-wide link pointer, null until install sets it; get returns whatever was
 * installed last.
 */
#include "network/ComputerOpponentLink.h"

namespace {
ComputerOpponentLink*& linkSlot()
{
    static ComputerOpponentLink* link = nullptr;
    return link;
}
} // namespace

void ComputerOpponentLink::install(ComputerOpponentLink* link) { linkSlot() = link; }

ComputerOpponentLink* ComputerOpponentLink::get() { return linkSlot(); }
