/*
 * Gives GUI elements their geometry, layout, look, visibility, copying and drawing. Setters store
 * a value and then mark the element dirty, run a layout, or both; during bulk loading several of
 * them skip the layout. A dirty mark also reaches the render root, and the next
 * collectRenderOperations walks down the tree, renders the dirty elements and gathers their
 * operations in drawing order. Screen positions and clip rectangles are not stored but worked out
 * by climbing the parents. Children are kept in the container's lists and in the layout, so adding
 * and removing must serve both.
 */
#include "gui/Panel.h"

#include <algorithm>
#include <typeinfo>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/AbsoluteLayout.h"
#include "gui/Clickshape.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderOperation.h"
#include "gui/GuiRenderer.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Tooltip.h"
#include "gui/UVRect.h"

// Each construction takes the next number, copies included, and no number is given back when an
// element dies.
int Panel::nextSerialNumber = 0;

namespace {
// While this holds, setSize, setInsets, setMargin, setRelativeSize and pack store their values
// without running a layout, so a validation has to follow once loading is done.
bool bulkLoading() { return GuiManager::getSingleton()->isBulkLoading(); }

// The elements whose hover flag is set: a handful at any time (the pointer's element and its parents), so
// clearing the hover below an element that is hidden or taken away asks these instead of walking its subtree.
std::vector<Panel*>& hoveredPanels()
{
    // Never destroyed: an element that lives in static storage may still leave the list at exit.
    static auto* list = new std::vector<Panel*>();
    return *list;
}
}  // namespace

Panel::Panel() : Panel(std::string(), std::string()) {}

// The other constructors delegate here, so the key and mouse parts, the serial number and a
// default layout are in place before they call any setter.
Panel::Panel(const std::string& id, const std::string& name)
    : VardaneContainer(id, name, true, false, 1),
      serialNumber(nextSerialNumber++),
      keyPart(*this),
      mousePart(*this),
      layout(std::make_unique<AbsoluteLayout>())
{
    // uvRect has no initialiser in the class, so it must be filled here before anything reads it.
    resetUVRect(uvRect);
    layout->setContainer(this);
}

Panel::Panel(const std::string& id, const std::string& name, std::unique_ptr<Layout> givenLayout, IntPair givenSize,
             const std::string& textureId)
    : Panel(id, name)
{
    // The layout goes in before the size, because setSize may run a layout at once. A null layout
    // is ignored and the default absolute one stays.
    setLayout(std::move(givenLayout));
    setSize(givenSize.first, givenSize.second);
    if (!textureId.empty())
        setTexture(textureId);
}

Panel::Panel(const std::string& id, const std::string& name, GuiTextureInfo* info) : Panel(id, name)
{
    setTextureInfo(info);
}

Panel::Panel(const std::string& id, const std::string& name, const GuiRect& rect, GuiTextureInfo* info)
    : Panel(id, name)
{
    // The texture comes first: its padding becomes the insets, which the layout run by setSize
    // should already find.
    setTextureInfo(info);
    setPosition(rect.x, rect.y);
    setSize(rect.w, rect.h);
}

Panel::~Panel()
{
    // Leaves the shared list of hovered elements, which would otherwise keep a pointer to freed
    // memory.
    if (hovered)
        setHoveredFlag(false);
    if (renderOperation) {
        // With a render root the operation is handed over instead of deleted, and the root is
        // marked dirty so its lists are rebuilt without it. An element outside any render tree
        // deletes its operation itself.
        if (VardaneContainer* root = getRenderRoot()) {
            root->retireRenderOperation(renderOperation);
            root->setDirty(true);
        } else {
            delete renderOperation;
        }
        renderOperation = nullptr;
    }
    deleteChildren();
    if (ownsClickShape)
        delete clickShape;
    layout.reset();
    dropFilter.reset();
    // Borrowed pointers to this element must not outlive it: the manager's lists and running animations.
    if (GuiManager* manager = GuiManager::getSingletonPtr())
        manager->forgetElement(this);
    // Both singletons are tested for null, so an element can also be destroyed when the manager or
    // the animator does not exist.
    if (GuiAnimator* animator = GuiAnimator::getSingletonPtr())
        animator->stopAnimations(this);
}

