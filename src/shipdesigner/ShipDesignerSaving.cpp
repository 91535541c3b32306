// Saving the edited layout: the save check, the Save-As and overwrite answers, the server requests of a
// match and the editor's category, the server's replies, deleting and publishing.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>

#include <OgreVector3.h>

#include "core/Localization.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gui/MessageDialog.h"
#include "network/ServerBase.h"
#include "screens/ScreenHost.h"
#include "shipdesigner/LayoutCategoryEditing.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "ships/LayoutSaveCheck.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {

constexpr uint32_t UNIT_COMMAND_MOVE_BIT = 1u << 1;
constexpr int ARTHROX = 2;

// A decimal layout id, the whole text and within range; false for anything else.
bool parseLayoutId(const std::string& text, int32_t& id)
{
    // With no text strtoll consumes nothing, so end would equal the start and also the end of the
    // text, and the test below would accept it as id 0.
    if (text.empty())
        return false;
    // strtoll sets errno only when it fails and leaves it alone otherwise, so a value left by an
    // earlier library call would make a good id look out of range.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Comparing end with the full length refuses text with a tail, such as "12a". The bounds are
    // checked on the long long, before the cast: "2147483648" parses without error but is one
    // above INT32_MAX, so it is refused instead of wrapping to a negative id.
    if (errno != 0 || end != text.c_str() + text.size() || value < INT32_MIN || value > INT32_MAX)
        return false;
    id = static_cast<int32_t>(value);
    return true;
}

} // namespace

// Null when there is no screen host, so callers test the result before sending a request.
ServerBase* ShipDesignerControl::serverInterface() const
{
    ScreenHost* host = ScreenHost::get();
    return host ? host->getServerInterface() : nullptr;
}

void ShipDesignerControl::showMessage(const std::wstring& text)
{
    if (MessageDialog* box = getDialog("MessageBox")) {
        box->setMessage(text);
        box->showAsPopup(true);
    }
}

// The checks run in a fixed order and stop at the first failure, so the player sees one message at
// a time. Without a current layout the answer is false and no message is shown.
bool ShipDesignerControl::validateLayout()
{
    if (!mCurrentLayout)
        return false;
    uint32_t commands = 0;
    mCurrentLayout->collectComponentFlags(commands);
    // Structures are exempt: only a layout that is not a structure needs the move bit from its
    // components.
    if (!(commands & UNIT_COMMAND_MOVE_BIT) && !mCurrentLayout->isStructure()) {
        showMessage(parseLocalizationTemplate("[no_engine_on_layout]", true));
        return false;
    }
    Ogre::Vector3 energy = Ogre::Vector3::ZERO;
    mCurrentLayout->addTotalEnergyBalance(energy);
    // Equality fails too: with x = 50 and y = 50 the layout is refused, with y = 49 it passes.
    if (energy.y >= energy.x) {
        showMessage(parseLocalizationTemplate("[no_not_enough_energy]", true));
        return false;
    }
    // A layout without a hull skips this check, as does a hull of another race, even if it has
    // empty mounts.
    if (mCurrentLayout->hull && mCurrentLayout->hull->race == ARTHROX && mCurrentLayout->hasEmptyModuleMount()) {
        showMessage(parseLocalizationTemplate("[ship_is_not_complete]", true));
        return false;
    }
    return true;
}

// The server's own name rule (not empty, no control or format characters, not too long), and no leading "_",
// which marks the game's own layouts.
bool ShipDesignerControl::isLayoutNameValid(const std::wstring& name)
{
    std::string reason;
    // The underscore is looked at only after the name rule has accepted the name. The reason is
    // dropped here; saveAs asks the rule again to get the text for the player.
    return LayoutSaveCheck::isNameAcceptable(name, reason) && name[0] != L'_';
}

// Editor mode looks the name up by its UTF-8 form, the same key storeInEditorCategory writes. In a
// match the wide names are compared through the local faction's categories, skipping null
// categories and null entries. With no category or no faction the name counts as free.
bool ShipDesignerControl::isLayoutNameTaken(const std::wstring& name) const
{
    if (mEditorMode)
        return mEditorCategory && mEditorCategory->layouts.count(wideToUtf8(name)) != 0;
    if (!mLocalFaction)
        return false;
    for (const auto& category : mLocalFaction->layoutCategories.getCategories()) {
        if (!category.second)
            continue;
        for (const auto& entry : category.second->layouts)
            if (entry.second && entry.second->name == name)
                return true;
    }
    return false;
}

const char* ShipDesignerControl::saveCategoryFor(const SpaceshipLayout& layout)
{
    return LayoutSaveCheck::userCategoryFor(layout);
}

// Callers put the new name on the layout first, so the check and the log line see that name. A
// true result also means mLocalFaction is set, which saveAsNew and saveUnderName rely on when they
// read its id.
bool ShipDesignerControl::passesSaveCheck(const SpaceshipLayout& layout)
{
    std::string reason;
    if (!mLocalFaction) {
        reason = "no local faction";
    } else if (LayoutSaveCheck::isLayoutAllowed(layout, *mLocalFaction, saveCategoryFor(layout), reason)) {
        return true;
    }
    writeLog("ShipDesigner: layout " + wideToUtf8(layout.name) + " not saved: " + reason, "log.txt");
    showMessage(utf8ToWide(reason));
    return false;
}

