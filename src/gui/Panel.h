#pragma once
// The base of every visible GUI element: a container with geometry, look, a layout for its children,
// input handling, element events, sounds, tooltip, drag-and-drop flags and its own render operation.
// An element owns its children, layout, drop filter, tooltip, render operation and any click shape it
// made itself; texture records are shared and never freed here.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/KeyEventListener.h"
#include "core/KeyInputDispatcher.h"
#include "core/MessageDispatcher.h"
#include "core/MouseEventListener.h"
#include "gui/DropFilter.h"
#include "gui/GuiElementEvent.h"
#include "gui/Layout.h"
#include "gui/VardaneContainer.h"

class Clickshape;
class GuiRenderOperation;
class GuiTextureInfo;
class Tooltip;

class Panel : public VardaneContainer {
    // What a frame reads and compares of every element placed over the 3-D view, together and first.
    bool hovered = false;
    bool geometryDirty = true;
    // Moved since its children were last marked for drawing.
    bool childrenMoved = false;
    bool layoutSettled = false;
    int position[2] = {0, 0};
    int size[2] = {0, 0};
    Ogre::ColourValue colour = Ogre::ColourValue::White;

public:
    using IntPair = std::pair<int, int>;

    Panel();
    Panel(const std::string& id, const std::string& name);
    Panel(const std::string& id, const std::string& name, std::unique_ptr<Layout> layout, IntPair size,
          const std::string& textureId);
    Panel(const std::string& id, const std::string& name, GuiTextureInfo* texture);
    Panel(const std::string& id, const std::string& name, const GuiRect& rect, GuiTextureInfo* texture);
    ~Panel() override;

