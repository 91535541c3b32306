/*
 * Keeps one maker for the whole process, which install replaces and create calls.
 */
#include "starsystem/CutSceneEditorFactory.h"

#include <utility>

#include "scene/ScenePanel.h"

namespace {

CutSceneEditorFactory::Maker& installed()
{
    // Built on first use, so even static initialisers may install a maker.
    static CutSceneEditorFactory::Maker maker;
    return maker;
}

} // namespace

void CutSceneEditorFactory::install(Maker maker) { installed() = std::move(maker); }

std::unique_ptr<ScenePanel> CutSceneEditorFactory::create(Selection& selection, Scene* scene, CameraControl* camera)
{
    return installed() ? installed()(selection, scene, camera) : nullptr;
}
