/*
 * Resolves the input core on every call and caches nothing from the GUI manager, so a GUI manager
 * created or destroyed later is noticed.
 */
#include "scene/SceneInput.h"

#include "gui/GuiManager.h"

namespace {

InputCore*& givenInput()
{
    static InputCore* input = nullptr;
    return input;
}

} // namespace

InputCore* getSceneInput()
{
    if (givenInput())
        return givenInput();
    return GuiManager::singletonExists() ? GuiManager::getSingletonPtr()->getInput() : nullptr;
}

void setSceneInput(InputCore* input) { givenInput() = input; }
