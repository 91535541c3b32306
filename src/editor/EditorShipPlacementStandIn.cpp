// Stand-ins for the ship placement of the spawn space unit and fleet management panels: until those panels
// exist there is no layout to create, no owner chosen and nothing to add, and the handed-back units stay
// with their caller.
#include "editor/Editor.h"

SpaceshipLayout* Editor::getLayoutToCreate() { return nullptr; }

int32_t Editor::getSpawnFactionId() const { return -1; }

void Editor::registerCreatedShip(SpaceUnit*, bool) {}

void Editor::collectShipsToAdd(Fleetmanager::UnitTable& units, int32_t& factionId)
{
    units.clear();
    factionId = -1;
}

void Editor::refreshAndRelease(Fleetmanager::UnitTable) {}

void Editor::leaveAddingMode() {}
