/*
 * Runs the headline clock of the current battle and starts the battle once per activation.
 * setActive fetches the battle id and resets the headline; from then on each update looks the
 * battle up again, asks the host to resume it if it is still paused, and rewrites the headline
 * only when the whole second changes. Without a battle record, update and reset leave the headline
 * alone.
 */
#include "screens/BattleControl.h"

#include <cmath>
#include <limits>

#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "network/ServerBase.h"
#include "screens/ScreenHost.h"
#include "ships/BattleRecord.h"

namespace {

const char* const kHeadline = "Northpanel/Headline";
const char* const kMenuScreen = "IngameMainMenu";
const size_t kMaxNameLength = 64;

std::wstring decimal(long long value)
{
    // The digits and the minus sign are plain ASCII, so widening them one by one is correct.
    const std::string digits = std::to_string(value);
    return std::wstring(digits.begin(), digits.end());
}

} // namespace

BattleControl::BattleControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay)
{
    mGameData = nullptr;
    mBattle = nullptr;
}

void BattleControl::init() { GuiControl::init(); }

void BattleControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    // The menu lies over the battle; the HUD stays active beneath it.
    if (event.mCommand == "battle_menue")
        ScreenManager::getSingleton()->showScreen(kMenuScreen);
}

void BattleControl::setActive(bool active)
{
    // Read before the base call, which may change mActive. Only a real switch from inactive to
    // active allows a new resume request.
    const bool activated = active && !mActive;
    GuiControl::setActive(active);
    ScreenHost* host = ScreenHost::get();
    mGameData = host ? host->getClientGameData() : nullptr;
    if (!active)
        return;
    if (activated)
        mResumeRequested = false;
    mBattleId = host ? host->getCurrentBattleId() : -1;
    reset();
}

void BattleControl::bindBattle()
{
    ScreenHost* host = ScreenHost::get();
    ServerBase* server = host ? host->getServerInterface() : nullptr;
    mGameData = host ? host->getClientGameData() : nullptr;
    mBattle = nullptr;
    // Each missing link, be it host, server, record or galaxy, ends in null pointers rather than
    // in those of an earlier lookup.
    if (server) {
        auto found = server->getBattles().find(mBattleId);
        mBattle = found == server->getBattles().end() ? nullptr : found->second;
    }
    const GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    mStarsystem = mBattle && galaxy ? galaxy->getStarsystem(mBattle->starsystemId) : nullptr;
}

void BattleControl::reset()
{
    // Makes the next update replace the placeholder even if the count is 0, as -1 equals no count.
    mShownSeconds = NO_COUNT_SHOWN;
    bindBattle();
    if (!mBattle)
        return;
    writeHeadline(L" (0:00)");
}

bool BattleControl::update(float)
{
    bindBattle();
    if (!mBattle)
        return true;
    // Every battle starts paused and nobody else lets the player's battle run: a mission battle no more than
    // a skirmish's (a mission that wants it held pauses it again later, and P still pauses it).
    if (!mResumeRequested && mBattle->state == BattleRecord::STATE_PAUSED) {
        // Set before the request, so it is made once: a pause that comes later in the same
        // activation is not undone.
        mResumeRequested = true;
        if (ScreenHost* host = ScreenHost::get())
            host->resumeBattle(mBattle->id);
    }
    const int32_t seconds = countSeconds(*mBattle);
    if (seconds != mShownSeconds) {
        writeHeadline(formatTimePart(seconds));
        mShownSeconds = seconds;
    }
    return true;
}

// A limit of 90 with 30.5 elapsed leaves 59.5 and shows 59; with 100 elapsed it shows 0. Without a
// limit, 75.9 elapsed shows 75. The upper bound is checked before the cast because converting a
// double outside the int32_t range is undefined.
int32_t BattleControl::countSeconds(const BattleRecord& battle)
{
    const double elapsed = std::isfinite(battle.elapsed) ? static_cast<double>(battle.elapsed) : 0.0;
    const bool limited = std::isfinite(battle.timeLimit) && battle.timeLimit >= 0.0f;
    const double count = limited ? static_cast<double>(battle.timeLimit) - elapsed : elapsed;
    if (!(count > 0.0))
        return 0;
    if (count >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(count);
}

// 75 becomes " (01:15)" and 6000 becomes " (100:00)", as minutes are not wrapped into hours.
// Negative input counts as 0.
std::wstring BattleControl::formatTimePart(int32_t seconds)
{
    const int32_t value = seconds < 0 ? 0 : seconds;
    const int32_t minutes = value / 60;
    const int32_t rest = value % 60;
    return L" (" + std::wstring(minutes < 10 ? L"0" : L"") + decimal(minutes) + L":" +
           std::wstring(rest < 10 ? L"0" : L"") + decimal(rest) + L")";
}

std::wstring BattleControl::headlinePrefix() const
{
    // Names are cut to 64 characters. If the system is unknown, its id from the battle record
    // stands in.
    std::wstring name;
    if (mStarsystem)
        name = mStarsystem->name.size() <= kMaxNameLength ? mStarsystem->name : mStarsystem->name.substr(0, kMaxNameLength);
    else if (mBattle)
        name = decimal(mBattle->starsystemId);
    return L"Battle at " + name;
}

void BattleControl::writeHeadline(const std::wstring& timePart)
{
    // The text area is looked up for each write, and a missing one skips it.
    TextArea* headline = mGuiManager ? mGuiManager->getTextArea(kHeadline) : nullptr;
    if (!headline)
        return;
    // The host's system name is shown as written: no key or mark-up of it is expanded.
    headline->mLocalize = false;
    headline->mPlainText = true;
    headline->setText(headlinePrefix() + timePart);
}
