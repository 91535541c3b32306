#pragma once
// Lets a battle's physics world draw its debug lines into an engine manual object. Without a manual object
// it draws nothing. Owned by the battle physics that attaches it to its world; the manual object belongs to
// the scene.
#include <LinearMath/btIDebugDraw.h>

namespace Ogre {
class ManualObject;
}

class PhysicsDebugDrawer : public btIDebugDraw {
public:
    PhysicsDebugDrawer();

    // Adds from, then to, to the manual object; the colour is not used.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    // Forwards with the start colour.
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                  const btVector3& toColor) override;
    void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int lifeTime,
                          const btVector3& color) override;
    void reportErrorWarning(const char* warningString) override;
    void draw3dText(const btVector3& location, const char* textString) override;
    void setDebugMode(int mode) override { debugMode = mode; }
    int getDebugMode() const override { return debugMode; }

    void setManualObject(Ogre::ManualObject* object) { manualObject = object; }
    Ogre::ManualObject* getManualObject() const { return manualObject; }

private:
    int debugMode = DBG_DrawWireframe;
    Ogre::ManualObject* manualObject = nullptr;
};
