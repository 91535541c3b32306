/*
 * Supplies the base behaviour that layout kinds override, plus two helpers for them.
 */
#include "gui/Layout.h"

#include "gui/GuiManager.h"
#include "gui/Panel.h"

Layout::Layout(int kind) : kind(kind) {}

Layout::~Layout() = default;

void Layout::setContainer(Panel* element) { container = element; }

// Drops the coordinates and adds the child normally.
void Layout::addAt(Panel* child, int, int) { add(child); }

// Ignores the child entirely, so a kind that takes constraints must override this.
void Layout::addWithConstraint(Panel*, int) {}

std::unique_ptr<Layout> Layout::clone(const VardaneContainer::CopyMapping&, Panel*) { return nullptr; }

bool Layout::bulkLoading()
{
    // Without a manager nothing counts as loading.
    GuiManager* manager = GuiManager::getSingletonPtr();
    return manager && manager->isBulkLoading();
}

std::vector<Panel*> Layout::mapChildren(const std::vector<Panel*>& children,
                                        const VardaneContainer::CopyMapping& mapping)
{
    std::vector<Panel*> mapped;
    for (Panel* child : children) {
        auto found = mapping.find(child);
        // Skipping entries keeps the order but can shorten the result, so indexes need not match
        // those of the original list.
        if (found != mapping.end() && found->second && found->second->asPanel())
            mapped.push_back(found->second->asPanel());
    }
    return mapped;
}
