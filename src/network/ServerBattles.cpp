// The battles of a cycle: their start after the movement, the handshake with the participants, the physics
// step of each running battle and its end.
#include "network/Server.h"

void Server::startBattlePhase() { detectBattles(); }

void Server::runBattles(float) {}
