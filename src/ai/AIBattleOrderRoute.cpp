/*
 * Forwards each MoveUnitsMessage among the incoming unit commands to the order sink and ignores
 * other messages.
 */
#include "ai/AIBattleOrderRoute.h"

#include "ai/AIUnitOrderSink.h"
#include "ships/MoveUnitsMessage.h"

AIBattleOrderRoute::AIBattleOrderRoute(AIUnitOrderSink& sink) : sink(sink) {}

void AIBattleOrderRoute::onUnitCommand(GameMessage& message)
{
    if (auto* order = dynamic_cast<MoveUnitsMessage*>(&message))
        sink.sendUnitOrder(*order);
}
