#include "editor/Editor.h"

Editor* Editor::findScreen()
{
    return nullptr;
}
