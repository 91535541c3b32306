/*
 * Runs an editing session for a cut scene on top of a live scene: the constructor looks up the
 * GUI, builds the preview and takes the input, and the destructor undoes this in a fixed order.
 * Commands come in through handleCommand and change the current time line or key frame;
 * setCurrentKeyFrame then brings buttons, slider and info area in line. Slider events go to
 * onTimeSliderMoved, which sets the current time and moves the dummies. Dragging a dummy comes
 * back from the controller through selectKeyFrame and copyCameraKeyFrame. The row and dummy maps
 * share the time lines as keys, so they are emptied before the cut scene is deleted.
 */
#include "editor/CutSceneEditor.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include "core/InputCore.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "editor/CutScene.h"
#include "editor/CutSceneCameraDummy.h"
#include "editor/CutSceneEditorController.h"
#include "editor/CutSceneInfoPanel.h"
#include "editor/CutSceneKeyFrame.h"
#include "editor/CutSceneKeyFramePanel.h"
#include "editor/CutSceneTimeLine.h"
#include "editor/CutSceneTimeLineRow.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/TextArea.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "scene/SceneInput.h"
#include "screens/ScreenHost.h"

const char* const CutSceneEditor::ELEMENT = "CutSceneEditor";
const char* const CutSceneEditor::PREVIEW_TEXTURE = "CSE/Preview";
const char* const CutSceneEditor::PREVIEW_CAMERA = "CSE/CutSceneCamera";
const char* const CutSceneEditor::KEY_FRAME_TRACE = "KeyFrame created at: ";

namespace {

const char* const CSE_OVERLAY = "CutSceneEditor";
const char* const CSE_TIME_STEP_PREFIX = "CSE/TimeSteps/";
const char* const CSE_DUMMY_NAME = "CameraDummy";
const int32_t CSE_DUMMY_FACTION = -2;
const int CSE_TIME_STEP_WIDTH = 40;
const int CSE_TIME_STEP_HEIGHT = 20;

// A missing element and one of another type both give null and the same log line. A null container
// gives null without logging, so an editor without its GUI element does not fill the log with one
// line per look-up.
template <typename T>
T* cseLookUp(Panel* container, const std::string& name)
{
    VardaneContainer* found = container ? container->findChild(name, true) : nullptr;
    auto* typed = dynamic_cast<T*>(found);
    if (container && !typed)
        writeLog("CutSceneEditor: the element '" + name + "' is missing", "log.txt");
    return typed;
}

} // namespace

// The controller exists only between takeInput and giveInputBack, so it is checked on every frame.
void CutSceneEditor::FramePart::frameUpdate(float dt, GameData* gameData)
{
    if (owner.mController)
        owner.mController->update(dt, gameData);
}

// framePart only keeps the reference to the editor, which is not fully built at that point; calls
// through it start once takeInput has registered it.
CutSceneEditor::CutSceneEditor(SelectionList* selection, Scene* scene, CameraControl* cameraControl)
    : ScenePanel(ELEMENT, selection, scene, cameraControl), framePart(*this)
{
    if (ContentPane* overlay = guiManager ? guiManager->getOverlay(CSE_OVERLAY) : nullptr)
        overlay->setVisible(true, false);
    initGui();
    // Comes after initGui: once the listeners are registered, events can lead to code that uses
    // the GUI pointers.
    takeInput();
}

CutSceneEditor::~CutSceneEditor()
{
    // First of all, so that no frame call or input event reaches the editor while its parts are
    // being taken down.
    giveInputBack();
    // The slider stays with the GUI: it must not call a deleted editor when the editor opens again.
    if (mSlider && element && guiManager && guiManager->getElement(elementName) == element)
        mSlider->removeSliderListener(this);
    // Must come before destroyPreview: it takes the preview camera off the dummy's node while both
    // still exist.
    discardCutScene();
    destroyPreview();
    // The info panel may hang in the info area: it leaves it before it is deleted.
    for (auto& entry : mInfoPanels)
        if (entry.second && entry.second->getParent())
            entry.second->getParent()->removeChild(entry.second.get(), false);
    mInfoPanels.clear();
    if (element && guiManager && guiManager->getElement(elementName) == element)
        element->setVisible(false, false);
    if (ContentPane* overlay = guiManager ? guiManager->getOverlay(CSE_OVERLAY) : nullptr)
        overlay->setVisible(false, false);
}

