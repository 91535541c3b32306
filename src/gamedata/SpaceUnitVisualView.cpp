/*
 * Gives the view its out-of-line virtual destructor; the implementing scene classes supply the
 * behaviour.
 */
#include "gamedata/SpaceUnitVisualView.h"

SpaceUnitVisualView::~SpaceUnitVisualView() = default;
