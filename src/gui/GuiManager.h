#pragma once
// The one GUI manager: loads GUI files, shows overlays and runs the tooltips and element updates each frame.
// For now it keeps the state the elements use: the hover element, the open popups, the per-frame update
// list, the removal queue, the bulk-load flag, the GUI scale and the drag-and-drop overlay (owned).
#include <memory>
#include <string>
#include <vector>

#include "core/LazySingleton.h"

class DnDOverlay;
class Panel;

class GuiManager : public LazySingleton<GuiManager> {
public:
    GuiManager();
    virtual ~GuiManager();
    virtual void init() {}
    // Runs the update list, then deletes the elements queued for removal.
    virtual void update(float dt);
    virtual void showOverlay(const std::string& name);

    // Null: the mouse is over no element. An element without tooltip leaves the previous hover element.
    virtual void setHoverElement(Panel* element);
    Panel* getHoverElement() const { return mHoverElement; }
    bool isOverHover() const { return mOverHover; }

    void addPopup(Panel* element);
    void removePopup(Panel* element);
    const std::vector<Panel*>& getPopups() const { return mPopups; }
    void addToUpdateList(Panel* element);
    void removeFromUpdateList(Panel* element);
    // The element is taken from its parent and deleted at the end of the frame, once.
    void removeLater(Panel* element);
    void processRemovals();
    // An element that is being destroyed leaves every list that borrows it.
    void forgetElement(Panel* element);

    bool isBulkLoading() const { return mBulkLoading; }
    void setBulkLoading(bool flag) { mBulkLoading = flag; }
    float getScale() const { return mGuiScale; }
    DnDOverlay* getDragAndDrop() const { return mDragAndDrop.get(); }

private:
    bool mOverHover = false;
    std::vector<Panel*> mRemovalQueue;
    std::vector<Panel*> mUpdateList;
    std::unique_ptr<DnDOverlay> mDragAndDrop;
    float mHoverTime = 0.0f;
    Panel* mHoverElement = nullptr;
    float mGuiScale = 1.0f;
    std::vector<Panel*> mPopups;
    bool mBulkLoading = false;
};
