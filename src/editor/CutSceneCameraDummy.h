#pragma once
// The scene object of a camera time line: a space-unit visual of a dummy unit (kind 9) drawn as a wire cube
// with a lens flaring along -z, on its own node under the scene's root. Its unit is made by the editor and
// owned here (it is in no game data); the dummy itself belongs to its time line, and to the scene's object
// list while it is shown.
#include <memory>
#include <string>

#include "scene/SpaceUnitVisual.h"

namespace Ogre {
class ManualObject;
}

class CutSceneTimeLine;
class SpaceUnit;

class CameraDummy : public SpaceUnitVisual {
public:
    static constexpr float UPDATE_STEP = 0.1f;
    static constexpr size_t OUTLINE_VERTICES = 32;
    static const char* const MATERIAL;

    // Takes the unit; its position becomes the node's start position (200, 0, 200).
    CameraDummy(std::unique_ptr<SpaceUnit> unit, CutSceneTimeLine* timeLine, Scene* scene);
    ~CameraDummy() override;

    // The timer counts down; at 0 or below the unit steps by 0.1 minus the timer. Then the visual's step.
    bool update(float dt, GameData* gameData) override;
    // The unit's position (the node follows it every frame).
    Ogre::Vector3 getPosition() const override;
    Ogre::Vector3 getFace() const;
    Ogre::Vector3 getUp() const;
    // The unit and the node at once, so the preview camera riding on the node follows in the same frame.
    void moveTo(const Ogre::Vector3& position);

    CutSceneTimeLine* getTimeLine() const { return timeLine; }
    Ogre::ManualObject* getOutline() const { return outline; }
    float getUpdateTimer() const { return updateTimer; }

private:
    static Ogre::SceneNode* makeNode(Scene* scene, const std::string& name);
    void buildOutline(const std::string& name);

    std::unique_ptr<SpaceUnit> ownedUnit;
    CutSceneTimeLine* timeLine;
    Ogre::ManualObject* outline = nullptr;
    float updateTimer = UPDATE_STEP;
};
