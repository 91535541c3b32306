#pragma once
// A track with one movable child, the pusher, that the user drags along it; its value is a fraction of the
// track or a step number. While dragged it holds the mouse as a priority receiver of the GUI manager's
// mouse dispatcher. Owned by its parent; it owns its pusher, not its textures or listeners.
#include <string>
#include <vector>

#include "core/MouseEventListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"
#include "gui/SliderListener.h"

class Slider : public Panel, public ActionSource {
public:
    Slider();
    Slider(const std::string& id, const std::string& name);
    Slider(const std::string& id, const std::string& name, const GuiRect& rect, bool vertical, GuiTextureInfo* texture,
           GuiTextureInfo* pusherTexture, IntPair pusherSize, float initialValue);
    ~Slider() override;

    void setValue(float value);
    float getValue() const { return value; }
    void setSteps(int n);
    void setInitialValue(float value);
    void layoutPusher();
    void computeTrack();
    void snapPusher();
    void addSliderListener(SliderListener* listener);
    void removeSliderListener(SliderListener* listener);

    // Element interface.
    void setSize(int w, int h, VardaneContainer* caller = nullptr) override;
    void invalidateLayout() override;
    bool mousePressed(GameMessage& event) override;
    bool mouseReleased(GameMessage& event) override;
    bool mouseDragged(GameMessage& event) override;

    // Container interface.
    int getElementType() const override { return 16; }
    ActionSource* getActionSource() override { return this; }
    GuiRect getClipRect() const override;
    MouseEventListener* getMouseListener() override { return &capturePart; }
    void cloneInto(Panel* target) override;
    Panel* instantiate(const std::string& id, const std::string& name) override;

    Panel* getPusher() const { return pusher; }
    int getTrackStart() const { return trackStart; }
    int getTrackEnd() const { return trackEnd; }
    unsigned int getTrackLength() const { return trackLength; }
    bool isGrabbed() const { return grabbed; }
    bool isStepped() const { return stepped; }
    int getSteps() const { return steps; }
    float getInitialValue() const { return initialValue; }

    bool vertical = false;
    bool clipWithParent = false;
    bool locked = false;
    GuiTextureInfo* pusherTexture = nullptr;
    IntPair pusherSize{0, 0};  // as read from the file; the pusher's size comes from its texture
    std::vector<SliderListener*> listeners;

private:
    // The slider as a mouse receiver: its own element routing first, then the release and drag that end
    // or continue a capture when the mouse is outside the slider. Without a capture those belong to other
    // elements: as an exclusive receiver this part sees every event of the screen.
    class CapturePart : public MouseEventListener {
    public:
        explicit CapturePart(Slider& owner) : owner(owner) {}
        bool filterMouseEvent(GameMessage& message) override { return owner.handleMouseEvent(message); }
        bool mouseUp(GameMessage& message) override
        {
            return owner.grabbed && !owner.locked && owner.mouseReleased(message);
        }
        bool mouseDrag(GameMessage& message) override
        {
            return owner.grabbed && !owner.locked && owner.mouseDragged(message);
        }

    private:
        Slider& owner;
    };

    int axisCoordinate(float fraction) const;
    void placeAlongAxis(int coordinate);
    void notify(void (SliderListener::*slot)(SliderEvent&));

    int steps = 0;
    float initialValue = 0.5f;
    int trackStart = -1;
    int trackEnd = -1;
    unsigned int trackLength = 0;
    bool stepped = false;
    bool grabbed = false;
    Panel* pusher = nullptr;
    int grabOffset[2] = {0, 0};
    float value = 0.5f;
    CapturePart capturePart;
};
