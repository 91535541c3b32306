// The ship designer's layout browser (a tab per hull group of the race, a row per layout of the local
// faction with its open, delete and publish buttons) and its two console commands, which write the faction's
// user layouts to a file and read layouts from one.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/ConsoleSink.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/ElementCasts.h"
#include "gui/FlowLayout.h"
#include "gui/GuiTextureInfo.h"
#include "gui/List.h"
#include "gui/TabbedPanel.h"
#include "gui/TextArea.h"
#include "network/ServerBase.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "ships/LayoutSaveCheck.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {

constexpr int ROW_HEIGHT = 24;
constexpr int ROW_BUTTON_SIZE = 20;
const char* const kUserCategories[] = {"_user_deepspace", "_user_spaceships"};

GuiTextureInfo* guiTexture(const std::string& id)
{
    return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
}

Button* rowButton(const std::string& id, const std::string& name, const std::string& texture, bool toggleable)
{
    auto* button = new Button(id, GuiRect{0, 0, ROW_BUTTON_SIZE, ROW_BUTTON_SIZE}, name, guiTexture(texture),
                              toggleable);
    if (toggleable)
        button->useToggleLayout(true);
    return button;
}

// The whole text a decimal number within the id range; false for anything else.
bool parseFactionId(const std::wstring& text, int32_t& id)
{
    const std::string narrow = wideToUtf8(text);
    if (narrow.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(narrow.c_str(), &end, 10);
    if (errno != 0 || end != narrow.c_str() + narrow.size() || value < INT32_MIN || value > INT32_MAX)
        return false;
    id = static_cast<int32_t>(value);
    return true;
}

// The list a browser tab holds, or null.
List* listOfTab(Panel* tab)
{
    if (!tab)
        return nullptr;
    std::vector<VardaneContainer*> below;
    tab->collectDescendants(below);
    for (VardaneContainer* element : below)
        if (List* list = asGuiElementKind6(element))
            return list;
    return nullptr;
}

} // namespace

// ---- the browser ----

Panel* ShipDesignerControl::browserRow(const SpaceshipLayout& layout, bool published)
{
    const std::string id = std::to_string(layout.id);
    auto* row = new Panel(mLayoutBrowser->getId() + "/Row/" + id, id);
    // The list gives the row its width (it stretches its rows) and its row height.
    row->setSize(1, ROW_HEIGHT);
    row->setLayout(std::make_unique<BorderLayout>(true, true, false));

    auto* open = new Button(row->getId() + "/LayoutButton", std::string(), "LayoutButton", guiTexture("Default/Button2"),
                            false);
    // The name is the player's: shown as typed (a shipped layout's in the player's language), never read as a
    // key or mark-up.
    if (TextArea* caption = open->getCaption()) {
        caption->mLocalize = false;
        caption->mPlainText = true;
        caption->setText(layout.displayName());
    }
    open->mActionCommand = "LayoutBrowser/LayoutSelected";
    open->mActionText = "Selected";
    open->mActionValue = layout.id;
    open->addActionListener(this);
    row->add(open, BorderLayout::CENTER, true);

    auto* east = new Panel(row->getId() + "/EastPanel", "EastPanel");
    east->setLayout(std::make_unique<FlowLayout>(0, 0, false, false, false, 0.0f));
    east->setSize(1, 1);
    Button* remove = rowButton(east->getId() + "/RemoveLayoutButton", "RemoveLayoutButton",
                               "ShipDesigner/Button/DeleteLayout", false);
    remove->mActionCommand = "LayoutBrowser/RemoveLayout";
    remove->mActionText = "RemoveLayout";
    remove->mActionValue = layout.id;
    remove->addActionListener(this);
    east->add(remove, -1, true);
    Button* publish = rowButton(east->getId() + "/PublishLayoutButton", "PublishLayoutButton",
                                "ShipDesigner/Button/PublishLayout", true);
    publish->mActionCommand = "LayoutBrowser/PublishLayout";
    publish->mActionText = "PublishLayout";
    publish->mActionValue = layout.id;
    publish->addActionListener(this);
    if (published)
        publish->toggle(false);
    east->add(publish, -1, true);
    east->pack(false, false);
    row->add(east, BorderLayout::EAST, true);
    return row;
}

void ShipDesignerControl::rebuildLayoutBrowser()
{
    auto* tabs = dynamic_cast<TabbedPanel*>(mLayoutBrowser);
    if (!tabs || !mLocalFaction)
        return;
    // Ids of layouts the faction no longer has leave the published set first.
    const std::set<int32_t> published = mLocalFaction->getPublishedLayouts();
    for (const std::string& group : tabs->getTabNames()) {
        List* list = listOfTab(tabs->getSubPanel(group));
        if (!list)
            continue;
        list->clear();
        std::vector<SpaceshipLayout*> layouts;
        mLocalFaction->sortLayoutsByCategory(group, layouts);
        for (const SpaceshipLayout* layout : layouts)
            list->addElementAsRow(browserRow(*layout, published.count(layout->id) != 0), std::to_string(layout->id),
                                  std::string(), nullptr);
    }
}

