/*
 * Defines the interface's virtual destructor, so deletion through it destroys the whole planet.
 */
#include "gamedata/PlanetSlotOwner.h"

PlanetSlotOwner::~PlanetSlotOwner() = default;
