#include "network/ClientGameFlow.h"

#include <string>

#include "core/Logging.h"

bool ClientGameFlow::handleMessage(GameMessage&)
{
    // The commands are the client's protocol side's; nothing consumes them yet.
    return false;
}

void ClientGameFlow::ready()
{
    ++readyCount;
    logNetwork("Client: GameFlowClientReady. Current Phase: " + std::to_string(phase));
}

void ClientGameFlow::connectionError() { logNetwork("Client: connection error"); }