// ---- GUI ----

void CutSceneEditor::initGui()
{
    // Any of these pointers may stay null. Each use checks for it, so a layout that lacks an
    // element loses that part of the editor and the rest goes on working.
    mTimeLinesCenter = cseLookUp<Panel>(element, "CSE/TimeLines/Center");
    mCutSceneName = cseLookUp<TextArea>(element, "CSE/TitleBar/CutSceneName");
    mActualTime = cseLookUp<TextArea>(element, "CSE/TitleBar/ActualTime");
    mInfoBackground = cseLookUp<Panel>(element, "CSE/Info/Background");
    mTimeSteps = cseLookUp<Panel>(element, "CSE/TimeLines/Header/Times");
    mSlider = cseLookUp<Slider>(element, "CSE/TimeLines/Slider");
    mPreview = cseLookUp<Panel>(element, "CSE/Preview");
    mNewCameraTimeLine = cseLookUp<Button>(element, "CSE/Buttons/NewCameraTimeLine");
    mInsertKeyframe = cseLookUp<Button>(element, "CSE/Buttons/InsertKeyframe");

    // The key is the key frame's type; setCurrentKeyFrame picks the panel to show by it.
    mInfoPanels[KeyFrame::TYPE_CAMERA] = std::make_unique<CameraKeyFrameInfoPanel>();

    // The base listens to every action source of the element, the slider among them.
    if (mSlider)
        mSlider->addSliderListener(this);

    // The texture comes before the camera, because setupPreviewCamera adds its viewport to the
    // texture's render target.
    createPreviewTexture();
    setupPreviewCamera();
    // The buttons stay off until refreshHeader runs with a cut scene.
    setButtonsEnabled(false);
}

// Each early return leaves mPreviewTexture empty, and setupPreviewCamera and destroyPreview take
// that to mean there is no preview. Texture and texture info take the panel's size: a panel of 320
// by 240 gets a texture of 320 by 240, shown whole.
void CutSceneEditor::createPreviewTexture()
{
    if (!mPreview)
        return;
    const Panel::IntPair size = mPreview->getSize();
    if (size.first <= 0 || size.second <= 0) {
        // The engine refuses a texture of no pixels: the editor works without its preview.
        writeLog("CutSceneEditor: the element 'CSE/Preview' has no size; no preview", "log.txt");
        return;
    }
    // getSingletonPtr gives null when there is no engine, where getSingleton would assert, so this
    // has to be tested ahead of the try block.
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (!root || !root->getRenderSystem() || !Ogre::TextureManager::getSingletonPtr()) {
        writeLog("CutSceneEditor: no render system; no preview", "log.txt");
        return;
    }
    // Ogre also throws when the name is already taken, so destroyPreview has to remove the texture
    // before another editor can create its own.
    try {
        mPreviewTexture = Ogre::TextureManager::getSingleton().createManual(
            PREVIEW_TEXTURE, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, static_cast<Ogre::uint>(size.first),
            static_cast<Ogre::uint>(size.second), 0, Ogre::PF_R8G8B8, Ogre::TU_RENDERTARGET);
    } catch (const Ogre::Exception& error) {
        writeLog("CutSceneEditor: the preview texture was refused (" + error.getDescription() + ")", "log.txt");
        mPreviewTexture.reset();
        return;
    }
    const int border[4] = {0, 0, 0, 0};
    mPreviewTextureInfo = std::make_unique<GuiTextureInfo>(PREVIEW_TEXTURE, PREVIEW_TEXTURE, size.first, size.second,
                                                           0, 0, size.first, size.second, border);
    // The panel gets a raw pointer to an object the editor owns; destroyPreview takes it off the
    // panel before deleting it.
    mPreview->setTextureInfo(mPreviewTextureInfo.get());
    mPreview->invalidateRender();
}

