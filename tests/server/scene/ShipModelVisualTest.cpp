// The world position of a ship model visual on a headless engine root.
#include <gtest/gtest.h>

#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "starsystem/ShipModelVisual.h"

TEST(ShipModelVisualTest, AChildFollowsItsMovedAndTurnedParent)
{
    Ogre::LogManager logs;
    logs.createLog("server-scene-tests.log", true, false, true);
    Ogre::Root root("", "", "");
    Ogre::SceneManager* scene = root.createSceneManager();
    Ogre::SceneNode* parent = scene->getRootSceneNode()->createChildSceneNode();
    Ogre::SceneNode* child = parent->createChildSceneNode(Ogre::Vector3(1.0f, 0.0f, 0.0f));
    ShipModelVisual visual(child);
    EXPECT_TRUE(visual.getWorldPosition().positionEquals(Ogre::Vector3(1.0f, 0.0f, 0.0f)));

    // Moved and turned after the first query: the cached position must not be handed out.
    parent->setPosition(10.0f, 0.0f, 0.0f);
    parent->yaw(Ogre::Degree(90.0f));
    EXPECT_TRUE(visual.getWorldPosition().positionEquals(Ogre::Vector3(10.0f, 0.0f, -1.0f), 1e-4f))
        << visual.getWorldPosition();
    parent->setScale(2.0f, 2.0f, 2.0f);
    EXPECT_TRUE(visual.getWorldPosition().positionEquals(Ogre::Vector3(10.0f, 0.0f, -2.0f), 1e-4f));
    root.destroySceneManager(scene);
}
