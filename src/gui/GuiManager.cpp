#include "gui/GuiManager.h"

void GuiManager::update(float) {}

void GuiManager::showOverlay(const std::string&) {}
