#pragma once
// The selection of a view: the selected unit visuals in selection order, and the selection events (an
// ObjectMessage on channel 5 when a visual joins, on channel 6 when it leaves) to the view's panels and
// listeners. The scene controller is one; the free functions below are the click rules every view shares.
// The list borrows the visuals: the scene owns them and makes the controller forget one before deleting it.
#include <cstdint>
#include <vector>

#include <OgreVector.h>

#include "core/EventSource.h"

class SpaceUnitVisual;

class UnitSelection : public EventSource {
public:
    using List = std::vector<SpaceUnitVisual*>;
    static const int32_t CHANNEL_JOINED = 5;
    static const int32_t CHANNEL_LEFT = 6;

    UnitSelection();
    ~UnitSelection() override;
    UnitSelection(const UnitSelection&) = delete;
    UnitSelection& operator=(const UnitSelection&) = delete;

    // Refused during the mission's cut-scene letterbox, when it would mix the local faction's selection
    // with another faction's, and when the visual is selected already.
    virtual void add(SpaceUnitVisual* visual);
    virtual void remove(SpaceUnitVisual* visual);
    // A visual about to be deleted.
    virtual void forget(SpaceUnitVisual* visual) { remove(visual); }
    // Empties the list: no events, no deselection.
    virtual void clearQuietly() { selected.clear(); }
    // Removes a selected visual, adds another one.
    void toggle(SpaceUnitVisual* visual);
    // A selected visual shows the unit; with single, it is the only one selected.
    bool containsUnit(int32_t unitId, bool single) const;

    List& getSelected() { return selected; }
    const List& getSelected() const { return selected; }
    bool isEmpty() const { return selected.empty(); }

protected:
    List selected;
};

// True while the running mission shows its cut-scene letterbox.
bool isCutSceneShown();
// The click rule: a plain click replaces the selection; an additive click on an own ship toggles it while
// the selection is the local faction's; nothing selectable (or a cut-scene) clears it.
void selectVisual(SpaceUnitVisual* visual, UnitSelection& selection, bool additive);
// Each selected visual deselected with its channel-6 event, in order; then the list is empty.
void clearSelection(UnitSelection& selection);
// The visual's unit is selectable and the visual is in the list.
bool selectionContains(const UnitSelection& selection, const SpaceUnitVisual* visual);
// The average position of the visuals; the origin for none.
Ogre::Vector3 computeCentre(const std::vector<SpaceUnitVisual*>& visuals);
