#pragma once
// What the cut-scene editor's scene controller asks of the cut-scene editor: a camera dummy's key frame
// made the current one, and the dummy's pose copied into it. The cut-scene editor implements it and owns
// the controller; the controller only points at it.
class SpaceUnitVisual;

class KeyFrameEditor {
public:
    KeyFrameEditor() = default;
    virtual ~KeyFrameEditor() = default;
    KeyFrameEditor(const KeyFrameEditor&) = delete;
    KeyFrameEditor& operator=(const KeyFrameEditor&) = delete;

    // The key frame the camera dummy stands for becomes the current one (and shows in the key-frame panel).
    virtual void selectKeyFrame(SpaceUnitVisual* visual) = 0;
    // The position, face and up of the dummy's unit into the current key frame.
    virtual void copyCameraKeyFrame(SpaceUnitVisual* visual) = 0;
};