void CutSceneEditor::setupPreviewCamera()
{
    Ogre::SceneManager* manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager)
        return;
    // Ogre allows one camera of a given name per scene manager; destroyPreview destroys this one
    // so that the name is free for the next editor.
    mPreviewCamera = manager->createCamera(PREVIEW_CAMERA);
    mPreviewCamera->setAspectRatio(1.0f);
    mPreviewCamera->setFarClipDistance(10000.0f);
    mPreviewCamera->setNearClipDistance(0.01f);
    // Without a texture the camera is kept and still rides on the dummies, but it has no viewport
    // and draws nothing.
    if (!mPreviewTexture)
        return;
    Ogre::RenderTarget* target = mPreviewTexture->getBuffer()->getRenderTarget();
    mPreviewViewport = target->addViewport(mPreviewCamera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    mPreviewViewport->setClearEveryFrame(true, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    mPreviewViewport->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f));
    // Otherwise Ogre's overlays would be drawn into the preview picture as well.
    mPreviewViewport->setOverlaysEnabled(false);
    // GL3Plus draws only through the shader generator's techniques.
    mPreviewViewport->setMaterialScheme("ShaderGeneratorDefaultScheme");
}

// Works on a preview that was only partly built or is already gone, since each part is tested and
// then set to null.
void CutSceneEditor::destroyPreview()
{
    if (mPreviewCamera) {
        if (mPreviewCamera->getParentSceneNode())
            mPreviewCamera->getParentSceneNode()->detachObject(mPreviewCamera);
        // A viewport keeps a pointer to its camera, so the viewports go before the camera is
        // destroyed.
        if (mPreviewTexture)
            mPreviewTexture->getBuffer()->getRenderTarget()->removeAllViewports();
        if (Ogre::SceneManager* manager = mPreviewCamera->getSceneManager())
            manager->destroyCamera(mPreviewCamera);
    }
    mPreviewCamera = nullptr;
    mPreviewViewport = nullptr;
    mCameraHolder = nullptr;
    // The panel's texture info is cleared only if it is still the editor's own; one set by other
    // code stays.
    if (mPreview && mPreviewTextureInfo && mPreview->getTextureInfo() == mPreviewTextureInfo.get()) {
        mPreview->setTextureInfo(nullptr);
        mPreview->invalidateRender();
    }
    mPreviewTextureInfo.reset();
    if (mPreviewTexture) {
        // The manager and the handle each hold a reference, so both have to let go before the
        // texture can be freed.
        Ogre::TextureManager::getSingleton().remove(mPreviewTexture);
        mPreviewTexture.reset();
    }
}

void CutSceneEditor::setButtonsEnabled(bool enabled)
{
    for (Button* button : {mNewCameraTimeLine, mInsertKeyframe})
        if (button)
            button->setEnabled(enabled);
}

void CutSceneEditor::setText(TextArea* area, const std::string& text)
{
    if (area)
        area->setTextUtf8(text);
}

// ---- input ----

void CutSceneEditor::takeInput()
{
    ScreenHost* host = ScreenHost::get();
    InputCore* input = getSceneInput();
    mViewController = host ? host->getCurrentController() : nullptr;
    // The scene on screen takes precedence over the one passed to the constructor. The dummies are
    // later added to this same scene.
    mControllerScene = host && host->getCurrentScene() ? host->getCurrentScene() : scene;
    if (mViewController) {
        // Only the mouse listener is removed here. giveInputBack looks for the key listener to
        // tell whether this controller is still in use.
        if (input)
            input->mouseDispatcher.removeReceiver(mViewController->getMouseListener());
        mViewController->setActive(false);
    }
    mController = std::make_unique<CutSceneEditorController>(mControllerScene, this);
    if (input) {
        if (!input->mouseDispatcher.hasReceiver(mController->getMouseListener()))
            input->mouseDispatcher.addReceiver(mController->getMouseListener(), false);
        if (!input->keyDispatcher.hasReceiver(mController->getKeyListener()))
            input->keyDispatcher.addReceiver(mController->getKeyListener(), false);
    }
    // Registered last, when the controller that frameUpdate forwards to already exists.
    if (host)
        host->addFrameListener(&framePart);
}

void CutSceneEditor::giveInputBack()
{
    ScreenHost* host = ScreenHost::get();
    InputCore* input = getSceneInput();
    if (host)
        host->removeFrameListener(&framePart);
    // The dispatchers hold the listeners of a controller that is deleted at the end of this
    // method, so they must let go of them first.
    if (input && mController) {
        input->mouseDispatcher.removeReceiver(mController->getMouseListener());
        input->keyDispatcher.removeReceiver(mController->getKeyListener());
    }
    // Only a controller that is still the application's current one, with its keys still on the input
    // manager, is switched back on: when the view leaves its scene the application has taken its listeners
    // off before it closes the editor, and the input then stays with the application.
    const bool stillShown = mViewController && host && host->getCurrentController() == mViewController &&
                            (!input || input->keyDispatcher.hasReceiver(mViewController->getKeyListener()));
    if (stillShown) {
        mViewController->setActive(true);
        if (input && !input->mouseDispatcher.hasReceiver(mViewController->getMouseListener()))
            input->mouseDispatcher.addReceiver(mViewController->getMouseListener(), false);
    }
    mViewController = nullptr;
    mController.reset();
}

