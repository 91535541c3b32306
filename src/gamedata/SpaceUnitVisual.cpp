/*
 * Defines the interface's virtual destructor once, outside the header.
 */
#include "gamedata/SpaceUnitVisual.h"

SpaceUnitVisual::~SpaceUnitVisual() = default;
