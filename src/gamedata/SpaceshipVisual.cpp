/*
 * Gives the ship visual its out-of-line destructor; the interface is otherwise abstract.
 */
#include "gamedata/SpaceshipVisual.h"

SpaceshipVisual::~SpaceshipVisual() = default;
