#include "gui/GuiAnimation.h"
