#pragma once
// The 3-D object of one spaceship, and of the structures built like one: the hull in its owner's team colours
// (or its skin), the construction frame while it is built, weapon turrets that vanish by weight class as the
// camera pulls back, module models, engine glow, health bars, selection and level-up rings, the warp effect,
// the ship's positional and engine sounds and its end when destroyed. It reads the client's copy of the unit
// and never changes the match (a battle's shown pose aside, copied back when the ship goes up). Made by the
// star-system scene's visual factory and the previews; owned by the scene that shows it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <OgreAxisAlignedBox.h>

#include "core/MessageDispatcher.h"
#include "gamedata/SpaceshipVisualView.h"
#include "scene/SpaceUnitVisual.h"
#include "starsystem/LevelUpEffect.h"

class BattleHitEffect;
class BeamProjectile;
class DestructionSequence;
class ExplosionTemplate;
class EngineGlow;
class ShieldHitEvent;
class HealthIndicator;
class ParticleEffect;
class SelectionCircle;
class ShipHull;
class ShipModel;
class ShipModuleVisual;
class WeaponModel;

class SpaceshipVisual : public SpaceUnitVisual, public virtual SpaceshipVisualView, public LevelUpEffect {
public:
    // Sound positions go out at most this often; the engine sound is refreshed at this period.
    static constexpr float SOUND_INTERVAL = 0.1f;
    static constexpr float ENGINE_INTERVAL = 1.5f;
    static constexpr float ENGINE_TIMER_START_MIN = 1.0f;
    // Sound velocities are the movement times this.
    static constexpr float SOUND_VELOCITY_FACTOR = 4.0f;
    // Turret weight classes by their mount type.
    static constexpr int32_t SMALL_TURRET = 2;
    static constexpr int32_t MEDIUM_TURRET = 3;
    static constexpr int32_t HEAVY_TURRET = 4;
    // The hull's explosion template of the warp.
    static constexpr int32_t WARP_TEMPLATE = 13;
    // Material variants of the construction state.
    static const char* const FRAME_VARIANT;
    static const char* const HULL_VARIANT;

    // The ship's visual on the node (owned) under the name (every node and entity name starts with it).
    SpaceshipVisual(SpaceUnit* unit, Scene* scene, Ogre::SceneNode* node, const std::string& name, int displayMode);
    ~SpaceshipVisual() override;

    // What the ship rules ask.
    void showLevelUp() override;
    void applyWarpTemplate() override;
    void removeWarpEffect() override;
    void notifyInOptimalAttackRange() override {}
    bool isVisualDead() const override { return isDead(); }
    void forgetComponentInstances() override;
    // Let go by the ship (its instances may outlive the visual's turrets, or already be gone).
    void release() override;

    // The frame: sounds, turrets, rings, modules and the countdown of a destroyed ship; false once dead.
    bool update(float dt, GameData* gameData) override;
    void setSelected(bool selected) override;
    // A ring of its own beside the selection ring, wider and in the speaking colour.
    void setSpeaking(bool speaking) override;
    // The construction frame and materials follow the unit's progress.
    void updateConstructionState() override;
    void refreshTeamColours();
    // An empty variant is the team-coloured look; others go to the base.
    void setMaterialVariant(const std::string& variant) override;
    // In or out of the picking map: the visual under its entity node, then its modules' nodes.
    void attach(Scene::ObjectsByNode& objectsByNode) override;
    void detach(Scene::ObjectsByNode& objectsByNode) override;
    void setVisible(bool value) override;
    bool playAnimation(const std::string& name) override;
    bool stopAnimation(const std::string& name) override;
    // The hull's world box merged with every module's.
    void getBoundingBox(Ogre::AxisAlignedBox& box) const;
    // The designer's ghost modules on the hull's mounts, then on every module's.
    void showHoloModules(bool show, ShipHull* moduleType, std::vector<ShipModuleVisual*>* outList, int32_t race);
    // Turret classes shown or hidden by the camera's distance (camera changes 2 and 3).
    bool cameraChannel2(CameraMessage& message) override { return onCameraChanged(message); }
    bool cameraChannel3(CameraMessage& message) override { return onCameraChanged(message); }
    bool onCameraChanged(CameraMessage& message);
    // The unit's "selected" event.
    bool sceneEventChannel5(GameMessage& message) override;
    // A shield hit's flash under the ship's node: kind 0 the "ShieldEffectOne" flash, kind 1 the silent
    // kind, any other kind nothing. The effect keeps its own copy of the event.
    void startHitEffect(const ShieldHitEvent& event);
    // The beam's weapon (found by the record's weapon number) shows it; false when the ship has no such
    // living weapon.
    bool fireWeapon(BeamProjectile& beam);