// ---- commands ----

void CutSceneEditor::handleAction(ActionEvent& event) { handleCommand(event.mCommand, event); }

void CutSceneEditor::handleCommand(const std::string& command, ActionEvent& event)
{
    if (command == "NewCutScene") {
        newCutScene();
    } else if (command == "NewCameraTimeLine") {
        if (mCutScene)
            newCameraTimeLine();
    } else if (command == "InsertKeyframe") {
        // The key frame goes in at mCurrentTime, which only onTimeSliderMoved writes. Selecting a
        // key frame does not assign it directly.
        if (mCutScene && mCurrentTimeLine)
            insertKeyFrame(mCurrentTime);
    } else if (command == KeyFramePanel::COMMAND) {
        auto* button = dynamic_cast<KeyFramePanel*>(event.mSource);
        KeyFrame* frame = button ? button->getKeyFrame() : nullptr;
        auto* timeLine = frame ? dynamic_cast<CameraTimeLine*>(frame->timeLine) : nullptr;
        // A button whose time line is not in the present cut scene is ignored.
        if (!timeLine || !mTimeLineRows.count(timeLine))
            return;
        // Has to be set before selectTimeLine, which reads it to choose the current key frame.
        timeLine->selectedKeyFrame = frame;
        selectTimeLine(timeLine);
    }
    // "OpenCutScene", "SaveCutScene" and anything else: there is no cut-scene file; nothing happens.
}

void CutSceneEditor::valueChanged(SliderEvent& event)
{
    if (event.source == mSlider)
        onTimeSliderMoved(event.getValue());
}

// The controller calls this on every drag step before it moves the dummy. Selecting the dummy's
// time line makes its remembered key frame the current one, which is the one copyCameraKeyFrame
// then writes to.
void CutSceneEditor::selectKeyFrame(SpaceUnitVisual* visual)
{
    auto* dummy = dynamic_cast<CameraDummy*>(visual);
    auto* timeLine = dummy ? dynamic_cast<CameraTimeLine*>(dummy->getTimeLine()) : nullptr;
    if (timeLine && mTimeLineRows.count(timeLine))
        selectTimeLine(timeLine);
}

// Writes into the current key frame, whatever time the slider shows, so it relies on
// selectKeyFrame having run for the same dummy. With no current key frame, or one of another type,
// the cast gives null and nothing is copied.
void CutSceneEditor::copyCameraKeyFrame(SpaceUnitVisual* visual)
{
    auto* dummy = dynamic_cast<CameraDummy*>(visual);
    auto* frame = dynamic_cast<CameraKeyFrame*>(mCurrentKeyFrame);
    if (!dummy || !frame)
        return;
    frame->position = dummy->getPosition();
    frame->direction = dummy->getFace();
    frame->up = dummy->getUp();
}

// ---- the cut scene ----

void CutSceneEditor::discardCutScene()
{
    // The camera hangs on a dummy's node, so it is detached before the dummies leave the scene.
    attachPreviewCamera(nullptr);
    for (auto& entry : mTimeLineRows)
        if (mTimeLinesCenter && entry.second)
            mTimeLinesCenter->removeChild(entry.second, true);
    // The maps and the current pointers only refer to objects of the cut scene; they are cleared
    // before it goes so that none of them dangles.
    mTimeLineRows.clear();
    mDummies.clear();
    mCurrentTimeLine = nullptr;
    mCurrentKeyFrame = nullptr;
    // The time lines take their dummies out of the scene.
    mCutScene.reset();
}

void CutSceneEditor::newCutScene()
{
    discardCutScene();
    mCutScene = std::make_unique<CutScene>("Unnamed");
    // The visible range must be set before the time line is made: the key frames inserted there
    // place the slider by it.
    mVisibleStart = 0.0f;
    mVisibleLength = mCutScene->duration;
    newCameraTimeLine();
    refreshHeader();
}

