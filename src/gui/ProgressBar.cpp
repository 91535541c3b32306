/*
 * Shows a fraction by resizing a child panel inside the bar's insets. A new fraction is stored and
 * then applied through updatePosition, which a later change of the bar's size can use again.
 * Copies drop their first foreground and build another from the source's texture and colour.
 */
#include "gui/ProgressBar.h"

#include <algorithm>
#include <cmath>

ProgressBar::ProgressBar(GuiTextureInfo* texture) : ProgressBar(std::string(), std::string(), texture) {}

ProgressBar::ProgressBar(const std::string& id, const std::string& name, GuiTextureInfo* texture)
    : Panel(id, name), foregroundTexture(texture)
{
    buildForeground();
}

ProgressBar::~ProgressBar() = default;

// Progress starts again at 0 here, so a copy begins empty whatever its source shows.
void ProgressBar::buildForeground()
{
    progress = 0.0f;
    foreground = new Panel(std::string(), "foreground", GuiRect{}, foregroundTexture);
    foreground->setColour(foregroundColour, true);
    add(foreground, -1, true);
}

void ProgressBar::setProgress(float fraction)
{
    progress = std::isfinite(fraction) && fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    updatePosition();
}

void ProgressBar::setForegroundColour(const Ogre::ColourValue& value)
{
    // Kept apart from the child, so buildForeground can apply it to a new one.
    foregroundColour = value;
    if (foreground)
        foreground->setColour(value, true);
}

void ProgressBar::updatePosition()
{
    if (foreground) {
        const IntPair outer = getOuterSize();
        // Insets wider than the bar give 0, not a negative size. An outer width of 110 with insets
        // of 5 on both sides leaves 100; at 0.375 the foreground is 37 wide, the half pixel being
        // cut off.
        const int content = std::max(0, outer.first - insets[0] - insets[2]);
        const int height = std::max(0, outer.second - insets[1] - insets[3]);
        foreground->setSize(static_cast<int>(static_cast<float>(content) * progress), height, this);
    }
    Panel::updatePosition();
}

Panel* ProgressBar::instantiate(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new ProgressBar(copyId, copyName, nullptr);
    cloneInto(copy);
    return copy;
}

void ProgressBar::cloneInto(Panel* target)
{
    auto* copy = dynamic_cast<ProgressBar*>(target);
    if (copy && copy->foreground) {
        // The copy builds its own foreground: the one copied from here would be a second "foreground".
        copy->removeChild(copy->foreground, true);
        // Until the rebuild, updatePosition on the copy then finds no foreground to resize.
        copy->foreground = nullptr;
    }
    Panel::cloneInto(target);
    if (!copy)
        return;
    if (VardaneContainer* copied = copy->findChild("foreground", false))
        copy->removeChild(copied, true);
    // Texture and colour must be in place first, since buildForeground reads both.
    copy->foregroundTexture = foregroundTexture;
    copy->foregroundColour = foregroundColour;
    copy->buildForeground();
    copy->updatePosition();
}