    // Hit reactions (the ship rules call them): the weapon's impact effect, the hull's impact sound of the
    // weapon's grade (none for beams), the battle music, the damage stages crossed, debris, an own ship's
    // reports and, once per visual, the loss: the destruction sequence, the loss reported by a group mate,
    // the flagship or another own ship, the own shooter's kill report, the alias of a ship in no group
    // released.
    void onHit(const ShipComponent* weapon, const Ogre::Vector3& offset, const Ogre::Vector3& direction,
               int32_t hitpointsBefore, SpaceUnit* shooter) override;
    // A shield hit on a ship of the local faction reports the shield's marks crossed, then the shield's
    // impact effect of the weapon's grade.
    void spawnHitEffects(const ShipComponent* weapon, const Ogre::Vector3& offset, const Ogre::Vector3& direction,
                         int32_t shieldBefore) override;
    // Who speaks to whom: the persona's role in its group (":default", ":leader", ":flagship"), the spoken
    // sender and receiver. Receiver kinds: 0 the command, 1 the one above the ship, 2 its group or fleet,
    // 3 nobody. Some forms are drawn from the application's random generator.
    struct VoiceAddress {
        std::string role;
        std::string sender;
        std::string receiver;
    };
    VoiceAddress voiceAddress(int32_t receiverKind) const;
    // One voice message of the ship (spaceships only): the speech command of the cue, its part chosen by the
    // speech queue kind (dispatchCommand 0 request, 1 reply, 2 info), text spelled as its object. A cue the
    // speech commands do not know says nothing.
    void speak(int32_t cue, int32_t receiverKind, const std::string& text, int32_t priority, int32_t durationMs,
               bool force, int32_t dispatchCommand, int32_t outcome);
    // A report of a ship of the local faction; immediate: the plain voice request of the unit visual.
    void speakCommand(int32_t cue, bool immediate);
    // The spoken acknowledgement of an order this client gave the ship; other players' orders say nothing.
    void acknowledgeCommand(int32_t commandKind, int32_t targetId, bool ownOrder);
    void showCommandFeedback(int32_t targetId, const Ogre::Vector3& target, int32_t type, bool own) override;
    // The race whose pilots speak for the unit: its persona race, else its hull's, else its faction's race.
    static std::string voiceRaceOf(const SpaceUnit* unit, const GameData* data);

    // Weapon grades by weight class: 0 light, 1 medium, 2 heavy, -1 none (classes outside 0 to 6).
    static int32_t weaponGrade(int32_t weightClass);
    static const char* hullSoundKey(int32_t grade);
    static int32_t gradeSoundCategory(int32_t grade);
    static int32_t gradeMusicKind(int32_t grade);
    // The damage stage a hit crosses: 1 for the 80 % and 60 % marks, 2 for 40 % and 20 %, 0 for none; only
    // the first crossed pair counts. Whole hit points are compared.
    static int damageStage(int32_t before, int32_t after, int32_t maximum);
    // The destroyed ship is taken out of the scene before its countdown has run out (the server removes it
    // a step after its death): it goes up now, once, where it is shown.
    void finishDestruction();
    bool isDestructionHandled() const { return destructionHandled; }
    DestructionSequence* getDestructionSequence() const { return destructionSequence.get(); }
    const std::vector<std::unique_ptr<BattleHitEffect>>& getHitEffects() const { return hitEffects; }

    // Current / top speed: 1 above the top speed, 0 for a top speed of 0 or values that are not finite.
    static float speedRatio(const SpaceUnit* unit);

