/*
 * Keeps one unit's shared state in step across memory, XML and the network stream, and runs its
 * end of life. A read from XML settles the id with the id counter, turns file hit points into play
 * values through the global factor and drops any visual held. The stream carries raw hit points
 * and needs its reader and writer to handle the fields in the same order. Each frame moves the
 * unit first and then runs the destruction countdown, whose end sets the unit dead and releases
 * its visual.
 */
#include "gamedata/SpaceUnit.h"

#include <cmath>
#include <limits>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "transport/BitStream.h"

namespace {

// Casting a double outside the int32 range is undefined behaviour, so the limits are handled
// before the cast. 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
int32_t clampToInt(double value)
{
    // Only NaN differs from itself. It has to be caught first, because both range checks below are
    // false for it and it would reach the cast.
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value); // truncates toward zero
}

// Reads into a local, so a stream that ends after x or y leaves the caller's vector as it was.
bool readVector3(BitStream& stream, Ogre::Vector3& value)
{
    Ogre::Vector3 read;
    if (!stream.readFloat(read.x) || !stream.readFloat(read.y) || !stream.readFloat(read.z))
        return false;
    value = read;
    return true;
}

void writeVector3(BitStream& stream, const Ogre::Vector3& value)
{
    stream.writeFloat(value.x);
    stream.writeFloat(value.y);
    stream.writeFloat(value.z);
}

} // namespace

// The motion base is copied from a temporary whose movement direction equals its face, so any
// speed given later drives the unit forward, along (0, 0, -1).
SpaceUnit::SpaceUnit(int32_t id, int32_t unitType, int32_t factionID, int32_t locationID, int32_t locationType,
                     const Ogre::Vector3& position)
    : SpaceUnitMotion(SpaceUnitMotionAt(Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_Y, position)),
      id(id), unitType(unitType), factionID(factionID), locationID(locationID), locationType(locationType)
{
}

SpaceUnit::SpaceUnit(int32_t unitType) : unitType(unitType) {}

// Leaving out the visual keeps two units from releasing the same view. The event source is built
// afresh for the same reason of separate ownership, and selectable goes back to true.
SpaceUnit::SpaceUnit(const SpaceUnit& other)
    : Killable(other), SpaceUnitMotion(other), UnitCommandQueue(other), EventSource(), id(other.id),
      name(other.name), aliasName(other.aliasName), unitType(other.unitType), factionID(other.factionID),
      locationID(other.locationID), locationType(other.locationType), hitpoints(other.hitpoints),
      hitpointsmax(other.hitpointsmax), destroyed(other.destroyed), destroyCountdown(other.destroyCountdown),
      wreckSkeleton(other.wreckSkeleton), hullData(other.hullData), cascadeDuration(other.cascadeDuration),
      modelExchangeDelay(other.modelExchangeDelay), ignored(other.ignored)
{
}

SpaceUnit::~SpaceUnit()
{
    if (visual)
        visual->release(); // none is left on a dead unit
}

void SpaceUnit::setDead(bool value)
{
    // Tests the old flag, so the visual goes only on the change from alive to dead; this must come
    // before the base call that stores the new value. Setting the unit alive again brings no
    // visual back.
    if (value && !dead)
        destroyVisual(false);
    Killable::setDead(value);
}

std::wstring SpaceUnit::getDisplayName() const { return name; }
void SpaceUnit::setName(const std::wstring& value) { name = value; }
float SpaceUnit::getSightRadius() const { return 0.0f; }
bool SpaceUnit::canSee(const SpaceUnit*) const { return false; }
int32_t SpaceUnit::getTargetType() const { return -1; }
void SpaceUnit::createWrecks(std::vector<SpaceUnit*>&) {}
float SpaceUnit::getCompletion() const { return 1.0f; }
void SpaceUnit::activate() {}
Sphere SpaceUnit::getBoundingSphere() const { return Sphere(); }
int32_t SpaceUnit::getRace2Cost() const { return 0; }

int32_t SpaceUnit::applyHit(const ShipComponent*, const Ogre::Vector3&, const Ogre::Vector3&, SpaceUnit*, bool,
                            BitStream&, BattleHitRecord*)
{
    return 0;
}

