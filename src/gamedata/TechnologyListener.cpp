/*
 * Picks the technology messages out of the general message stream and spreads them over virtual
 * handlers by channel. A subclass overrides just the handlers it needs, as the empty bodies here
 * make the rest do nothing.
 */
#include "gamedata/TechnologyListener.h"

TechnologyListener::TechnologyListener() = default;

TechnologyListener::~TechnologyListener() = default;

bool TechnologyListener::handleMessage(GameMessage& message)
{
    // The pointer form of dynamic_cast gives null for any other message type, where the reference
    // form would throw.
    auto* technology = dynamic_cast<TechnologyMessage*>(&message);
    if (!technology)
        return false;
    // The hook gets the message itself, not a copy, and the channel is read after it returns, so a
    // change the hook makes is seen by the handler and can even alter which one runs.
    technologyHook(*technology);
    callChannelHandler(*technology);
    return false;
}

void TechnologyListener::callChannelHandler(TechnologyMessage& message)
{
    switch (message.channel) {
    case 0: selectResearch(message); break;
    case 1: technologyResearched(message); break;
    case 2: addTechTree(message); break;
    case 3: grantTechnology(message); break;
    case 4: grantAllTechnologies(message); break;
    case 5: grantTreesUpToLevel(message); break;
    case 6: grantTreeUpToLevel(message); break;
    case 7: technologyChannel7(message); break;
    default: break;
    }
}

void TechnologyListener::technologyResearched(TechnologyMessage&) {}
void TechnologyListener::selectResearch(TechnologyMessage&) {}
void TechnologyListener::addTechTree(TechnologyMessage&) {}
void TechnologyListener::grantTechnology(TechnologyMessage&) {}
void TechnologyListener::grantAllTechnologies(TechnologyMessage&) {}
void TechnologyListener::grantTreesUpToLevel(TechnologyMessage&) {}
void TechnologyListener::grantTreeUpToLevel(TechnologyMessage&) {}
void TechnologyListener::technologyChannel7(TechnologyMessage&) {}
void TechnologyListener::technologyHook(TechnologyMessage&) {}
