/*
 * Keeps one ship model at a time in a scene of its own. showRaceShip turns a race into a hull id,
 * wraps that hull in a fresh layout and hands it to showLayout, which builds the model through
 * LayoutModel. The model borrows its layout, so clearModel has to run before ownLayout is freed.
 * The race and faction stored by showRaceShip also apply to later showLayout calls.
 */
#include "shipdesigner/ModelPreviewScene.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/SceneType.h"
#include "gamedata/FactionDefinition.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/SpaceshipVisual.h"

const char* const ModelPreviewScene::SCENE_MANAGER = "ModelPreview";
const char* const ModelPreviewScene::LAYOUT_NAME = "ColorChooser/Model";
const char* const ModelPreviewScene::UNIT_NAME = "__ShipEditorPreview";

namespace {

// Indexed by race number; the bound 0 to 2 in previewHullOf is written by hand and must follow any
// change here.
const char* const kPreviewHulls[] = {"Humans/ShipHull/Cruiser1", "Xor/Module/Heavy_Civil_A1",
                                     "Arthrox/ShipHull/Giant_Head1"};

std::wstring widen(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

} // namespace

ModelPreviewScene::ModelPreviewScene(const int viewport[4], Ogre::Root* root, GameData* gameData)
    : Scene(root, gameData, MODEL_PREVIEW)
{
    for (int i = 0; i < 4; ++i)
        viewportRect[i] = viewport ? viewport[i] : 0;
    // While the constructor runs, createCamera is this class's version, even for a derived scene.
    if (root && makeSceneManager(SCENE_MANAGER))
        createCamera();
}

ModelPreviewScene::~ModelPreviewScene()
{
    // Both calls need a working scene, and the Scene base is destroyed only after this body.
    clearModel();
    LayoutModel::destroyCameraLight(*this);
}

std::string ModelPreviewScene::previewHullOf(int shownRace)
{
    return shownRace >= 0 && shownRace <= 2 ? kPreviewHulls[shownRace] : "";
}

Ogre::Camera* ModelPreviewScene::createCamera()
{
    if (getCamera())
        return getCamera();
    Ogre::SceneNode* node = nullptr;
    Ogre::Camera* camera = LayoutModel::createCamera(*this, viewportRect, 0.01f, 10000000.0f, node);
    setCamera(camera, node);
    return camera;
}

void ModelPreviewScene::showRaceShip(const FactionDefinition& definition)
{
    // Stored before the hull lookup, so getShownRace tells the requested race even when nothing
    // can be shown: race 5 leaves an empty preview but is still reported as 5.
    race = definition.race;
    factionId = definition.id;
    const std::string hullId = previewHullOf(race);
    if (hullId.empty()) {
        writeLog("ModelPreviewScene: race " + std::to_string(race) + " has no preview ship", "log.txt");
        clearModel();
        layout = nullptr;
        ownLayout.reset();
        return;
    }
    // The registry logs a missing hull; the preview then shows nothing.
    ShipHull* hull = ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", hullId);
    // The old preview layout goes only after its model, which borrows it.
    clearModel();
    layout = nullptr;
    ownLayout.reset();
    if (!hull)
        return;
    ownLayout = std::make_unique<SpaceshipLayout>(widen(LAYOUT_NAME), nextSpaceshipLayoutId(), hull);
    showLayout(ownLayout.get());
}

void ModelPreviewScene::showLayout(SpaceshipLayout* shown)
{
    clearModel();
    if (getCamera())
        LayoutModel::ensureCameraLight(*this);
    // A layout passed in from outside is only borrowed and must outlive its use here, as a later
    // null call builds from it again.
    if (shown)
        layout = shown;
    if (layout)
        model.build(*this, layout, factionId, widen(UNIT_NAME), race, SHIPDESIGNER);
}

void ModelPreviewScene::clearModel() { model.clear(); }

void ModelPreviewScene::refreshColours()
{
    if (SpaceshipVisual* visual = model.getVisual())
        visual->refreshTeamColours();
}