    // Geometry and layout.
    virtual void setPosition(int x, int y);
    // caller: the container whose layout is placing this element (it re-lays itself out).
    virtual void setSize(int w, int h, VardaneContainer* caller = nullptr);
    virtual void setBounds(IntPair position, IntPair size, VardaneContainer* caller);
    virtual void setBounds(const GuiRect& rect, VardaneContainer* caller);
    virtual void setBounds(int x, int y, int w, int h);
    virtual void invalidateLayout();
    virtual void validateTree();
    // While set, an ancestor's validation places the element but leaves its parts as they were laid out; a
    // validation of the element itself (which a layout giving it a new size runs) still lays them out. For a
    // subtree known to be unchanged.
    void setLayoutSettled(bool value) { layoutSettled = value; }
    bool isLayoutSettled() const { return layoutSettled; }
    // A validation's step into a child: a settled one is passed over.
    static void validateChild(Panel* child);
    // Asks the processor ahead for what a frame reads of the element (its first line and the fields above).
    void prefetchFrameFields() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&position);
    }
    virtual bool containsPoint(GameMessage& event);
    virtual void addAt(Panel* child, IntPair point, bool registerInput);
    virtual void add(Panel* child, int constraint = -1, bool registerInput = true);
    // Marks the element to be drawn again after a move or a new look; its children are marked by the next
    // rebuild of the render lists as it reaches them, so a move costs the same however many children it has.
    virtual void updatePosition();
    virtual void update(float dt);
    virtual void setTexture(const std::string& id);
    virtual GuiTextureInfo* getTextureInfo() const;
    virtual void updateClipRect();
    virtual void setInsets(int left, int top, int right, int bottom);

    // Input handlers: true when the event was consumed.
    virtual bool handleKeyEvent(GameMessage& event);
    virtual bool mouseEntered(GameMessage& event);
    virtual bool mouseExited(GameMessage& event);
    virtual bool mousePressed(GameMessage& event);
    virtual bool mouseReleased(GameMessage& event);
    virtual bool mouseMoved(GameMessage& event);
    virtual bool mouseDragged(GameMessage& event);
    virtual bool mouseDoubleClicked(GameMessage& event);
    virtual bool elementDropped(Panel* dropped, GameMessage& event, IntPair grabOffset);
    virtual bool parentExited(GameMessage& event);

    virtual void setColour(const Ogre::ColourValue& colour, bool alsoBase);
    virtual void collectRenderOperations(std::vector<GuiRenderOperation*>& normal,
                                         std::vector<GuiRenderOperation*>& top);
    virtual GuiRenderOperation* getRenderOperation() const;
    virtual void createRenderOperation();
    virtual void render();
    virtual void showAsPopup(bool animated);
    virtual void setTooltip(std::unique_ptr<Tooltip> value);
    virtual Tooltip* getTooltip() const;

    // Container interface.
    void setPosition(const Ogre::Vector2& position, bool offset) override;
    void setSize(const Ogre::Vector2& size, bool offset) override;
    void setAlpha(float alpha) override;
    void setColour(const Ogre::ColourValue& colour) override;
    Ogre::ColourValue getBaseColour() const override;
    void animationFinished(void* argument) override;
    int getElementType() const override;
    void removeChild(VardaneContainer* child, bool deleteChild) override;
    void removeAllChildren(bool deleteChildren) override;
    void setVisible(bool visible, bool notify) override;
    void hide() override;
    Ogre::Vector2 getScreenPosition() const override;
    VardaneContainer* createCopy(const std::string& id, const std::string& name) override;
    virtual void cloneInto(Panel* target);
    GuiRect getClipRect() const override;
    void setDirty(bool flag) override;
    MouseEventListener* getMouseListener() override;
    Panel* asPanel() override;
    virtual Panel* instantiate(const std::string& id, const std::string& name);

    void setTextureInfo(GuiTextureInfo* info);
    void setHoverTexture(GuiTextureInfo* info) { hoverTexture = info; }
    GuiTextureInfo* getHoverTexture() const { return hoverTexture; }
    // owned: the element made the shape itself and deletes it; shared registry records are never deleted.
    void setClickShape(Clickshape* shape, bool owned);
    Clickshape* getClickShape() const { return clickShape; }
    void setRelativePosition(float fx, float fy);
    void setRelativeSize(float fx, float fy);
    void setRelativeSize(std::pair<float, float> fractions);
    void setMargin(int left, int top, int right, int bottom);
    void pack(bool fixedWidth, bool fixedHeight);
    IntPair getPreferredSize() const;
    IntPair getContentSize() const;
    IntPair getOffsetPosition() const;
    IntPair getOuterSize() const;
    IntPair getScreenPixelPosition() const;
    GuiRect getScreenRect() const;
    void setSound(int eventIndex, const std::string& soundName);
    const std::unordered_map<int, std::string>& getSounds() const { return sounds; }
    // Tells the listeners in order until one consumes; listeners removed meanwhile are passed over.
    bool fireGuiEvent(int kind, GuiElementEvent& event);
    void removeAllChildren();
    void invalidateRender();
    void clearHover();
    IntPair getRenderTargetSize() const;
    // The entry point of mouse events for this element and its subtree; widgets with their own routing
    // (buttons, scroll panes) replace it.
    virtual bool handleMouseEvent(GameMessage& event);

    void setLayout(std::unique_ptr<Layout> value);
    Layout* getLayout() const { return layout.get(); }
    void setDropFilter(std::unique_ptr<DropFilter> value) { dropFilter = std::move(value); }
    DropFilter* getDropFilter() const { return dropFilter.get(); }
    KeyEventListener* getKeyListener() { return &keyPart; }
    KeyInputDispatcher& getInputPart() { return inputPart; }
    MessageDispatcher& getSoundDispatcher() { return soundDispatcher; }
    MessageDispatcher& getMusicDispatcher() { return musicDispatcher; }
    int getSerialNumber() const { return serialNumber; }
    bool isHovered() const { return hovered; }
    // Whether this is root or lies below it through elements only, as a walk over elements' children finds it.
    bool isWithinElementsOf(const Panel* root) const;
    // Follows the pointer across the element's edge: inside is whether it is over the element now; on a
    // crossing the hover flag changes and the enter or exit handler runs. Returns what that handler returned.
    bool trackHover(GameMessage& event, bool& inside);
    bool isModal() const { return modal; }
    bool isWithoutTooltip() const { return withoutTooltip; }
    bool isGeometryDirty() const { return geometryDirty; }
    bool isPacked() const { return packed; }
    const Ogre::ColourValue& getColour() const { return colour; }
    IntPair getPosition() const { return {position[0], position[1]}; }
    IntPair getSize() const { return {size[0], size[1]}; }

    std::wstring caption;
    int positionOffset[2] = {0, 0};
    float relativePosition[2] = {0, 0};
    int sizeOffset[2] = {0, 0};
    float relativeSize[2] = {0, 0};
    int alignment[2] = {0, 0};
    int margin[4] = {0, 0, 0, 0};  // left, top, right, bottom
    int layoutConstraint = -1;
    bool clipToParent = true;
    bool draggable = false;
    bool beingDragged = false;
    bool dragCopy = false;
    int dragClass = -1;
    float uvRect[4];  // the whole texture (resetUVRect) until a texture rectangle is set
    int positionType = 0;  // 0 absolute, 1 relative, 2 alignment
    int sizeType = 0;      // 0 absolute, 1 relative
    bool overlappingAllowed = false;
    int musicImpact = 11;
    int musicHoverImpact = 11;
    float musicHighlight = 0;
    float musicShock = 0;
    float musicDramatic = 0;
    std::string materialName;

