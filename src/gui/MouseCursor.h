#pragma once
// The game's own mouse cursor: an element that follows the mouse with the hot spot of the current cursor
// kind under the pointer, shows that kind's moving look while the mouse moves and its normal look once the
// mouse has rested more than the idle delay. Not part of any overlay: the GUI render hook draws it last.
// Owned by the GUI manager; the cursor records belong to "Gui/CursorInfos".
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "core/MouseEventListener.h"
#include "gui/Panel.h"

class CursorInfo;
struct MouseState;

class MouseCursor : public Panel {
public:
    using Clock = std::function<uint32_t()>;  // milliseconds

    // Without a clock the system tick count is used. Takes the look of "Default" (none when missing).
    explicit MouseCursor(Clock clock = Clock());
    ~MouseCursor() override;

    void invalidateLayout() override;
    // The idle check; it does not mark the element dirty.
    void updatePosition() override;
    // The whole window.
    GuiRect getClipRect() const override;
    MouseEventListener* getMouseListener() override { return &listenerPart; }

    // An unknown id keeps the current look (reported once per id).
    void setCursor(const std::string& id);
    // Puts the cursor at a screen point, the input manager's stored mouse position too.
    void moveTo(int x, int y);
    // The mouse position that moveTo rewrites (the input manager's); none by default.
    void setMouseState(MouseState* state) { mouseState = state; }
    // The handler of mouse moves and drags; never consumes.
    bool followMouse(GameMessage& event);

    // Counts the looks set (known ids only), so a caller can tell whether one was set meanwhile.
    uint64_t getLookChanges() const { return lookChanges; }
    CursorInfo* getCurrentInfo() const { return currentInfo; }
    const std::string& getCurrentId() const { return currentId; }

    CursorInfo* defaultInfo = nullptr;
    CursorInfo* currentInfo = nullptr;
    int idleDelay = 500;
    uint32_t lastMoveTime = 0;
    std::string currentId = "Default";

private:
    uint64_t lookChanges = 0;

    class ListenerPart : public MouseEventListener {
    public:
        explicit ListenerPart(MouseCursor& owner) : owner(owner) {}
        bool mouseMove(GameMessage& message) override { return owner.followMouse(message); }
        bool mouseDrag(GameMessage& message) override { return owner.followMouse(message); }

    private:
        MouseCursor& owner;
    };

    // The texture and, from its rectangle, the UV rectangle, so a cursor in an atlas shows its own part.
    void showLook(GuiTextureInfo* look);
    CursorInfo* findInfo(const std::string& id);

    Clock clock;
    ListenerPart listenerPart;
    MouseState* mouseState = nullptr;
    std::set<std::string> reportedIds;
};
