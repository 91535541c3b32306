/*
 * Builds the panel that describes a camera key frame as two bars, a caption above a focus-mode
 * choice. The constructor creates the element tree once and keeps pointers to the caption text and
 * the combo box. showKeyFrame later rewrites the caption alone and leaves the focus mode as it is.
 */
#include "editor/CutSceneInfoPanel.h"

#include <memory>

#include "core/Utilities.h"
#include "editor/CutSceneKeyFrame.h"
#include "editor/CutSceneTimeLine.h"
#include "gui/ComboBox.h"
#include "gui/FlowLayout.h"
#include "gui/TextArea.h"

const char* const CameraKeyFrameInfoPanel::NAME = "CameraKeyFrameInfoPanel";
const char* const CameraKeyFrameInfoPanel::FOCUS_COMMAND = "FocusModeChanged";

namespace {

const int INFO_VERTICAL = 1;
const int INFO_HORIZONTAL = 0;
const int INFO_BAR_HEIGHT = 32;

// The name doubles as the id. The returned area is held by nobody yet, so the caller has to add it
// to a panel.
TextArea* infoText(const std::string& name, const std::string& text, int width, int height)
{
    auto* area = new TextArea(name, name, "Default/Text");
    area->setTexture("Default/Text");
    area->mLocalize = false;
    area->setSize(width, height);
    area->setTextUtf8(text);
    return area;
}

} // namespace

CameraKeyFrameInfoPanel::CameraKeyFrameInfoPanel() : KeyFrameInfoPanel(NAME, NAME)
{
    auto layout = std::make_unique<FlowLayout>(INFO_VERTICAL, 10, false, false, false, 0.0f);
    layout->mStretchChildren = true;
    setLayout(std::move(layout));
    // Two bars of 32 plus the 10 given to the layout make a height of 74.
    setSize(1, 2 * INFO_BAR_HEIGHT + 10);

    auto* captionBar = new Panel("Caption", "Caption");
    captionBar->setTexture("Red");
    captionBar->setSize(1, INFO_BAR_HEIGHT);
    caption = infoText("Caption", "BLAAAAH", 240, INFO_BAR_HEIGHT);
    captionBar->add(caption);
    add(captionBar);

    auto* focusBar = new Panel("Focus", "Focus");
    focusBar->setTexture("Blue");
    focusBar->setSize(1, INFO_BAR_HEIGHT);
    focusBar->setLayout(std::make_unique<FlowLayout>(INFO_HORIZONTAL, 5, false, false, false, 0.0f));
    focusBar->add(infoText("FocusModeLabel", "Mode: ", 40, INFO_BAR_HEIGHT));
    focusMode = new ComboBox("FocusMode", "FocusMode");
    focusMode->setSize(80, INFO_BAR_HEIGHT);
    focusMode->mActionCommand = FOCUS_COMMAND;
    focusMode->createParts();
    focusMode->addItem("none", "None", -1, nullptr);
    focusMode->addItem("object", "Object", -1, nullptr);
    focusMode->addItem("position", "Position", -1, nullptr);
    focusBar->add(focusMode);
    add(focusBar);
}

void CameraKeyFrameInfoPanel::showKeyFrame(KeyFrame* keyFrame)
{
    // A null key frame leaves the previous caption standing.
    if (!keyFrame || !caption)
        return;
    // Numbers start at 0, so the third frame of time line "Cam" reads "Cam / 2". A frame built
    // without a time line has number 0 and no owner name, which gives " / 0".
    const std::string owner = keyFrame->timeLine ? keyFrame->timeLine->name : std::string();
    caption->setTextUtf8(owner + " / " + intToString(keyFrame->number));
}