void Panel::deleteChildren()
{
    std::vector<VardaneContainer*> owned;
    // The lists are emptied before the first delete, so the loop runs over a private vector that
    // nothing done to this element's child list can disturb.
    owned.swap(children);
    nameTable.clear();
    orderedChildren.clear();
    for (VardaneContainer* child : owned) {
        delete child;
    }
}

// Geometry and layout

void Panel::setPosition(int x, int y)
{
    position[0] = x;
    position[1] = y;
    updatePosition();
}

void Panel::setSize(int w, int h, VardaneContainer* caller)
{
    // An unchanged size ends here without a layout. This also stops the work early when a layout
    // gives a child the size it already has.
    if (w == size[0] && h == size[1])
        return;
    size[0] = w;
    size[1] = h;
    if (bulkLoading())
        return;
    Panel* parentPanel = parent ? parent->asPanel() : nullptr;
    // When the parent's layout is itself setting this size, it passes itself as caller and only
    // this subtree is validated. Validating the parent then would start the layout that is still
    // running again. Any other caller changes what the parent has to arrange, so validation starts
    // there.
    if (parentPanel && parent != caller)
        parentPanel->validateTree();
    else
        validateTree();
    updateClipRect();
}

void Panel::setBounds(IntPair pos, IntPair extent, VardaneContainer* caller)
{
    // When only the position differs, setSize returns early and the move costs no layout.
    setPosition(pos.first, pos.second);
    setSize(extent.first, extent.second, caller);
}

void Panel::setBounds(const GuiRect& rect, VardaneContainer* caller) { setBounds({rect.x, rect.y}, {rect.w, rect.h}, caller); }

void Panel::setBounds(int x, int y, int w, int h) { setBounds({x, y}, {w, h}, nullptr); }

void Panel::invalidateLayout()
{
    // Lays out this element's direct children only; validateTree is the call that goes on down the
    // tree.
    if (layout)
        layout->doLayout();
    updatePosition();
}

void Panel::validateTree()
{
    invalidateLayout();
    // A copy is walked, so a change to the order or number of children during validation does not
    // invalidate the loop's iterators.
    const std::vector<VardaneContainer*> ordered = orderedChildren;
    for (VardaneContainer* child : ordered) {
        if (Panel* panel = child->asPanel())
            validateChild(panel);
    }
}

void Panel::validateChild(Panel* child)
{
    if (!child->layoutSettled)
        child->validateTree();
}

void Panel::validateFromParent()
{
    // Goes up one level only, since the parent's layout arranges this element among its siblings.
    // Without an element as parent, validation starts here.
    Panel* parentPanel = parent ? parent->asPanel() : nullptr;
    if (parentPanel)
        parentPanel->validateTree();
    else
        validateTree();
}

void Panel::addAt(Panel* child, IntPair point, bool registerInput)
{
    if (!child)
        return;
    child->setPosition(point.first, point.second);
    // The layout receives the child before the child list does, the reverse of add, and it is told
    // the point rather than a constraint.
    if (layout)
        layout->addAt(child, point.first, point.second);
    addChild(child);
    if (registerInput)
        inputPart.addReceiver(child->getKeyListener(), false);
    setDirty(true);
}

void Panel::add(Panel* child, int constraint, bool registerInput)
{
    if (!child)
        return;
    addChild(child);
    // A constraint of -1 defers to the child's own layoutConstraint: with -1 given and 3 on the
    // child, the layout gets 3. If both are -1, the child is added without a constraint.
    const int used = constraint == -1 ? child->layoutConstraint : constraint;
    if (layout) {
        if (used == -1)
            layout->add(child);
        else
            layout->addWithConstraint(child, used);
    }
    if (registerInput)
        inputPart.addReceiver(child->getKeyListener(), false);
    // A packed element's size follows its content, so a new child means measuring again with the
    // same fixed axes.
    if (packed)
        pack(packFixedWidth, packFixedHeight);
    setDirty(true);
}

