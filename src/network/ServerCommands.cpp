// The server's handlers of the players' orders and requests.
#include "network/Server.h"

void Server::handleSelfDestruct(int32_t, int) {}
