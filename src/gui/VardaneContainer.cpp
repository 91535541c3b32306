/*
 * Keeps a tree of named containers, each finding its children through a name table, a list in
 * order of addition and a z-ordered list. addChild, detachChild and removeAllChildren change these
 * together, and lookup and removal rely on their agreeing. A parent observes its children, so
 * childChanged passes a notice up level by level. show and hide start animations over the whole
 * subtree and count them; animationFinished counts them down, and a hide takes effect when its
 * count reaches 0.
 */
#include "gui/VardaneContainer.h"

#include <algorithm>
#include <iostream>

#include "gui/GuiAnimator.h"
#include "gui/GuiRenderOperation.h"

int VardaneContainer::nextSerial = 1;

VardaneContainer::VardaneContainer() : VardaneContainer(std::string(), std::string()) {}

VardaneContainer::VardaneContainer(std::string id, std::string name, bool visible, bool dirty, int zorder)
    : visible(visible), dirty(dirty), zorder(zorder), serial(nextSerial++), id(std::move(id)), name(std::move(name))
{
    nameTable.max_load_factor(1.0f);
}

VardaneContainer::~VardaneContainer() = default;

void VardaneContainer::setPosition(const Ogre::Vector2&, bool) {}
void VardaneContainer::setSize(const Ogre::Vector2&, bool) {}
void VardaneContainer::setAlpha(float) {}
void VardaneContainer::setColour(const Ogre::ColourValue&) {}
Ogre::ColourValue VardaneContainer::getBaseColour() const { return Ogre::ColourValue::White; }

// A container whose counters are both 0 hands the call to its parent, so the end of a descendant's
// animation climbs to the nearest container with a running count. A pending hide is served before
// a pending show. With hideCounter at 2, the first call leaves 1 and the second makes the
// container invisible.
void VardaneContainer::animationFinished(void* argument)
{
    if (hideCounter != 0) {
        if (--hideCounter == 0)
            setVisible(false, true);
    } else if (showCounter != 0) {
        --showCounter;
    } else if (parent) {
        parent->animationFinished(argument);
    }
}

int VardaneContainer::getElementType() const { return 0; }

void VardaneContainer::addChild(VardaneContainer* child)
{
    if (!child)
        return;
    auto existing = nameTable.find(child->name);
    if (existing != nameTable.end() && existing->second != child) {
        // The first child of this name stays with its holder, who deletes it; the table forgets it.
        VardaneContainer* replaced = existing->second;
        detachChild(replaced);
        replaced->removeObserver(this);
    } else if (existing != nameTable.end()) {
        // Adding a child again moves it to the end of the list; dropping the observer entry first
        // keeps this container from being notified twice.
        detachChild(child);
        child->removeObserver(this);
    }
    child->parent = this;
    nameTable[child->name] = child;
    children.push_back(child);
    child->observers.push_back(this);
    child->setDirty(true);
    if (ordered) {
        insertOrdered(child);
        setDirty(true);
    }
}

// upper_bound puts the child behind those of equal zorder, so equals keep their order of addition:
// a new 1 among 0, 1, 1, 2 lands at index 3. A zorder outside 0 to 2 stays out of this list,
// though the child remains in children.
void VardaneContainer::insertOrdered(VardaneContainer* child)
{
    if (child->zorder < 0 || child->zorder > 2)
        return;
    auto position = std::upper_bound(orderedChildren.begin(), orderedChildren.end(), child->zorder,
                                     [](int z, const VardaneContainer* c) { return z < c->zorder; });
    orderedChildren.insert(position, child);
}

// The pointer is compared as well as the name, since a displaced child's name may now lead to
// another child. The parent link and the observer entry are left to the caller.
bool VardaneContainer::detachChild(VardaneContainer* child)
{
    auto inTable = nameTable.find(child->name);
    if (inTable == nameTable.end() || inTable->second != child)
        return false;
    nameTable.erase(inTable);
    children.erase(std::find(children.begin(), children.end(), child));
    auto inOrder = std::find(orderedChildren.begin(), orderedChildren.end(), child);
    if (inOrder != orderedChildren.end())
        orderedChildren.erase(inOrder);
    return true;
}

void VardaneContainer::removeObserver(ChangeListener* observer)
{
    auto found = std::find(observers.begin(), observers.end(), observer);
    if (found != observers.end())
        observers.erase(found);
}

