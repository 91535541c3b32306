// The operations of the editor's panels that land with their own features (spawner, layout, context,
// waypoint, faction, colour, marker and skybox panels): each takes its command and changes nothing yet.
#include "editor/Editor.h"

#include "gui/ActionEvent.h"

void Editor::askNewLayoutCategory(ActionEvent&) {}
void Editor::createLayoutCategory(ActionEvent&) {}
void Editor::closeCategoryExists(ActionEvent&) {}
void Editor::moveLayoutsIntoCategory(ActionEvent&) {}
void Editor::copyLayoutsIntoCategory(ActionEvent&) {}
void Editor::askRemoveLayoutCategory(ActionEvent&) {}
void Editor::removeLayoutCategory(ActionEvent&) {}
void Editor::saveLayoutCategories(ActionEvent&) {}
void Editor::askDeleteSelectedLayouts(ActionEvent&) {}
void Editor::deleteSelectedLayouts(ActionEvent&) {}
void Editor::onLayoutListRow(ActionEvent&) {}
void Editor::openShipDesigner(ActionEvent&) {}
void Editor::selectLayoutCategory(ActionEvent&) {}
void Editor::openFleetManager(ActionEvent&) {}
void Editor::deleteUnplacedShip(ActionEvent&) {}
void Editor::selectSpawnLayout(ActionEvent&) {}
void Editor::setCreatingMode(ActionEvent&) {}
void Editor::setAddingMode(ActionEvent&) {}
void Editor::addWaypointList(ActionEvent&) {}
void Editor::removeCurrentWaypointList(ActionEvent&) {}
void Editor::setWaypointsOrdered(ActionEvent&) {}
void Editor::showWaypointListRow(ActionEvent&) {}
void Editor::selectWaypointRow(ActionEvent&) {}
void Editor::moveWaypointDown(ActionEvent&) {}
void Editor::moveWaypointUp(ActionEvent&) {}
void Editor::refreshWaypointLists() {}
void Editor::rebuildSpawnPanel() {}
void Editor::refreshFleetLists() {}
