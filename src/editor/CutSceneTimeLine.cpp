/*
 * Keeps key frames in a map ordered by time and computes the camera position between them.
 * CameraTimeLine::createKeyFrame copies the dummy's current pose into a new frame and passes it to
 * store, which takes ownership and selects it. interpolatePosition just reads the map. Frames
 * point back to their time line without owning it.
 */
#include "editor/CutSceneTimeLine.h"

#include <iterator>

#include "editor/CutSceneCameraDummy.h"
#include "editor/CutSceneKeyFrame.h"
#include "scene/Scene.h"

// The counter starts at -1 and is raised before use, so the first frame gets 0. A replaced frame's
// number is not used again. Here timeLine is the parameter; the member of that name is initialised
// last.
KeyFrame::KeyFrame(CutSceneTimeLine* timeLine, float time, int type)
    : number(timeLine ? ++timeLine->keyFrameCount : 0), time(time), type(type), timeLine(timeLine)
{
}

CameraKeyFrame::CameraKeyFrame(CutSceneTimeLine* timeLine, CameraDummy* dummy, float time)
    : KeyFrame(timeLine, time, TYPE_CAMERA), dummy(dummy)
{
    if (dummy) {
        position = dummy->getPosition();
        direction = dummy->getFace();
        up = dummy->getUp();
    }
}

CutSceneTimeLine::CutSceneTimeLine(const std::string& name, const std::string& caption) : name(name), caption(caption)
{
}

CutSceneTimeLine::~CutSceneTimeLine()
{
    for (auto& entry : keyFrames)
        delete entry.second;
}

KeyFrame* CutSceneTimeLine::findKeyFrame(float t) const
{
    // Exact float comparison without tolerance: pass a time taken from a stored frame, not one
    // recomputed.
    auto found = keyFrames.find(t);
    return found == keyFrames.end() ? nullptr : found->second;
}

void CutSceneTimeLine::store(KeyFrame* frame)
{
    // A new time gets a null slot first. Replacing a frame deletes it, so whoever still points to
    // it must let go beforehand, as a row does with releaseButton.
    KeyFrame*& slot = keyFrames[frame->time];
    if (slot && slot != frame)
        delete slot;
    slot = frame;
    selectedKeyFrame = frame;
}

CameraTimeLine::CameraTimeLine(const std::string& name, const std::string& caption) : CutSceneTimeLine(name, caption)
{
}

CameraTimeLine::~CameraTimeLine()
{
    if (!dummy)
        return;
    // A dummy shown in a scene belongs to the scene's object list until it leaves it: the scene deletes it.
    Scene* scene = dummy->getScene();
    // The scene must hold this very dummy under its id; otherwise the deletion falls to the time
    // line.
    if (scene && scene->findObject(dummy->getUnitId()) == dummy)
        scene->removeObject(dummy);
    else
        delete dummy;
    dummy = nullptr;
}

KeyFrame* CameraTimeLine::createKeyFrame(float t)
{
    auto* frame = new CameraKeyFrame(this, dummy, t);
    store(frame);
    return frame;
}

namespace {

Ogre::Vector3 keyFramePosition(const KeyFrame* frame)
{
    const auto* camera = dynamic_cast<const CameraKeyFrame*>(frame);
    return camera ? camera->position : Ogre::Vector3::ZERO;
}

} // namespace

Ogre::Vector3 interpolatePosition(const CutSceneTimeLine& timeLine, float t)
{
    const CutSceneTimeLine::KeyFrames& frames = timeLine.keyFrames;
    if (frames.empty())
        return Ogre::Vector3::ZERO;
    // next: the first frame above t; prev: the one before it (the frame at exactly t when there is one).
    auto next = frames.upper_bound(t);
    if (next == frames.begin())
        return keyFramePosition(next->second);
    // Valid even when next is the end, since the map is not empty and next is not its beginning.
    const KeyFrame* prev = std::prev(next)->second;
    if (next == frames.end())
        return keyFramePosition(prev);
    const KeyFrame* after = next->second;
    float f = 0.0f;
    // With frames at 2 and 6, t = 3 gives f = 0.25. At exactly 2, f stays 0 and the result is that
    // frame's own position.
    if (after->time != prev->time && t != prev->time)
        f = (t - prev->time) / (after->time - prev->time);
    const Ogre::Vector3 from = keyFramePosition(prev);
    return from + (keyFramePosition(after) - from) * f;
}