// A destroyed unit keeps moving until its countdown runs out. With 0.05 left and steps of 0.02 the
// countdown goes 0.03, 0.01, -0.01, so the unit dies on the third update; with 0 left it dies on
// the first.
void SpaceUnit::update(float dt)
{
    if (dead)
        return;
    // Runs before the countdown because it passes the pose to the visual, which setDead may
    // release below.
    SpaceUnitMotion::update(dt);
    if (destroyed) {
        destroyCountdown -= dt;
        if (destroyCountdown <= 0.0f)
            setDead(true);
    }
}

void SpaceUnit::update(GameData*, float dt, bool) { update(dt); }

int32_t SpaceUnit::repairFully()
{
    // The difference is taken in double, since two int32 values far apart could overflow an int32
    // subtraction.
    const int32_t restored = clampToInt(static_cast<double>(hitpointsmax) - hitpoints);
    hitpoints = hitpointsmax;
    return restored;
}

bool SpaceUnit::isCommandAllowed(int type) const
{
    // Decided here alone: the command mask is not asked about repairs, so it can neither allow nor
    // forbid them.
    if (type == UNITCOMMAND_LET_REPAIR)
        return hitpoints < hitpointsmax;
    return UnitCommandQueue::isCommandAllowed(type);
}

// Two pointers hold the same view: the private one here is used to release it, the one in the
// motion base receives poses. They must change together. A view held before is replaced without
// being released.
void SpaceUnit::setVisual(SpaceUnitVisualView* value)
{
    visual = value;
    SpaceUnitMotion::visual = value;
}

void SpaceUnit::destroyVisual(bool keep)
{
    if (!keep && visual)
        visual->release();
    // Both pointers are cleared even when the view is kept, so no later update sends a pose to a
    // view this unit has given up.
    visual = nullptr;
    SpaceUnitMotion::visual = nullptr;
}

// Only the addresses are stored, so the skeleton and hull data must stay alive for as long as the
// unit may use them.
void SpaceUnit::setDestructionProfile(const void* skeleton, const void* hull, float cascade, float exchangeDelay)
{
    wreckSkeleton = skeleton;
    hullData = hull;
    cascadeDuration = cascade;
    modelExchangeDelay = exchangeDelay;
}

float SpaceUnit::getHitpointsFactor()
{
    // Limits the log to one line per run of bad values: a good factor clears the flag, and a later
    // bad one is reported again.
    static bool reported = false;
    const float factor = Globals::getSingleton()->getNumberOrZero("spaceshipBaseParameter", "hitpointsFactor", "default");
    // exchangeHitpoints divides by the result, so zero, negative and infinite values must not get
    // through.
    if (factor > 0.0f && std::isfinite(factor)) {
        reported = false;
        return factor;
    }
    if (!reported) {
        writeLog("SpaceUnit: spaceshipBaseParameter/hitpointsFactor/default is missing or not positive, using 1",
                 "log.txt");
        reported = true;
    }
    return 1.0f;
}

// Most fields pass their current value as the default, so what the caller set before a read, such
// as the owner, survives when the element does not name it. The last three fall back to fixed
// values instead.
void SpaceUnit::exchange(GameData*, TiXmlElement* element, bool write)
{
    serializeDead(element, write);
    SpaceUnitMotion::exchange(element, write);
    exchangeID(element, write);
    xmlExchangeWideString(element, "name", name, write, name);
    xmlExchangeWideString(element, "aliasName", aliasName, write, aliasName);
    exchangeSpaceUnitType(element, unitType, write, unitType);
    xmlExchangeInt(element, "factionID", factionID, write, factionID);
    xmlExchangeInt(element, "locationID", locationID, write, locationID);
    exchangeLocationType(element, locationType, write);
    exchangeHitpoints(element, write);
    xmlExchangeBool(element, "destroyed", destroyed, write, destroyed);
    // Neither the countdown nor the profile is stored in the file. With the countdown at 0, a unit
    // read as destroyed but not dead dies on its next base update.
    if (!write) {
        destroyCountdown = 0.0f;
        setDestructionProfile(nullptr, nullptr, 0.0f, 0.0f);
    }
    xmlExchangeString(element, "communicationID", communicationID, write, "");
    xmlExchangeBool(element, "selectable", selectable, write, true);
    xmlExchangeBool(element, "ignored", ignored, write, false);
    if (!write) {
        // A unit read from a file has no view yet; any visual held before belongs to no one now.
        SpaceUnitMotion::visual = nullptr;
        visual = nullptr;
    }
}

