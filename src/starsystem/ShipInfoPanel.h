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

    int32_t getUnitId() const { return unitId; }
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
    SpaceUnitVisual* liveVisual() const;
    Panel* child(const char* name) const;
    static void placeBar(Panel* background, Panel* bar, float ratio, int top, const BarGeometry& geometry,
                         bool backgroundShown);

    int32_t unitId;
    Scene* scene;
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
