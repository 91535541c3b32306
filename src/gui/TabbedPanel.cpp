/*
 * Switches between named sub-panels by a row of toggle buttons. addTab files the panel and its
 * button under one name, and the button carries that name as its action command, so a click comes
 * back through handleAction to selectTab. Only the selected sub-panel is a child; the rest wait
 * detached in the map, which is what the destructor has to release. invalidateLayout ties the
 * parts together: it lays out buttons and border, then gives all sub-panels the size of the
 * current one.
 */
#include "gui/TabbedPanel.h"

#include <algorithm>
#include <memory>

#include "audio/AudioManagers.h"
#include "core/Logging.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/GridLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/TextArea.h"

namespace {

// Without a GUI manager nothing is being bulk-loaded, and layouts run at once.
bool bulkLoading()
{
    GuiManager* manager = GuiManager::getSingletonPtr();
    return manager && manager->isBulkLoading();
}

// Null for a missing panel and for one whose layout is not a grid, so callers can skip the grid
// step.
GridLayout* gridOf(Panel* panel) { return panel ? dynamic_cast<GridLayout*>(panel->getLayout()) : nullptr; }

}  // namespace

TabbedPanel::TabbedPanel() : Panel()
{
    subPanels.reserve(8);
    setLayout(std::make_unique<BorderLayout>(true, true, false));
    tabsPanel = new Panel("tabsPanel", "tabsPanel");
    // Keeps the insets the panel already has and adds 20 pixels to the last, which leaves a gap
    // between the buttons and the sub-panel.
    tabsPanel->setInsets(tabsPanel->insets[0], tabsPanel->insets[1], tabsPanel->insets[2],
                         tabsPanel->insets[3] + TABS_BOTTOM_GAP);
    auto grid = std::make_unique<GridLayout>(cols, 0, 0, 0, 0, 1);
    grid->mFitWidth = true;
    grid->mFitHeight = false;
    tabsPanel->setLayout(std::move(grid));
    add(tabsPanel, BorderLayout::NORTH, true);
    attachSoundManager();
}

TabbedPanel::TabbedPanel(const std::string& id, const std::string& name) : Panel(id, name)
{
    subPanels.reserve(8);
    attachSoundManager();
}

TabbedPanel::~TabbedPanel()
{
    // The shown sub-panel goes with the children; the detached ones are ours alone.
    for (auto& entry : subPanels) {
        // Deleting the shown sub-panel here as well would free it twice.
        if (entry.second && !hasChild(entry.second))
            delete entry.second;
    }
    subPanels.clear();
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        getSoundDispatcher().removeReceiver(sounds);
}

void TabbedPanel::attachSoundManager()
{
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        getSoundDispatcher().addReceiver(sounds, false);
}

bool TabbedPanel::hasChild(const VardaneContainer* child) const
{
    return std::find(children.begin(), children.end(), child) != children.end();
}

Button* TabbedPanel::createTabButton(const std::string& name, const std::string& caption, GuiTextureInfo* texture)
{
    // The tab's name is both part of the button's id and, below, its action command; handleAction
    // relies on the latter to find the tab.
    auto* button = new Button("buttons/" + name, caption, "buttons/" + name, texture, true);
    if (TextArea* area = button->getCaption()) {
        area->mHorizontalAlignment = 1;
        area->mVerticalAlignment = 1;
        area->layoutLines();
        area->setDirty(true);
    }
    // Calls the base version directly, which passes by any resizing of Button's own.
    button->Panel::setSize(buttonWidth, buttonHeight);
    button->mActionCommand = name;
    button->mActionValue = -1;
    button->addActionListener(this);
    for (int soundEvent : {Button::SOUND_CLICKED, Button::SOUND_ENTERED}) {
        // The button gets the tabbed panel's own sounds, as far as they are set at this moment.
        auto found = getSounds().find(soundEvent);
        if (found != getSounds().end())
            button->setSound(soundEvent, found->second);
    }
    return button;
}