void SpaceUnit::exchangeID(TiXmlElement* element, bool write)
{
    if (write) {
        xmlExchangeInt(element, "id", id, true, -1);
        return;
    }
    xmlExchangeInt(element, "id", id, false, -1);
    // The limit is 1073741824, which leaves as many ids again for the counter before int32 ends.
    if (id > MAX_FILE_ID) {
        writeLog("SpaceUnit: id " + std::to_string(id) + " in a file is out of range, giving the next id", "log.txt");
        id = -1;
    }
    // Must precede nextID, so that fresh ids stay above those already read: after a file id of
    // 12000 the next new unit gets 12001. A negative id leaves the counter alone and is then
    // replaced.
    SpaceUnitIDManager::raiseLastUsedID(id);
    if (id < 0)
        id = SpaceUnitIDManager::nextID();
}

// Files hold hit points without the global factor. With a factor of 2.5, 1000 is written as 400
// and read back as 1000; truncation loses a little on uneven values, as 999 becomes 399 and
// returns as 997.
void SpaceUnit::exchangeHitpoints(TiXmlElement* element, bool write)
{
    const double factor = getHitpointsFactor();
    if (write) {
        int32_t h = clampToInt(hitpoints / factor);
        int32_t m = clampToInt(hitpointsmax / factor);
        if (h > m)
            h = m;
        xmlExchangeInt(element, "hitpoints", h, true, 0);
        xmlExchangeInt(element, "hitpointsmax", m, true, 0);
        return;
    }
    int32_t h = hitpoints;
    int32_t m = hitpointsmax;
    xmlExchangeInt(element, "hitpoints", h, false, h);
    xmlExchangeInt(element, "hitpointsmax", m, false, m);
    hitpoints = clampToInt(factor * h);
    hitpointsmax = clampToInt(factor * m);
    // A file may name more hit points than its maximum, so the cap is applied after scaling, as it
    // is on writing.
    if (hitpoints > hitpointsmax)
        hitpoints = hitpointsmax;
}

// The order and types must match readFromBitStream exactly, as the fields carry no names. The
// maximum hit points, velocity and turning speeds are not sent here.
void SpaceUnit::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(id);
    stream.writeCompressedWideString(name);
    stream.writeCompressedWideString(aliasName);
    stream.writeCompressedString(personaRace);
    stream.writeInt32(unitType);
    stream.writeInt32(factionID);
    stream.writeInt32(locationID);
    stream.writeInt32(locationType);
    stream.writeBit(ignored);
    stream.writeBit(destroyed);
    writeVector3(stream, position);
    writeVector3(stream, face);
    writeVector3(stream, up);
    stream.writeInt32(hitpoints);
    stream.writeBit(dead);
    UnitCommandQueue::writeToBitStream(stream);
}

bool SpaceUnit::readMotionFromBitStream(BitStream& stream)
{
    if (!readVector3(stream, position))
        return false;
    // Face and up are replaced only once both have arrived, so a short stream cannot pair a new
    // face with an old up. The position read before them is kept even then.
    Ogre::Vector3 readFace = face;
    Ogre::Vector3 readUp = up;
    if (!readVector3(stream, readFace) || !readVector3(stream, readUp))
        return false;
    face = readFace;
    up = readUp;
    repairAxes("a network stream");
    return true;
}

bool SpaceUnit::readFromBitStream(GameData*, BitStream& stream)
{
    // The chain of && stops at the first failed read, which keeps later fields untouched. Its
    // order is the stream's layout. Unlike a read from XML, it takes the id as it comes and does
    // not raise the id counter.
    bool ok = stream.readInt32(id) && stream.readCompressedWideString(name) &&
              stream.readCompressedWideString(aliasName) && stream.readCompressedString(personaRace) &&
              stream.readInt32(unitType) && stream.readInt32(factionID) && stream.readInt32(locationID) &&
              stream.readInt32(locationType) && stream.readBit(ignored) && stream.readBit(destroyed) &&
              readMotionFromBitStream(stream) && stream.readInt32(hitpoints) && stream.readBit(dead);
    if (!ok) {
        logNetwork("SpaceUnit: stream ended inside unit " + std::to_string(id));
        return false;
    }
    return UnitCommandQueue::readFromBitStream(stream);
}
