#pragma once
// The base of every GUI screen: the controller of one overlay. Bound to the overlay by init, it listens
// to the actions of the overlay's elements and runs their XML click actions, takes keys while active and
// is updated every frame by the screen manager, which owns it (it registers there under the overlay's
// name when constructed). It holds borrowed pointers into the overlay the GUI manager owns.
#include <string>
#include <vector>

#include "core/KeyEventListener.h"
#include "gui/ActionListener.h"
#include "gui/ChangeListener.h"
#include "gui/PointerList.h"
#include "gui/ScreenRequestHandler.h"

class ClickAction;
class ContentPane;
class GuiManager;
class VardaneContainer;

class GuiControl : public ActionListener,
                   public KeyEventListener,
                   public ScreenRequestHandler,
                   public PointerList,
                   public ChangeListener {
public:
    GuiControl(GuiManager* manager, ContentPane* overlay);
    ~GuiControl() override;

    // Runs the click actions declared by the event's source element; command strings are the subclasses'.
    void handleAction(ActionEvent& event) override;
    // Finds the overlay again by name, collects its click actions and listens to every action source.
    virtual void init();
    virtual void release();
    virtual void reset();
    // Registers the key part with the input manager (or takes it off); the overlay is not shown or hidden.
    virtual void setActive(bool active);
    virtual bool update(float dt);
    virtual void invalidate();
    void childChanged(void* argument) override;

    bool isActive() const { return mActive; }
    ContentPane* getOverlay() const { return mOverlay; }
    const std::string& getOverlayName() const { return mOverlayName; }
    const std::vector<ClickAction*>& getClickActions() const { return mClickActions; }

protected:
    bool mActive = false;
    bool mDirty = false;
    GuiManager* mGuiManager;
    ContentPane* mOverlay;
    std::string mOverlayName;
    std::vector<ClickAction*> mClickActions;

private:
    void collectClickActions(VardaneContainer* container);
    // Adds (or removes) the screen as a listener of every action source of the subtree.
    void attachTo(VardaneContainer* container, bool attach);
    void bindClickActionSources();
    void unbindClickActionSources();
    void unregisterKeys();
};
