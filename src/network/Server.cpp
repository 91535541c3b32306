#include "network/Server.h"

#include "gamedata/GameData.h"

Server::~Server()
{
    delete gameData;
}

void Server::update(float) {}
