/*
 * Adds to the base screen just a dirty flag, set when activation changes and cleared by update.
 */
#include "frontend/LoadingScreenControl.h"

LoadingScreenControl::LoadingScreenControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

void LoadingScreenControl::setActive(bool active)
{
    GuiControl::setActive(active);
    mDirty = true;
}

bool LoadingScreenControl::update(float)
{
    mDirty = false;
    return true;
}
