#include "gui/GuiAnimator.h"

void GuiAnimator::update(float) {}
