#pragma once
// The scene controller of the cut-scene editor: points at objects of the current scene, drags one over the
// ground plane with the left button (turns it about its up axis while R and Z are held), a camera dummy's
// key frame following it, and moves the camera with the star-system view's controls. Made and owned by
// the cut-scene editor on the application's current scene; it owns its camera control.
// The scene tells only its bound controller when a visual goes, so this one keeps unit ids between
// events and finds the visuals again in the scene each time.
#include <cstdint>

#include "scene/SceneController.h"

class KeyFrameEditor;

class CutSceneEditorController : public SceneController {
public:
    // Program key codes of R and Z, held together to turn.
    static constexpr int32_t KEY_TURN_FIRST = 17;
    static constexpr int32_t KEY_TURN_SECOND = 24;
    static constexpr int32_t CAMERA_KIND = 2;

    CutSceneEditorController(Scene* scene, KeyFrameEditor* editor);
    ~CutSceneEditorController() override;

    // The base's binding, then a star-system camera control from (0, 1000, 200) looking at the origin.
    void setScene(Scene* scene) override;
    void update(float dt, GameData* gameData) override;

    bool onMousePressed(GameMessage& event) override;
    bool onMouseReleased(GameMessage& event) override;
    bool onMouseMoved(GameMessage& event) override;
    bool onMouseDragged(GameMessage& event) override;

    // The visual a left drag is moving; null when there is none or it has gone from the scene.
    SpaceUnitVisual* getGrabbedVisual();
    KeyFrameEditor* getEditor() const { return editor; }

private:
    // Hover, grab, selection and camera focus brought in line with the visuals the scene still has.
    void forgetGoneVisuals();
    bool inScene(const SpaceUnitVisual* visual);
    void turn(SpaceUnitVisual& visual, int32_t relX);
    void moveToCursor(SpaceUnitVisual& visual, int32_t x, int32_t y);

    KeyFrameEditor* editor;
    int32_t grabbedUnitId = -1;
    int32_t hoveredUnitId = -1;
};
