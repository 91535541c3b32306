/*
 * Builds a set of coloured billboards on a scene node of its own and lays them out once, in the
 * constructor, as a ring, triangle or cross in the node's XZ plane. From then on only the node's
 * transform and the billboards' colours change: update() reads the cue text and steps the scale,
 * and for a level-up the alpha too. The finished flag is raised in one call and acted on in a
 * later one. The destructor takes the set down before the node.
 */
#include "starsystem/SelectionCircle.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Logging.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "scene/SceneCounters.h"
#include "scene/SpaceUnitVisual.h"

const char* const SelectionCircle::UNIT_SELECTED_CUE = "unit_selected";
const char* const SelectionCircle::LEVEL_UP_CUE = "level_up";
const char* const SelectionCircle::NODE_PREFIX = "BBCircleee";

// Starts at -1 because the constructor increments before use, so the first circle gets 0. Circles
// share the counter, which keeps set names apart when one unit carries two circles with the same
// cue.
int32_t SelectionCircle::serialCounter = -1;

namespace {
Ogre::Vector3 turned(const Ogre::Vector3& point, float degrees)
{
    return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Y) * point;
}
}

// A visual without a node still lends its unit id, but the circle then hangs under the root. The
// scene manager must not be null. A negative count is brought to 0 here, before it is cast to
// unsigned, where -1 would become a huge pool size.
SelectionCircle::SelectionCircle(const Ogre::ColourValue& colour, SpaceUnitVisual* visual,
                                 Ogre::SceneManager* sceneManager, float radius, int count,
                                 const std::string& material, const Ogre::Vector2& billboardSize,
                                 const std::string& cue, bool removeWhenFinished, float startScale, int shape)
    : unitId(visual ? visual->getUnitId() : SpaceUnitIDManager::nextID()), sceneManager(sceneManager),
      parentNode(visual && visual->getNode() ? visual->getNode() : sceneManager->getRootSceneNode()),
      radius(radius), count(count < 0 ? 0 : count), material(material), billboardSize(billboardSize),
      colour(colour), cue(cue), removeWhenFinished(removeWhenFinished), scale(startScale), shape(shape)
{
    name = cue + "/" + std::to_string(unitId) + "/" + std::to_string(++serialCounter);
    node = parentNode->createChildSceneNode(NODE_PREFIX + makeUniqueName());
    // The plain name count would be the raw parameter here; this->count is the member already
    // raised to 0.
    billboards = sceneManager->createBillboardSet(name, static_cast<unsigned int>(this->count));
    // The engine throws on a material it does not know (a broken install): the set keeps its default look.
    if (Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_AUTODETECT))
        billboards->setMaterialName(material, Ogre::RGN_AUTODETECT);
    else
        writeLog("SelectionCircle: material '" + material + "' not found, '" + name + "' drawn plain", "log.txt");
    billboards->setDefaultDimensions(billboardSize.x, billboardSize.y);
    node->attachObject(billboards);
    // An unlisted shape leaves the set empty, yet node and set exist, so the other methods still
    // work.
    switch (shape) {
    case RING: placeRing(); break;
    case TRIANGLE: placeTriangle(); break;
    case CROSS: placeCross(); break;
    default: break;
    }
}

SelectionCircle::~SelectionCircle()
{
    // The parent node is used below, so it has to outlive the circle.
    if (billboards) {
        billboards->detachFromParent();
        sceneManager->destroyBillboardSet(billboards);
    }
    if (node)
        parentNode->removeAndDestroyChild(node->getName());
}

void SelectionCircle::placeRing()
{
    // With count 8 the steps are 45 degrees, and i = 2 lands at (0, 0, -radius). A count of 0
    // never enters the loop, so nothing is divided by it.
    for (int i = 0; i < count; ++i)
        addBillboard(turned(Ogre::Vector3(radius, 0, 0), i * 360.0f / count));
}

void SelectionCircle::placeTriangle()
{
    // The remainder is dropped: a count of 10 gives 3 per side and 9 billboards.
    const int perSide = count / 3;
    if (perSide == 0)
        return;
    const Ogre::Vector3 c0(radius, 0, 0);
    const Ogre::Vector3 c1 = turned(c0, 120.0f);
    const Ogre::Vector3 c2 = turned(c1, 120.0f);
    const Ogre::Vector3 sides[3][2] = {{c0, c1}, {c1, c2}, {c2, c0}};
    // A side begins on its first corner and stops short of its second, which the next side places,
    // so no corner is doubled. With 3 per side they sit at 0, 1/3 and 2/3 of the way.
    for (const auto& side : sides)
        for (int k = 0; k < perSide; ++k)
            addBillboard(side[0] + (side[1] - side[0]) * static_cast<float>(k) / static_cast<float>(perSide));
}

void SelectionCircle::placeCross()
{
    // Radius 10 and count 8 give 4 per bar, at 10, 5, 0 and -5. A count below 2 places nothing.
    const int perBar = count / 2;
    for (int k = 0; k < perBar; ++k) {
        const float along = radius - k * radius * 2.0f / perBar;
        addBillboard(Ogre::Vector3(along, 0, 0));
        addBillboard(Ogre::Vector3(0, 0, along));
    }
}

void SelectionCircle::addBillboard(const Ogre::Vector3& position)
{
    if (Ogre::Billboard* billboard = billboards->createBillboard(position, Ogre::ColourValue::White))
        billboard->setColour(colour);
}

// Leaves the colour member alone, so update() can pass a faded copy without losing the base
// colour.
void SelectionCircle::colourAll(const Ogre::ColourValue& value)
{
    for (int i = 0; i < billboards->getNumBillboards(); ++i)
        billboards->getBillboard(i)->setColour(value);
}

void SelectionCircle::setPosition(float x, float y, float z) { node->setPosition(x, y, z); }

void SelectionCircle::setColour(const Ogre::ColourValue& value)
{
    colour = value;
    colourAll(colour);
}

bool SelectionCircle::update(float dt)
{
    if (finished) {
        // The call that finishes the cue never ends the circle: it goes on a later one.
        if (removeWhenFinished)
            setDead(true);
        return !isDead();
    }
    if (cue == UNIT_SELECTED_CUE) {
        node->setScale(scale, scale, scale);
        node->yaw(Ogre::Degree(1.0f), Ogre::Node::TS_LOCAL);
        // From 2 with a dt of 0.25 the scale reaches 1 on the fourth call; a start at 1 or below
        // finishes on the first.
        scale -= dt;
        if (scale <= 1.0f) {
            scale = 1.0f;
            finished = true;
        }
    } else if (cue == LEVEL_UP_CUE) {
        scale += dt;
        node->setScale(scale, scale, scale);
        Ogre::ColourValue faded = colour;
        // Alpha follows the scale and replaces the colour's own: 1 at scale 1, 0.5 at 2, 0 at 3.
        faded.a = 1.0f - (scale - 1.0f) * 0.5f;
        colourAll(faded);
        if (scale >= 3.0f)
            finished = true;
    }
    // Any other cue is not animated and never finishes, so removeWhenFinished has no effect on it.
    return !isDead();
}
