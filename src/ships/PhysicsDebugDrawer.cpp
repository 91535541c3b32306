/*
 * Turns each debug line into two consecutive vertices of the attached manual object and passes
 * physics warnings to the log; contact points and texts are dropped.
 */
#include "ships/PhysicsDebugDrawer.h"

#include <OgreManualObject.h>

#include "core/Logging.h"

PhysicsDebugDrawer::PhysicsDebugDrawer() = default;

void PhysicsDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3&)
{
    if (!manualObject)
        return;
    // Ogre takes vertices only between begin() and end(), which this class does not call, so the
    // section must already be open.
    manualObject->position(from.x(), from.y(), from.z());
    manualObject->position(to.x(), to.y(), to.z());
}

void PhysicsDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                                  const btVector3&)
{
    drawLine(from, to, fromColor);
}

void PhysicsDebugDrawer::drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) {}

void PhysicsDebugDrawer::reportErrorWarning(const char* warningString)
{
    writeLog(std::string("Physics: ") + (warningString ? warningString : ""), "log.txt");
}

void PhysicsDebugDrawer::draw3dText(const btVector3&, const char*) {}
