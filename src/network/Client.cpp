#include "network/Client.h"

#include "gamedata/GameData.h"

Client::~Client()
{
    delete gameData;
}

void Client::update(float) {}