void ShipDesignerControl::selectBrowserTab()
{
    auto* tabs = dynamic_cast<TabbedPanel*>(mLayoutBrowser);
    if (!tabs)
        return;
    if (mCurrentLayout && mCurrentLayout->hull && tabs->getSubPanel(mCurrentLayout->hull->groupid)) {
        tabs->selectTab(mCurrentLayout->hull->groupid);
        return;
    }
    const List* shown = listOfTab(tabs->getSubPanel(tabs->getCurrentTab()));
    if (shown && !shown->getRows().empty())
        return;
    for (const std::string& group : tabs->getTabNames()) {
        const List* list = listOfTab(tabs->getSubPanel(group));
        if (list && !list->getRows().empty()) {
            tabs->selectTab(group);
            return;
        }
    }
}

// ---- console commands ----

bool ShipDesignerControl::consoleCommand(const std::string& word, const std::vector<std::string>& arguments)
{
    std::vector<std::wstring> wide;
    wide.reserve(arguments.size());
    for (const std::string& argument : arguments)
        wide.push_back(utf8ToWide(argument));
    return onConsoleCommand(utf8ToWide(word), wide);
}

void ShipDesignerControl::printToConsole(const std::wstring& text) const
{
    if (ConsoleSink* console = getConsole())
        console->addLine(text);
}

bool ShipDesignerControl::onConsoleCommand(const std::wstring& name, const std::vector<std::wstring>& arguments)
{
    if (name == L"save_layouts" && arguments.size() == 1) {
        const std::string path = wideToUtf8(arguments[0]);
        if (!path.empty())
            saveLayoutsToFile(path);
        return true;
    }
    if (name == L"load_layouts" && !arguments.empty()) {
        Faction* faction = mLocalFaction;
        if (arguments.size() > 1) {
            int32_t id = -1;
            faction = parseFactionId(arguments[1], id) && mGameData ? mGameData->getFaction(id) : nullptr;
            // A match stores layouts for the local faction only.
            if (!mEditorMode && faction != mLocalFaction)
                faction = nullptr;
        }
        if (!faction) {
            printToConsole(L"+ + + no faction with this id");
            return true;
        }
        if (arguments[0].empty()) {
            printToConsole(L"+ + + no filename entered");
            return true;
        }
        loadLayoutsFromFile(wideToUtf8(arguments[0]), faction);
        rebuildLayoutBrowser();
        return true;
    }
    return false;
}

void ShipDesignerControl::saveLayoutsToFile(const std::string& path)
{
    if (!mLocalFaction)
        return;
    // The file gets the faction's own layouts, shared into a set of its own for the writer; that set lets
    // go of them before it goes, as it would destroy what it holds.
    ShipLayoutCategories written;
    for (const char* name : kUserCategories)
        if (const ShipLayoutCategory* category = mLocalFaction->layoutCategories.findCategory(name))
            written.getOrCreateCategory(name)->mergeFrom(category);
    if (!SpaceshipLayout::saveLayoutFile(path, written))
        writeLog("ShipDesigner: the layouts could not be written to '" + path + "'", "log.txt");
    for (const char* name : kUserCategories)
        written.removeCategory(name, false);
}

void ShipDesignerControl::loadLayoutsFromFile(const std::string& path, Faction* faction)
{
    if (mEditorMode) {
        SpaceshipLayout::loadLayoutFile(path, faction->layoutCategories);
        return;
    }
    // In a match the server holds the faction's layouts: each read layout goes to it as a new user layout
    // after the server's own check, so shipyards can build it and its id is the server's.
    ShipLayoutCategories read;
    if (!SpaceshipLayout::loadLayoutFile(path, read))
        return;
    std::set<const SpaceshipLayout*> sent;
    ServerBase* server = serverInterface();
    for (const auto& category : read.getCategories())
        for (const auto& entry : category.second->layouts) {
            SpaceshipLayout* layout = entry.second;
            if (!layout || !sent.insert(layout).second)
                continue;
            const char* target = LayoutSaveCheck::userCategoryFor(*layout);
            std::string reason;
            if (!LayoutSaveCheck::isLayoutAllowed(*layout, *faction, target, reason)) {
                writeLog("ShipDesigner: layout " + wideToUtf8(layout->name) + " from '" + path +
                             "' not loaded: " + reason,
                         "log.txt");
                continue;
            }
            if (server)
                server->onShipLayoutAdded(layout, target, faction->id, "");
        }
}