bool TabbedPanel::addTab(Panel* panel, GuiTextureInfo* texture, const std::string& name, const std::string& caption,
                         GuiTextureInfo* icon, int iconWidth, int iconHeight)
{
    // Nothing has been stored at this point, so a refusal leaves both maps as they were.
    if (!panel || subPanels.count(name)) {
        logGui("TabbedPanel '" + getId() + "': tab '" + name + "' refused");
        return false;
    }
    if (!tabsPanel) {
        logGui("TabbedPanel '" + getId() + "': no tabs panel for tab '" + name + "'");
        return false;
    }
    subPanels[name] = panel;
    // A tab without a texture of its own uses the shared one from setButtonTexture.
    Button* button = createTabButton(name, caption, texture ? texture : buttonTexture);
    tabsPanel->add(button, -1, true);
    tabsPanel->pack(false, false);
    if (icon) {
        // A zero in either dimension keeps the icon size the button already has.
        if (iconWidth != 0 && iconHeight != 0) {
            button->iconSize[0] = iconWidth;
            button->iconSize[1] = iconHeight;
        }
        button->iconPosition = BorderLayout::CENTER;
        button->setIcon(icon);
        // An icon replaces the text on the button; the caption itself is still recorded below.
        button->setText(std::string());
    }
    tabButtons[name] = button;
    captions[name] = caption;
    // A new sub-panel takes the outer size of the one now shown. The first tab finds no current
    // one and keeps its own size.
    auto current = subPanels.find(currentTab);
    if (current != subPanels.end() && current->second) {
        const IntPair outer = current->second->getOuterSize();
        panel->setSize(outer.first, outer.second);
    }
    // Must come after the button is stored, since selectTab looks it up by name and uses it
    // without a null check.
    selectTab(name);
    return true;
}

// Detaches the old sub-panel, attaches the new one, sets the buttons to match and lays everything
// out. Choosing the current tab again detaches and attaches the same panel.
void TabbedPanel::selectTab(const std::string& name)
{
    auto target = subPanels.find(name);
    if (target == subPanels.end()) {
        logGui("TabbedPanel '" + getId() + "': no tab '" + name + "'");
        return;
    }
    auto current = subPanels.find(currentTab);
    if (!currentTab.empty() && current != subPanels.end() && current->second && hasChild(current->second)) {
        current->second->setVisible(false, false);
        // Takes the panel out of the children without deleting it: the map still holds it for the
        // next time its tab is chosen.
        removeChild(current->second, false);
    }
    Panel* shown = target->second;
    if (!hasChild(shown))
        add(shown, BorderLayout::CENTER, true);
    shown->setVisible(true, false);
    for (auto& entry : tabButtons) {
        Button* button = entry.second;
        // Only buttons that are still toggled need resetting, because toggle flips the state:
        // calling it on an untoggled button would switch that one on.
        if (button == tabButtons[name] || !button->isToggled())
            continue;
        button->toggle(false);
        button->setState(Button::NORMAL);
    }
    Button* chosen = tabButtons[name];
    if (!chosen->isToggled())
        chosen->toggle(false);
    chosen->setState(Button::TOGGLED);
    currentTab = name;
    // A hidden tab is outside the tree, so no validation reached what was added to it meanwhile: it is laid
    // out as it is shown (nothing while the GUI manager bulk-loads).
    invalidateLayout();
}

Panel* TabbedPanel::getSubPanel(const std::string& name) const
{
    auto found = subPanels.find(name);
    return found == subPanels.end() ? nullptr : found->second;
}

std::vector<std::string> TabbedPanel::getTabNames() const
{
    std::vector<std::string> names;
    names.reserve(subPanels.size());
    for (const auto& entry : subPanels)
        names.push_back(entry.first);
    // The map has no order of its own, so the names are sorted to give the same list each time.
    std::sort(names.begin(), names.end());
    return names;
}

Button* TabbedPanel::getTabButton(const std::string& name) const
{
    auto found = tabButtons.find(name);
    return found == tabButtons.end() ? nullptr : found->second;
}

