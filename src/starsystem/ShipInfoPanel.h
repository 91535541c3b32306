#pragma once
// The small panel over a ship, structure or deep-space structure of the star-system view: the name in the
// colour of its relation to the player, its level, and the hull, armour and shield bars that shrink as the
// camera pulls away. Made, placed and updated each frame by the view's info layer (StarsystemScenePanel),
// which owns it through its container; it keeps only the unit id and looks the unit up when it draws.
#include <cstdint>
#include <string>

#include "gui/Panel.h"

class CameraControl;
class Scene;
class SpaceUnitVisual;
class SpaceshipLayout;
class TextArea;

class ShipInfoPanel : public Panel {
public:
    static const char* const TEMPLATE;  // "3DScene/ShipInfo"
    static constexpr int WIDTH = 180;
    static constexpr int HEIGHT = 100;
    // Beyond this camera distance only the bars are shown.
    static constexpr float TEXT_DISTANCE = 300.0f;
    // Names come from players: longer ones are cut for the plate.
    static constexpr size_t MAX_NAME_LENGTH = 48;

    // Bar width, height and left edge in the panel for a camera distance.
    struct BarGeometry {
        int width = 0;
        int height = 0;
        int left = 0;
    };
    static BarGeometry barGeometry(float distance);
    // current / maximum, 0 for a maximum of 0 or less (a prototype, a broken savegame) or a value that
    // is not a number; clampToOne caps it at 1.
    static float fillRatio(float current, float maximum, bool clampToOne);

    explicit ShipInfoPanel(SpaceUnitVisual& visual);

    void updateNameColour();
    // Texts and bars for the camera's distance; nothing while the unit or its visual is gone.
    void update(CameraControl* cameraControl);
    // The same for a known distance.
    void updateAt(float distance);
    // update() for the caller that holds the unit's visual already (the info layer, each frame).
    void updateFor(SpaceUnitVisual& visual, CameraControl* cameraControl);

    int32_t getUnitId() const { return unitId; }
    // The camera distance it was last drawn for, and whether its name and level show there.
    float getShownDistance() const { return shownDistance; }
    bool showsTexts() const { return shown.valid && shown.texts; }
    // The rows it draws, from its top: the name line and the three bars at the last distance.
    int occupiedHeight() const { return 3 * shown.geometry.height + 26; }
    void prefetchFrameFields() const
    {
        Panel::prefetchFrameFields();
        __builtin_prefetch(&unitId);
        __builtin_prefetch(&shownUnitName);
    }
    // The text of the name last shown, which each frame compares.
    void prefetchShownName() const { __builtin_prefetch(shownUnitName.data()); }
    Panel* getContent() const { return content; }
    TextArea* getNameText() const { return nameText; }
    TextArea* getLevelText() const { return levelText; }
    Panel* getArmourBackground() const { return armourBackground; }
    Panel* getArmourBar() const { return armourBar; }
    Panel* getShieldsBackground() const { return shieldsBackground; }
    Panel* getShieldsBar() const { return shieldsBar; }
    Panel* getHealthBackground() const { return healthBackground; }
    Panel* getHealthBar() const { return healthBar; }

private:
    // What the last update put on the children. A frame that changes nothing touches none of them: with a
    // thousand ships their memory is far larger than the caches, and walking it every frame is what made
    // the frame grow faster than the ships.
    // A bar's width in pixels, and whether it is drawn at all (any fill above 0).
    struct Fill {
        int width = 0;
        bool filled = false;
        static Fill of(int barWidth, float ratio)
        {
            return {static_cast<int>(static_cast<float>(barWidth) * ratio), ratio > 0.0f};
        }
        bool operator==(const Fill& other) const { return width == other.width && filled == other.filled; }
    };
    struct Shown {
        bool valid = false;
        bool texts = false;
        bool shield = false;
        BarGeometry geometry;
        Fill hull, armour, shields;
        bool operator==(const Shown& other) const;
    };

    SpaceUnitVisual* liveVisual() const;
    Panel* child(const char* name) const;
    void show(const SpaceUnitVisual& visual, float distance);
    static void placeBar(Panel* background, Panel* bar, const Fill& fill, int top, const BarGeometry& geometry,
                         bool backgroundShown);

    // What each frame reads and compares comes first, together: with thousands of panels every cache line a
    // frame reads per panel counts.
    int32_t unitId;
    Scene* scene;
    Shown shown;
    float shownDistance = 0.0f;
    // The name and level last given to the texts, with what the name was made from.
    int shownLevel = -1;
    bool levelShown = false;
    const SpaceshipLayout* shownLayout = nullptr;
    std::wstring shownUnitName;
    std::wstring shownLayoutName;
    Panel* content = nullptr;
    TextArea* nameText = nullptr;
    TextArea* levelText = nullptr;
    Panel* armourBackground = nullptr;
    Panel* armourBar = nullptr;
    Panel* shieldsBackground = nullptr;
    Panel* shieldsBar = nullptr;
    Panel* healthBackground = nullptr;
    Panel* healthBar = nullptr;
};
