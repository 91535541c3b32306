/*
 * Routes a battle message to one virtual handler by its channel number. The base handlers are
 * empty, so a subclass overrides just those it needs and inherits the routing.
 */
#include "core/BattleListener.h"

BattleListener::BattleListener() = default;

BattleListener::~BattleListener() = default;

bool BattleListener::handleMessage(GameMessage& message) {
    // Channel numbers mean something here only for a ValueMessage, so the type is checked first; a
    // message of another type with channel 5 must not start a battle.
    auto* battle = dynamic_cast<ValueMessage*>(&message);
    if (!battle) {
        return false;
    }
    switch (message.channel) {
        case 0: BattleListenerNewBattle(*battle); break;
        case 1: BattleListenerNoMoreBattles(*battle); break;
        case 2: BattleListenerReadyToRumble(*battle); break;
        case 3: BattleListenerSetParticipantFlag(*battle); break;
        case 4: BattleListenerInitBattle(*battle); break;
        case 5: BattleListenerStartBattle(*battle); break;
        case 6: BattleListenerEndBattle(*battle); break;
        case 7: BattleListenerPauseBattle(*battle); break;
        case 8: BattleListenerResumeBattle(*battle); break;
        case 9: BattleListenerFactionRetreated(*battle); break;
        // An unknown channel is ignored.
        default: break;
    }
    // The handlers' own results are dropped, so an override that returns true does not stop the
    // message from reaching further receivers.
    return false;
}

bool BattleListener::BattleListenerReadyToRumble(ValueMessage&) { return false; }
bool BattleListener::BattleListenerNewBattle(ValueMessage&) { return false; }
bool BattleListener::BattleListenerNoMoreBattles(ValueMessage&) { return false; }
bool BattleListener::BattleListenerSetParticipantFlag(ValueMessage&) { return false; }
bool BattleListener::BattleListenerInitBattle(ValueMessage&) { return false; }
bool BattleListener::BattleListenerStartBattle(ValueMessage&) { return false; }
bool BattleListener::BattleListenerPauseBattle(ValueMessage&) { return false; }
bool BattleListener::BattleListenerResumeBattle(ValueMessage&) { return false; }
bool BattleListener::BattleListenerEndBattle(ValueMessage&) { return false; }
bool BattleListener::BattleListenerFactionRetreated(ValueMessage&) { return false; }