void Panel::updatePosition()
{
    setDirty(true);
    childrenMoved = true;
}

void Panel::update(float) {}

void Panel::setTexture(const std::string& textureId)
{
    setTextureInfo(ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", textureId));
}

GuiTextureInfo* Panel::getTextureInfo() const { return texture; }

void Panel::setTextureInfo(GuiTextureInfo* info)
{
    texture = info;
    // The padding replaces whatever setInsets stored before, so own insets must be set after the
    // texture. A null texture leaves the insets as they are.
    if (info)
        std::copy(info->padding, info->padding + 4, insets);
    // Makes the next render build a new render operation instead of refilling the current one.
    geometryDirty = true;
    setDirty(true);
}

void Panel::updateClipRect()
{
    if (renderOperation)
        renderOperation->setClipRect(getClipRect());
    // Goes through the whole subtree, because each child's clip rectangle may depend on this one.
    for (VardaneContainer* child : orderedChildren) {
        if (Panel* panel = child->asPanel())
            panel->updateClipRect();
    }
}

void Panel::setInsets(int left, int top, int right, int bottom)
{
    insets[0] = left;
    insets[1] = top;
    insets[2] = right;
    insets[3] = bottom;
    geometryDirty = true;
    if (!bulkLoading())
        invalidateLayout();
}

void Panel::setColour(const Ogre::ColourValue& value, bool alsoBase)
{
    colour = value;
    // baseColour is what a copy starts from, so a passing tint set without alsoBase does not carry
    // over through copyGeometryInto.
    if (alsoBase)
        baseColour = value;
    updatePosition();
}

void Panel::setClickShape(Clickshape* shape, bool owned)
{
    // Setting the same shape again must not delete it, as the pointer is stored once more below. A
    // null shape is never marked as owned.
    if (ownsClickShape && clickShape != shape)
        delete clickShape;
    clickShape = shape;
    ownsClickShape = shape && owned;
}

void Panel::setRelativePosition(float fx, float fy)
{
    relativePosition[0] = fx;
    relativePosition[1] = fy;
    // Type 1 means relative. Only the fractions are stored here; position keeps its old value.
    positionType = 1;
    updatePosition();
}

void Panel::setRelativeSize(float fx, float fy)
{
    relativeSize[0] = fx;
    relativeSize[1] = fy;
    sizeType = 1;
    if (!bulkLoading())
        validateFromParent();
}

void Panel::setRelativeSize(std::pair<float, float> fractions) { setRelativeSize(fractions.first, fractions.second); }

void Panel::setMargin(int left, int top, int right, int bottom)
{
    margin[0] = left;
    margin[1] = top;
    margin[2] = right;
    margin[3] = bottom;
    // Margins matter to the parent's layout, not to this element's own, so without an element as
    // parent the values are only stored.
    Panel* parentPanel = parent ? parent->asPanel() : nullptr;
    if (bulkLoading() || !parentPanel)
        return;
    parentPanel->invalidateLayout();
    setDirty(true);
}

void Panel::pack(bool fixedWidth, bool fixedHeight)
{
    packFixedWidth = fixedWidth;
    packFixedHeight = fixedHeight;
    // Stays set, so add can repeat the packing and getPreferredSize answers from the layout.
    packed = true;
    IntPair preferred = layout ? layout->getPreferredSize() : getOuterSize();
    if (texture) {
        // The border frames the content; the padding is already inside the layout's measure.
        preferred.first = fixedWidth ? size[0] : preferred.first + texture->border[0] + texture->border[2];
        preferred.second = fixedHeight ? size[1] : preferred.second + texture->border[1] + texture->border[3];
    }
    setSize(preferred.first, preferred.second, nullptr);
    // Needed although setSize may have run a layout already: if the packed size is unchanged,
    // setSize returns early, yet the content may be new.
    if (!bulkLoading())
        invalidateLayout();
    setDirty(true);
}

Panel::IntPair Panel::getPreferredSize() const
{
    const IntPair outer = getOuterSize();
    if (!packed || !layout)
        return outer;
    IntPair preferred = layout->getPreferredSize();
    // A fixed axis keeps the present outer extent; only the free one follows the layout's measure.
    if (packFixedWidth)
        preferred.first = outer.first;
    if (packFixedHeight)
        preferred.second = outer.second;
    return preferred;
}

Panel::IntPair Panel::getContentSize() const
{
    const IntPair outer = getOuterSize();
    // An outer size of 200 by 100 with insets 10, 5, 10, 5 leaves 180 by 90. Nothing is clamped,
    // so insets larger than the element give negative values.
    return {outer.first - insets[0] - insets[2], outer.second - insets[1] - insets[3]};
}

Panel::IntPair Panel::getOffsetPosition() const
{
    return {position[0] + positionOffset[0], position[1] + positionOffset[1]};
}

Panel::IntPair Panel::getOuterSize() const { return {size[0] + sizeOffset[0], size[1] + sizeOffset[1]}; }

// Climbs the parents recursively, adding each one's position and its left and top insets. A child
// at (10, 20) in a parent at screen position (100, 50) with insets of 8 lands at (118, 78).
Panel::IntPair Panel::getScreenPixelPosition() const
{
    IntPair result = getOffsetPosition();
    if (!parent)
        return result;
    if (const Panel* parentPanel = const_cast<VardaneContainer*>(parent)->asPanel()) {
        const IntPair up = parentPanel->getScreenPixelPosition();
        result.first += up.first;
        result.second += up.second;
    } else {
        // A parent that is not an element reports its position as floats, which are truncated
        // towards zero here.
        const Ogre::Vector2 up = parent->getScreenPosition();
        result.first += static_cast<int>(up.x);
        result.second += static_cast<int>(up.y);
    }
    result.first += parent->insets[0];
    result.second += parent->insets[1];
    return result;
}

GuiRect Panel::getScreenRect() const
{
    const IntPair screen = getScreenPixelPosition();
    const IntPair outer = getOuterSize();
    return GuiRect{screen.first, screen.second, outer.first, outer.second};
}

Ogre::Vector2 Panel::getScreenPosition() const
{
    const IntPair screen = getScreenPixelPosition();
    return Ogre::Vector2(static_cast<float>(screen.first), static_cast<float>(screen.second));
}

GuiRect Panel::getClipRect() const
{
    const GuiRect own = getScreenRect();
    // Such an element is bounded by its own rectangle alone, and its descendants then start from
    // that wider rectangle too.
    if (!parent || !clipToParent || overlappingAllowed)
        return own;
    // The parent's rectangle already includes the cuts of its own ancestors. If it is (0, 0, 200,
    // 100) with insets of 10, the inner area is (10, 10, 180, 80), and a child at (150, 50) sized
    // 100 by 100 is cut to (150, 50, 40, 40).
    GuiRect inner = parent->getClipRect();
    inner.x += parent->insets[0];
    inner.y += parent->insets[1];
    inner.w -= parent->insets[0] + parent->insets[2];
    inner.h -= parent->insets[1] + parent->insets[3];
    return intersectRects(own, inner);
}

void Panel::setSound(int eventIndex, const std::string& soundName)
{
    // "NONE" is a reserved name that removes the event's sound; it is never stored.
    if (soundName == "NONE")
        sounds.erase(eventIndex);
    else
        sounds[eventIndex] = soundName;
}

void Panel::setLayout(std::unique_ptr<Layout> value)
{
    // Ignoring null keeps the constructor's promise that an element has a layout. The children
    // already present are not handed over here, so a replacement should come before they are added
    // or already know them.
    if (!value)
        return;
    layout = std::move(value);
    layout->setContainer(this);
}

Panel::IntPair Panel::getRenderTargetSize() const
{
    const ScreenSize* screen = ScreenSize::getSingleton();
    return {screen->width, screen->height};
}

// Container interface

void Panel::setPosition(const Ogre::Vector2& value, bool offset)
{
    int* target = offset ? positionOffset : position;
    target[0] = static_cast<int>(value.x);
    target[1] = static_cast<int>(value.y);
    // Goes through the integer overload even when only the offset changed, so a subclass that
    // overrides it takes part in the move.
    setPosition(position[0], position[1]);
    updatePosition();
}

void Panel::setSize(const Ogre::Vector2& value, bool offset)
{
    int* target = offset ? sizeOffset : size;
    target[0] = static_cast<int>(value.x);
    target[1] = static_cast<int>(value.y);
    // The integer setSize cannot be used after the direct write above, as it would find the size
    // unchanged and return. Validation and clipping are therefore run here, even during bulk
    // loading.
    validateFromParent();
    updateClipRect();
    updatePosition();
}

void Panel::setAlpha(float alpha)
{
    colour.a = alpha;
    setColour(colour, true);
}

void Panel::setColour(const Ogre::ColourValue& value)
{
    // Leaves baseColour alone, unlike the overload with alsoBase set.
    colour = value;
    updatePosition();
}

Ogre::ColourValue Panel::getBaseColour() const { return baseColour; }

void Panel::animationFinished(void* argument)
{
    // The container's own handling runs before the listeners hear of the end, and they receive the
    // same argument.
    VardaneContainer::animationFinished(argument);
    GuiElementEvent event;
    event.source = this;
    event.argument = argument;
    fireGuiEvent(GUI_EVENT_ANIMATION_FINISHED, event);
}

int Panel::getElementType() const { return 1; }

void Panel::removeChild(VardaneContainer* child, bool deleteChild)
{
    if (!child)
        return;
    if (Panel* panel = child->asPanel()) {
        // The key listener and the layout entry go first, because the base call may delete the
        // child.
        inputPart.removeReceiver(panel->getKeyListener());
        if (layout)
            layout->remove(panel);
    }
    VardaneContainer::removeChild(child, deleteChild);
    setDirty(true);
}

void Panel::removeAllChildren(bool deleteChildren)
{
    // Every child leaves the layout, as removeChild takes it out: add gave the layout each one, whatever its
    // z-order, and one left behind would be laid out after it was deleted.
    for (VardaneContainer* child : children) {
        Panel* panel = child->asPanel();
        if (!panel)
            continue;
        // This loop must finish before the base call, which may delete the children it reads.
        inputPart.removeReceiver(panel->getKeyListener());
        if (layout)
            layout->remove(panel);
    }
    VardaneContainer::removeAllChildren(deleteChildren);
    setDirty(true);
}

void Panel::removeAllChildren()
{
    // Takes the first child again and again instead of iterating, since each removal changes the
    // list. Going through the virtual removeChild lets a subclass see every removal.
    while (!children.empty())
        removeChild(children.front(), true);
}

void Panel::setVisible(bool value, bool notify)
{
    if (value != visible) {
        visible = value;
        setDirty(true);
        if (notify) {
            GuiElementEvent event;
            event.source = this;
            fireGuiEvent(value ? GUI_EVENT_SHOWN : GUI_EVENT_HIDDEN, event);
        }
    }
    // Runs on every call that leaves the element hidden, not only on a change. It tests the member
    // rather than the argument, so a listener that showed the element again during the event keeps
    // its hover and popup state.
    if (!visible) {
        clearHover();
        GuiManager::getSingleton()->removePopup(this);
    }
}

void Panel::hide()
{
    VardaneContainer::hide();
    // Hiding ends modality, which setVisible(false) on its own does not touch.
    modal = false;
    GuiManager::getSingleton()->removePopup(this);
}

void Panel::showAsPopup(bool animated)
{
    if (animated)
        show();
    else
        setVisible(true, false);
    GuiManager::getSingleton()->addPopup(this);
    modal = true;
}

void Panel::setTooltip(std::unique_ptr<Tooltip> value)
{
    tooltip = std::move(value);
    // The flag starts out true and is cleared only here, when a tooltip is assigned.
    withoutTooltip = false;
}

Tooltip* Panel::getTooltip() const { return tooltip.get(); }

VardaneContainer* Panel::createCopy(const std::string& copyId, const std::string& copyName)
{
    return instantiate(copyId, copyName);
}

Panel* Panel::instantiate(const std::string& copyId, const std::string& copyName)
{
    // The caller receives the new element and with it the duty to delete it or give it a parent.
    // Subclasses override this method to create their own type, while createCopy just forwards to
    // it.
    auto* copy = new Panel(copyId, copyName);
    cloneInto(copy);
    // A widget without a copy operation of its own comes out as a plain panel.
    if (typeid(*this) != typeid(Panel))
        logGui("ERROR: missing panel clone function? for panel" + copy->getName());
    return copy;
}

void Panel::cloneInto(Panel* target)
{
    copyInto(target);
    target->caption = caption;
    copyGeometryInto(target);
    if (packed)
        target->pack(packFixedWidth, packFixedHeight);
    // The children are copied before the layout, because the layout's clone needs the mapping this
    // returns to refer to the copied children.
    const CopyMapping mapping = clone(target);
    if (layout)
        target->setLayout(layout->clone(mapping, target));
}

void Panel::copyGeometryInto(Panel* target) const
{
    // Offsets are folded into the copied values: a position of 10 with an offset of 5 arrives as a
    // plain 15.
    target->setBounds(getOffsetPosition(), getOuterSize(), nullptr);
    std::copy(relativePosition, relativePosition + 2, target->relativePosition);
    std::copy(relativeSize, relativeSize + 2, target->relativeSize);
    target->setColour(baseColour, true);
    target->overlappingAllowed = overlappingAllowed;
    target->setTextureInfo(texture);
    target->geometryDirty = geometryDirty;
    // A shape this element made is its own: the copy gets its own copy of it.
    target->setClickShape(ownsClickShape && clickShape ? new Clickshape(*clickShape) : clickShape, ownsClickShape);
    std::copy(alignment, alignment + 2, target->alignment);
    target->setMargin(margin[0], margin[1], margin[2], margin[3]);
    // Must follow setTextureInfo, whose padding would overwrite these insets. It also sets
    // geometryDirty again, so the copy builds a render operation of its own.
    target->setInsets(insets[0], insets[1], insets[2], insets[3]);
    target->layoutConstraint = layoutConstraint;
    target->clipToParent = clipToParent;
    target->draggable = draggable;
    target->beingDragged = beingDragged;
    target->dragCopy = dragCopy;
    target->dragClass = dragClass;
    // Each element owns its filter through a unique_ptr, so the copy needs a clone instead of the
    // same pointer.
    target->dropFilter = dropFilter ? dropFilter->clone() : nullptr;
    std::copy(uvRect, uvRect + 4, target->uvRect);
    target->positionType = positionType;
    target->sizeType = sizeType;
    target->sounds = sounds;
}

void Panel::setDirty(bool flag)
{
    VardaneContainer::setDirty(flag);
    // Only a true mark travels to the render root; clearing concerns this element alone. The test
    // against this keeps a root from marking itself again.
    if (!flag)
        return;
    VardaneContainer* root = getRenderRoot();
    if (root && root != this)
        root->setDirty(true);
}

MouseEventListener* Panel::getMouseListener() { return &mousePart; }

Panel* Panel::asPanel() { return this; }

void Panel::invalidateRender() { setDirty(true); }

void Panel::setHoveredFlag(bool value)
{
    // Returning on an unchanged flag keeps each element in the list at most once, so one erase is
    // enough on leaving.
    if (value == hovered)
        return;
    hovered = value;
    std::vector<Panel*>& list = hoveredPanels();
    if (value) {
        list.push_back(this);
    } else {
        auto found = std::find(list.begin(), list.end(), this);
        if (found != list.end())
            list.erase(found);
    }
}

namespace {
// Up the parents through elements only, until one is a root.
template <class IsRoot>
bool withinElements(const VardaneContainer* container, const IsRoot& isRoot)
{
    // The starting container counts as well, so an element lies within itself. A parent that is
    // not an element ends the search with false, even if a root stands above it.
    for (const VardaneContainer* at = container; at; at = at->getParent()) {
        const Panel* panel = const_cast<VardaneContainer*>(at)->asPanel();
        if (!panel)
            return false;
        if (isRoot(panel))
            return true;
    }
    return false;
}
}  // namespace

bool Panel::isWithinElementsOf(const Panel* root) const
{
    return withinElements(this, [root](const Panel* panel) { return panel == root; });
}

bool isWithinElements(const VardaneContainer* container, const std::unordered_set<const Panel*>& roots)
{
    return withinElements(container, [&roots](const Panel* panel) { return roots.count(panel) != 0; });
}

void Panel::clearHover()
{
    // The same as clearing every element of the subtree, looking only at the few hovered ones.
    std::vector<Panel*>& list = hoveredPanels();
    for (size_t i = 0; i < list.size();) {
        Panel* panel = list[i];
        if (!panel->isWithinElementsOf(this)) {
            ++i;
            continue;
        }
        // Clearing the flag erases the entry, so the index stays put: with A, B, C in the list,
        // clearing B at index 1 moves C there. Advancing would skip C.
        panel->setHoveredFlag(false);
        panel->hoverCleared();
        GuiManager::getSingleton()->setHoverElement(nullptr);
    }
}

// The flag is already false when this runs, so applyHoverTexture finds the element no longer
// hovered.
void Panel::hoverCleared() { applyHoverTexture(); }

// Rendering

void Panel::collectRenderOperations(std::vector<GuiRenderOperation*>& normal, std::vector<GuiRenderOperation*>& top)
{
    // Hidden children too: they are drawn again when shown. The root is rebuilding its lists already.
    if (childrenMoved) {
        childrenMoved = false;
        for (VardaneContainer* child : orderedChildren) {
            if (Panel* panel = child->asPanel()) {
                panel->VardaneContainer::setDirty(true);
                // The mark moves down one level per element reached. A hidden child is not walked
                // into, so it keeps the mark for its own children until it is shown.
                panel->childrenMoved = true;
            }
        }
    }
    // Rendering comes before the operation is read below, because it may replace the operation
    // with a new one.
    if (dirty)
        render();
    // The chosen list is passed on as the children's normal list, so a whole subtree under an
    // element drawn on top lands in the top list.
    std::vector<GuiRenderOperation*>& target = drawOnTop ? top : normal;
    if (GuiRenderOperation* operation = getRenderOperation())
        target.push_back(operation);
    // Children are collected after their parent, so they follow it in the list.
    for (VardaneContainer* child : orderedChildren) {
        Panel* panel = child->asPanel();
        if (panel && panel->isVisible())
            panel->collectRenderOperations(target, top);
    }
}

GuiRenderOperation* Panel::getRenderOperation() const { return renderOperation; }

void Panel::createRenderOperation()
{
    if (renderOperation) {
        // The old operation takes the same way out as in the destructor: to the render root if
        // there is one, otherwise deleted.
        if (VardaneContainer* root = getRenderRoot())
            root->retireRenderOperation(renderOperation);
        else
            delete renderOperation;
        renderOperation = nullptr;
    }
    if (GuiRenderer* renderer = GuiRenderer::getSingletonPtr()) {
        renderOperation = renderer->createElementRenderOperation(*this);
        // An element with its own material name overrides the material the operation was created
        // with.
        if (renderOperation && !materialName.empty())
            renderer->setMaterial(renderOperation, materialName);
    }
    geometryDirty = false;
}

void Panel::render()
{
    // Changed geometry needs a new operation; a move or a new colour only refills the quads of the
    // existing one. The refill must keep the order reopen, fill, end.
    if (geometryDirty) {
        createRenderOperation();
    } else if (renderOperation) {
        // The batch keeps its capacity; quads beyond it are dropped with the renderer's log line.
        if (GuiRenderer* renderer = GuiRenderer::getSingletonPtr()) {
            renderer->reopenRenderOperation(renderOperation);
            renderer->fillElementQuads(*this);
            renderer->endRenderOperation();
        }
    }
    // Cleared last, so the element is rendered again only after a further change.
    VardaneContainer::setDirty(false);
}
