/*
 * Copies a GUI template into a panel that unfolds and folds with mouse events. build clones the
 * template, finds its two inner panels and registers this menu as listener on the background and
 * the opener. Enter events from the opener unfold the entries, exit events from the background
 * fold them, and the opener's action toggles a pin that blocks folding. Each change to the entries
 * ends in fitToEntries, which carries the new size from the elements panel to the background and
 * then to the menu itself.
 */
#include "starsystem/HoverMenu.h"

#include <algorithm>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "gui/ActionSource.h"
#include "gui/Layout.h"

const char* const HoverMenu::TEMPLATE = "StrategyStarsystem/HoverMenue/Background";
const char* const HoverMenu::ELEMENTS_PANEL = "StrategyStarsystem/HoverMenue/ElementsPanel";
const char* const HoverMenu::OPEN_PANEL = "StrategyStarsystem/HoverMenue/OpenPanel";

namespace {

// Null for a null parent, for a name that is not found and for a child that is no panel, so
// callers need one check only.
Panel* findPanel(Panel* in, const char* name)
{
    VardaneContainer* found = in ? in->findChild(name, true) : nullptr;
    return found ? found->asPanel() : nullptr;
}

// The size the panel's layout asks for. Without a layout: the box around its children, hidden ones too
// (the folded entries count, or the pointer would leave the menu on its way onto them).
Panel::IntPair preferred(Panel* panel)
{
    if (Layout* layout = panel->getLayout()) {
        const std::pair<int, int> size = layout->getPreferredSize();
        return {size.first, size.second};
    }
    // The box starts at the panel's own origin and grows to the farthest right and bottom edge.
    // Children at (10, 5) sized 100 x 20 and at (10, 30) sized 80 x 20 give 110 x 50. No panel
    // children give 0 x 0.
    Panel::IntPair box{0, 0};
    for (VardaneContainer* child : panel->getChildren())
        if (Panel* part = child->asPanel()) {
            box.first = std::max(box.first, part->getPosition().first + part->getSize().first);
            box.second = std::max(box.second, part->getPosition().second + part->getSize().second);
        }
    return box;
}

} // namespace

HoverMenu::HoverMenu(const std::string& menuName, const std::string& look)
    : Panel("scrollMenueBackground/" + menuName, "scrollMenueBackground/" + menuName), openerLook(look)
{
    build(menuName);
}

HoverMenu::~HoverMenu()
{
    // Both pointers stay null when the template was missing, and the opener may be absent on its
    // own, so each is tested before this listener is taken off it.
    if (background)
        background->removeGuiElementListener(this);
    if (openPanel) {
        openPanel->removeGuiElementListener(this);
        if (ActionSource* source = openPanel->getActionSource())
            source->removeActionListener(this);
    }
}

void HoverMenu::build(const std::string& menuName)
{
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    Panel* pattern = templates ? templates->get(TEMPLATE) : nullptr;
    // Returning here leaves all three panel pointers null; the other methods test them and then do
    // nothing.
    if (!pattern) {
        logGui("HoverMenu: no template '" + std::string(TEMPLATE) + "'; the menu '" + menuName + "' stays empty");
        return;
    }
    background = pattern->instantiate("cloned/" + menuName, "cloned/" + menuName);
    background->addGuiElementListener(this);
    elementsPanel = findPanel(background, ELEMENTS_PANEL);
    openPanel = findPanel(background, OPEN_PANEL);
    if (!elementsPanel || !openPanel)
        logGui("HoverMenu: the template '" + std::string(TEMPLATE) + "' lacks '" + ELEMENTS_PANEL + "' or '" +
               OPEN_PANEL + "'; the menu '" + menuName + "' cannot open");
    if (openPanel) {
        openPanel->addGuiElementListener(this);
        openPanel->setTexture(openerLook);
        // Clicks arrive through the panel's action source, separately from the enter and exit
        // events, and a panel may have none; such an opener unfolds but cannot be pinned.
        if (ActionSource* source = openPanel->getActionSource())
            source->addActionListener(this);
    }
    // Folded until the mouse comes over the opener.
    if (elementsPanel)
        elementsPanel->setVisible(false, false);
    add(background, background->layoutConstraint, true);
    const Panel::IntPair position = background->getPosition();
    const Panel::IntPair size = background->getSize();
    // The menu must reach from its own origin to the background's far corner: a background at (4,
    // 6) sized 100 x 40 needs 104 x 46.
    setSize(position.first + size.first, position.second + size.second);
}

void HoverMenu::clear()
{
    if (!elementsPanel)
        return;
    // The listener and the keywords go before the entries are deleted. The map is keyed by
    // address, so a key left behind could answer for a later panel that happens to get the same
    // address.
    for (VardaneContainer* child : elementsPanel->getChildren())
        if (Panel* entry = child->asPanel())
            entry->removeGuiElementListener(this);
    entryKeywords.clear();
    elementsPanel->removeAllChildren(true);
    elementsPanel->invalidateLayout();
    fitToEntries();
}

void HoverMenu::addEntry(Panel* entry, const std::string& keyword)
{
    if (!entry)
        return;
    if (!elementsPanel) {
        // Nowhere to show it: the menu still owns it.
        delete entry;
        return;
    }
    // The entry's own enter and exit events arrive here too, but neither handler reacts to them,
    // because their source is neither the opener nor the background.
    entry->addGuiElementListener(this);
    elementsPanel->add(entry, entry->layoutConstraint, true);
    fitToEntries();
    entryKeywords[entry] = keyword;
}

void HoverMenu::fitToEntries()
{
    if (!elementsPanel || !background)
        return;
    // The order runs from the inside out: without a layout, the background's size is computed from
    // the current sizes of its children, so the elements panel has to be resized first.
    const Panel::IntPair elements = preferred(elementsPanel);
    elementsPanel->setSize(elements.first, elements.second);
    const Panel::IntPair whole = preferred(background);
    background->setSize(whole.first, whole.second);
    const Panel::IntPair position = background->getPosition();
    setSize(position.first + whole.first, position.second + whole.second);
}

bool HoverMenu::elementEntered(GuiElementEvent& event)
{
    // An opener entered again while the menu is open reports the event as not handled.
    if (!openPanel || event.source != openPanel || open)
        return false;
    if (elementsPanel)
        elementsPanel->setVisible(true, false);
    open = true;
    return true;
}

bool HoverMenu::elementExited(GuiElementEvent& event)
{
    // Leaving the opener or a single entry has another source and folds nothing, which lets the
    // mouse travel from the opener to the entries.
    if (!background || event.source != background || pinned)
        return false;
    if (elementsPanel)
        elementsPanel->setVisible(false, false);
    open = false;
    return true;
}

// Only the flag changes. Unpinning does not fold the menu at once; the next exit from the
// background does.
void HoverMenu::handleAction(ActionEvent&) { pinned = !pinned; }

std::string HoverMenu::keywordOf(const Panel* entry) const
{
    auto found = entryKeywords.find(entry);
    return found == entryKeywords.end() ? std::string() : found->second;
}
