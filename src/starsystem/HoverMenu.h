#pragma once
// A menu of the star-system screen that unfolds its entries while the mouse is over its opener and folds
// them up once the mouse leaves the whole menu; a click on the opener pins it open (a second click unpins).
// Built from the GUI template "StrategyStarsystem/HoverMenue/Background". Owned by the screen's root
// element while it is added there; it owns the template's copy and, through it, its entries.
#include <string>
#include <unordered_map>

#include "gui/ActionListener.h"
#include "gui/GuiElementListener.h"
#include "gui/Panel.h"

class HoverMenu : public Panel, public GuiElementListener, public ActionListener {
public:
    static const char* const TEMPLATE;
    static const char* const ELEMENTS_PANEL;
    static const char* const OPEN_PANEL;

    // The panel "scrollMenueBackground/" + menuName; the opener gets the look openerLook. Without the
    // template (a broken GUI file) the menu is an empty panel: one log line, nothing to open.
    HoverMenu(const std::string& menuName, const std::string& openerLook);
    ~HoverMenu() override;

    // Removes and deletes every entry; the menu shrinks to its background.
    void clear();
    // The entry joins the elements panel under the keyword; the menu grows to fit.
    void addEntry(Panel* entry, const std::string& keyword);

    bool elementEntered(GuiElementEvent& event) override;
    bool elementExited(GuiElementEvent& event) override;
    // The opener's click.
    void handleAction(ActionEvent& event) override;
    using Panel::animationFinished;

    bool isOpen() const { return open; }
    bool isPinned() const { return pinned; }
    Panel* getBackground() const { return background; }
    Panel* getElementsPanel() const { return elementsPanel; }
    Panel* getOpenPanel() const { return openPanel; }
    const std::string& getOpenerLook() const { return openerLook; }
    // Empty for a panel that is no entry.
    std::string keywordOf(const Panel* entry) const;

private:
    void build(const std::string& menuName);
    void fitToEntries();

    std::string openerLook;
    Panel* background = nullptr;
    Panel* elementsPanel = nullptr;
    Panel* openPanel = nullptr;
    bool open = false;
    bool pinned = false;
    std::unordered_map<const Panel*, std::string> entryKeywords;
};
