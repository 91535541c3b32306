/*
 * Takes a message in three steps: the cast drops whatever is not a diplomacy message, the hook
 * sees the rest, and a switch on the channel calls one action handler. The results of the hook and
 * the handlers are ignored, so none of them can stop a broadcast.
 */
#include "core/DiplomacyListener.h"

DiplomacyListener::DiplomacyListener() = default;

DiplomacyListener::~DiplomacyListener() = default;

bool DiplomacyListener::handleMessage(GameMessage& message) {
    auto* diplomacy = dynamic_cast<DiplomacyMessage*>(&message);
    if (!diplomacy) {
        return false;
    }
    // The hook gets the same modifiable object as the handler, so a channel it changes here
    // decides which handler runs next.
    diplomacyHook(*diplomacy);
    callChannelHandler(*diplomacy);
    return false;
}

// A channel outside 0 to 8, such as the -1 of an unsent message, has reached the hook but calls no
// handler.
void DiplomacyListener::callChannelHandler(DiplomacyMessage& message) {
    switch (message.channel) {
        case 0: requestCeasefire(message); break;
        case 1: acceptCeasefire(message); break;
        case 2: refuseCeasefire(message); break;
        case 3: requestAlliance(message); break;
        case 4: acceptAlliance(message); break;
        case 5: refuseAlliance(message); break;
        case 6: declareWar(message); break;
        case 7: giveToGuild(message); break;
        case 8: useGuildBonus(message); break;
        default: break;
    }
}

bool DiplomacyListener::requestCeasefire(DiplomacyMessage&) { return false; }
bool DiplomacyListener::acceptCeasefire(DiplomacyMessage&) { return false; }
bool DiplomacyListener::refuseCeasefire(DiplomacyMessage&) { return false; }
bool DiplomacyListener::requestAlliance(DiplomacyMessage&) { return false; }
bool DiplomacyListener::acceptAlliance(DiplomacyMessage&) { return false; }
bool DiplomacyListener::refuseAlliance(DiplomacyMessage&) { return false; }
bool DiplomacyListener::declareWar(DiplomacyMessage&) { return false; }
bool DiplomacyListener::giveToGuild(DiplomacyMessage&) { return false; }
bool DiplomacyListener::useGuildBonus(DiplomacyMessage&) { return false; }
bool DiplomacyListener::diplomacyHook(DiplomacyMessage&) { return false; }
