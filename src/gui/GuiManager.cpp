#include "gui/GuiManager.h"

#include <algorithm>

#include "gui/DnDOverlay.h"
#include "gui/Panel.h"

namespace {
void eraseFirst(std::vector<Panel*>& list, const Panel* element)
{
    auto found = std::find(list.begin(), list.end(), element);
    if (found != list.end())
        list.erase(found);
}

void eraseAll(std::vector<Panel*>& list, const Panel* element)
{
    list.erase(std::remove(list.begin(), list.end(), element), list.end());
}
}  // namespace

GuiManager::GuiManager() : mDragAndDrop(std::make_unique<DnDOverlay>()) {}

GuiManager::~GuiManager() = default;

void GuiManager::update(float dt)
{
    const std::vector<Panel*> updating = mUpdateList;
    for (Panel* element : updating) {
        if (std::find(mUpdateList.begin(), mUpdateList.end(), element) != mUpdateList.end())
            element->update(dt);
    }
    processRemovals();
}

void GuiManager::showOverlay(const std::string&) {}

void GuiManager::setHoverElement(Panel* element)
{
    mHoverTime = 0.0f;
    if (!element) {
        mOverHover = false;
        mHoverElement = nullptr;
        return;
    }
    mOverHover = true;
    if (!element->isWithoutTooltip())
        mHoverElement = element;
}

void GuiManager::addPopup(Panel* element)
{
    mDragAndDrop->mouseReleased(nullptr);
    if (std::find(mPopups.begin(), mPopups.end(), element) == mPopups.end())
        mPopups.push_back(element);
}

void GuiManager::removePopup(Panel* element) { eraseFirst(mPopups, element); }

void GuiManager::addToUpdateList(Panel* element) { mUpdateList.push_back(element); }

void GuiManager::removeFromUpdateList(Panel* element) { eraseFirst(mUpdateList, element); }

void GuiManager::removeLater(Panel* element)
{
    if (element && std::find(mRemovalQueue.begin(), mRemovalQueue.end(), element) == mRemovalQueue.end())
        mRemovalQueue.push_back(element);
}

void GuiManager::processRemovals()
{
    // One at a time from the front: deleting an element also takes its queued descendants off the queue.
    while (!mRemovalQueue.empty()) {
        Panel* element = mRemovalQueue.front();
        mRemovalQueue.erase(mRemovalQueue.begin());
        if (VardaneContainer* parent = element->getParent())
            parent->removeChild(element, false);
        delete element;
    }
}

void GuiManager::forgetElement(Panel* element)
{
    if (mHoverElement == element)
        mHoverElement = nullptr;
    eraseAll(mPopups, element);
    eraseAll(mUpdateList, element);
    eraseAll(mRemovalQueue, element);
}
