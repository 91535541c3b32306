#pragma once
// The game unit of a ship (kind 2), and the base of orbital and deep-space structures: built from a layout,
// it derives hit points, mass, sensors, engines, reactor energy, shield and armour from it and owns one
// component instance per placed component. Each frame it powers its instances, runs them against the enemies
// of its star system, regenerates its shield and (on the server) carries out its command. Owned by the game
// data that holds it; it owns its layout (unless borrowed), instances, shield, armour and rigid body.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/SpaceUnitType.h"
#include "ships/EngineSet.h"
#include "ships/MovableSpaceUnit.h"
#include "ships/ShipArmor.h"
#include "ships/WeaponEventListener.h"
#include "ships/WeaponEventSource.h"
#include "ships/WeaponMountPose.h"

class Faction;
class ShipComponentInstance;
class ShipComponent;
class ShipHull;
class ShipShield;
class SpaceshipGroup;
class SpaceshipLayout;
class SpaceshipVisualView;
class btCollisionShape;
struct BattleHitRecord;
struct HullFacts;

class Spaceship : public MovableSpaceUnit, public WeaponEventListener, public WeaponEventSource {
public:
    using InstanceMap = std::map<int32_t, ShipComponentInstance*>;

    // The name under which a carried deep-space structure is listed.
    static const char* const DEEP_SPACE_STRUCTURE_COMPONENT;
    // More carried components than this come only from a broken file or a hostile stream.
    static constexpr int32_t MAX_COMPONENTS = 64;
    // A level count above this in the globals is capped (logged).
    static constexpr int32_t MAX_LEVEL = 1000;
    // The passive-bonus kinds a ship reads from its faction for its hull and engines (the armour reads its own).
    static std::vector<int> factionBonusKinds();

    // Before reading: an empty layout, level from initLevel. Kind 2, or 12 / 4 for the structures.
    explicit Spaceship(int32_t unitType = SPACEUNIT_SPACESHIP);
    static Spaceship* SpaceshipForLoading(int32_t unitType);
    // A ship of the layout in play: its motion copied from the prototype; the layout used as it is when
    // borrowed, else copied. With gameData its faction's bonuses count.
    Spaceship(const SpaceUnit& prototype, GameData* gameData, SpaceshipLayout* layout, bool borrow);
    // A ship of the layout (copied; an empty one for null) in a star system, at full hit points.
    Spaceship(int32_t id, int32_t unitType, int32_t factionID, int32_t locationID, const Ogre::Vector3& position,
              const SpaceshipLayout* layout);
    // The copy for another match state: own layout copy, cloned instances and poses; gameData gives the
    // faction (none for null). The kind stays the source's, so the structures' copies keep theirs.
    Spaceship(const Spaceship& other, GameData* gameData);
    Spaceship(const Spaceship& other);
    ~Spaceship() override;

    std::wstring getDisplayName() const override;
    float getSightRadius() const override { return sensorRadius; }
    // Horizontal distance (x and z) below the sensor radius.
    bool canSee(const SpaceUnit* other) const override;
    // The hull's targettype; -1 without a known hull.
    int32_t getTargetType() const override;
    // One wreck per wreck part of the hull.
    void createWrecks(std::vector<SpaceUnit*>& wrecks) override;
    using MovableSpaceUnit::update;
    void update(GameData* gameData, float dt, bool authoritative) override;
    // Hull and every instance to their maximum; the points restored.
    int32_t repairFully() override;
    // Round end: a warp in flight ends, instances reset, the shield refills (192 sent), energy full.
    void activate() override;
    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    void writeToBitStream(BitStream& stream) const override;
    bool readFromBitStream(GameData* gameData, BitStream& stream) override;
    // The space the ship will take: at its destination, radius 4 (frigate), 3 (corvette) or 5.
    Sphere getBoundingSphere() const override;
    // The layout's race2 cost, truncated; 0 without a layout.
    int32_t getRace2Cost() const override;
    void startWarp(bool authoritative) override;
    void endWarp(bool authoritative) override;
    virtual void clearWeaponListeners();
    // Builds the rigid body (not added to the world: the battle does that) and remembers the world.
    void enterPhysics(btDynamicsWorld* world) override;
    // Takes the body out of the world and frees it with both shapes.
    void leavePhysics(btDynamicsWorld* world) override;

