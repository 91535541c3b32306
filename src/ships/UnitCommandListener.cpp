/*
 * Routes unit orders to virtual handlers. handleMessage passes the message to onUnitCommand first
 * and then, for a move-units message, to dispatchKind, which picks the kind's handler from a table
 * of member pointers. The handlers are empty here, so a subclass overrides just those it acts on.
 */
#include "ships/UnitCommandListener.h"

#include "gamedata/UnitCommandType.h"
#include "ships/MoveUnitsMessage.h"

UnitCommandListener::UnitCommandListener() = default;

UnitCommandListener::~UnitCommandListener() = default;

bool UnitCommandListener::handleMessage(GameMessage& message)
{
    // Called before the type test, so the catch-all also sees messages that are not
    // MoveUnitsMessage.
    onUnitCommand(message);
    // The type id is compared first and the cast then confirms the class; if either fails, no kind
    // handler runs.
    if (message.typeId == MSG_MOVE_UNITS)
        if (auto* order = dynamic_cast<MoveUnitsMessage*>(&message))
            dispatchKind(*order);
    return false;
}

// The position in the table is the kind value, so kind 4 reaches onAttack and kind 26
// onSublightfield. The order differs from the declarations in the header: onEmpArea is entry 6 and
// onEmpTarget entry 7. A new kind needs its entry at exactly its own value.
void UnitCommandListener::dispatchKind(MoveUnitsMessage& order)
{
    using Handler = void (UnitCommandListener::*)(MoveUnitsMessage&);
    // Indexed by kind value; the kinds not in the table (27, 28, anything else) reach no handler.
    static const Handler handlers[] = {
        &UnitCommandListener::onIdle,            &UnitCommandListener::onMove,
        &UnitCommandListener::onJump,            &UnitCommandListener::onWarp,
        &UnitCommandListener::onAttack,          &UnitCommandListener::onBuildMiningstation,
        &UnitCommandListener::onEmpArea,         &UnitCommandListener::onEmpTarget,
        &UnitCommandListener::onCaptureTarget,   &UnitCommandListener::onDefend,
        &UnitCommandListener::onScan,            &UnitCommandListener::onRepair,
        &UnitCommandListener::onBuildStructure,  &UnitCommandListener::onXenoresearch,
        &UnitCommandListener::onEnergytransfer,  &UnitCommandListener::onTractorbeam,
        &UnitCommandListener::onColonize,        &UnitCommandListener::onInvade,
        &UnitCommandListener::onGatherResources, &UnitCommandListener::onArmor,
        &UnitCommandListener::onFighterstart,    &UnitCommandListener::onFighterreturn,
        &UnitCommandListener::onWait,            &UnitCommandListener::onMovePlanet,
        &UnitCommandListener::onLetRepair,       &UnitCommandListener::onTacticalscan,
        &UnitCommandListener::onSublightfield,
    };
    // Catches a missing or surplus entry, but not two entries that have changed places.
    static_assert(sizeof(handlers) / sizeof(handlers[0]) == UNITCOMMAND_SUBLIGHTFIELD + 1, "one per kind");
    const int32_t kind = order.commandKind;
    // Both bounds are needed, since a negative kind or one above 26 would index outside the table.
    // The call through the member pointer is still virtual, so it lands in the subclass's
    // override.
    if (kind >= 0 && kind <= UNITCOMMAND_SUBLIGHTFIELD)
        (this->*handlers[kind])(order);
}

void UnitCommandListener::onUnitCommand(GameMessage&) {}
void UnitCommandListener::onIdle(MoveUnitsMessage&) {}
void UnitCommandListener::onMove(MoveUnitsMessage&) {}
void UnitCommandListener::onJump(MoveUnitsMessage&) {}
void UnitCommandListener::onWarp(MoveUnitsMessage&) {}
void UnitCommandListener::onAttack(MoveUnitsMessage&) {}
void UnitCommandListener::onBuildMiningstation(MoveUnitsMessage&) {}
void UnitCommandListener::onEmpTarget(MoveUnitsMessage&) {}
void UnitCommandListener::onEmpArea(MoveUnitsMessage&) {}
void UnitCommandListener::onCaptureTarget(MoveUnitsMessage&) {}
void UnitCommandListener::onDefend(MoveUnitsMessage&) {}
void UnitCommandListener::onScan(MoveUnitsMessage&) {}
void UnitCommandListener::onTacticalscan(MoveUnitsMessage&) {}
void UnitCommandListener::onRepair(MoveUnitsMessage&) {}
void UnitCommandListener::onBuildStructure(MoveUnitsMessage&) {}
void UnitCommandListener::onEnergytransfer(MoveUnitsMessage&) {}
void UnitCommandListener::onTractorbeam(MoveUnitsMessage&) {}
void UnitCommandListener::onColonize(MoveUnitsMessage&) {}
void UnitCommandListener::onInvade(MoveUnitsMessage&) {}
void UnitCommandListener::onGatherResources(MoveUnitsMessage&) {}
void UnitCommandListener::onArmor(MoveUnitsMessage&) {}
void UnitCommandListener::onSublightfield(MoveUnitsMessage&) {}
void UnitCommandListener::onFighterstart(MoveUnitsMessage&) {}
void UnitCommandListener::onFighterreturn(MoveUnitsMessage&) {}
void UnitCommandListener::onXenoresearch(MoveUnitsMessage&) {}
void UnitCommandListener::onWait(MoveUnitsMessage&) {}
void UnitCommandListener::onMovePlanet(MoveUnitsMessage&) {}
void UnitCommandListener::onLetRepair(MoveUnitsMessage&) {}