void CutSceneEditor::refreshHeader()
{
    if (!mCutScene)
        return;
    setText(mCutSceneName, mCutScene->name);
    setText(mActualTime, floatToString(mCurrentTime));
    setButtonsEnabled(true);
    if (!mTimeSteps)
        return;
    // The new labels reuse the names of the old ones, so the old ones are removed first.
    mTimeSteps->removeAllChildren(true);
    // With a duration of 10 and 5 steps the labels read 0, 2, 4, 6 and 8 and stand at 0, 0.2, 0.4,
    // 0.6 and 0.8 of the width. The end of the range gets no label.
    for (int i = 0; i < mTimeStepCount; ++i) {
        const std::string name = CSE_TIME_STEP_PREFIX + intToString(i);
        auto* label = new TextArea(name, name, "Default/Text");
        label->setTexture("Default/Text");
        label->mLocalize = false;
        label->setSize(CSE_TIME_STEP_WIDTH, CSE_TIME_STEP_HEIGHT);
        label->setTextUtf8(floatToString(static_cast<float>(i) * (mCutScene->duration / mTimeStepCount)));
        mTimeSteps->add(label);
        label->setRelativePosition(static_cast<float>(i) / mTimeStepCount, 0.0f);
    }
    mTimeSteps->invalidateLayout();
}

// Builds the time line together with its row, its dummy and two key frames. Row, map entry and
// current time line have to be in place before the key frames, because insertKeyFrame finds its
// row through them.
void CutSceneEditor::newCameraTimeLine()
{
    if (!mCutScene)
        return;
    const int n = ++mCutScene->timeLineCount;
    const std::string name = "Timeline" + intToString(n);
    auto* timeLine = new CameraTimeLine(name, name);
    mCutScene->timeLines.push_back(timeLine);

    auto* row = new TimeLine(timeLine, this);
    mTimeLineRows[timeLine] = row;
    if (mTimeLinesCenter) {
        mTimeLinesCenter->add(row);
        // The buttons are placed by the row's width: the row takes the container's inner width at once.
        const Panel::IntPair content = mTimeLinesCenter->getContentSize();
        // The width is kept at 1 or more, even if the container has no inner width yet.
        row->setSize(std::max(1, content.first), TimeLine::HEIGHT);
        mTimeLinesCenter->invalidateLayout();
    }
    mCurrentTimeLine = timeLine;
    if (!mInfoPanels[KeyFrame::TYPE_CAMERA])
        mInfoPanels[KeyFrame::TYPE_CAMERA] = std::make_unique<CameraKeyFrameInfoPanel>();

    // The dummy goes into the scene the controller works on; in another one it could not be picked
    // with the mouse.
    Scene* target = mControllerScene ? mControllerScene : scene;
    auto unit = std::make_unique<SpaceUnit>(SpaceUnitIDManager::nextID(), SPACEUNIT_CAMERA_DUMMY, CSE_DUMMY_FACTION,
                                            target ? target->getStarsystem() : -1, LOCATION_STARSYSTEM,
                                            Ogre::Vector3::ZERO);
    unit->name = utf8ToWide(CSE_DUMMY_NAME);
    // The unit is named before this line, because the move leaves the local pointer empty.
    auto* dummy = new CameraDummy(std::move(unit), timeLine, target);
    timeLine->dummy = dummy;
    mDummies[timeLine] = dummy;
    if (target)
        target->addObject(dummy);
    // There is one preview camera, so it leaves the dummy of the previous time line for this one.
    attachPreviewCamera(dummy);

    // The end goes in first so that the start is left as the current key frame. With a duration of
    // 10 the slider is set to 10 / 10 = 1 and then to 0 / 10 = 0.
    insertKeyFrame(mCutScene->duration);
    insertKeyFrame(0.0f);
}

void CutSceneEditor::insertKeyFrame(float t)
{
    if (!mCurrentTimeLine)
        return;
    TimeLine* row = getRow(mCurrentTimeLine);
    // A key frame at the time of an existing one replaces it: its button goes to the new key frame, so no
    // button is left holding the deleted one.
    KeyFrame* replaced = mCurrentTimeLine->findKeyFrame(t);
    KeyFramePanel* reused = replaced && row ? row->releaseButton(replaced) : nullptr;
    // Done before createKeyFrame, which deletes the replaced key frame. If nothing is replaced,
    // the two are equal only when both are null, and the line changes nothing.
    if (mCurrentKeyFrame == replaced)
        mCurrentKeyFrame = nullptr;
    KeyFrame* frame = mCurrentTimeLine->createKeyFrame(t);
    std::cout << KEY_FRAME_TRACE << floatToString(t) << std::endl;
    if (row) {
        if (reused) {
            row->rebindButton(reused, frame);
        } else {
            // Only a new button gets the listener; a reused one has had it since it was made.
            KeyFramePanel* button = row->addKeyFrameButton(frame);
            button->addActionListener(this);
        }
    }
    setCurrentKeyFrame(frame);
}

