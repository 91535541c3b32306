/*
 * Frees a cut scene's time lines here, where their type is complete.
 */
#include "editor/CutScene.h"

#include "editor/CutSceneTimeLine.h"

CutScene::CutScene(const std::string& name) : name(name) {}

CutScene::~CutScene()
{
    for (CutSceneTimeLine* timeLine : timeLines)
        delete timeLine;
}
