#pragma once
// The menus' road into a mission that the mission window tests share: the element centres of the start
// screen, the main menu, the campaign screen, the scenario list and the lobby at the 1280 x 720 reference
// layout, and the clicks that wait for the menu to answer (a menu still blending in takes no click).
#include <functional>
#include <vector>

#include "GameWindowRig.h"

namespace menu_road {

const int kStartScreen[] = {640, 500};
const int kSinglePlayer[] = {240, 232};
const int kCampaign[] = {240, 290};
const int kOtherScenarios[] = {528, 660};
const int kFirstScenario[] = {463, 213};
const int kStartScenario[] = {468, 564};
const int kLobbyStart[] = {1140, 652};
// The campaign screen (its panel at 140, 120): the race buttons, the first episode, Start.
const int kHumanCampaign[] = {270, 198};
const int kFirstEpisode[] = {760, 261};
const int kStartEpisode[] = {1008, 652};
// A point of the scenario panel's Start button (grey until a scenario is chosen).
const int kStartFace[] = {360, 552};

struct Area {
    int left, top, right, bottom;
};
// The menu's headline.
const Area kHeadline = {440, 50, 840, 100};

// Bright pixels of a coarse grid over the area, as a pattern: white glyphs on the dark panel.
inline std::vector<bool> brightPattern(const GameWindowRig& rig, const Area& area)
{
    std::vector<bool> pattern;
    for (int y = area.top; y < area.bottom; y += 3)
        for (int x = area.left; x < area.right; x += 3) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            pattern.push_back(c.r > 170 && c.g > 170 && c.b > 170);
        }
    return pattern;
}

inline int count(const std::vector<bool>& pattern)
{
    int n = 0;
    for (bool bright : pattern)
        n += bright ? 1 : 0;
    return n;
}

// A click, and once more when nothing came of it within three seconds.
inline bool clickUntil(GameWindowRig& rig, const int* point, const std::function<bool()>& done, int tries = 4)
{
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!rig.click(point[0], point[1]))
            return false;
        if (rig.waitFor(done, 3))
            return true;
    }
    return false;
}

// Clicks until the area looks different: a click while the menu still blends in is not taken.
inline bool clickUntilChanged(GameWindowRig& rig, const int* point, const Area& area, int tries = 4)
{
    const std::vector<bool> before = brightPattern(rig, area);
    return clickUntil(rig, point, [&] { return brightPattern(rig, area) != before; }, tries);
}

// From the start screen through Single player, Campaign, the other scenarios and "[mission-01]" to the
// lobby's Start: true once the client is in the first round (strategy_main).
inline bool startFirstScenario(GameWindowRig& rig)
{
    if (!clickUntilChanged(rig, kStartScreen, kHeadline) || !clickUntilChanged(rig, kSinglePlayer, kHeadline) ||
        !clickUntilChanged(rig, kCampaign, kHeadline) || !clickUntilChanged(rig, kOtherScenarios, kHeadline))
        return false;
    const GameWindowRig::Colour disabled = rig.pixel(kStartFace[0], kStartFace[1]);
    return clickUntil(rig, kFirstScenario,
                      [&] { return !near(rig.pixel(kStartFace[0], kStartFace[1]), disabled, 12); }) &&
           clickUntil(rig, kStartScenario,
                      [&] { return rig.logHas("logNetwork.txt", "phase changed to pregame_lobby"); }) &&
           clickUntil(
               rig, kLobbyStart, [&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); },
               3);
}

// From the start screen through Single player, Campaign, Human and Episode 1 to its Start: true once the
// client has changed its phase (the episode opens without the lobby).
inline bool startFirstEpisode(GameWindowRig& rig)
{
    if (!clickUntilChanged(rig, kStartScreen, kHeadline) || !clickUntilChanged(rig, kSinglePlayer, kHeadline) ||
        !clickUntilChanged(rig, kCampaign, kHeadline) || !rig.click(kHumanCampaign[0], kHumanCampaign[1]))
        return false;
    const GameWindowRig::Colour disabled = rig.pixel(kStartEpisode[0], kStartEpisode[1]);
    return clickUntil(rig, kFirstEpisode,
                      [&] { return !near(rig.pixel(kStartEpisode[0], kStartEpisode[1]), disabled, 12); }) &&
           clickUntil(rig, kStartEpisode, [&] { return rig.logHas("logNetwork.txt", "Client: phase changed"); });
}

} // namespace menu_road
