/*
 * Keeps screens in a map by name and switches each one together with the overlay of the same name
 * in the GUI manager. The request methods only pass the request's name on to the direct ones.
 * Without a GUI manager the screens still switch, but no overlay does. A screen pushed out of its
 * name waits in a second list until the destructor deletes it.
 */
#include "gui/ScreenManager.h"

#include <algorithm>

#include "gui/GuiControl.h"
#include "gui/GuiManager.h"

ScreenManager::ScreenManager() = default;

ScreenManager::~ScreenManager()
{
    ScreenMap screens;
    // The map is emptied first, so a release() that looks a screen up here finds none that is
    // being deleted.
    screens.swap(mScreens);
    for (auto& entry : screens) {
        entry.second->release();
        delete entry.second;
    }
    for (GuiControl* screen : replacedScreens) {
        screen->release();
        delete screen;
    }
    replacedScreens.clear();
}

void ScreenManager::registerScreen(const std::string& name, GuiControl* screen)
{
    if (!screen)
        return;
    // A replaced screen that is registered again leaves the waiting list; otherwise the destructor
    // would delete it from both places.
    replacedScreens.erase(std::remove(replacedScreens.begin(), replacedScreens.end(), screen), replacedScreens.end());
    GuiControl*& entry = mScreens[name];
    if (entry && entry != screen &&
        std::find(replacedScreens.begin(), replacedScreens.end(), entry) == replacedScreens.end())
        replacedScreens.push_back(entry);
    entry = screen;
}

void ScreenManager::showScreen(const std::string& name)
{
    if (mGuiManager)
        mGuiManager->show(name);
    if (GuiControl* screen = getScreen(name))
        screen->setActive(true);
}

void ScreenManager::hideScreen(const std::string& name)
{
    GuiControl* screen = getScreen(name);
    if (!screen || !screen->isActive())
        return;
    screen->setActive(false);
    if (mGuiManager)
        mGuiManager->hide(name);
}

void ScreenManager::toggleScreen(const std::string& name)
{
    GuiControl* screen = getScreen(name);
    if (!screen)
        return;
    if (screen->isActive())
        hideScreen(name);
    else
        showScreen(name);
}

bool ScreenManager::isScreenActive(const std::string& name) const
{
    const GuiControl* screen = getScreen(name);
    return screen && screen->isActive();
}

GuiControl* ScreenManager::getScreen(const std::string& name) const
{
    auto found = mScreens.find(name);
    return found == mScreens.end() ? nullptr : found->second;
}

void ScreenManager::removeScreen(const std::string& name)
{
    auto found = mScreens.find(name);
    if (found == mScreens.end())
        return;
    GuiControl* screen = found->second;
    // The entry goes before the screen does: a lookup during remove() or release() no longer
    // returns it.
    mScreens.erase(found);
    screen->remove(this);
    screen->release();
    delete screen;
}

void ScreenManager::updateScreens(float dt)
{
    std::vector<std::string> names;
    names.reserve(mScreens.size());
    for (const auto& entry : mScreens)
        names.push_back(entry.first);
    for (const std::string& name : names) {
        // Looked up again by name, since an earlier update may have removed the screen. A name
        // added meanwhile waits for the next call.
        GuiControl* screen = getScreen(name);
        if (screen && screen->isActive())
            screen->update(dt);
    }
}

void ScreenManager::hideScreenRequest(const Request& request) { hideScreen(request.screenName); }

void ScreenManager::showScreenRequest(const Request& request) { showScreen(request.screenName); }

void ScreenManager::toggleScreenRequest(const Request& request) { toggleScreen(request.screenName); }
