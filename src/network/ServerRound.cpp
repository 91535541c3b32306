// The strategic movement along the star lanes and the end of a round: construction, economy, research,
// visibility, statistics and the autosave.
#include "network/Server.h"

void Server::endRound() {}

void Server::updateBeforeBattle() {}

void Server::sendUnitVisibility(bool) {}

void Server::sendStatistics() {}