// Changes nothing on the layout itself. A bad name ends in a message, a taken one in the overwrite
// question, and a free one goes on to saveAsNew, which reads the same dialog text again.
void ShipDesignerControl::saveAs()
{
    MessageDialog* dialog = getDialog("SaveAsDialog");
    if (!mCurrentLayout || !dialog)
        return;
    const std::wstring name = dialog->getInputText();
    if (!isLayoutNameValid(name)) {
        // The server's reason where its name rule refuses the name (empty, control or format characters).
        std::string reason;
        // If the name rule accepts the name here, the leading underscore was what failed, so
        // "_scout" gets the fixed text. The reason is used only when the rule refused.
        showMessage(LayoutSaveCheck::isNameAcceptable(name, reason) ? L"Layout name contains invalid characters. "
                                                                     : utf8ToWide(reason));
        return;
    }
    if (isLayoutNameTaken(name)) {
        if (MessageDialog* overwrite = getDialog("SaveOverwriteDialog"))
            overwrite->showAsPopup(true);
        return;
    }
    saveAsNew();
}

void ShipDesignerControl::storeInEditorCategory(const std::wstring& name)
{
    // The category receives a new object copy-constructed from the current layout, which the
    // editor goes on holding.
    if (!mEditorCategory || !mCurrentLayout)
        return;
    // A faction of the edited galaxy may hold the layout stored under the name: it is not destroyed under it.
    LayoutCategoryEditing::putLayoutReplacing(mEditorCategory, wideToUtf8(name), new SpaceshipLayout(*mCurrentLayout),
                                              mGameData);
}

void ShipDesignerControl::saveAsNew()
{
    MessageDialog* dialog = getDialog("SaveAsDialog");
    if (!mCurrentLayout || !dialog)
        return;
    const std::wstring name = dialog->getInputText();
    const std::wstring previous = mCurrentLayout->name;
    // The name is set before the check because passesSaveCheck judges the layout object. A refusal
    // puts the previous name back, so the open layout is not left renamed. Editor mode skips both
    // the check and the server.
    mCurrentLayout->name = name;
    if (mEditorMode) {
        updateDetails();
        storeInEditorCategory(name);
        return;
    }
    if (!passesSaveCheck(*mCurrentLayout)) {
        mCurrentLayout->name = previous;
        return;
    }
    updateDetails();
    ServerBase* server = serverInterface();
    // mLayoutUuid goes out with the request, and setLayoutIdToOpen compares a reply with the same
    // value to give the open layout its id.
    if (server)
        server->onShipLayoutAdded(mCurrentLayout.get(), saveCategoryFor(*mCurrentLayout), mLocalFaction->id,
                                  mLayoutUuid);
}

void ShipDesignerControl::saveUnderName(const std::wstring& name)
{
    if (!mCurrentLayout)
        return;
    const std::wstring previous = mCurrentLayout->name;
    mCurrentLayout->name = name;
    if (mEditorMode) {
        updateDetails();
        storeInEditorCategory(name);
        return;
    }
    // The stored layout of that name is removed only for a replacement the server will take.
    if (!passesSaveCheck(*mCurrentLayout)) {
        mCurrentLayout->name = previous;
        return;
    }
    updateDetails();
    // Raised only once the check has passed, so a refused save keeps the old version number.
    ++mCurrentLayout->version;
    ServerBase* server = serverInterface();
    if (!server)
        return;
    // The removal is sent before the addition and uses the stored layout's id, not the open one's.
    // If no layout has the name, only the addition is sent.
    if (SpaceshipLayout* stored = mLocalFaction->findLayoutByName(name))
        server->onShipLayoutRemoved(stored->id, mLocalFaction->id);
    server->onShipLayoutAdded(mCurrentLayout.get(), saveCategoryFor(*mCurrentLayout), mLocalFaction->id, "");
}

void ShipDesignerControl::setLayoutIdToOpen(const std::string& from, const std::string& to)
{
    // An empty from matches nothing, even when mLayoutUuid is empty as well. Text that is not an
    // id leaves the layout's id as it was. The browser is rebuilt in each case, also when the
    // reply concerns a layout that is not open.
    if (!from.empty() && from == mLayoutUuid && mCurrentLayout) {
        int32_t id = -1;
        if (parseLayoutId(to, id)) {
            mCurrentLayout->id = id;
            std::cout << "ID set to open layout: " << id << std::endl;
        } else {
            writeLog("ShipDesigner: the saved layout's id '" + to + "' is not a number", "log.txt");
        }
    }
    rebuildLayoutBrowser();
}

void ShipDesignerControl::deleteLayout(int32_t layoutId)
{
    // The editor is emptied first if it holds the layout being deleted, and this happens even when
    // no server or local faction is there to take the request.
    if (mCurrentLayout && mCurrentLayout->id == layoutId)
        clearEditor();
    ServerBase* server = serverInterface();
    if (server && mLocalFaction)
        server->onShipLayoutRemoved(layoutId, mLocalFaction->id);
}

void ShipDesignerControl::setLayoutPublished(int32_t layoutId, bool published)
{
    // Ids the local faction does not know are ignored.
    if (mLocalFaction && mLocalFaction->findLayoutById(layoutId))
        mLocalFaction->setLayoutPublished(layoutId, published);
}
