#pragma once
// The e2e host whose current view is the star-system view, as when the player looks at a star system: the
// mission goals that light waypoints ask for it; the redraws of the waypoint circles are counted.
#include "core/SceneType.h"
#include "e2e/support/E2eHost.h"

class StarsystemViewHost : public E2eHost {
public:
    using E2eHost::E2eHost;
    int getCurrentSceneType() const override { return STARSYSTEM; }
    void showWaypoints() override { ++redraws; }
    int redraws = 0;
};
