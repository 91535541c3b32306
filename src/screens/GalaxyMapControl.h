#pragma once
// The galaxy map's heads-up screen, bound to the overlay "GalaxyMap": the avoid-systems toggle, whose state
// the galaxy map's controller reads (a click on a star system then marks it avoided instead of ordering a
// move), and the galaxy music each time the screen is shown. Built by the screen factory, owned by the
// screen manager; the controller shows and hides it with the map.
#include "core/MessageDispatcher.h"
#include "gui/GuiControl.h"
#include "scene/GalaxyMapAvoidMode.h"

class GalaxyMapControl : public GuiControl, public GalaxyMapAvoidMode {
public:
    static const char* const SCREEN;         // "GalaxyMap"
    static const char* const AVOID_COMMAND;  // "avoid_starsystems"
    static const char* const MUSIC_EVENT;    // "Galaxy"

    GalaxyMapControl(GuiManager* manager, ContentPane* overlay);

    // The toggle's state after the click; nothing else.
    void handleAction(ActionEvent& event) override;
    void reset() override {}
    // On: the base, the music receiver held and the galaxy music asked for; off: the base, the receiver let go.
    void setActive(bool active) override;
    bool update(float) override { return true; }
    void invalidate() override {}

    bool isAvoidModeOn() const override { return mAvoidStarsystems; }
    const MessageDispatcher& getMusicDispatcher() const { return mMusicDispatcher; }

private:
    MessageDispatcher mMusicDispatcher;
    // Only a click on the button changes it, whatever the button's look in the GUI file.
    bool mAvoidStarsystems = false;
};
