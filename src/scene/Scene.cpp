#include "scene/Scene.h"

void Scene::update(float, GameData*) {}
