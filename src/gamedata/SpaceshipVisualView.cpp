/*
 * Gives the ship view its out-of-line destructor; effects come from implementers.
 */
#include "gamedata/SpaceshipVisualView.h"

SpaceshipVisualView::~SpaceshipVisualView() = default;
