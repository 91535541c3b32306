/*
 * Keeps borrowed receivers in the order added and passes start records on to them. Null and
 * duplicates are refused in add, so handOn can call the entries without checking them.
 */
#include "frontend/GameStartReceiverList.h"

#include <algorithm>

#include "frontend/GameStartReceiver.h"

void GameStartReceiverList::add(GameStartReceiver* receiver)
{
    if (receiver && std::find(receivers.begin(), receivers.end(), receiver) == receivers.end())
        receivers.push_back(receiver);
}

void GameStartReceiverList::remove(GameStartReceiver* receiver)
{
    // Removing a receiver that is not listed changes nothing.
    receivers.erase(std::remove(receivers.begin(), receivers.end(), receiver), receivers.end());
}

void GameStartReceiverList::handOn(const GameStartParameters& parameters) const
{
    const std::vector<GameStartReceiver*> current = receivers;
    for (GameStartReceiver* receiver : current)
        receiver->startGame(parameters);
}
