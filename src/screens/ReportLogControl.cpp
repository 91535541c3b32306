#include "screens/ReportLogControl.h"

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/DiplomacyMessage.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"

const char* const ReportLogControl::SCREEN = "ReportLog";
const char* const ReportLogControl::MAIN_PANEL = "ReportLog/Main";
const char* const ReportLogControl::ENTRY_MODEL = "Default/Text";

namespace {

const int kResearchFinishedChannel = 1;

// The diplomacy listener's channels 0 to 6; the later ones (guild gifts and bonuses, the relations that
// take effect at the end of a round) are no news of their own.
struct DiplomacyEntry {
    const char* name;
    const char* before;   // text before the sender's id
    const char* between;  // text between the sender's and the target's id
};
const DiplomacyEntry kDiplomacyEntries[] = {
    {"ceaseFireRequested", "CEASEFIRE REQUESTED BY ", " to "},
    {"ceaseFireAccepted", "NEW CEASEFIRE FORGED BETWEEN ", " and "},
    {"ceaseFireDeclined", "CEASEFIRE DECLINED BETWEEN BY ", " to "},
    {"allianceRequested", "ALLIANCE REQUESTED BY ", " to "},
    {"allianceAccepted", "NEW ALLIANCE FORGED BETWEEN ", " and "},
    {"allianceDeclined", "ALLIANCE DECLINED BETWEEN BY ", " to "},
    {"warDeclared", "WAR HAS BEEN DECLARED BETWEEN ", " and "},
};
const int kDiplomacyEntryCount = static_cast<int>(sizeof(kDiplomacyEntries) / sizeof(kDiplomacyEntries[0]));

} // namespace

ReportLogControl::ReportLogControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

void ReportLogControl::init()
{
    GuiControl::init();
    mMainPanel = mGuiManager ? mGuiManager->getElement(MAIN_PANEL) : nullptr;
    if (!mMainPanel)
        writeLog("ReportLog: no panel " + std::string(MAIN_PANEL) + ", the log stays empty", "log.txt");
}

void ReportLogControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    // "cmd_start_research" and "filter_ShipHulls" reach this screen too and mean nothing here.
    if (event.mCommand == "close_overlay")
        ScreenManager::getSingleton()->hideScreen(SCREEN);
}

bool ReportLogControl::update(float)
{
    mDirty = false;
    if (!mLayoutPending)
        return true;
    mLayoutPending = false;
    // The list grows with its entries, so the pane has a range to scroll; it reads from the top, and a new
    // round starts there again.
    auto* pane = mMainPanel ? dynamic_cast<ScrollPane*>(mMainPanel->getParent()) : nullptr;
    if (!pane)
        return true;
    mMainPanel->pack(true, false);
    pane->layout();
    if (mScrollToTop)
        pane->scrollTo(0.0f);
    mScrollToTop = false;
    return true;
}

void ReportLogControl::invalidate()
{
    // Called on every screen at each round's refresh, also on an overlay without the panel. The lines of
    // the ended round's battles and of its end (finished research above all) arrive before this refresh
    // and stay for the round it opens.
    const int stale = mEntriesBeforeClose;
    mEntriesBeforeClose = -1;
    mCapLogged = false;
    if (!mMainPanel)
        return;
    if (stale < 0) {
        mAddedThisRound = 0;
        mMainPanel->removeAllChildren(true);
    } else {
        for (int i = 0; i < stale && mMainPanel->getChildCount() > 0; ++i)
            mMainPanel->removeChild(mMainPanel->getChildren().front(), true);
    }
    mLayoutPending = true;
    mScrollToTop = true;
}

void ReportLogControl::closeRound()
{
    if (mMainPanel)
        mEntriesBeforeClose = static_cast<int>(mMainPanel->getChildCount());
}

void ReportLogControl::reset()
{
    GuiControl::reset();
    mEntriesBeforeClose = -1;
    invalidate();
}

bool ReportLogControl::diplomacyEntry(int channel, int sender, int target, std::string& name, std::string& text)
{
    if (channel < 0 || channel >= kDiplomacyEntryCount)
        return false;
    const DiplomacyEntry& entry = kDiplomacyEntries[channel];
    const std::string s = intToString(sender);
    const std::string t = intToString(target);
    name = entry.name + s + "-" + t;
    text = entry.before + s + entry.between + t;
    return true;
}

void ReportLogControl::onResearchFinished(GameMessage& message)
{
    auto* event = dynamic_cast<TechnologyMessage*>(&message);
    if (!event || event->channel != kResearchFinishedChannel || !mMainPanel)
        return;
    const std::string id = intToString(event->value);
    // The registry logs an id it does not know.
    auto* technology = ResourceMananger::getSingleton()->getResource<Technology>("TechnologiesNumberId", id);
    if (!technology)
        return;
    addEntry("researchFinished" + id, "RESEARCH_FINISHED ID: " + id + " Name: " + technology->name);
}

void ReportLogControl::onDiplomacyEvent(GameMessage& message)
{
    auto* event = dynamic_cast<DiplomacyMessage*>(&message);
    std::string name;
    std::string text;
    if (!event || !mMainPanel || !diplomacyEntry(event->channel, event->party1, event->party2, name, text))
        return;
    addEntry(name, text);
}

void ReportLogControl::addEntry(const std::string& name, const std::string& text)
{
    if (static_cast<int>(mMainPanel->getChildCount()) >= MAX_ENTRIES) {
        if (!mCapLogged) {
            writeLog("ReportLog: more than " + intToString(MAX_ENTRIES) +
                         " entries this round, the oldest are dropped",
                     "log.txt");
            mCapLogged = true;
        }
        mMainPanel->removeChild(mMainPanel->getChildren().front(), true);
        if (mEntriesBeforeClose > 0)
            --mEntriesBeforeClose;
    }
    // A parent keeps one child per name: an equal entry (two requests between the same pair) gets the
    // round's running number after its name, so both stay; its id is the name itself.
    std::string elementName = name;
    if (mMainPanel->findChild(name, false))
        elementName += "/" + intToString(mAddedThisRound);
    auto* entry = new TextArea(name, elementName, ENTRY_MODEL);
    entry->mAutoSize = true;
    entry->setTextUtf8(text);
    mMainPanel->add(entry, -1, true);
    ++mAddedThisRound;
    mLayoutPending = true;
}