protected:
    // For widgets that track the pointer or build their render operations themselves.
    void setHovered(bool value) { setHoveredFlag(value); }
    void clearGeometryDirty() { geometryDirty = false; }
    // The hover was taken without a pointer crossing (the element or an ancestor hid): looks that follow the
    // pointer go back to their plain state here, as no exit handler runs.
    virtual void hoverCleared();

private:
    // The element as a key listener in its parent's input part: its hook is handleKeyEvent.
    class KeyPart : public KeyEventListener {
    public:
        explicit KeyPart(Panel& owner) : owner(owner) {}
        bool filterKeyEvent(GameMessage& message) override { return owner.handleKeyEvent(message); }

    private:
        Panel& owner;
    };
    // The element as a mouse listener: its hook is handleMouseEvent; the channel handlers answer false.
    class MousePart : public MouseEventListener {
    public:
        explicit MousePart(Panel& owner) : owner(owner) {}
        bool filterMouseEvent(GameMessage& message) override { return owner.handleMouseEvent(message); }

    private:
        Panel& owner;
    };

    void applyHoverTexture();
    // Every write of the hover flag: the hovered elements are also listed, so clearing a subtree's hover looks at
    // those few instead of walking the subtree.
    void setHoveredFlag(bool value);
    bool dispatchOwnHandler(GameMessage& event);
    bool fireMouseEvent(int kind, GameMessage& event);
    void copyGeometryInto(Panel* target) const;
    void deleteChildren();
    void validateFromParent();

    MessageDispatcher soundDispatcher;
    MessageDispatcher musicDispatcher;
    int serialNumber;
    KeyPart keyPart;
    KeyInputDispatcher inputPart;
    MousePart mousePart;

    std::unique_ptr<Layout> layout;
    Ogre::ColourValue baseColour = Ogre::ColourValue::White;
    GuiTextureInfo* texture = nullptr;
    GuiTextureInfo* hoverTexture = nullptr;
    GuiTextureInfo* savedTexture = nullptr;
    Clickshape* clickShape = nullptr;
    bool ownsClickShape = false;
    std::unique_ptr<DropFilter> dropFilter;
    bool packed = false;
    bool packFixedWidth = false;
    bool packFixedHeight = false;
    GuiRenderOperation* renderOperation = nullptr;
    bool modal = false;
    bool withoutTooltip = true;
    std::unique_ptr<Tooltip> tooltip;
    std::unordered_map<int, std::string> sounds;

    static int nextSerialNumber;
};

// Whether the container is an element that is one of roots or lies below one through elements only: what
// walking each root's subtree over its elements would reach.
bool isWithinElements(const VardaneContainer* container, const std::unordered_set<const Panel*>& roots);