void TabbedPanel::setButtonTexture(GuiTextureInfo* texture)
{
    if (!texture) {
        logGui("TabbedPanel '" + getId() + "': no button texture");
        return;
    }
    buttonTexture = texture;
    for (auto& entry : tabButtons) {
        entry.second->setTextureInfo(texture);
        entry.second->setDirty(true);
    }
    // A zero rectangle stands for the whole image.
    const bool whole = texture->rectangle[2] == 0 && texture->rectangle[3] == 0;
    // A rectangle of 64 x 24 gives buttons of 64 x 24; a zero rectangle on an image of 128 x 32
    // gives 128 x 32. The size is stored for buttons made later, while setButtonSize also resizes
    // the present ones.
    buttonWidth = whole ? texture->size[0] : texture->rectangle[2];
    buttonHeight = whole ? texture->size[1] : texture->rectangle[3];
}

void TabbedPanel::setButtonSize(int w, int h)
{
    // Negative sizes become zero.
    buttonWidth = std::max(0, w);
    buttonHeight = std::max(0, h);
    for (auto& entry : tabButtons)
        entry.second->Panel::setSize(buttonWidth, buttonHeight);
    invalidateLayout();
}

void TabbedPanel::setCols(int value)
{
    // Only stored here; invalidateLayout hands it to the grid, so a change made during bulk
    // loading waits for a later layout.
    cols = std::max(0, value);
    invalidateLayout();
}

void TabbedPanel::handleAction(ActionEvent& event)
{
    // Commands that name no tab are ignored. The copy keeps the name independent of the event
    // while listeners run.
    const std::string name = event.mCommand;
    if (!subPanels.count(name))
        return;
    selectTab(name);
    // Listeners hear of the pick after the switch, so they already find the new tab as the current
    // one. The event carries this panel's own command and the tab's name.
    ActionEvent picked(mActionCommand, this, name, -1);
    fireAction(picked);
    for (auto& entry : tabButtons) {
        Button* button = entry.second;
        if (button == event.mSource || !button->isToggled())
            continue;
        button->toggle(false);
        button->setState(button->isEnabled() ? Button::NORMAL : Button::DISABLED);
    }
}

void TabbedPanel::invalidateLayout()
{
    if (bulkLoading())
        return;
    if (GridLayout* grid = gridOf(tabsPanel)) {
        // The column count goes in before the grid's layout, and the grid runs before the border
        // layout that places the row.
        grid->mCols = cols;
        grid->doLayout();
    }
    if (Layout* border = getLayout())
        border->doLayout();
    // A copy is walked, so a child whose validation changes the list cannot upset the loop.
    const std::vector<VardaneContainer*> ordered = orderedChildren;
    for (VardaneContainer* child : ordered) {
        if (Panel* panel = child->asPanel())
            validateChild(panel);
    }
    auto current = subPanels.find(currentTab);
    if (current == subPanels.end() || !current->second)
        return;
    // The border layout has just sized the shown sub-panel. Passing its size on to the detached
    // ones too keeps them ready to be shown at the right size.
    const IntPair outer = current->second->getOuterSize();
    for (auto& entry : subPanels) {
        if (entry.second)
            entry.second->setSize(outer.first, outer.second, this);
    }
    updatePosition();
}

void TabbedPanel::validateTree() { invalidateLayout(); }

Panel* TabbedPanel::instantiate(const std::string& copyId, const std::string& copyName)
{
    // This constructor makes no tabs panel, which would otherwise stand beside the copied one.
    auto* copy = new TabbedPanel(copyId, copyName);
    cloneInto(copy);
    return copy;
}

void TabbedPanel::cloneInto(Panel* target)
{
    Panel::cloneInto(target);
    auto* copy = dynamic_cast<TabbedPanel*>(target);
    if (!copy)
        return;
    for (const auto& entry : getSounds())
        copy->setSound(entry.first, entry.second);
    // Looked up among the copy's own children, as the source's pointer would tie the copy to
    // another panel's buttons.
    VardaneContainer* tabs = copy->findChild("tabsPanel", false);
    copy->tabsPanel = tabs ? tabs->asPanel() : nullptr;
    copy->cols = cols;
    copy->buttonTexture = buttonTexture;
    copy->buttonWidth = buttonWidth;
    copy->buttonHeight = buttonHeight;
    copy->mActionCommand = mActionCommand;
    copy->mActionValue = mActionValue;
}
