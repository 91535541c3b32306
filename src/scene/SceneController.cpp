#include "scene/SceneController.h"

void SceneController::update(float, GameData*) {}
