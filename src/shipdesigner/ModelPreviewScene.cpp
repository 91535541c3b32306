#include "shipdesigner/ModelPreviewScene.h"

#include "gamedata/FactionDefinition.h"

ModelPreviewScene::ModelPreviewScene(int width, int height) : width(width), height(height) {}

ModelPreviewScene::~ModelPreviewScene() = default;

void ModelPreviewScene::showRaceShip(const FactionDefinition& definition) { shownRace = definition.race; }

void ModelPreviewScene::refreshColours() {}
