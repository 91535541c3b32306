#pragma once
// The button of one key frame on a cut-scene time-line row: a toggle button that keeps its key frame and
// can be dragged along the row (the key frame's time stays; a right press during the drag puts the button
// back where the drag began). Owned by its row's element tree.
#include <string>

#include "gui/Button.h"

class KeyFrame;

class KeyFramePanel : public Button {
public:
    static constexpr int WIDTH = 16;
    static constexpr int HEIGHT = 32;
    static const char* const NAME_PREFIX;
    static const char* const TEXTURE;
    static const char* const COMMAND;

    explicit KeyFramePanel(KeyFrame* keyFrame);
    ~KeyFramePanel() override;

    // While a drag lasts every mouse event comes here (the GUI's mouse is taken), wherever the pointer is.
    bool handleMouseEvent(GameMessage& event) override;
    bool mouseDragged(GameMessage& event) override;
    // Clipped by the row's outer edge, not its inner one: the button of the last moment sits in the row's
    // right border.
    GuiRect getClipRect() const override;

    KeyFrame* getKeyFrame() const { return keyFrame; }
    // A key frame that replaced this one's at the same time takes over the button (named after its number).
    void setKeyFrame(KeyFrame* frame);
    void setToggle(bool on) { setToggledPlain(on); }
    bool isBeingDragged() const { return dragging; }
    int getDragStartX() const { return dragStartX; }

private:
    void followCursor(int cursorX);
    void endDrag();

    KeyFrame* keyFrame;
    bool dragging = false;
    int dragStartX = 0;
};