    const std::string& getName() const { return name; }
    int getDisplayMode() const { return displayMode; }
    bool isQuiet() const { return quiet; }
    int32_t getSoundObjectId() const { return soundObjectId; }
    int32_t getHullSlotValue() const { return hullSlotValue; }
    const std::string& getBaseMaterialName() const { return baseMaterialName; }
    Ogre::Entity* getGridEntity() const { return gridEntity; }
    bool hasConstructionMaterials() const { return constructionMaterials; }
    bool areTurretsShown(int32_t weightClass) const;
    const std::vector<std::unique_ptr<WeaponModel>>& getWeaponModels() const { return weaponModels; }
    const std::vector<std::unique_ptr<ShipModuleVisual>>& getModuleVisuals() const { return moduleVisuals; }
    const std::vector<std::unique_ptr<ShipModuleVisual>>& getHoloModules() const { return holoModules; }
    const std::vector<std::unique_ptr<SelectionCircle>>& getCircles() const { return circles; }
    SelectionCircle* getSelectionCircle() const { return selectionCircle; }
    SelectionCircle* getSpeakingCircle() const { return speakingCircle; }
    static const Ogre::ColourValue SPEAKING_COLOUR;
    EngineGlow* getEngineGlow() const { return engineGlow.get(); }
    HealthIndicator* getHealthIndicator() const { return healthIndicator.get(); }
    ParticleEffect* getWarpEffect() const { return warpEffect; }
    const std::string& getPersonaName() const { return personaName; }
    float getEngineTimer() const { return engineTimer; }
    float getDestructionCountdown() const { return destructionCountdown; }

private:
    ShipHull* getHull() const;
    void setupEntity();
    void createWeaponModels();
    void createModuleVisuals();
    void setupSounds();
    void applyTeamColours();
    void applyConstructionMaterials();
    void restoreMaterials();
    void updateConstructionParameters();
    void updateSounds(float dt);
    void updateDestruction(float dt);
    void explode();
    void updateHitEffects(float dt);
    void spawnAt(const ExplosionTemplate* source, const Ogre::Vector3& offset, const Ogre::Vector3& direction);
    void spawnHullTemplate(int32_t type, const Ogre::Vector3& offset, const Ogre::Vector3& direction);
    void onLoss(SpaceUnit* shooter);
    void reportLoss();
    void reportKill(SpaceUnit* shooter);
    bool isLocal() const;
    std::string commandAddress() const;
    void showTurretClass(int32_t weightClass, bool shown);
    void sendEngineSound(int32_t command, float ratio);
    Ogre::Vector3 soundVelocity() const;

    std::string name;
    int displayMode;
    int32_t hullSlotValue = 0;
    std::unique_ptr<HealthIndicator> healthIndicator;
    std::vector<std::unique_ptr<WeaponModel>> weaponModels;
    std::vector<std::unique_ptr<BattleHitEffect>> hitEffects;
    std::unique_ptr<DestructionSequence> destructionSequence;
    bool destructionHandled = false;
    std::vector<std::unique_ptr<ShipModuleVisual>> moduleVisuals;
    std::vector<std::unique_ptr<ShipModuleVisual>> holoModules;
    std::unique_ptr<EngineGlow> engineGlow;
    std::string baseMaterialName;
    bool quiet = false;
    bool soundsOn = false;
    bool smallTurretsShown = true;
    bool mediumTurretsShown = true;
    bool heavyTurretsShown = true;
    bool constructionMaterials = false;
    float hideSmallDistance = 0.0f;
    float hideMediumDistance = 0.0f;
    float hideHeavyDistance = 0.0f;
    SelectionCircle* selectionCircle = nullptr;
    SelectionCircle* speakingCircle = nullptr;
    std::vector<std::unique_ptr<SelectionCircle>> circles;
    Ogre::Entity* gridEntity = nullptr;
    std::string personaName;
    float soundPositionTimer = 0.0f;
    float engineTimer = ENGINE_TIMER_START_MIN;
    Ogre::Vector3 lastSoundPosition = Ogre::Vector3::ZERO;
    float lastSpeedRatio = 0.0f;
    ParticleEffect* warpEffect = nullptr;
    std::string engineSoundbank;
    std::string engineCue;
    int32_t soundObjectId;
    float destructionCountdown = 0.0f;
    // Sound manager (the base's first), its complex-sound receiver (the base's second) and the music manager.
    MessageDispatcher musicDispatcher;
};

// A ship's visual under the scene's root at the unit's position; an empty name is "spaceship/" + unit id.
SpaceshipVisual* createSpaceshipVisual(const std::string& name, SpaceUnit* unit, Scene* scene, int displayMode);
