/*
 * One process-wide pointer decides which resource-group instance callers get.
 */
#include "gui/GuiResourceGroups.h"

#include "gui/OgreGuiResourceGroups.h"

namespace {

GuiResourceGroups*& installedSlot()
{
    static GuiResourceGroups* installed = nullptr;
    return installed;
}

} // namespace

GuiResourceGroups& GuiResourceGroups::current()
{
    // Built on the first call, even when an installed instance is returned.
    static OgreGuiResourceGroups engine;
    GuiResourceGroups* installed = installedSlot();
    return installed ? *installed : engine;
}

GuiResourceGroups* GuiResourceGroups::install(GuiResourceGroups* groups)
{
    // Read before the overwrite, so the caller can reinstall it later.
    GuiResourceGroups* before = installedSlot();
    installedSlot() = groups;
    return before;
}
