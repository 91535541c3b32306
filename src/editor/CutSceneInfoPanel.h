#pragma once
// The info panels the cut-scene editor shows for a selected key frame: a base that shows one key frame, and
// the camera key frames' panel (a caption bar and a focus-mode bar whose choice nothing handles yet). Owned
// by the editor, which adds and removes them from its info area without deleting them.
#include "gui/Panel.h"

class ComboBox;
class KeyFrame;
class TextArea;

class KeyFrameInfoPanel : public Panel {
public:
    KeyFrameInfoPanel(const std::string& id, const std::string& name) : Panel(id, name) {}
    virtual void showKeyFrame(KeyFrame* keyFrame) = 0;
};

class CameraKeyFrameInfoPanel : public KeyFrameInfoPanel {
public:
    static const char* const NAME;
    static const char* const FOCUS_COMMAND;

    CameraKeyFrameInfoPanel();
    // The caption becomes "<time line> / <number>".
    void showKeyFrame(KeyFrame* keyFrame) override;

    TextArea* getCaption() const { return caption; }
    ComboBox* getFocusMode() const { return focusMode; }

private:
    TextArea* caption = nullptr;
    ComboBox* focusMode = nullptr;
};
