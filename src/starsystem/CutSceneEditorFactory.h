#pragma once
// The hook through which the star-system view makes the cut-scene editor's panel without knowing the editor:
// the application installs the maker once the editor exists; until then nothing is made. The caller owns
// the panel made.
#include <functional>
#include <memory>
#include <vector>

class CameraControl;
class Scene;
class ScenePanel;
class SpaceUnitVisual;

class CutSceneEditorFactory {
public:
    using Selection = std::vector<SpaceUnitVisual*>;
    using Maker = std::function<std::unique_ptr<ScenePanel>(Selection& selection, Scene* scene, CameraControl* camera)>;

    // An empty maker uninstalls.
    static void install(Maker maker);
    // Null while no maker is installed or the maker makes none.
    static std::unique_ptr<ScenePanel> create(Selection& selection, Scene* scene, CameraControl* camera);
};
