#pragma once
// A time line of a cut scene: its key frames by time (at most one per time), the one last created or
// selected, and a counter that numbers them from 0. A camera time line also owns the camera dummy its key
// frames describe. Owned by its cut scene.
#include <map>
#include <memory>
#include <string>

#include <OgreVector.h>

class CameraDummy;
class KeyFrame;

class CutSceneTimeLine {
public:
    using KeyFrames = std::map<float, KeyFrame*>;

    CutSceneTimeLine(const std::string& name, const std::string& caption);
    // Deletes every key frame.
    virtual ~CutSceneTimeLine();
    CutSceneTimeLine(const CutSceneTimeLine&) = delete;
    CutSceneTimeLine& operator=(const CutSceneTimeLine&) = delete;

    // A new key frame at t, stored under t and selected; one stored under exactly t before is deleted.
    virtual KeyFrame* createKeyFrame(float t) = 0;
    // The key frame stored under exactly t, or null.
    KeyFrame* findKeyFrame(float t) const;

    int keyFrameCount = -1;
    std::string name;
    std::string caption;
    KeyFrames keyFrames;
    KeyFrame* selectedKeyFrame = nullptr;

protected:
    // Stores the frame under its time, deleting the one it replaces; the frame becomes the selected one.
    void store(KeyFrame* frame);
};

class CameraTimeLine : public CutSceneTimeLine {
public:
    CameraTimeLine(const std::string& name, const std::string& caption);
    // Deletes the dummy (out of its scene first when it is shown in one).
    ~CameraTimeLine() override;

    KeyFrame* createKeyFrame(float t) override;

    // Owned; set by the editor right after construction.
    CameraDummy* dummy = nullptr;
};

// The camera position at t, linear between the key frame at or before t and the one after it. Before the
// first and after the last key frame the nearest one's position; zero on a time line without frames.
Ogre::Vector3 interpolatePosition(const CutSceneTimeLine& timeLine, float t);
