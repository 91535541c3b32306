#pragma once
// The named container the GUI tree is built from: children by name and in z-order, the parent link, the
// element-event listeners, click actions, visibility and the show/hide animation counters. Every overlay
// and every element is one; a plain container owns its click actions, not its children.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/CContainer.h"
#include "gui/ChangeListener.h"
#include "gui/ClickAction.h"
#include "gui/GuiRect.h"

class ActionSource;
class GuiElementListener;
class GuiRenderOperation;
class MouseEventListener;
class Panel;

class VardaneContainer : public CContainer, public ChangeListener {
protected:
    // What a frame reads of every element, beside the virtual tables in the object's first cache line: the
    // labels over the star system are thousands of elements placed each frame.
    bool visible = true;
    bool dirty = false;
    bool ordered = true;
    int zorder = 1;
    VardaneContainer* parent = nullptr;

public:
    using CopyMapping = std::map<VardaneContainer*, VardaneContainer*>;

    VardaneContainer();
    VardaneContainer(std::string id, std::string name, bool visible = true, bool dirty = false, int zorder = 1);
    ~VardaneContainer() override;
    VardaneContainer(const VardaneContainer&) = delete;
    VardaneContainer& operator=(const VardaneContainer&) = delete;

    void setPosition(const Ogre::Vector2& position, bool offset) override;
    void setSize(const Ogre::Vector2& size, bool offset) override;
    void setAlpha(float alpha) override;
    void setColour(const Ogre::ColourValue& colour) override;
    Ogre::ColourValue getBaseColour() const override;

    virtual void animationFinished(void* argument);
    virtual int getElementType() const;
    virtual void addChild(VardaneContainer* child);
    // Exactly this child: when a later child took its name, only its link to this container goes.
    virtual void removeChild(VardaneContainer* child, bool deleteChild);
    virtual void removeChildByName(const std::string& name, bool deleteChild);
    virtual void removeAllChildren(bool deleteChildren);
    virtual void setVisible(bool visible, bool notify);
    virtual void show();
    virtual void hide();
    virtual Ogre::Vector2 getScreenPosition() const;
    // Copies the children into target; the mapping tells each source child's copy.
    virtual CopyMapping clone(VardaneContainer* target);
    virtual VardaneContainer* createCopy(const std::string& id, const std::string& name);
    virtual void copyInto(VardaneContainer* target);
    virtual GuiRect getClipRect() const;
    virtual VardaneContainer* getRenderRoot();
    virtual void setDirty(bool flag);
    // The part that fires this container's actions; null unless a widget fires actions.
    virtual ActionSource* getActionSource();
    virtual MouseEventListener* getMouseListener();
    virtual bool isHoverSuppressed() const;
    // A render root takes the render operation of an element that goes away and frees it when it next
    // rebuilds its lists; any other container frees it at once.
    virtual void retireRenderOperation(GuiRenderOperation* operation);
    // The element this container is part of, or null for a plain container.
    virtual Panel* asPanel();

    void childChanged(void* argument) override;

    void updateZOrder();
    VardaneContainer* findByName(const std::string& id);
    VardaneContainer* findChild(const std::string& name, bool recursive);
    void collectDescendants(std::vector<VardaneContainer*>& out) const;
    bool hasAncestor(const VardaneContainer* container) const;
    void notifyObservers(void* argument);
    void addGuiElementListener(GuiElementListener* listener);
    void removeGuiElementListener(GuiElementListener* listener);

    const std::string& getId() const { return id; }
    const std::string& getName() const { return name; }
    void setId(const std::string& value) { id = value; }
    // Only before the container joins a parent: the parent's name table keys on it.
    void setName(const std::string& value) { name = value; }
    int getSerial() const { return serial; }
    bool isVisible() const { return visible; }
    bool isDirty() const { return dirty; }
    int getZOrder() const { return zorder; }
    // Moves the container into its zorder run of its parent's ordered list.
    void setZOrder(int value);
    bool isOrdered() const { return ordered; }
    void setOrdered(bool value) { ordered = value; }
    VardaneContainer* getParent() const { return parent; }
    // Children in z-order (zorder 0 to 2 only): drawing, hit testing and layout walk this list.
    const std::vector<VardaneContainer*>& getOrderedChildren() const { return orderedChildren; }
    // Every child of the name table, in order of addition.
    const std::vector<VardaneContainer*>& getChildren() const { return children; }
    size_t getChildCount() const { return children.size(); }
    const std::vector<GuiElementListener*>& getGuiElementListeners() const { return listeners; }
    const std::vector<std::unique_ptr<ClickAction>>& getClickActions() const { return clickActions; }
    void addClickAction(std::unique_ptr<ClickAction> action);
    const std::vector<ChangeListener*>& getObservers() const { return observers; }

    bool hoverSuppressed = false;
    bool drawOnTop = false;
    bool hideReversesShow = false;
    std::vector<std::string> onShowAnimations;
    std::vector<std::string> onHideAnimations;
    int hideCounter = 0;
    int showCounter = 0;
    int insets[4] = {0, 0, 0, 0};  // left, top, right, bottom

protected:
    // Takes the child out of the table and both lists; true when it was there.
    bool detachChild(VardaneContainer* child);
    void insertOrdered(VardaneContainer* child);
    int startAnimations(bool forHide);
    void removeObserver(ChangeListener* observer);

    std::vector<GuiElementListener*> listeners;
    int serial;
    std::unordered_map<std::string, VardaneContainer*> nameTable;
    std::vector<VardaneContainer*> children;
    std::vector<VardaneContainer*> orderedChildren;
    std::string id;
    std::string name;
    std::vector<std::unique_ptr<ClickAction>> clickActions;
    std::vector<ChangeListener*> observers;

private:
    static int nextSerial;
};
