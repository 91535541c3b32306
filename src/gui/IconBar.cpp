/*
 * Builds a row of icon panels from a count. configure and setValue only store settings, and the
 * panels change when rebuildIcons replaces them all. cloneInto runs the full sequence on a copy:
 * settings, layout, value, then icons.
 */
#include "gui/IconBar.h"

#include <algorithm>
#include <memory>

#include "gui/FlowLayout.h"
#include "gui/GuiResourceLookup.h"
#include "gui/GuiTextureInfo.h"

IconBar::IconBar() : Panel() {}

IconBar::IconBar(const std::string& id, const std::string& name) : Panel(id, name) {}

IconBar::~IconBar() = default;

void IconBar::configure(IntPair size, const std::string& textureId, bool withShade, int count)
{
    iconSize[0] = std::max(0, size.first);
    iconSize[1] = std::max(0, size.second);
    iconTextureId = textureId;
    shade = withShade;
    iconCount = std::max(0, std::min(MAX_ICON_COUNT, count));
    value = 0;
    setUpLayout();
}

void IconBar::setUpLayout()
{
    if (shade)
        shadeTextureId = iconTextureId + "/Shade";
    // The gap spreads n icons over the width; one place (or none) needs no gap.
    int spacing = 0;
    // Integer arithmetic on the current outer width, not repeated when that width changes. Width
    // 100 with 5 icons of 16: cell 20, gap 4, spacing 4 + 4 / 4 = 5, and 5 * 16 + 4 * 5 fills the
    // 100.
    if (iconCount >= 2) {
        const int cell = getOuterSize().first / iconCount;
        const int gap = cell - iconSize[0];
        spacing = gap + gap / (iconCount - 1);
    }
    setLayout(std::make_unique<FlowLayout>(0, spacing, false, true, false, 0.0f));
}

void IconBar::setValue(int newValue) { value = std::max(0, std::min(MAX_ICON_COUNT, newValue)); }

void IconBar::addIcon(const std::string& suffix, int index, GuiTextureInfo* texture)
{
    const std::string iconId = getId() + suffix + std::to_string(index);
    auto* icon = new Panel(iconId, iconId, GuiRect{0, 0, iconSize[0], iconSize[1]}, texture);
    icon->setDirty(true);
    add(icon, -1, true);
}

void IconBar::rebuildIcons()
{
    // Old icons go first, as the new ones reuse their ids. With value 3 and 5 places this makes
    // "/Icon0" to "/Icon2", then "/IconShade3" and "/IconShade4".
    removeAllChildren();
    iconTexture = findGuiResource<GuiTextureInfo>("Gui/Textures", iconTextureId);
    for (int i = 0; i < value; ++i)
        addIcon("/Icon", i, iconTexture);
    shadeTexture = nullptr;
    if (shadeTextureId.empty())
        return;
    shadeTexture = findGuiResource<GuiTextureInfo>("Gui/Textures", shadeTextureId);
    // A missing shade texture means no shaded panels, whereas lit icons are added even when their
    // texture was not found.
    if (!shadeTexture)
        return;
    for (int i = value; i < iconCount; ++i)
        addIcon("/IconShade", i, shadeTexture);
}

Panel* IconBar::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new IconBar(copyId, copyName);
    cloneInto(copy);
    return copy;
}

void IconBar::cloneInto(Panel* target)
{
    // The base part comes first because setUpLayout measures the copy's own outer size.
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<IconBar*>(target);
    if (!copy)
        return;
    copy->shade = shade;
    copy->iconCount = iconCount;
    std::copy(iconSize, iconSize + 2, copy->iconSize);
    copy->iconTextureId = iconTextureId;
    copy->shadeTextureId = shadeTextureId;
    copy->value = 0;
    copy->setUpLayout();
    // Must precede rebuildIcons, whose loops read the copy's value.
    copy->value = value;
    copy->rebuildIcons();
}
