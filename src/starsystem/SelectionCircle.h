#pragma once
// A ring, triangle or cross of small billboards around a unit visual (or at a point under the root): the
// selection ring of a ship, level-up rings, mission waypoints and markers. Its owner updates it each frame;
// the selection and level-up cues animate it once, and a circle told to go when done marks itself dead.
#include <cstdint>
#include <string>

#include <OgreColourValue.h>
#include <OgreVector.h>

#include "gamedata/Killable.h"

namespace Ogre {
class BillboardSet;
class SceneManager;
class SceneNode;
}
class SpaceUnitVisual;

class SelectionCircle : public Killable {
public:
    enum Shape { RING = 0, TRIANGLE = 1, CROSS = 2 };
    static const char* const UNIT_SELECTED_CUE; // "unit_selected": shrinks from the start scale to 1, turning
    static const char* const LEVEL_UP_CUE;      // "level_up": grows to 3 while fading out
    static const char* const NODE_PREFIX;       // "BBCircleee"

    // visual null: under the root node, with a fresh unit id. count below 0 counts as 0.
    SelectionCircle(const Ogre::ColourValue& colour, SpaceUnitVisual* visual, Ogre::SceneManager* sceneManager,
                    float radius, int count, const std::string& material, const Ogre::Vector2& billboardSize,
                    const std::string& cue, bool removeWhenFinished, float startScale, int shape);
    ~SelectionCircle() override;
    SelectionCircle(const SelectionCircle&) = delete;
    SelectionCircle& operator=(const SelectionCircle&) = delete;

    // Relative to the parent node.
    void setPosition(float x, float y, float z);
    void setColour(const Ogre::ColourValue& value);
    // The cue's step; false once the circle is dead.
    bool update(float dt);

    // The serial number of the last circle made in this process (-1 before the first).
    static int32_t getLastSerial() { return serialCounter; }

    const std::string& getName() const { return name; }
    int32_t getUnitId() const { return unitId; }
    Ogre::SceneNode* getNode() const { return node; }
    Ogre::SceneNode* getParentNode() const { return parentNode; }
    Ogre::BillboardSet* getBillboards() const { return billboards; }
    bool isFinished() const { return finished; }
    float getScale() const { return scale; }
    const Ogre::ColourValue& getColour() const { return colour; }

private:
    void placeRing();
    void placeTriangle();
    void placeCross();
    void addBillboard(const Ogre::Vector3& position);
    void colourAll(const Ogre::ColourValue& value);

    static int32_t serialCounter;

    std::string name;
    int32_t unitId;
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* parentNode;
    Ogre::SceneNode* node = nullptr;
    Ogre::BillboardSet* billboards = nullptr;
    float radius;
    int count;
    std::string material;
    Ogre::Vector2 billboardSize;
    Ogre::ColourValue colour;
    std::string cue;
    bool finished = false;
    bool removeWhenFinished;
    float scale;
    int shape;
};