void VardaneContainer::removeChild(VardaneContainer* child, bool deleteChild)
{
    if (!child)
        return;
    auto entry = nameTable.find(child->name);
    if (entry != nameTable.end() && entry->second == child) {
        removeChildByName(child->name, deleteChild);
        return;
    }
    // A child that a later one of the same name displaced: removing by name would take the other one.
    if (child->parent != this)
        return;
    // addChild already took the displaced child out of the table, the lists and its observers, so
    // just the parent link is left to cut.
    child->parent = nullptr;
    if (deleteChild)
        delete child;
    setDirty(true);
}

// childName may be the child's own name string, as when removeChild calls this, so nothing reads
// it after the delete. The child is unlinked first, which keeps a freed pointer out of the table
// and lists.
void VardaneContainer::removeChildByName(const std::string& childName, bool deleteChild)
{
    auto entry = nameTable.find(childName);
    if (entry == nameTable.end())
        return;
    VardaneContainer* child = entry->second;
    detachChild(child);
    child->removeObserver(this);
    child->parent = nullptr;
    if (deleteChild)
        delete child;
    setDirty(true);
}

void VardaneContainer::removeAllChildren(bool deleteChildren)
{
    std::vector<VardaneContainer*> taken;
    taken.swap(children);
    nameTable.clear();
    orderedChildren.clear();
    for (VardaneContainer* child : taken) {
        child->removeObserver(this);
        child->parent = nullptr;
        if (deleteChildren)
            delete child;
    }
}

void VardaneContainer::setVisible(bool value, bool)
{
    if (visible == value)
        return;
    visible = value;
    setDirty(true);
}

void VardaneContainer::show()
{
    setVisible(true, false);
    showCounter = startAnimations(false);
}

// The container stays visible while its animations run, and animationFinished hides it later. With
// nothing started no such call would come, so it is hidden at once.
void VardaneContainer::hide()
{
    hideCounter = startAnimations(true);
    if (hideCounter == 0)
        setVisible(false, true);
}

// Starts the show (or hide) animations of this container and its whole subtree, each on its own
// container; answers how many the animator actually started.
int VardaneContainer::startAnimations(bool forHide)
{
    GuiAnimator* animator = GuiAnimator::getSingleton();
    std::vector<VardaneContainer*> subtree{this};
    collectDescendants(subtree);
    int started = 0;
    for (VardaneContainer* container : subtree) {
        // A container with hideReversesShow plays its show animations in reverse on hide, and its
        // onHideAnimations are then left out.
        const bool reverse = forHide && container->hideReversesShow;
        const auto& names = (forHide && !reverse) ? container->onHideAnimations : container->onShowAnimations;
        for (const std::string& animation : names) {
            if (animator->startAnimation(animation, container, reverse, false))
                ++started;
        }
    }
    return started;
}

Ogre::Vector2 VardaneContainer::getScreenPosition() const { return Ogre::Vector2(0, 0); }

VardaneContainer::CopyMapping VardaneContainer::clone(VardaneContainer* target)
{
    CopyMapping mapping;
    const std::vector<VardaneContainer*> sources = children;
    for (VardaneContainer* child : sources) {
        VardaneContainer* copy = child->createCopy(std::string(), child->name);
        // A failed copy stays in the mapping as null, so a reader has to check the value.
        mapping[child] = copy;
        if (!copy) {
            std::cout << "\nVardaneContainer::clone(CContainer*) -" << child->name << " could not be cloned!\n";
            continue;
        }
        target->addChild(copy);
    }
    return mapping;
}

VardaneContainer* VardaneContainer::createCopy(const std::string& copyId, const std::string& copyName)
{
    auto* copy = new VardaneContainer(copyId, copyName.empty() ? name : copyName, true, false, 1);
    copyInto(copy);
    return copy;
}

