#pragma once
// What the fleet manager asks of the galaxy editor while it works on the editor's data: the context panel
// of a unit, taking a ship out of the editor's fleet lists, refreshing those lists, and the unit the editor
// shows. The editor's screen implements it; the fleet manager finds it under the screen name "Editor" and
// never includes the editor. Not owned.
#include <cstdint>

class FleetEditorLink {
public:
    virtual ~FleetEditorLink() = default;

    virtual void openSpaceUnitContext(int32_t unitId, int screenX, int screenY) = 0;
    virtual void removeShipFromFleet(int32_t shipId) = 0;
    virtual void refreshFleetLists() = 0;
    // The id of the unit the editor currently shows; -1 for none.
    virtual int32_t getShownUnitId() const = 0;
};
