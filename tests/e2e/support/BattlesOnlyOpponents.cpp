/*
 * Supplies AI clients on request and installs one static link that lasts until the process ends.
 */
#include "e2e/support/BattlesOnlyOpponents.h"

#include "ai/AIClient.h"

SessionPlayer* BattlesOnlyOpponents::createClient(const std::wstring& name) { return new AIClient(name); }

void BattlesOnlyOpponents::install()
{
    static BattlesOnlyOpponents link;
    ComputerOpponentLink::install(&link);
}
