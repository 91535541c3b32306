/*
 * Adds nothing to MessageDispatcher beyond an out-of-line constructor and destructor.
 */
#include "network/GameEventSource.h"

GameEventSource::GameEventSource() = default;

GameEventSource::~GameEventSource() = default;
