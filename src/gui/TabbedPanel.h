#pragma once
// A row of toggle buttons (the tabs) above one sub-panel: clicking a tab shows the sub-panel of the same
// name in the centre and detaches the previous one. Owned by its parent; it owns every sub-panel (the shown
// one as a child, the others detached) and its tab buttons (children of "tabsPanel"), never the textures.
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

class Button;

class TabbedPanel : public Panel, public ActionListener, public ActionSource {
public:
    static const int TABS_BOTTOM_GAP = 20;

    // The border layout and the tabs panel.
    TabbedPanel();
    // Neither: a copy brings its tabs panel among its copied children.
    TabbedPanel(const std::string& id, const std::string& name);
    ~TabbedPanel() override;

    // Shows the new tab. False when a tab of that name exists: nothing changes and the caller keeps the
    // panel (a second entry would orphan the first tab's panel and button).
    bool addTab(Panel* panel, GuiTextureInfo* buttonTexture, const std::string& name, const std::string& caption,
                GuiTextureInfo* icon, int iconWidth, int iconHeight);
    // Fires nothing. A name that is no tab is logged and changes nothing.
    void selectTab(const std::string& name);
    Panel* getSubPanel(const std::string& name) const;
    // The names of the tabs, in name order.
    std::vector<std::string> getTabNames() const;
    Button* getTabButton(const std::string& name) const;
    // Null keeps the current texture and button size (there is no rectangle to take the size from).
    void setButtonTexture(GuiTextureInfo* texture);
    void setButtonSize(int w, int h);
    void setCols(int value);

    const std::string& getCurrentTab() const { return currentTab; }
    Panel* getTabsPanel() const { return tabsPanel; }
    int getCols() const { return cols; }
    GuiTextureInfo* getButtonTexture() const { return buttonTexture; }
    IntPair getButtonSize() const { return {buttonWidth, buttonHeight}; }
    size_t getTabCount() const { return subPanels.size(); }

    void handleAction(ActionEvent& event) override;
    void invalidateLayout() override;
    void validateTree() override;
    int getElementType() const override { return 5; }
    ActionSource* getActionSource() override { return this; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

private:
    Button* createTabButton(const std::string& name, const std::string& caption, GuiTextureInfo* texture);
    void attachSoundManager();
    bool hasChild(const VardaneContainer* child) const;

    std::unordered_map<std::string, Panel*> subPanels;
    std::unordered_map<std::string, Button*> tabButtons;
    std::unordered_map<std::string, std::string> captions;
    GuiTextureInfo* buttonTexture = nullptr;
    int buttonWidth = 0;
    int buttonHeight = 0;
    std::string currentTab;
    Panel* tabsPanel = nullptr;
    int cols = 0;
};
