/*
 * Checks whether a connection could be started and remembers the answer; no socket is opened and
 * update does nothing.
 */
#include "network/Client.h"

#include <arpa/inet.h>

#include "core/Logging.h"
#include "gamedata/GameData.h"

namespace {

bool isStartableHost(const std::string& host)
{
    if (host == "localhost")
        return true;
    // inet_pton returns 1 only for a complete dotted IPv4 address, so other host names and IPv6
    // are refused.
    in_addr address;
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

} // namespace

Client::~Client()
{
    delete gameData;
}

bool Client::connect(const std::string& host, uint16_t port, const std::string&)
{
    connecting = port != 0 && isStartableHost(host);
    logNetwork(connecting ? "Client: connection started" : "!! Client: can't connect");
    return connecting;
}

void Client::update(float) {}
