/*
 * Draws a camera marker for a cut-scene time line: a wireframe cube with a lens, hung on its own
 * scene node and backed by a SpaceUnit that the marker owns. The unit is the source for position
 * and orientation, and the getters fall back to other values when there is none. The node is made
 * first, then the base visual, then the outline; destruction removes the outline before the unit
 * goes. Without a scene manager there is neither node nor outline.
 */
#include "editor/CutSceneCameraDummy.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include "editor/CutSceneTimeLine.h"
#include "gamedata/SpaceUnit.h"

const char* const CameraDummy::MATERIAL = "CSE/CameraDummy";

namespace {

const char* const DUMMY_NODE_PREFIX = "CSE/CameraDummy/";
const char* const DUMMY_OUTLINE_PREFIX = "CSE/CameraDummy";
const Ogre::Vector3 DUMMY_START(200.0f, 0.0f, 200.0f);
// Cube corners at -1 and 1 end up 20 units apart, and the lens corners at z -4 lie 40 units along
// the node's negative Z.
const float DUMMY_SCALE = 10.0f;

// The outline as line pairs: the cube's bottom and top squares, its vertical edges, then the lens.
const float DUMMY_LINES[16][6] = {
    {-1, -1, -1, 1, -1, -1}, {1, -1, -1, 1, -1, 1},   {1, -1, 1, -1, -1, 1},  {-1, -1, 1, -1, -1, -1},
    {-1, 1, -1, 1, 1, -1},   {1, 1, -1, 1, 1, 1},     {1, 1, 1, -1, 1, 1},    {-1, 1, 1, -1, 1, -1},
    {-1, -1, -1, -1, 1, -1}, {1, -1, -1, 1, 1, -1},   {1, -1, 1, 1, 1, 1},    {-1, -1, 1, -1, 1, 1},
    {-1, -1, 1, -2, -2, -4}, {1, -1, 1, 2, -2, -4},   {-1, 1, 1, -2, 2, -4},  {1, 1, 1, 2, 2, -4},
};

// The material is shared by name between dummies, so it is looked up first: creating a second one
// under the same name would throw.
void ensureDummyMaterial()
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.getByName(CameraDummy::MATERIAL, Ogre::RGN_AUTODETECT))
        return;
    Ogre::MaterialPtr material = materials.create(CameraDummy::MATERIAL, Ogre::RGN_DEFAULT);
    Ogre::Technique* technique = material->getTechnique(0);
    technique->setLightingEnabled(true);
    Ogre::Pass* pass = technique->getPass(0);
    pass->setDiffuse(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 0.0f));
    pass->setAmbient(Ogre::ColourValue(1.0f, 1.0f, 1.0f));
    pass->setSelfIllumination(Ogre::ColourValue(1.0f, 1.0f, 1.0f));
}

} // namespace

// Runs while the base's arguments are being evaluated, so it must not rely on any member. Ogre
// rejects duplicate node names, so time lines shown in one scene manager need distinct names.
Ogre::SceneNode* CameraDummy::makeNode(Scene* scene, const std::string& name)
{
    Ogre::SceneManager* manager = scene ? scene->getSceneManager() : nullptr;
    return manager ? manager->getRootSceneNode()->createChildSceneNode(DUMMY_NODE_PREFIX + name) : nullptr;
}

// The base is initialised before ownedUnit, so unit.get() still yields the pointer there; the move
// follows.
CameraDummy::CameraDummy(std::unique_ptr<SpaceUnit> unit, CutSceneTimeLine* timeLine, Scene* scene)
    : SpaceUnitVisual(unit.get(), scene, makeNode(scene, timeLine ? timeLine->name : std::string()), nullptr),
      ownedUnit(std::move(unit)), timeLine(timeLine)
{
    const std::string name = timeLine ? timeLine->name : std::string();
    if (Ogre::SceneNode* own = getNode()) {
        own->setPosition(DUMMY_START);
        own->setScale(Ogre::Vector3(DUMMY_SCALE));
    }
    // The node is where the dummy is: the unit starts there, or the first frame would pull the node to it.
    if (ownedUnit)
        ownedUnit->position = ownedUnit->lastPosition = DUMMY_START;
    buildOutline(name);
}

CameraDummy::~CameraDummy()
{
    // The scene manager created the outline and must destroy it; a plain delete would leave it
    // registered there.
    if (outline && sceneManager) {
        if (outline->getParentSceneNode())
            outline->getParentSceneNode()->detachObject(outline);
        sceneManager->destroyManualObject(outline);
    }
    outline = nullptr;
    // The base lets go of the unit while it still exists.
    if (ownedUnit && getSpaceUnit() == ownedUnit.get()) {
        // Members are destroyed before the base destructor runs, so without this step the base
        // would be left holding a deleted unit.
        ownedUnit->destroyVisual(true);
        forgetUnit();
    }
}

void CameraDummy::buildOutline(const std::string& name)
{
    if (!sceneManager || !getNode())
        return;
    ensureDummyMaterial();
    outline = sceneManager->createManualObject(DUMMY_OUTLINE_PREFIX + name);
    outline->setDynamic(true);
    outline->estimateVertexCount(OUTLINE_VERTICES);
    outline->begin(MATERIAL, Ogre::RenderOperation::OT_LINE_LIST, Ogre::RGN_DEFAULT);
    // Each row gives two vertices, 32 in all, and the line list joins them pair by pair.
    for (const auto& line : DUMMY_LINES) {
        outline->position(line[0], line[1], line[2]);
        outline->position(line[3], line[4], line[5]);
    }
    outline->end();
    getNode()->attachObject(outline);
}

// The base visual updates every frame, the unit only when the countdown reaches zero, and at most
// once per call.
bool CameraDummy::update(float dt, GameData* gameData)
{
    updateTimer -= dt;
    if (updateTimer <= 0.0f) {
        if (SpaceUnit* own = getSpaceUnit())
            own->update(UPDATE_STEP - updateTimer);
        updateTimer += UPDATE_STEP;
    }
    return SpaceUnitVisual::update(dt, gameData);
}

Ogre::Vector3 CameraDummy::getPosition() const
{
    if (const SpaceUnit* own = getSpaceUnit())
        return own->position;
    return SpaceUnitVisual::getPosition();
}

Ogre::Vector3 CameraDummy::getFace() const
{
    const SpaceUnit* own = getSpaceUnit();
    // Negative Z is also the side on which the outline's lens opens.
    return own ? own->face : Ogre::Vector3::NEGATIVE_UNIT_Z;
}

Ogre::Vector3 CameraDummy::getUp() const
{
    const SpaceUnit* own = getSpaceUnit();
    return own ? own->up : Ogre::Vector3::UNIT_Y;
}

void CameraDummy::moveTo(const Ogre::Vector3& position)
{
    // Both are set: getPosition reads the unit, while the node shows the move at once instead of
    // at the next update.
    if (SpaceUnit* own = getSpaceUnit())
        own->setPosition(position);
    if (Ogre::SceneNode* own = getNode())
        own->setPosition(position);
}
