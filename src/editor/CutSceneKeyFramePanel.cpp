/*
 * Makes a key frame's button draggable along its row. mouseDragged starts a drag by noting the
 * button's x and registering its mouse listener as an exclusive receiver; from then on
 * handleMouseEvent deals with the events itself instead of passing them to Button. A left release,
 * a right press or the button's destruction ends the drag through endDrag. The button's position
 * is all that moves: the key frame's time is not written here.
 */
#include "editor/CutSceneKeyFramePanel.h"

#include <algorithm>

#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "editor/CutSceneKeyFrame.h"
#include "gui/GuiManager.h"
#include "gui/GuiRect.h"
#include "gui/GuiTextureInfo.h"

const char* const KeyFramePanel::NAME_PREFIX = "CSE/KeyFramePanel/";
const char* const KeyFramePanel::TEXTURE = "CSE/KeyFrame/ToggleButton";
const char* const KeyFramePanel::COMMAND = "KeyFramePanel";

namespace {

// Right and pressed are both 2 but are compared with different fields, the message's button and
// its channel.
const int KEY_DRAG_LEFT = 1;
const int KEY_DRAG_RIGHT = 2;
const int KEY_DRAG_PRESSED = 2;
const int KEY_DRAG_RELEASED = 3;
const int KEY_DRAG_DRAGGED = 4;

// Built from the number alone, and each time line counts from 0, so buttons of different rows can
// share a name. A button without a frame is named like number 0. Identify a button by its pointer.
std::string keyFramePanelName(const KeyFrame* frame) { return KeyFramePanel::NAME_PREFIX + intToString(frame ? frame->number : 0); }

GuiTextureInfo* keyFrameTexture()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    return registry ? registry->getResource<GuiTextureInfo>("Gui/Textures", KeyFramePanel::TEXTURE) : nullptr;
}

const MouseState* keyDragState(const GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    return mouse ? mouse->mouseState : nullptr;
}

int keyDragButton(const GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    return mouse ? mouse->button : 0;
}

} // namespace

KeyFramePanel::KeyFramePanel(KeyFrame* frame) : Button(keyFramePanelName(frame), keyFramePanelName(frame), keyFrameTexture(), true), keyFrame(frame)
{
    setSize(WIDTH, HEIGHT);
    mActionCommand = COMMAND;
}

KeyFramePanel::~KeyFramePanel()
{
    // Without this the GUI would keep the mouse listener of a destroyed button as its exclusive
    // receiver.
    if (dragging)
        endDrag();
}

GuiRect KeyFramePanel::getClipRect() const
{
    const VardaneContainer* row = getParent();
    return row ? intersectRects(getScreenRect(), row->getClipRect()) : getScreenRect();
}

void KeyFramePanel::setKeyFrame(KeyFrame* frame)
{
    keyFrame = frame;
    setId(keyFramePanelName(frame));
    setName(keyFramePanelName(frame));
}

bool KeyFramePanel::mouseDragged(GameMessage& event)
{
    const MouseState* mouse = keyDragState(event);
    if (!mouse)
        return Button::mouseDragged(event);
    if (!dragging) {
        dragging = true;
        // Taken once, before followCursor first moves the button, because a right press restores
        // this x.
        dragStartX = getPosition().first;
        if (GuiManager* gui = GuiManager::getSingleton())
            gui->addExclusiveMouseReceiver(getMouseListener());
    }
    followCursor(mouse->x);
    return true;
}

bool KeyFramePanel::handleMouseEvent(GameMessage& event)
{
    if (!dragging)
        return Button::handleMouseEvent(event);
    const int button = keyDragButton(event);
    if (event.channel == KEY_DRAG_DRAGGED) {
        if (const MouseState* mouse = keyDragState(event))
            followCursor(mouse->x);
    } else if (event.channel == KEY_DRAG_PRESSED && button == KEY_DRAG_RIGHT) {
        setPosition(dragStartX, 0);
        endDrag();
    } else if (event.channel == KEY_DRAG_RELEASED && button == KEY_DRAG_LEFT) {
        endDrag();
    }
    // During a drag the event counts as handled even when no branch matched, so nothing else
    // reacts to it.
    return true;
}

void KeyFramePanel::followCursor(int cursorX)
{
    auto* row = dynamic_cast<Panel*>(getParent());
    if (!row)
        return;
    // A row 816 wide with a right inset of 16 has an inner width of 800. The lower bound of 0 also
    // keeps the range valid for std::clamp, which needs its upper limit not below the lower one.
    const int inner = std::max(0, row->getSize().first - row->insets[0] - row->insets[2]);
    // From screen to row coordinates: with the row at screen x 100 and no left inset, a cursor at
    // 350 gives 250, and one at 1000 gives 900, which is clamped to 800.
    const int x = cursorX - row->getScreenPixelPosition().first - row->insets[0];
    setPosition(std::clamp(x, 0, inner), 0);
}

void KeyFramePanel::endDrag()
{
    dragging = false;
    if (GuiManager* gui = GuiManager::getSingleton())
        gui->clearExclusiveMouseReceivers();
}
