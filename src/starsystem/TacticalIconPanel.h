#pragma once
// The small icon over a unit of the star-system and battle views: the hull's tactical icon (or the asteroid
// or stargate symbol) in the colour of the unit's relation to the player, growing and brightening as the
// camera nears. The unit visuals make it through their factory hook (installFactory); the view's info
// layer (StarsystemScenePanel) adds it to its container, places it each frame and handles its clicks.
#include <cstdint>
#include <string>
#include <utility>

#include <OgreColourValue.h>

#include "gui/Panel.h"

class GameData;
class SpaceUnitVisual;

namespace Ogre {
class Camera;
class SceneNode;
}

class TacticalIconPanel : public Panel {
public:
    static const char* const BUILDING_ICON;  // "freighter/buildingIcon"
    static const char* const ASTEROID_TEXTURE;  // "Icon/TacticalHud/Asteroid"
    static const char* const STARGATE_TEXTURE;  // "Icon/TacticalHud/Stargate"
    static constexpr int MIN_SIZE = 22;
    static constexpr int MAX_SIZE = 48;
    // From this camera distance on the icon is at its smallest and faintest.
    static constexpr float FAR_DISTANCE = 300.0f;

    // Makes every unit visual's tactical icon one of these (SpaceUnitVisual::createTacticalIcon).
    static void installFactory();

    TacticalIconPanel(SpaceUnitVisual& visual, Ogre::Camera* camera);
    // An icon for a unit shown by a node of its own (the asteroids, whose visuals are not unit visuals).
    TacticalIconPanel(int32_t unitId, int32_t unitKind, int32_t factionId, Ogre::SceneNode* node,
                      GameData* gameData, Ogre::Camera* camera);

    // Camera visibility, centring on the projected point, then size and alpha by distance.
    void update();
    // The closeness factor: 1 at the camera, 0 from FAR_DISTANCE on.
    static float closeness(float distance);

    // The icon of a unit drawn in the view lets the mouse through: the view picks the unit itself, so an
    // icon over a near ship never stands in the way of clicking the ship. Only the icon of a unit the
    // view does not draw (a ship hidden by distance) takes the mouse.
    bool handleMouseEvent(GameMessage& event) override;
    bool takesMouse() const;
    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mouseReleased(GameMessage& event) override;
    bool mouseDoubleClicked(GameMessage& event) override;
    // Remembers the request; shows only while the camera sees the unit too.
    void setVisible(bool visible, bool notify) override;

    SpaceUnitVisual* getVisual() const { return visual; }
    int32_t getUnitId() const { return unitId; }
    int32_t getUnitKind() const { return unitKind; }
    bool isRequestedVisible() const { return requestedVisible; }
    bool isHiddenByCamera() const { return hiddenByCamera; }
    bool needsUpdate() const { return updateFlag; }
    const std::string& getRelationKey() const { return relationKey; }
    const Ogre::ColourValue& getNormalColour() const { return normalColour; }
    const Ogre::ColourValue& getHoverColour() const { return hoverColour; }
    std::pair<int, int> getMinimumSize() const { return {minimumSize, minimumSize}; }
    std::pair<int, int> getMaximumSize() const { return {maximumSize, maximumSize}; }
    const std::string& getTextureId() const { return textureId; }
    Panel* getBuildingIcon() const { return buildingIcon; }
    void prefetchFrameFields() const
    {
        Panel::prefetchFrameFields();
        __builtin_prefetch(&visual);
        __builtin_prefetch(&normalColour);
    }

private:
    void build(GameData* gameData, int32_t factionId);
    void chooseTexture();
    void applyColour(const Ogre::ColourValue& colour);

    // What each frame reads of the icon, together: thousands of icons are placed a frame.
    SpaceUnitVisual* visual = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::Camera* camera;
    int32_t unitId;
    int32_t unitKind;
    bool requestedVisible = true;
    bool hiddenByCamera = false;
    bool updateFlag = true;
    int minimumSize = MIN_SIZE;
    int maximumSize = MAX_SIZE;
    Ogre::ColourValue normalColour = Ogre::ColourValue::White;
    std::string relationKey;
    std::string textureId;
    Ogre::ColourValue hoverColour = Ogre::ColourValue::White;
    Panel* buildingIcon = nullptr;
};