    // Passed on unchanged to this ship's own listeners.
    void onWeaponEvent(const WeaponEvent& event, int32_t kind) override;

    // One weapon hit: experience, shield, armour, hull, subsystems and destruction, in the order of the hit
    // record. Authoritative, it draws and writes the record; otherwise it reads the record and applies the
    // server's values. Returns the hull points lost (0 for an ignored or unreadable hit).
    int32_t applyHit(const ShipComponent* component, const Ogre::Vector3& localHit,
                     const Ogre::Vector3& localDirection, SpaceUnit* shooter, bool authoritative, BitStream& stream,
                     BattleHitRecord* logRecord) override;
    // False when the last replayed hit record could not be read to its end (short stream, a non-finite value,
    // a count out of bounds). The values read before the fault stay applied: experience and level once the
    // damage was read, the shield once its three values were read, the armour once its two were read, the
    // hull loss once the armour passed damage; subsystem hits and destruction only when their whole part was
    // read. True after every authoritative hit.
    bool getLastHitReadOk() const { return lastHitReadOk; }
    // Where an authoritative hit looks up the faction's immunity: the server's match (null: nobody is immune).
    static void setImmunityGameData(GameData* serverGameData);
    // The command step of one frame on the server; true when it ran.
    virtual bool commandStep(float dt);

    // ---- layout values ----
    void computeLayoutValues(const Faction* faction, bool resetHitPoints);
    void buildFromComponents(const Faction* faction);
    void updateVelocities(const Faction* faction);
    void initLevel();
    // After a hit added experience: at most one level up.
    void checkLevelUp();
    void levelUp();

    // ---- components ----
    ShipComponentInstance* findComponentInstance(int32_t number) const;
    // Removes the placement of the first instance of that component, with every instance of the placement,
    // then rebuilds; a name only carried is dropped from the carried list. False when there is neither.
    bool removeComponentByName(GameData* gameData, const std::string& componentName);
    bool removeComponentByName(const std::string& componentName);
    // current / maximum of the (last) instance of the component number; 0 without one.
    float getComponentCondition(int32_t componentNumber) const;
    // current / maximum of the last mounted instance whose component has that class (0 weapon ... 7
    // special); 0 without one or with a maximum of 0.
    float getComponentClassHealth(int32_t componentClass) const;
    float getShieldRatio() const;
    float getAttackRange(const SpaceUnit* target) const;
    void setInOptimalAttackRange(bool flag);
    // Null without a visual or when it is marked dead.
    SpaceshipVisualView* getVisual() const;

    // Components carried by name (cargo the construction orders use); an instance's component counts too.
    void addComponent(const std::string& componentName);
    bool hasComponent(const std::string& componentName) const;
    const std::vector<std::string>& getComponents() const { return carriedComponents; }
    // Carries a copy of the structure's layout to build.
    void mountDeepSpaceStructure(const SpaceshipLayout& structureLayout);
    // The carried structure layout, else the one of the layout's deep-space structure component; null without.
    const SpaceshipLayout* getDeepSpaceStructureLayout() const;

    const SpaceshipLayout* getLayout() const { return layout; }
    SpaceshipLayout* getLayout() { return layout; }
    // The hull's facts for the game data (wrecks, destruction); null while the hull is unknown.
    const HullFacts* getHull() const;
    // The hull record of the layout; null without.
    ShipHull* getShipHull() const;
    const InstanceMap& getInstances() const { return instances; }
    const std::vector<WeaponMountPose>& getMountPoses() const { return mountPoses; }
    ShipShield* getShield() const { return shield; }
    btCollisionShape* getHullShape() const { return hullShape; }
    btCollisionShape* getShieldShape() const { return shieldShape; }

