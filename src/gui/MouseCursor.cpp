/*
 * Keeps the cursor element at the mouse and chooses its texture from the current cursor record.
 * Moves and drags reach followMouse, which sets the position, shows the moving texture and notes
 * the time; updatePosition brings the normal texture back when that time is old enough. setCursor
 * swaps the record, and showLook sets texture and UV rectangle together.
 */
#include "gui/MouseCursor.h"

#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/ScreenSize.h"
#include "gui/CursorInfo.h"
#include "gui/GuiResourceLookup.h"
#include "gui/GuiTextureInfo.h"
#include "platform/Clock.h"

MouseCursor::MouseCursor(Clock givenClock)
    : Panel("MouseCursor", "MouseCursor"), clock(std::move(givenClock)), listenerPart(*this)
{
    if (!clock)
        clock = [] { return getTickCount(); };
    defaultInfo = findInfo("Default");
    currentInfo = defaultInfo;
    if (defaultInfo && defaultInfo->texture) {
        showLook(defaultInfo->texture);
        setSize(defaultInfo->texture->rectangle[2], defaultInfo->texture->rectangle[3]);
    }
}

MouseCursor::~MouseCursor() = default;

CursorInfo* MouseCursor::findInfo(const std::string& id)
{
    CursorInfo* info = findGuiResource<CursorInfo>("Gui/CursorInfos", id);
    // The insert succeeds only the first time an id is missing, which limits the log to one line
    // per id.
    if (!info && reportedIds.insert(id).second)
        logGui("MouseCursor: no cursor info '" + id + "'; the cursor keeps its look");
    return info;
}

// Empty on purpose of the override: a call on the cursor starts no layout work.
void MouseCursor::invalidateLayout() {}

void MouseCursor::updatePosition()
{
    if (!currentInfo)
        return;
    // Unsigned difference: right across the wrap of the tick count.
    if (clock() - lastMoveTime > static_cast<uint32_t>(idleDelay) && getTextureInfo() != currentInfo->texture)
        showLook(currentInfo->texture);
}

GuiRect MouseCursor::getClipRect() const
{
    const ScreenSize* screen = ScreenSize::getSingleton();
    return GuiRect{0, 0, screen->width, screen->height};
}

void MouseCursor::setCursor(const std::string& id)
{
    CursorInfo* info = findInfo(id);
    if (!info)
        return;
    currentInfo = info;
    showLook(info->texture);
    if (info->texture)
        setSize(info->texture->rectangle[2], info->texture->rectangle[3]);
    currentId = id;
    ++lookChanges;
}

void MouseCursor::moveTo(int x, int y)
{
    // The input position is the point itself: hit tests and the next relative move start from there.
    if (mouseState) {
        mouseState->x = x;
        mouseState->y = y;
    }
    const int offsetX = currentInfo ? currentInfo->offset[0] : 0;
    const int offsetY = currentInfo ? currentInfo->offset[1] : 0;
    // With the mouse at 100, 80 and an offset of 4, 2 the element goes to 96, 78, which puts the
    // hot spot on the mouse.
    setPosition(x - offsetX, y - offsetY);
}

bool MouseCursor::followMouse(GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (!mouse || !mouse->mouseState)
        return false;
    const int offsetX = currentInfo ? currentInfo->offset[0] : 0;
    const int offsetY = currentInfo ? currentInfo->offset[1] : 0;
    setPosition(mouse->mouseState->x - offsetX, mouse->mouseState->y - offsetY);
    if (currentInfo && currentInfo->movingTexture) {
        if (getTextureInfo() != currentInfo->movingTexture)
            showLook(currentInfo->movingTexture);
        // The time matters only to records with a moving texture; the others have no look to
        // return from.
        lastMoveTime = clock();
    }
    return false;
}

void MouseCursor::showLook(GuiTextureInfo* look)
{
    setTextureInfo(look);
    // Guards the divisions below; the UV rectangle then keeps its former values.
    if (!look || look->size[0] <= 0 || look->size[1] <= 0)
        return;
    const float sw = static_cast<float>(look->size[0]);
    const float sh = static_cast<float>(look->size[1]);
    uvRect[0] = static_cast<float>(look->rectangle[0]) / sw;
    uvRect[1] = static_cast<float>(look->rectangle[1]) / sh;
    // A rectangle at x 64, 32 wide, in a texture 256 wide runs from 0.25 to 0.375.
    uvRect[2] = static_cast<float>(look->rectangle[0] + look->rectangle[2]) / sw;
    uvRect[3] = static_cast<float>(look->rectangle[1] + look->rectangle[3]) / sh;
}