// The button is looked up in the row of mCurrentTimeLine, so callers set that first. A null key
// frame clears the toggles and leaves slider and info area as they were.
void CutSceneEditor::setCurrentKeyFrame(KeyFrame* keyFrame)
{
    // Every row is cleared, not just the current one, so at most one button is toggled across all
    // time lines.
    for (auto& entry : mTimeLineRows)
        entry.second->clearToggles();
    mCurrentKeyFrame = keyFrame;
    if (!keyFrame)
        return;
    if (TimeLine* row = getRow(mCurrentTimeLine))
        if (KeyFramePanel* button = row->findButton(keyFrame))
            button->setToggle(true);
    // The inverse of the sum in onTimeSliderMoved: with a visible range from 0 to 10, a key frame
    // at 2.5 puts the slider at 0.25. The test on the length avoids a division by zero.
    if (mSlider && mVisibleLength > 0.0f)
        mSlider->setValue((keyFrame->time - mVisibleStart) / mVisibleLength);
    if (mInfoBackground) {
        // The panels belong to mInfoPanels and are added again later, so they are taken out
        // without being deleted. A type that has no panel leaves the area empty.
        mInfoBackground->removeAllChildren(false);
        auto found = mInfoPanels.find(keyFrame->type);
        if (found != mInfoPanels.end() && found->second)
            mInfoBackground->add(found->second.get());
    }
}

// Null is accepted and leaves neither a current time line nor a current key frame.
void CutSceneEditor::selectTimeLine(CameraTimeLine* timeLine)
{
    mCurrentTimeLine = timeLine;
    setCurrentKeyFrame(timeLine ? timeLine->selectedKeyFrame : nullptr);
}

void CutSceneEditor::onTimeSliderMoved(float v)
{
    // clamp would let a NaN through, so a value that is not finite becomes 0 first.
    const float value = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    mCurrentTime = value * mVisibleLength + mVisibleStart;
    setText(mActualTime, floatToString(mCurrentTime));
    // The dummies of all time lines move, not only the current one. Only their position changes
    // here, and no key frame is written.
    for (auto& entry : mTimeLineRows) {
        CameraDummy* dummy = getDummy(entry.first);
        if (dummy)
            dummy->moveTo(interpolatePosition(*entry.first, mCurrentTime));
    }
}

void CutSceneEditor::attachPreviewCamera(CameraDummy* dummy)
{
    // The holder is recorded even without a camera, so getCameraHolder still gives the newest
    // dummy.
    if (!mPreviewCamera) {
        mCameraHolder = dummy;
        return;
    }
    // Ogre refuses to attach an object that already has a parent node, so the camera is detached
    // first. With a null dummy, or one without a node, it stays detached.
    if (mPreviewCamera->getParentSceneNode())
        mPreviewCamera->getParentSceneNode()->detachObject(mPreviewCamera);
    mCameraHolder = dummy;
    if (dummy && dummy->getNode())
        dummy->getNode()->attachObject(mPreviewCamera);
}

// ---- look-ups ----

TimeLine* CutSceneEditor::getRow(CameraTimeLine* timeLine) const
{
    // find is used because operator[] would add a null row for an unknown time line, and
    // setCurrentKeyFrame follows every row without a check.
    auto found = mTimeLineRows.find(timeLine);
    return found == mTimeLineRows.end() ? nullptr : found->second;
}

CameraDummy* CutSceneEditor::getDummy(CameraTimeLine* timeLine) const
{
    auto found = mDummies.find(timeLine);
    return found == mDummies.end() ? nullptr : found->second;
}

// Null means either that the type has no entry or that its entry is empty.
KeyFrameInfoPanel* CutSceneEditor::getInfoPanel(int type) const
{
    auto found = mInfoPanels.find(type);
    return found == mInfoPanels.end() ? nullptr : found->second.get();
}
