#pragma once
// One row of the cut-scene editor's time-line area: the key-frame buttons of one time line, placed along the
// row by their time within the editor's visible time window. Named after its time line; owned by the row
// container of the editor's GUI, which the editor empties when it discards the cut scene.
#include <map>

#include "gui/Panel.h"

class CutSceneEditor;
class CutSceneTimeLine;
class KeyFrame;
class KeyFramePanel;

class TimeLine : public Panel {
public:
    static const char* const TEXTURE;
    static constexpr int HEIGHT = 32;

    TimeLine(CutSceneTimeLine* timeLine, CutSceneEditor* editor);

    KeyFramePanel* addKeyFrameButton(KeyFrame* keyFrame);
    // Hidden outside the visible window; else at (inner width x (t - start) / length, 0).
    void positionKeyFrameButton(KeyFramePanel* button);
    void clearToggles();
    // The button of the key frame, or null.
    KeyFramePanel* findButton(const KeyFrame* keyFrame) const;
    // A key frame about to be replaced by one at the same time lets go of its button (which stays on the
    // row); rebind then gives it to the new key frame. Null when the key frame has none.
    KeyFramePanel* releaseButton(const KeyFrame* keyFrame);
    void rebindButton(KeyFramePanel* button, KeyFrame* keyFrame);
    int innerWidth() const;

    CutSceneTimeLine* getTimeLine() const { return timeLine; }
    const std::map<const KeyFrame*, KeyFramePanel*>& getButtons() const { return buttons; }
    KeyFramePanel* getLastButton() const { return lastButton; }

private:
    CutSceneTimeLine* timeLine;
    CutSceneEditor* editor;
    std::map<const KeyFrame*, KeyFramePanel*> buttons;
    KeyFramePanel* lastButton = nullptr;
};
