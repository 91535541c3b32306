#pragma once
// One key frame of a cut-scene time line: its number on the time line, its time, its kind (0 = camera) and
// the time line it belongs to; a camera key frame adds the pose of its time line's camera dummy. Owned by
// its time line, which deletes it when the time line goes or another key frame takes its time.
#include <OgreVector.h>

class CameraDummy;
class CutSceneTimeLine;

class KeyFrame {
public:
    static constexpr int TYPE_CAMERA = 0;

    KeyFrame(CutSceneTimeLine* timeLine, float time, int type);
    virtual ~KeyFrame() = default;
    KeyFrame(const KeyFrame&) = delete;
    KeyFrame& operator=(const KeyFrame&) = delete;

    int number;
    float time;
    int type;
    CutSceneTimeLine* timeLine;
};

class CameraKeyFrame : public KeyFrame {
public:
    // Numbered by the time line's counter; the position is the dummy's (zero without one).
    CameraKeyFrame(CutSceneTimeLine* timeLine, CameraDummy* dummy, float time);

    CameraDummy* dummy;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    // Set by the editor when the dummy is dragged or turned; until then the dummy's own facing and up.
    Ogre::Vector3 direction = Ogre::Vector3::NEGATIVE_UNIT_Z;
    Ogre::Vector3 up = Ogre::Vector3::UNIT_Y;
};
