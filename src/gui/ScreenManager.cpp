#include "gui/ScreenManager.h"

void ScreenManager::updateScreens(float) {}