// Fills in id and name just where the target has none, and appends animations, actions and
// observers to what it holds. The parent link is copied without joining the parent's child list;
// clone replaces it through addChild. Children are not copied here.
void VardaneContainer::copyInto(VardaneContainer* target)
{
    if (target->id.empty())
        target->id = id;
    if (target->name.empty())
        target->name = name;
    target->setVisible(visible, false);
    target->parent = parent;
    target->drawOnTop = drawOnTop;
    target->setDirty(true);
    target->zorder = zorder;
    target->updateZOrder();
    target->ordered = ordered;
    target->updateZOrder();
    for (const auto& action : clickActions)
        target->clickActions.push_back(action->clone());
    target->onHideAnimations.insert(target->onHideAnimations.end(), onHideAnimations.begin(), onHideAnimations.end());
    target->onShowAnimations.insert(target->onShowAnimations.end(), onShowAnimations.begin(), onShowAnimations.end());
    target->observers.insert(target->observers.end(), observers.begin(), observers.end());
}

GuiRect VardaneContainer::getClipRect() const { return parent ? parent->getClipRect() : GuiRect(); }

VardaneContainer* VardaneContainer::getRenderRoot() { return parent ? parent->getRenderRoot() : nullptr; }

void VardaneContainer::setDirty(bool flag) { dirty = flag; }

ActionSource* VardaneContainer::getActionSource() { return nullptr; }

MouseEventListener* VardaneContainer::getMouseListener() { return nullptr; }

bool VardaneContainer::isHoverSuppressed() const
{
    if (hoverSuppressed)
        return true;
    return parent ? parent->isHoverSuppressed() : false;
}

void VardaneContainer::retireRenderOperation(GuiRenderOperation* operation) { delete operation; }

Panel* VardaneContainer::asPanel() { return nullptr; }

void VardaneContainer::childChanged(void* argument) { notifyObservers(argument); }

// One pass per zorder keeps the order of addition inside each: children with 2, 0, 2, 5 come out
// as second, first, third, and the 5 is left out. An unordered container keeps its list as it was.
void VardaneContainer::updateZOrder()
{
    if (!ordered)
        return;
    orderedChildren.clear();
    for (int z = 0; z <= 2; ++z) {
        for (VardaneContainer* child : children) {
            if (child->zorder == z)
                orderedChildren.push_back(child);
        }
    }
    setDirty(true);
}

// A container can have a parent without standing in its table, such as a displaced child or a
// TextLine; then just the value changes. count runs first because operator[] would insert a null
// entry for a missing name.
void VardaneContainer::setZOrder(int value)
{
    zorder = value;
    if (parent && parent->nameTable.count(name) && parent->nameTable[name] == this)
        parent->updateZOrder();
}

// Compares the id, not the name, starting with the container itself and going depth first in order
// of addition.
VardaneContainer* VardaneContainer::findByName(const std::string& wanted)
{
    if (id == wanted)
        return this;
    for (VardaneContainer* child : children) {
        if (VardaneContainer* found = child->findByName(wanted))
            return found;
    }
    return nullptr;
}

VardaneContainer* VardaneContainer::findChild(const std::string& wanted, bool recursive)
{
    // A child displaces an earlier one of its name, so among the children a name is found in the table.
    if (!recursive) {
        // The name is compared again because setName after joining leaves the old key in the
        // table.
        const auto entry = nameTable.find(wanted);
        return entry != nameTable.end() && entry->second->name == wanted ? entry->second : nullptr;
    }
    for (VardaneContainer* child : children) {
        if (child->name == wanted)
            return child;
        if (recursive) {
            if (VardaneContainer* found = child->findChild(wanted, true))
                return found;
        }
    }
    return nullptr;
}

void VardaneContainer::collectDescendants(std::vector<VardaneContainer*>& out) const
{
    for (VardaneContainer* child : children) {
        out.push_back(child);
        child->collectDescendants(out);
    }
}

bool VardaneContainer::hasAncestor(const VardaneContainer* container) const
{
    for (const VardaneContainer* up = parent; up; up = up->parent) {
        if (up == container)
            return true;
    }
    return false;
}

// Walks a copy, so an observer may change the list during the call; one removed midway is still
// called this time.
void VardaneContainer::notifyObservers(void* argument)
{
    const std::vector<ChangeListener*> current = observers;
    for (ChangeListener* observer : current)
        observer->childChanged(argument);
}

void VardaneContainer::addGuiElementListener(GuiElementListener* listener) { listeners.push_back(listener); }

void VardaneContainer::removeGuiElementListener(GuiElementListener* listener)
{
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
}

// Null is dropped, as copyInto calls clone on every entry unchecked.
void VardaneContainer::addClickAction(std::unique_ptr<ClickAction> action)
{
    if (action)
        clickActions.push_back(std::move(action));
}
