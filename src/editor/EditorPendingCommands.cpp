// The operations of the editor's panels that land with their own features (spawner, layout, context,
// waypoint, faction, colour, marker and skybox panels): each takes its command and changes nothing yet.
#include "editor/Editor.h"

#include "gui/ActionEvent.h"

void Editor::setSpawnerStrength(ActionEvent&) {}
void Editor::setSpawnerMaxStrengthPerShip(ActionEvent&) {}
void Editor::setSpawnerAlias(ActionEvent&) {}
void Editor::setSpawnerDestination(ActionEvent&) {}
void Editor::setSpawnerIntervalType(ActionEvent&) {}
void Editor::setSpawnerStrengthType(ActionEvent&) {}
void Editor::setSpawnerStrengthFaction(ActionEvent&) {}
void Editor::setSpawnerInterval(ActionEvent&) {}
void Editor::setSpawnerLayoutCategory(ActionEvent&) {}
void Editor::saveSpaceUnitContext(ActionEvent&) {}
void Editor::closeSpaceUnitContext(ActionEvent&) {}
void Editor::applySpaceshipContext(ActionEvent&) {}
void Editor::closeSpaceshipContext(ActionEvent&) {}
void Editor::createWreck(ActionEvent&) {}
void Editor::createPlanetContext(ActionEvent&) {}
void Editor::onPlanetContextFaction(ActionEvent&) {}
void Editor::cancelPlanetContext(ActionEvent&) {}
void Editor::setPlanetAlias(ActionEvent&) {}
void Editor::openPlanetManagement(ActionEvent&) {}
void Editor::alterPlanetMood(ActionEvent&) {}
void Editor::changePlanetScheme(ActionEvent&) {}
void Editor::saveStarsystemContext(ActionEvent&) {}
void Editor::cancelStarsystemContext(ActionEvent&) {}
void Editor::setStarsystemsExplored(ActionEvent&) {}
void Editor::setStarsystemsActive(ActionEvent&) {}
void Editor::setAsteroidFieldAlias(ActionEvent&) {}
void Editor::setAsteroidFieldOre(ActionEvent&) {}
void Editor::setAsteroidFieldBoronium(ActionEvent&) {}
void Editor::setAsteroidFieldChoxid(ActionEvent&) {}
void Editor::renameSelectedMarker(ActionEvent&) {}
void Editor::setStarlaneType(ActionEvent&) {}
void Editor::fillShipLayoutCombo() {}
