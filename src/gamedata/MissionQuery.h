#pragma once
// Whether a mission is running, as the game rules ask it (computer factions' lanes, the command points of a
// round). The mission manager lies above the game data, so the application or server installs the
// question; without one no mission runs. A process-wide slot holding a borrowed function.
#include <functional>

class MissionQuery {
public:
    static void install(std::function<bool()> query);
    static bool isMissionActive();
};
