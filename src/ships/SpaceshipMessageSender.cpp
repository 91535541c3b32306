/*
 * Keeps the installed sender in one pointer; a dying sender clears it only while it is still the
 * installed one.
 */
#include "ships/SpaceshipMessageSender.h"

namespace {
SpaceshipMessageSender* installed = nullptr;
}

SpaceshipMessageSender::~SpaceshipMessageSender()
{
    if (installed == this)
        installed = nullptr;
}

void SpaceshipMessageSender::setInstance(SpaceshipMessageSender* sender) { installed = sender; }

SpaceshipMessageSender* SpaceshipMessageSender::getInstance() { return installed; }
