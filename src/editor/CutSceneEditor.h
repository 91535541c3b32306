#pragma once
// The cut-scene editor: camera time lines of a cut scene laid out in the scene on screen, as rows of key-frame
// buttons under a time slider, with a title bar, an info area for the selected key frame and a live preview
// rendered from a camera riding on the newest camera dummy. Made and deleted by the star-system view's console
// (through the cut-scene editor hook, which owns it); while it exists its own scene controller takes the input
// of the application's current scene controller. The cut scene lives in memory only.
#include <map>
#include <memory>
#include <string>

#include <OgreTexture.h>

#include "core/AppFrameListener.h"
#include "editor/KeyFrameEditor.h"
#include "gui/SliderListener.h"
#include "scene/ScenePanel.h"

namespace Ogre {
class Camera;
class Viewport;
}

class Button;
class CameraDummy;
class CameraTimeLine;
class CutScene;
class CutSceneEditorController;
class KeyFrame;
class GuiTextureInfo;
class KeyFrameInfoPanel;
class SceneController;
class Slider;
class TextArea;
class TimeLine;

class CutSceneEditor : public ScenePanel, public KeyFrameEditor, public SliderListener {
public:
    static const char* const ELEMENT;
    static const char* const PREVIEW_TEXTURE;
    static const char* const PREVIEW_CAMERA;
    static const char* const KEY_FRAME_TRACE;

    CutSceneEditor(SelectionList* selection, Scene* scene, CameraControl* cameraControl);
    ~CutSceneEditor() override;

    void handleAction(ActionEvent& event) override;
    void handleCommand(const std::string& command, ActionEvent& event);
    // Only the user's drags scrub; a value set from code does not.
    void valueChanged(SliderEvent& event) override;

    void selectKeyFrame(SpaceUnitVisual* visual) override;
    void copyCameraKeyFrame(SpaceUnitVisual* visual) override;

    void newCutScene();
    void newCameraTimeLine();
    void insertKeyFrame(float t);
    void setCurrentKeyFrame(KeyFrame* keyFrame);
    void selectTimeLine(CameraTimeLine* timeLine);
    // v from 0 to 1 (clamped): the current time, and every dummy at its interpolated position.
    void onTimeSliderMoved(float v);
    void refreshHeader();
    void attachPreviewCamera(CameraDummy* dummy);

    CutScene* getCutScene() const { return mCutScene.get(); }
    float getVisibleStart() const { return mVisibleStart; }
    float getVisibleLength() const { return mVisibleLength; }
    float getCurrentTime() const { return mCurrentTime; }
    int getTimeStepCount() const { return mTimeStepCount; }
    CameraTimeLine* getCurrentTimeLine() const { return mCurrentTimeLine; }
    KeyFrame* getCurrentKeyFrame() const { return mCurrentKeyFrame; }
    TimeLine* getRow(CameraTimeLine* timeLine) const;
    CameraDummy* getDummy(CameraTimeLine* timeLine) const;
    CameraDummy* getCameraHolder() const { return mCameraHolder; }
    Ogre::Camera* getPreviewCamera() const { return mPreviewCamera; }
    const Ogre::TexturePtr& getPreviewTexture() const { return mPreviewTexture; }
    Ogre::Viewport* getPreviewViewport() const { return mPreviewViewport; }
    CutSceneEditorController* getController() const { return mController.get(); }
    KeyFrameInfoPanel* getInfoPanel(int type) const;
    Slider* getSlider() const { return mSlider; }

private:
    // The application's frame calls reach the editor's controller through it.
    class FramePart : public AppFrameListener {
    public:
        explicit FramePart(CutSceneEditor& owner) : owner(owner) {}
        void frameUpdate(float dt, GameData* gameData) override;

    private:
        CutSceneEditor& owner;
    };

    void initGui();
    void createPreviewTexture();
    void setupPreviewCamera();
    void takeInput();
    void giveInputBack();
    // Rows, buttons and dummies of the cut scene leave the GUI and the scene; the cut scene goes.
    void discardCutScene();
    void setButtonsEnabled(bool enabled);
    void setText(TextArea* area, const std::string& text);
    void destroyPreview();

    std::unique_ptr<CutScene> mCutScene;
    int mTimeStepCount = 5;
    float mVisibleLength = 0.0f;
    float mVisibleStart = 0.0f;
    float mCurrentTime = 0.0f;
    std::map<CameraTimeLine*, TimeLine*> mTimeLineRows;
    CameraTimeLine* mCurrentTimeLine = nullptr;
    KeyFrame* mCurrentKeyFrame = nullptr;
    std::map<CameraTimeLine*, CameraDummy*> mDummies;
    std::map<int, std::unique_ptr<KeyFrameInfoPanel>> mInfoPanels;
    std::unique_ptr<CutSceneEditorController> mController;
    Ogre::TexturePtr mPreviewTexture;
    Ogre::Camera* mPreviewCamera = nullptr;
    Ogre::Viewport* mPreviewViewport = nullptr;
    CameraDummy* mCameraHolder = nullptr;

    Panel* mTimeLinesCenter = nullptr;
    TextArea* mCutSceneName = nullptr;
    TextArea* mActualTime = nullptr;
    Panel* mInfoBackground = nullptr;
    Panel* mTimeSteps = nullptr;
    Slider* mSlider = nullptr;
    Panel* mPreview = nullptr;
    Button* mNewCameraTimeLine = nullptr;
    Button* mInsertKeyframe = nullptr;
    std::unique_ptr<GuiTextureInfo> mPreviewTextureInfo;

    FramePart framePart;
    SceneController* mViewController = nullptr;
    Scene* mControllerScene = nullptr;
};
