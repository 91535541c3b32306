/*
 * Each call looks up the screen manager or the host afresh and keeps no pointer, so screens may
 * come and go between calls.
 */
#include "client/ClientScreens.h"

#include "client/ClientHost.h"
#include "gui/GuiControl.h"
#include "gui/ScreenManager.h"
#include "screens/MatchScreen.h"

MatchScreen* ClientScreens::find(const std::string& name)
{
    ScreenManager* manager = ScreenManager::getSingletonPtr();
    if (!manager)
        return nullptr;
    // The cast gives null for a loaded screen of another type, which show and hide can still
    // handle.
    return dynamic_cast<MatchScreen*>(manager->getScreen(name));
}

void ClientScreens::show(const std::string& name)
{
    ScreenManager* manager = ScreenManager::getSingletonPtr();
    if (manager && manager->getScreen(name))
        manager->showScreen(name);
}

void ClientScreens::hide(const std::string& name)
{
    ScreenManager* manager = ScreenManager::getSingletonPtr();
    if (manager && manager->getScreen(name))
        manager->hideScreen(name);
}

void ClientScreens::showMessage(const std::string& textKey)
{
    if (ClientHost* host = ClientHost::get())
        host->showMessage(textKey);
}
