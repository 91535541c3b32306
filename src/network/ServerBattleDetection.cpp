// The movement inside the star systems after the strategic movement, and which factions meet in battle.
#include "network/Server.h"

void Server::detectBattles() {}

void Server::enterStarlane(Starsystem&, SpaceUnit&) {}
