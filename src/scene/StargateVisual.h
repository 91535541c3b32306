#pragma once
// The 3-D object of one stargate in a star-system scene: the gate model's entity on the gate's node and,
// outside the editor, its idle particle effect on the model's "sfx-stargate" bone. Made by
// createStargateVisual and owned by the scene that shows it; the stargate unit only points at it.
#include <string>

#include <OgrePrerequisites.h>

#include "scene/SpaceUnitVisual.h"

class ParticleLayerSystem;
class Stargate;

class StargateVisual : public SpaceUnitVisual {
public:
    static constexpr const char* IDLE_TEMPLATE = "jumpgate_idle";
    static constexpr const char* EFFECT_BONE = "sfx-stargate";

    // Places the node at the gate's position x positionScale, scaled by the model's scaling, with the
    // entity "entities/Stargate/<id>" in the model's material when it names one. A gate whose model or mesh
    // cannot be found shows no entity (one line).
    StargateVisual(Scene* scene, Stargate* stargate, Ogre::SceneNode* node, float positionScale);
    ~StargateVisual() override;

    // Hidden and its effect stopped, or shown and started again (a locked gate's effect stays off).
    void deactivate();
    void activate();
    // The locked look: the gate stays in sight, as the player must still find it, but its idle effect is
    // off while nobody of the local faction may pass; unlocked, the effect runs again when the gate is shown.
    void setLockedLook(bool locked);
    bool hasLockedLook() const { return lockedLook; }
    void hide() override { deactivate(); }
    void show() override { activate(); }

    Ogre::Entity* getGateEntity() const { return gateEntity; }
    // The child node at the effect bone; null when the skeleton has no such bone or in the editor.
    Ogre::SceneNode* getSoundNode() const { return soundNode; }
    ParticleLayerSystem* getParticleSystem() const { return particles; }

private:
    // The model's own material on the gate's entity; an unknown name keeps the mesh's (one line).
    void applyGateMaterial(const std::string& name);
    void createIdleEffect(const Stargate& stargate, const Ogre::MeshPtr& mesh);

    Ogre::Entity* gateEntity = nullptr;
    Ogre::SceneNode* soundNode = nullptr;
    ParticleLayerSystem* particles = nullptr;
    bool lockedLook = false;
};

// The node "nodes/Stargate/<id>" under the scene's root, the visual on it; hidden at once when the local
// faction is in the gate's hidden set, with the locked look when it is in the locked set. Null without a
// scene manager.
StargateVisual* createStargateVisual(Scene* scene, float positionScale, Stargate* stargate);
