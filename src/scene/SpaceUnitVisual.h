#pragma once
// The scene object of one space unit: its scene node and entity, the unit's pose smoothed between server
// updates, the entity's animations, the unit's particle effects, selection, visibility, materials and
// voice. Made by a view's visual factory and owned by the scene that shows it (Scene::addObject); the unit
// only points at it, and a unit that dies or goes leaves it marked dead for the scene to delete.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "core/CameraListener.h"
#include "core/MessageDispatcher.h"
#include "core/SceneEventListener.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "scene/EffectHolder.h"
#include "scene/PoseInterpolator.h"
#include "scene/Scene.h"

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}

class SpaceUnitVisual : public PoseInterpolator,
                        public SceneEventListener,
                        public CameraListener,
                        public EffectHolder,
                        public virtual SpaceUnitVisualView {
public:
    // What the star-system HUD shows for a visual; its factory is installed by the HUD (none until then).
    using TacticalIconFactory = std::function<void*(SpaceUnitVisual&, Ogre::Camera*)>;
    static void setTacticalIconFactory(TacticalIconFactory factory);

    // The unit's visual on the node (owned) with the entity (owned, may be null): the unit points at it,
    // and an entity plays "idle".
    SpaceUnitVisual(SpaceUnit* unit, Scene* scene, Ogre::SceneNode* node, Ogre::Entity* entity);
    // Without node or entity, at the position (galaxy-map markers).
    SpaceUnitVisual(const Ogre::Vector3& position, SpaceUnit* unit, Scene* scene);
    ~SpaceUnitVisual() override;
    SpaceUnitVisual(const SpaceUnitVisual&) = delete;
    SpaceUnitVisual& operator=(const SpaceUnitVisual&) = delete;

    // The first change to dead makes unit and visual forget each other.
    void setDead(bool value) override;
    virtual Ogre::Vector3 getPosition() const;
    virtual void setSelected(bool /*selected*/) {}
    // The mark of a unit speaking in a campaign dialog, on while its sentence is spoken; only ships show one.
    virtual void setSpeaking(bool /*speaking*/) {}
    // Visuals of units under construction follow the unit's progress; the others have nothing to do.
    virtual void updateConstructionState() {}
    // In or out of the scene's node map under the second node (the main node when there is none).
    virtual void attach(Scene::ObjectsByNode& objectsByNode);
    virtual void detach(Scene::ObjectsByNode& objectsByNode);
    // Every sub-entity, manual levels of detail too, gets "<sub-mesh material>/<variant>".
    virtual void setMaterials(Ogre::Entity* entity, const std::string& variant);
    virtual void setMaterialVariant(const std::string& variant);
    virtual void setPosition(const Ogre::Vector3& position);
    virtual Ogre::Quaternion getOrientation() const;
    virtual void setVisible(bool value);
    virtual void hide() { setVisible(false); }
    virtual void show() { setVisible(true); }
    // A voice request for the command (with play set) on channel 2 of the speech dispatcher.
    virtual void playVoice(int command, bool play);
    virtual void forgetUnit() { unit = nullptr; }
    // Loops and enables the entity's animation of that name; false when it has none.
    virtual bool playAnimation(const std::string& name);
    virtual bool stopAnimation(const std::string& name);
    // The HUD's tactical icon for the scene's camera; null while no factory is installed.
    virtual void* createTacticalIcon();
    // How far the camera stays when it focuses the visual.
    virtual float getViewingDistance() const { return getBoundingRadius() * 4.0f; }

    // The frame: animations, finished effects, pose, then node placement (false when paused or dead).
    bool update(float dt, GameData* gameData) override;
    void pause() override;
    void resume() override;

    // The unit's view of it.
    void setTargetPose(const UnitPose& pose) override { setTarget(pose, false); }
    SpaceUnit* getUnit() const override { return unit; }
    // -2 while dead, else the unit's faction (-1 without a unit).
    int32_t getFactionId() const override;
    // The unit lets go: the visual forgets it and is marked dead; the scene deletes it.
    void release() override;

    SpaceUnit* getSpaceUnit() const { return unit; }
    int32_t getObjectId() const { return objectId; }
    int32_t getUnitId() const { return unitId; }
    int32_t getUnitKind() const { return unitKind; }
    Scene* getScene() const { return scene; }
    Ogre::SceneNode* getNode() const { return node; }
    Ogre::SceneNode* getSecondNode() const { return secondNode; }
    Ogre::Entity* getEntity() const { return entity; }
    bool isVisible() const { return visible; }
    // Asks the processor ahead for what the labels read of the visual each frame.
    void prefetchFrameFields() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&unit);
        __builtin_prefetch(&visible);
    }
    const std::set<std::string>& getPlayingAnimations() const { return playingAnimations; }
    // 1.5 x the largest corner of the local bounds of the first object on the second node; 0 without.
    float getBoundingRadius() const;
    // The node turned to the unit's direction and up vector.
    void alignToUnit();

    CameraListener* asCameraListener() { return this; }
    SceneEventListener* asUnitEventListener() { return this; }
    MessageDispatcher& getSpeechDispatcher() { return speechDispatcher; }

    // Selection events: joined (5) and left (6) a selection.
    bool sceneEventChannel5(GameMessage& message) override;
    bool sceneEventChannel6(GameMessage& message) override;

protected:
    // The entity's enabled animations step on; false while paused.
    bool updateAnimations(float dt);
    // For derived visuals: the node their parts hang under.
    void setSecondNode(Ogre::SceneNode* value) { secondNode = value; }

    int32_t objectId;
    int32_t unitId;
    SpaceUnit* unit;
    int32_t unitKind;
    Scene* scene;
    Ogre::SceneNode* node;
    Ogre::SceneNode* secondNode;
    Ogre::Entity* entity;
    Ogre::SceneManager* sceneManager;
    Ogre::Vector3 storedPosition;
    bool flag = false;
    bool visible = true;
    float factor = 1.0f;
    std::set<std::string> playingAnimations;
    MessageDispatcher firstDispatcher;
    MessageDispatcher secondDispatcher;
    MessageDispatcher speechDispatcher;
};
