#pragma once
// The client's turret of one weapon instance: shows the weapon's model for the ship's race on a turret
// node under the ship's node, turns it about its up axis towards the aim direction, keeps the muzzle points
// read from the model's skeleton, starts muzzle effects and plays the weapon's sounds and music cues.
// Owned by the ship's visual, which it does not outlive; the nodes and entity belong to the scene manager.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <OgreVector.h>

#include "core/AppFrameListener.h"
#include "core/MessageDispatcher.h"
#include "gamedata/Killable.h"

class BeamChainVisual;
class BeamProjectile;
class ExplosionTemplate;
class ParticleEffect;
class ShipModelView;
class SpaceshipVisualView;
class WeaponComponent;
class WeaponInstance;

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}

class WeaponModel : public Killable, public AppFrameListener {
public:
    // Sound commands and the complex-sound commands used.
    static constexpr int32_t SOUND_PLAY = 2;
    static constexpr int32_t SOUND_STOP = 3;
    static constexpr int32_t SOUND_PLACE_EMITTER = 6;
    static constexpr int32_t SOUND_RELEASE_EMITTER = 7;
    static constexpr int32_t SOUND_STOP_ALL = 12;
    static constexpr int32_t COMPLEX_START = 2;
    static constexpr int32_t COMPLEX_UPDATE = 3;
    static constexpr int32_t MUSIC_TRIGGER = 0;

    // Takes the next emitter number, finds the weapon's model for the hull's race (logged when missing:
    // then one muzzle at the origin and no turret node) and becomes the instance's model.
    WeaponModel(WeaponInstance* weaponInstance, Ogre::SceneNode* shipNode, Ogre::SceneManager* sceneManager,
                SpaceshipVisualView* shipVisual);
    ~WeaponModel() override;
    WeaponModel(const WeaponModel&) = delete;
    WeaponModel& operator=(const WeaponModel&) = delete;

    // Each frame while alive: the beam's charge cue, the turret's yaw, the muzzle effects and the beam
    // (deleted once its record has ended it; the game data finds its target's visual).
    void update(float dt, GameData* gameData = nullptr);
    void frameUpdate(float dt, GameData* gameData) override { update(dt, gameData); }
    // The weapon's beam fires or fires anew: its target and end point, a new shot for the sweep, the beam
    // visual made when there is none (a dead one goes first) and bound to the record.
    void fireBeam(BeamProjectile& beam);
    // Deletes the beam visual, if any.
    void dropBeam();
    // A shot of this weapon is shown: its "fire" cue and the battle music's intensity by mount type.
    void onFire();
    // The beam of this weapon ends: "fire" stops, "shutdown" plays.
    void onStopFire();
    // The weapon starts charging: the "charge" cue as a complex sound, started then updated.
    void playCharge();
    // A muzzle effect of the source at the next muzzle; kept (and deleted once dead) by this model.
    ParticleEffect* spawnMuzzleEffect(const ExplosionTemplate& source);
    // Takes the turret out of the ship's node or puts it back (the ship visual's turret detail).
    void detachTurret();
    void attachTurret();

    // 2 for mount types 1, 3 and 5; 3 for 4 and 6; else 1.
    static int musicIntensity(int32_t mountType);

    int32_t emitterId;
    int32_t weaponIndex;
    WeaponInstance* weaponInstance;
    const ShipModelView* modelData = nullptr;
    SpaceshipVisualView* shipVisual;
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* shipNode;
    Ogre::SceneNode* turretNode = nullptr;
    std::map<int, std::unique_ptr<ParticleEffect>> effects;
    std::vector<Ogre::Vector3> muzzles;
    int nextMuzzle = 0;
    float chargeElapsed = 0.0f;
    // The beam being shown (owned; it clears this itself when it goes), what it aims at and whether a new
    // shot has begun since the beam last looked.
    BeamChainVisual* beamVisual = nullptr;
    int32_t targetUnitId = -1;
    Ogre::Vector3 targetPoint = Ogre::Vector3::ZERO;
    bool newShot = false;
    bool chargeSoundPlaying = false;
    // The weapon's sound instance was registered (released again with the model).
    bool emitterPlaced = false;

    // Registered with the sound manager's, its complex-sound and the music manager's receiver.
    MessageDispatcher soundSource;
    MessageDispatcher complexSoundSource;
    MessageDispatcher musicSource;

    // The instance is about to be deleted: it no longer points here, and the model no longer at it.
    void forgetInstance();

private:
    const WeaponComponent* getWeapon() const;
    void findMuzzles();
    void createTurret();
    void turnTurret();
    void updateEffects(float dt);
    void updateChargeSound(float dt);
    // The cue of the component's sound set for the event, sent on the command with the category of name;
    // nothing when the set has no such sound.
    void sendSound(const std::string& event, int32_t command, const std::string& categoryName);
    // Registers or moves the weapon's sound instance to the mount.
    void placeEmitter();
    Ogre::Vector3 mountWorldPosition() const;

    Ogre::Entity* entity = nullptr;
};
