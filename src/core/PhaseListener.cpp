/*
 * Picks phase messages out of everything a receiver is handed and turns each into at most two
 * virtual calls: the general hook, then the handler for its channel. The results of both are
 * dropped, so a subclass can't stop a message by returning true. The base versions do nothing,
 * which lets a subclass override just the phases it cares about.
 */
#include "core/PhaseListener.h"

PhaseListener::PhaseListener() = default;

PhaseListener::~PhaseListener() = default;

bool PhaseListener::handleMessage(GameMessage& message) {
    // The run-time type decides here, not the type number; other messages leave untouched.
    auto* phase = dynamic_cast<PhaseMessage*>(&message);
    if (!phase) {
        return false;
    }
    // The hook runs before the handler, so a subclass can prepare state there that its phase
    // handler relies on. A message on channel 12 calls phaseHook, then phaseBattleMain.
    phaseHook(*phase);
    callPhaseHandler(*phase);
    return false;
}

// The case numbers must stay in step with the channels the senders broadcast on; a channel outside
// 1 to 15 reaches no handler.
void PhaseListener::callPhaseHandler(PhaseMessage& message) {
    switch (message.channel) {
        case 1: phasePregameLobby(message); break;
        case 2: phasePregameTechchooser(message); break;
        case 3: phasePregameResumeGame(message); break;
        case 4: phaseInitServer(message); break;
        case 5: phaseInitGamedata(message); break;
        case 6: phaseInitFinish(message); break;
        case 7: phaseStrategyPreUpdate(message); break;
        case 8: phaseStrategyPreRefresh(message); break;
        case 9: phaseStrategyMain(message); break;
        case 10: phaseStrategyPost(message); break;
        case 11: phaseBattlePre(message); break;
        case 12: phaseBattleMain(message); break;
        case 13: phaseBattlePost(message); break;
        case 14: phaseUpdate(message); break;
        case 15: phaseEnd(message); break;
        default: break;  // 0 is "unknown/unset": the hook alone sees it
    }
}

bool PhaseListener::phasePregameLobby(PhaseMessage&) { return false; }
bool PhaseListener::phasePregameTechchooser(PhaseMessage&) { return false; }
bool PhaseListener::phasePregameResumeGame(PhaseMessage&) { return false; }
bool PhaseListener::phaseInitServer(PhaseMessage&) { return false; }
bool PhaseListener::phaseInitGamedata(PhaseMessage&) { return false; }
bool PhaseListener::phaseInitFinish(PhaseMessage&) { return false; }
bool PhaseListener::phaseStrategyPreUpdate(PhaseMessage&) { return false; }
bool PhaseListener::phaseStrategyPreRefresh(PhaseMessage&) { return false; }
bool PhaseListener::phaseStrategyMain(PhaseMessage&) { return false; }
bool PhaseListener::phaseStrategyPost(PhaseMessage&) { return false; }
bool PhaseListener::phaseBattlePre(PhaseMessage&) { return false; }
bool PhaseListener::phaseBattleMain(PhaseMessage&) { return false; }
bool PhaseListener::phaseBattlePost(PhaseMessage&) { return false; }
bool PhaseListener::phaseUpdate(PhaseMessage&) { return false; }
bool PhaseListener::phaseEnd(PhaseMessage&) { return false; }
bool PhaseListener::phaseHook(PhaseMessage&) { return false; }
