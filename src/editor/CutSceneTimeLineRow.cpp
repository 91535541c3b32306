/*
 * Shows the key frames of one time line as buttons whose x follows from their time in the editor's
 * visible window. The buttons map finds a button by its frame's address, while the element tree
 * holds the buttons themselves. When a frame is replaced, releaseButton has to run before the old
 * frame is deleted, and rebindButton then ties the same button to the new one. Positions are not
 * refreshed here when the window changes; the caller repositions the buttons.
 */
#include "editor/CutSceneTimeLineRow.h"

#include <algorithm>

#include "core/Utilities.h"
#include "editor/CutSceneEditor.h"
#include "editor/CutSceneKeyFrame.h"
#include "editor/CutSceneKeyFramePanel.h"
#include "editor/CutSceneTimeLine.h"

const char* const TimeLine::TEXTURE = "CSE/TimeLine";

// timeLine is read at once and must not be null. Without an editor, buttons are created but not
// placed.
TimeLine::TimeLine(CutSceneTimeLine* timeLine, CutSceneEditor* editor)
    : Panel(timeLine->name, timeLine->name), timeLine(timeLine), editor(editor)
{
    caption = utf8ToWide(timeLine->caption);
    setTexture(TEXTURE);
    // A right border of one button: the button of the last moment ends at the row's end, not beyond it.
    setInsets(0, 0, KeyFramePanel::WIDTH, 0);
    setSize(1, HEIGHT);
}

int TimeLine::innerWidth() const { return std::max(0, getSize().first - insets[0] - insets[2]); }

KeyFramePanel* TimeLine::addKeyFrameButton(KeyFrame* keyFrame)
{
    auto* button = new KeyFramePanel(keyFrame);
    buttons[keyFrame] = button;
    add(button);
    positionKeyFrameButton(button);
    lastButton = button;
    return button;
}

void TimeLine::positionKeyFrameButton(KeyFramePanel* button)
{
    const KeyFrame* frame = button ? button->getKeyFrame() : nullptr;
    if (!frame || !editor)
        return;
    const float start = editor->getVisibleStart();
    const float length = editor->getVisibleLength();
    const float t = frame->time;
    // Both ends of the window count as visible. The length check also keeps the division below
    // from dividing by zero.
    if (t < start || t > start + length || length <= 0.0f) {
        button->setVisible(false, false);
        return;
    }
    // With an inner width of 800 and a window from 10 to 30, time 15 lands at 200. Time 30 lands
    // at 800, inside the right border.
    button->setPosition(static_cast<int>(static_cast<float>(innerWidth()) * (t - start) / length), 0);
    button->setVisible(true, false);
}

void TimeLine::clearToggles()
{
    for (auto& entry : buttons)
        entry.second->setToggle(false);
}

KeyFramePanel* TimeLine::findButton(const KeyFrame* keyFrame) const
{
    auto found = buttons.find(keyFrame);
    return found == buttons.end() ? nullptr : found->second;
}

KeyFramePanel* TimeLine::releaseButton(const KeyFrame* keyFrame)
{
    auto found = buttons.find(keyFrame);
    if (found == buttons.end())
        return nullptr;
    KeyFramePanel* button = found->second;
    // The pointer is copied first because erasing invalidates the iterator. Until it is rebound,
    // the button is out of reach of findButton and clearToggles.
    buttons.erase(found);
    button->setKeyFrame(nullptr);
    return button;
}

void TimeLine::rebindButton(KeyFramePanel* button, KeyFrame* keyFrame)
{
    if (!button)
        return;
    button->setKeyFrame(keyFrame);
    buttons[keyFrame] = button;
    positionKeyFrameButton(button);
    lastButton = button;
}
