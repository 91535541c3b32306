#pragma once
// The base of every object in space during a match: id, names, owner, place, hit points, destruction
// countdown, motion, command queue, event source and the visual. Owned by the game data that holds it by
// id; the unit releases its visual (SpaceUnitVisualView::release) when it dies or goes.
#include <cstdint>
#include <string>
#include <vector>

#include <OgreVector.h>

#include "core/EventSource.h"
#include "core/Sphere.h"
#include "gamedata/Killable.h"
#include "gamedata/SpaceUnitMotion.h"
#include "gamedata/UnitCommandQueue.h"

class BitStream;
class GameData;
class ShipComponent;
class SpaceUnitVisualView;
class TiXmlElement;
struct BattleHitRecord;

class SpaceUnit : public Killable, public SpaceUnitMotion, public UnitCommandQueue, public EventSource {
public:
    // Ids read from files above this count as missing, so the counter can never overflow.
    static constexpr int32_t MAX_FILE_ID = 1 << 30;

    // A unit made in play: faces (0, 0, -1).
    SpaceUnit(int32_t id, int32_t unitType, int32_t factionID, int32_t locationID, int32_t locationType,
              const Ogre::Vector3& position);
    // A unit about to be read from XML or a stream: faces (0, 0, 1), ids -1.
    explicit SpaceUnit(int32_t unitType);
    // No queued commands, receivers or visual; communicationID and personaRace start empty.
    SpaceUnit(const SpaceUnit& other);
    SpaceUnit& operator=(const SpaceUnit&) = delete;
    ~SpaceUnit() override;

    void setDead(bool value) override;
    virtual std::wstring getDisplayName() const;
    virtual void setName(const std::wstring& value);
    virtual float getSightRadius() const;
    virtual bool canSee(const SpaceUnit* other) const;
    virtual int32_t getTargetType() const;
    virtual void createWrecks(std::vector<SpaceUnit*>& wrecks);
    void update(float dt) override;
    // The unit's step of one frame in a match; authoritative on the server. The base runs update (dt).
    virtual void update(GameData* gameData, float dt, bool authoritative);
    // Returns the hit points restored.
    virtual int32_t repairFully();
    virtual float getCompletion() const;
    virtual void activate();
    virtual void exchange(GameData* gameData, TiXmlElement* element, bool write);
    virtual void writeToBitStream(BitStream& stream) const;
    // Stops at the first field the stream lacks (false, logged); the fields not read keep their values.
    virtual bool readFromBitStream(GameData* gameData, BitStream& stream);
    virtual Sphere getBoundingSphere() const;
    virtual int32_t getRace2Cost() const;
    // One weapon hit in a battle: authoritative, the unit applies it and appends its results to the stream;
    // otherwise it reads them from the stream. logRecord may be null. The base takes no damage (returns 0).
    virtual int32_t applyHit(const ShipComponent* component, const Ogre::Vector3& localHit,
                             const Ogre::Vector3& localDirection, SpaceUnit* shooter, bool authoritative,
                             BitStream& stream, BattleHitRecord* logRecord);

    // let_repair only while damaged; every other kind by the mask.
    bool isCommandAllowed(int type) const override;

    void setVisual(SpaceUnitVisualView* value);
    // Forgets the visual, releasing it (SpaceUnitVisualView::release) unless keep is true.
    void destroyVisual(bool keep);
    SpaceUnitVisualView* getVisual() const { return visual; }
    void setDestructionProfile(const void* wreckSkeleton, const void* hullData, float cascadeDuration,
                               float modelExchangeDelay);
    void setID(int32_t value) { id = value; }

    // The global hit-point factor; a missing or non-positive one counts as 1 (logged once).
    static float getHitpointsFactor();

    int32_t id = -1;
    std::wstring name;
    std::wstring aliasName;
    int32_t unitType = 0;
    int32_t factionID = -1;
    int32_t locationID = -1;
    int32_t locationType = -1;
    int32_t hitpoints = 0;
    int32_t hitpointsmax = 0;
    bool destroyed = false;
    float destroyCountdown = 0.0f;
    // The hull's wreck skeleton and the hull data after it, set by spaceships; opaque here.
    const void* wreckSkeleton = nullptr;
    const void* hullData = nullptr;
    float cascadeDuration = 0.0f;
    float modelExchangeDelay = 0.0f;
    std::string communicationID;
    std::string personaRace;
    bool selectable = true;
    bool ignored = false;

private:
    void exchangeID(TiXmlElement* element, bool write);
    void exchangeHitpoints(TiXmlElement* element, bool write);
    bool readMotionFromBitStream(BitStream& stream);

    SpaceUnitVisualView* visual = nullptr;
};
