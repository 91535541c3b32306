/*
 * Draws one guild's progress as segments copied from a shared template plus an experience bar.
 * Construction copies the template, sizes the segments and works out one threshold per segment;
 * each redraw then reads the local faction's reputation and pays those thresholds off from the
 * first segment upwards. The number of paid segments is the level, and what is left over sets the
 * length of the bar. Elements missing from the template are skipped, and a missing faction counts
 * as zero experience.
 */
#include "screens/GuildsProgressBar.h"

#include <algorithm>
#include <cmath>

#include <OgreColourValue.h>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "gamedata/Faction.h"
#include "gamedata/GuildTypes.h"
#include "gui/ActionEvent.h"
#include "screens/ScreenHost.h"

const char* const GuildsProgressBar::TEMPLATE = "GuildProgressBar";

namespace {
const char* const kBack = "GuildProgressBar/Elements/Back";
const char* const kElement = "GuildProgressBar/Element";
const char* const kXpBar = "GuildProgressBar/XPBar";
const Ogre::ColourValue kFilled(0.56f, 0.93f, 0.56f, 1.0f);
const Ogre::ColourValue kUnfilled(0.525f, 0.047f, 0.0f, 1.0f);
const Ogre::ColourValue kExperience(0.168f, 0.282f, 0.058f, 1.0f);
} // namespace

GuildsProgressBar::GuildsProgressBar(int guild)
    : Panel("GuildsProgressBar/" + guildTypeToString(guild), "GuildsProgressBar/" + guildTypeToString(guild)),
      mGuild(guild)
{
    init();
}

Panel* GuildsProgressBar::part(const std::string& id)
{
    // Null both when the id is unknown and when the element is not a panel, so callers test the
    // result.
    VardaneContainer* found = findByName(id);
    return found ? found->asPanel() : nullptr;
}

void GuildsProgressBar::init()
{
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    if (Panel* pattern = templates ? templates->get(TEMPLATE) : nullptr) {
        // The copy takes the template's id and name; the bar keeps its own so that each guild's is unique.
        const std::string own = getName();
        pattern->cloneInto(this);
        setId(own);
        setName(own);
    }
    mLevel = 0;
    mExperience = 0;
    // The cast drops any fraction of the configured base before the thresholds are derived from
    // it.
    mBaseXp = static_cast<int>(getGameParameterFloat("guilds", "xp", "guildsBaseXp"));
    mXpFactor = getGameParameterFloat("guilds", "xp", "guildsXpFactor");
    layoutElements();
}

void GuildsProgressBar::layoutElements()
{
    const int width = getContentSize().first;
    Panel* back = part(kBack);
    const int n = back ? static_cast<int>(back->getChildren().size()) : 0;
    mThresholds.clear();
    // Without segments there is nothing to size (and nothing to divide the width by).
    if (n > 0) {
        // Integer arithmetic that leaves room between segments: a width of 500 with 5 segments
        // gives 100 - 5 + 1 = 96 each, 480 together.
        const int w = width / n - n + 1;
        for (int i = 0; i < n; ++i) {
            if (Panel* segment = part(kElement + std::to_string(i))) {
                segment->setSize(w, segment->getSize().second);
                // The zero only creates the entry; the loop below fills in the real cost.
                mThresholds[static_cast<unsigned int>(i)] = 0;
            }
        }
    }
    const unsigned int entries = static_cast<unsigned int>(mThresholds.size());
    // Each level costs the factor times the one before, cut to an int: base 100 and factor 2 give
    // 100, 200, 400. These are costs per level, not running totals.
    for (unsigned int i = 0; i < entries; ++i)
        mThresholds[i] = static_cast<int>(std::pow(mXpFactor, static_cast<float>(i)) * static_cast<float>(mBaseXp));
    if (Panel* xp = part(kXpBar))
        xp->setColour(kExperience, true);
}

int GuildsProgressBar::update()
{
    mExperience = 0;
    mLevel = 0;
    ScreenHost* host = ScreenHost::get();
    if (Faction* faction = host ? host->getLocalFaction() : nullptr) {
        auto found = faction->guildsReputation.find(mGuild);
        mExperience = found == faction->guildsReputation.end() ? 0 : found->second;
    }
    int remaining = mExperience;
    const unsigned int entries = static_cast<unsigned int>(mThresholds.size());
    for (unsigned int i = 0; i < entries; ++i) {
        Panel* segment = part(kElement + std::to_string(i));
        if (!segment)
            continue;
        auto threshold = mThresholds.find(i);
        if (threshold == mThresholds.end())
            continue;
        // The comparison is strict. With costs 100, 200, 400 and 250 experience, the first segment
        // takes 100, and the remaining 150 does not pay for the second, so the level is 1. Exactly
        // 100 stays at level 0 with a full bar.
        if (remaining > threshold->second) {
            segment->setColour(kFilled, true);
            remaining -= threshold->second;
            mLevel = static_cast<int>(i) + 1;
        } else {
            segment->setColour(kUnfilled, true);
        }
    }
    float fraction = 0.0f;
    // With every segment filled there is no next threshold, so the fraction stays 0 and the bar is
    // empty. Otherwise 150 left of 200 gives 0.75.
    if (mLevel < static_cast<int>(entries)) {
        const int next = mThresholds[static_cast<unsigned int>(mLevel)];
        // A threshold of 0 (no base experience) gathers nothing towards the next level.
        fraction = next == 0 ? 0.0f : static_cast<float>(remaining) / static_cast<float>(next);
    }
    if (Panel* xp = part(kXpBar)) {
        const int width = getContentSize().first;
        const int filled = static_cast<int>(static_cast<float>(width) * fraction);
        // The clamp keeps negative reputation from giving a negative width: -50 of 100 is drawn as
        // 0.
        xp->setSize(std::max(0, std::min(width, filled)), xp->getSize().second);
    }
    return mLevel;
}

void GuildsProgressBar::fireGiftCommand(const std::string& command)
{
    if (command != "cmd_gift_mekmeran")
        return;
    ActionEvent event(command, -1, this, std::string(), std::wstring());
    fireAction(event);
}
