#include "gamedata/LocalFaction.h"

LocalFaction::Source& LocalFaction::slot()
{
    static Source source;
    return source;
}

void LocalFaction::setSource(Source source) { slot() = std::move(source); }

int32_t LocalFaction::getId() { return slot() ? slot()() : -1; }
