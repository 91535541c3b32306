#pragma once
// The hull icon of a unit travelling on a starlane, drawn on the galaxy map at the unit's projected screen
// position: green for the local player's units, red for everybody else's, white under the mouse. It hides
// while the unit is outside the camera's view without forgetting whether it was asked to be shown. Made and
// owned by the galaxy map panel; it keeps the unit's id and looks the unit up in the game data, so a unit
// deleted between two refreshes leaves the icon hidden, not dangling.
#include <cstdint>

#include "gui/Panel.h"

namespace Ogre {
class Camera;
}
class GameData;
class SpaceUnit;

class GalaxyMapShipIcon : public Panel {
public:
    static constexpr int SIZE = 48;
    static const Ogre::ColourValue OWN_COLOUR;      // (0.56, 0.93, 0.56, 1)
    static const Ogre::ColourValue FOREIGN_COLOUR;  // (0.4, 0, 0.1, 1)

    // Own is decided against the local faction now.
    GalaxyMapShipIcon(const GameData* data, int32_t unitId);

    // Culled when the unit lies outside the camera's view; centred on its projection. Hidden once the unit
    // is gone from the game data.
    void updatePlacement(const Ogre::Camera* camera);
    void setVisible(bool visible, bool notify) override;
    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;

    // The unit now; null once it is gone.
    SpaceUnit* getUnit() const;
    int32_t getUnitId() const { return unitId; }
    bool isOwn() const { return own; }
    bool isCulled() const { return culled; }
    bool isRequestedVisible() const { return requestedVisible; }

private:
    const Ogre::ColourValue& restingColour() const { return own ? OWN_COLOUR : FOREIGN_COLOUR; }

    const GameData* data;
    int32_t unitId;
    bool own;
    bool culled = false;
    bool requestedVisible = true;
};