    uint32_t experience = 0;
    int32_t level = 1;
    SpaceshipGroup* group = nullptr;
    bool inOptimalAttackRange = true;
    bool borrowedLayout = false;
    bool inService = false;

    // Derived values.
    float maximumHitpoints = 0.0f;
    float hullHitpointBonus = 0.0f;
    float shipMass = 0.0f;
    // The mass before armour, so rebuilding never compounds the armour's factor.
    float unarmouredMass = 0.0f;
    float weightBonus = 0.0f;
    float reactorOutput = 0.0f;
    float reactorCapacity = 0.0f;
    float totalThrust = 0.0f;
    float warpSpeed = 0.0f;
    float topSpeed = 0.0f;
    int32_t armorPoints = 0;
    float absorptionHeavy = 0.0f;
    float absorptionMedium = 0.0f;
    float absorptionLight = 0.0f;
    float sensorRadius = 0.0f;
    float energy = 0.0f;
    std::string engineSoundExtension;

    InstanceMap instances;
    // One per module sub-layout: its layout id.
    std::vector<int32_t> moduleRecords;
    std::vector<WeaponMountPose> mountPoses;
    EngineSet engines;
    ShipShield* shield = nullptr;
    std::unique_ptr<ShipArmor> armor;

private:
    void deleteInstances();
    void makeInstances();
    void bindMountPoses();
    void cloneInstancesOf(const Spaceship& other);
    void sortInstance(ShipComponentInstance& instance, const Faction* faction, int32_t& boardArea);
    void powerInstances();
    void collectEnemies(GameData* gameData, std::vector<SpaceUnit*>& enemies) const;
    void swapShapesForShield();
    void setBodyShape(btCollisionShape* shape);
    void buildHullShape();
    void buildShieldShape();
    void freeBody();
    void takeHullFacts();
    bool hitImmunity(bool authoritative, BitStream& stream, bool& immune);
    bool hitDamage(const ShipComponent* component, bool authoritative, BitStream& stream, int32_t& damage);
    void gainExperience(int32_t damage);
    bool hitShield(int32_t damageType, bool authoritative, BitStream& stream, BattleHitRecord* record,
                   int32_t& damage);
    bool hitSubsystems(int32_t damage, float fraction, bool authoritative, BitStream& stream);
    bool hitDestruction(bool authoritative, BitStream& stream, BattleHitRecord* record);
    void exchangeCarried(TiXmlElement* element, bool write);
    void writeCondition(TiXmlElement* element) const;
    void readCondition(const TiXmlElement* element, const Faction* faction);
    void writeCarried(BitStream& stream) const;
    bool readCarried(BitStream& stream);
    // Each component's hit points, as "condition" keeps them in a savegame: the layout's rebuild on reading
    // would make every component whole. Counts past MAX_CONDITION_ENTRIES are refused.
    void writeStreamCondition(BitStream& stream) const;
    bool readStreamCondition(BitStream& stream, const Faction* faction);
    static constexpr int32_t MAX_CONDITION_ENTRIES = 1024;
    const Faction* factionIn(GameData* gameData) const;

    SpaceshipLayout* layout = nullptr;
    btCollisionShape* hullShape = nullptr;
    btCollisionShape* shieldShape = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> hullChildren;
    std::vector<std::string> carriedComponents;
    std::unique_ptr<SpaceshipLayout> structureLayout;
    // The match of the running step, for the command step.
    GameData* stepGameData = nullptr;
    bool lastHitReadOk = true;
};

// The average position of the units; the list must not be empty.
Ogre::Vector3 unitsCentre(const std::vector<SpaceUnit*>& units);
