#pragma once
// Receives unit orders (MoveUnitsMessage on channel 5): every order reaches the catch-all handler, then the
// handler of its command kind; no order is ever consumed, so later receivers get it too. All handlers do
// nothing here. Implemented by the server and the client's server proxy, which own themselves.
#include "core/MessageReceiver.h"

class MoveUnitsMessage;

class UnitCommandListener : public MessageReceiver {
public:
    UnitCommandListener();
    ~UnitCommandListener() override;

    // onUnitCommand, then the kind's handler for kinds 0..26 of a MoveUnitsMessage; always false.
    bool handleMessage(GameMessage& message) override;

    virtual void onUnitCommand(GameMessage& message);
    // One handler per kind, in this order.
    virtual void onIdle(MoveUnitsMessage& message);
    virtual void onMove(MoveUnitsMessage& message);
    virtual void onJump(MoveUnitsMessage& message);
    virtual void onWarp(MoveUnitsMessage& message);
    virtual void onAttack(MoveUnitsMessage& message);
    virtual void onBuildMiningstation(MoveUnitsMessage& message);
    virtual void onEmpTarget(MoveUnitsMessage& message);
    virtual void onEmpArea(MoveUnitsMessage& message);
    virtual void onCaptureTarget(MoveUnitsMessage& message);
    virtual void onDefend(MoveUnitsMessage& message);
    virtual void onScan(MoveUnitsMessage& message);
    virtual void onTacticalscan(MoveUnitsMessage& message);
    virtual void onRepair(MoveUnitsMessage& message);
    virtual void onBuildStructure(MoveUnitsMessage& message);
    virtual void onEnergytransfer(MoveUnitsMessage& message);
    virtual void onTractorbeam(MoveUnitsMessage& message);
    virtual void onColonize(MoveUnitsMessage& message);
    virtual void onInvade(MoveUnitsMessage& message);
    virtual void onGatherResources(MoveUnitsMessage& message);
    virtual void onArmor(MoveUnitsMessage& message);
    virtual void onSublightfield(MoveUnitsMessage& message);
    virtual void onFighterstart(MoveUnitsMessage& message);
    virtual void onFighterreturn(MoveUnitsMessage& message);
    virtual void onXenoresearch(MoveUnitsMessage& message);
    virtual void onWait(MoveUnitsMessage& message);
    virtual void onMovePlanet(MoveUnitsMessage& message);
    virtual void onLetRepair(MoveUnitsMessage& message);

private:
    void dispatchKind(MoveUnitsMessage& order);
};
