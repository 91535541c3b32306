/*
 * Walks an element tree depth first, parent before children, and edits the listener list of each
 * action source it meets.
 */
#include "gui/ActionSubtree.h"

#include "gui/ActionSource.h"
#include "gui/VardaneContainer.h"

void attachActionListenerToSubtree(VardaneContainer* container, ActionListener* listener, bool attach)
{
    if (!container || !listener)
        return;
    // An element without a source is passed over, but its children are still visited.
    if (ActionSource* source = container->getActionSource()) {
        if (attach)
            source->addActionListener(listener);
        else
            source->removeActionListener(listener);
    }
    // Every container passes its listeners on to its children.
    for (VardaneContainer* child : container->getChildren())
        attachActionListenerToSubtree(child, listener, attach);
}
