#include "ships/UnitCommandListener.h"

UnitCommandListener::UnitCommandListener() = default;

UnitCommandListener::~UnitCommandListener() = default;

bool UnitCommandListener::handleMessage(GameMessage& message)
{
    onUnitCommand(message);
    return false;
}

void UnitCommandListener::onUnitCommand(GameMessage&) {}
