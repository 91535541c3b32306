/*
 * Keeps two replaceable callbacks and asks them anew on each call, so a changed answer shows at
 * once.
 */
#include "gamedata/LocalFaction.h"

LocalFaction::Source& LocalFaction::slot()
{
    // Created on first use, so installing a source does not depend on static initialisation order.
    static Source source;
    return source;
}

void LocalFaction::setSource(Source source) { slot() = std::move(source); }

int32_t LocalFaction::getId() { return slot() ? slot()() : -1; }

LocalFaction::DefinitionSource& LocalFaction::definitionSlot()
{
    static DefinitionSource source;
    return source;
}

void LocalFaction::setDefinitionSource(DefinitionSource source) { definitionSlot() = std::move(source); }

const FactionDefinition* LocalFaction::getDefinition() { return definitionSlot() ? definitionSlot()() : nullptr; }
