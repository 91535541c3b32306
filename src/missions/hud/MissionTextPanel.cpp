/*
 * Shows one wrapped text per mission step in a shared background panel and keeps that panel at the
 * right screen edge. Whenever a text is added, or removed while others remain, the panel is packed
 * to its children and then placed by its new width. Adding a text shows the overlay, and removing
 * the last child hides it.
 */
#include "missions/hud/MissionTextPanel.h"

#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "core/Logging.h"

const char* const MissionTextPanel::OVERLAY = "Mission";
const char* const MissionTextPanel::BACKGROUND = "Mission/Background";
const char* const MissionTextPanel::TEXT_MODEL = "Default/TextL/Right";

namespace {
const int kTextWidth = 250;
const int kTextHeight = 500;
const int kRightMargin = 10;
const int kTop = 70;
} // namespace

Panel* MissionTextPanel::background() const
{
    return gui ? gui->getElement(BACKGROUND) : nullptr;
}

TextArea* MissionTextPanel::findText(const std::string& stepId) const
{
    Panel* panel = background();
    if (!panel)
        return nullptr;
    const std::string id = textId(stepId);
    for (VardaneContainer* child : panel->getChildren()) {
        Panel* element = child->asPanel();
        if (element && element->getId() == id)
            return dynamic_cast<TextArea*>(element);
    }
    return nullptr;
}

void MissionTextPanel::showText(const std::string& stepId, const std::string& text)
{
    Panel* panel = background();
    if (!panel) {
        logMission(std::string("ERROR: no GUI element '") + BACKGROUND + "' for the mission texts");
        return;
    }
    // The GUI manager is not null here, as background() found the element through it.
    const float scale = gui->getScale();
    auto* area = new TextArea(textId(stepId), "MissionText" + stepId, TEXT_MODEL);
    // Wrapped inside the width, the height fitted to the lines.
    area->mMultiLine = true;
    area->mVerticalAlignment = 0;
    area->setSize(static_cast<int>(kTextWidth * scale), static_cast<int>(kTextHeight * scale), nullptr);
    area->setVisible(true, false);
    area->setTextUtf8(text);
    // The order matters: pack() has to find the new area among the children, and place() reads the
    // packed width.
    panel->add(area, area->layoutConstraint, true);
    panel->pack(false, false);
    place(*panel);
    gui->show(OVERLAY);
}

void MissionTextPanel::hideText(const std::string& stepId)
{
    Panel* panel = background();
    TextArea* area = findText(stepId);
    // A step without a shown text is ignored, so hiding it twice does nothing more.
    if (!panel || !area)
        return;
    panel->removeChild(area, true);
    if (!panel->getChildren().empty()) {
        panel->pack(false, false);
        place(*panel);
    } else {
        gui->hide(OVERLAY);
    }
}

void MissionTextPanel::place(Panel& panel) const
{
    // The packed width is already in screen units: only the margin scales, so that the panel ends inside
    // the screen at every scale.
    const float scale = gui->getScale();
    const int screenWidth = panel.getParent() && panel.getParent()->asPanel()
                                ? panel.getParent()->asPanel()->getSize().first
                                : 0;
    const int width = panel.getOuterSize().first;
    // At scale 1, a parent 1920 wide and a packed width of 270 give x = 1920 - 270 - 10 = 1640 and
    // y = 70.
    panel.setPosition(screenWidth - width - static_cast<int>(kRightMargin * scale), static_cast<int>(kTop * scale));
}
