/*
 * Scatters asteroids around a point, hands them to the game data and from then on reaches them
 * through the ids it keeps. An id whose unit is gone or is no asteroid is skipped, so the list can
 * be longer than the result of getAsteroids. Generation, regeneration and both ways of reading
 * pass new asteroids through registerAsteroid and finish with updateBounds, which derives centre
 * and radius. Without a game data pointer, new asteroids are deleted and the field's own lookups
 * find nothing.
 */
#include "gamedata/AsteroidField.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/Asteroid.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "transport/BitStream.h"

namespace {
const ResourceType BORONIUM = 1;
const ResourceType CHOXID = 2;
// A lower bound of an asteroid's network form: its id, four integers and its position.
const size_t MIN_ASTEROID_BITS = 256;

float fieldParameter(const char* section, const char* key)
{
    return Globals::getSingleton()->getNumberOrZero("galaxyParameters", section, key);
}

int32_t asteroidCountBound(const char* key)
{
    const float value = fieldParameter("asteroidField", key);
    // Written as a negated comparison so that NaN also gives 0.
    if (!(value > 0.0f))
        return 0;
    // The limit is tested as a float, because casting a value too large for int32_t is undefined.
    // 5000 gives 1024 and 12.7 gives 12.
    return value >= AsteroidField::MAX_ASTEROIDS ? AsteroidField::MAX_ASTEROIDS : static_cast<int32_t>(value);
}

// The number of asteroids a new field gets, drawn between the global bounds.
int32_t drawAsteroidCount()
{
    const int32_t count = randomInt(asteroidCountBound("minAsteroids"), asteroidCountBound("maxAsteroids"));
    // Clamped once more, so the count stays within 0-1024 whatever the draw returns.
    return std::max(0, std::min(count, AsteroidField::MAX_ASTEROIDS));
}

bool holdsAny(const ResourceSet& totals)
{
    // Any amount other than exactly 0 counts, so a remainder of 0.5 still asks for another
    // asteroid.
    for (const auto& entry : totals.entries())
        if (entry.second != 0.0f)
            return true;
    return false;
}

// One type's share of a new asteroid, taken out of the totals.
float takeShare(ResourceSet& totals, ResourceType type, const char* minKey, const char* maxKey)
{
    const float left = totals.get(type);
    // A type that is used up takes no random number and leaves its total alone. The negated test
    // treats NaN the same way.
    if (!(left > 0.0f))
        return 0.0f;
    float amount = randomFloat(fieldParameter("asteroid", minKey), fieldParameter("asteroid", maxKey));
    // The last share is just the rest: with 30 left and a draw of 50 the asteroid gets 30 and the
    // total becomes exactly 0, which is what holdsAny waits for.
    if (left < amount)
        amount = left;
    totals.set(type, left - amount);
    return amount;
}

void logField(const std::string& message) { writeLog(message, "log.txt"); }
} // namespace

AsteroidField::AsteroidField() = default;

AsteroidField::~AsteroidField()
{
    delete visual;
    // The asteroids are removed through the game data, which must therefore still exist while the
    // field lists any.
    destroyAsteroids();
}

void AsteroidField::setVisual(SpaceUnitVisualView* value)
{
    // Setting the visual already held must not delete it, or the field would keep a dangling
    // pointer.
    if (value != visual)
        delete visual;
    visual = value;
}

// Searches the game data passed in rather than the field's own, which lets updateBounds work on
// another one. Null when there is no game data, no such unit, or a unit of another type.
Asteroid* AsteroidField::findAsteroid(const GameData* in, int32_t id) const
{
    SpaceUnit* unit = in ? in->getSpaceUnit(id) : nullptr;
    return unit && unit->unitType == SPACEUNIT_ASTEROID ? dynamic_cast<Asteroid*>(unit) : nullptr;
}

std::vector<Asteroid*> AsteroidField::getAsteroids() const
{
    std::vector<Asteroid*> asteroids;
    for (int32_t id : asteroidIDs)
        if (Asteroid* asteroid = findAsteroid(gameData, id))
            asteroids.push_back(asteroid);
    return asteroids;
}

// Each axis is drawn separately, so the points fill a cube with sides of twice maxDist, not a
// sphere. The separate statements keep the draws in the order x, y, z.
Ogre::Vector3 AsteroidField::drawOffset() const
{
    const float maxDist = fieldParameter("asteroidField", "maxDist");
    const float x = randomFloat(-maxDist, maxDist);
    const float y = randomFloat(-maxDist, maxDist);
    const float z = randomFloat(-maxDist, maxDist);
    return Ogre::Vector3(x, y, z);
}

// Takes over the asteroid: it ends up in the game data or is deleted, so the caller must not use
// the pointer after false. The two read paths pass renumberTaken because their ids come from
// outside; generated asteroids have just had theirs from nextID.
bool AsteroidField::registerAsteroid(Asteroid* asteroid, bool renumberTaken)
{
    if (!gameData) {
        delete asteroid;
        return false;
    }
    // The new id must be set before the asteroid is added and listed, since both steps go by it.
    if (renumberTaken && gameData->getSpaceUnit(asteroid->id)) {
        logField("shy does asteroidID already exist?");
        asteroid->setID(SpaceUnitIDManager::nextID());
    }
    if (!gameData->addSpaceUnit(asteroid, false)) {
        logField("AsteroidField: asteroid " + std::to_string(asteroid->id) + " refused by the game data, left out");
        delete asteroid;
        return false;
    }
    asteroidIDs.push_back(asteroid->id);
    return true;
}

AsteroidField* AsteroidField::generate(GameData* gameData, int32_t starsystemID, const Ogre::Vector3& origin)
{
    AsteroidField* field = new AsteroidField();
    field->starsystemID = starsystemID;
    field->origin = origin;
    // Must be set before the loop, as registerAsteroid deletes every asteroid while the field has
    // no game data.
    field->gameData = gameData;
    const int32_t count = drawAsteroidCount();
    for (int32_t i = 0; i < count; ++i) {
        // The offset is drawn before the asteroid's own random values. Swapping the two lines
        // would make the same random sequence produce a different field.
        const Ogre::Vector3 offset = field->drawOffset();
        Asteroid* asteroid = createRandomAsteroid(starsystemID);
        asteroid->setPosition(origin + offset);
        // A refused asteroid is not replaced, so the field can end up with fewer than count.
        field->registerAsteroid(asteroid, false);
    }
    field->updateBounds(gameData);
    return field;
}

// Works on its own copy of the totals, which takeShare reduces until nothing is left or the drawn
// count is reached; what remains then is not placed. With 100 boronium, no choxid and draws of 40,
// three asteroids get 40, 40 and 20 and the loop ends there.
void AsteroidField::regenerate(ResourceSet totals)
{
    destroyAsteroids();
    const int32_t count = drawAsteroidCount();
    for (int32_t made = 0; made < count && holdsAny(totals); ++made) {
        const Ogre::Vector3 position = origin + drawOffset();
        ResourceSet resources;
        const float boronium = takeShare(totals, BORONIUM, "minBoronium", "maxBoronium");
        const float choxid = takeShare(totals, CHOXID, "minChoxid", "maxChoxid");
        resources.set(BORONIUM, boronium);
        resources.set(CHOXID, choxid);
        Asteroid* asteroid = new Asteroid(SpaceUnitIDManager::nextID(), starsystemID, resources);
        asteroid->setPosition(position);
        registerAsteroid(asteroid, false);
    }
    updateBounds(gameData);
}

void AsteroidField::setResourceTotal(ResourceType type, float amount)
{
    // The sums must be taken before regenerate destroys the asteroids they come from. Setting
    // boronium hands the present choxid total on unchanged.
    ResourceSet totals = sumResources();
    totals.set(type, amount);
    regenerate(totals);
}

ResourceSet AsteroidField::sumResources() const
{
    ResourceSet sum;
    for (const Asteroid* asteroid : getAsteroids())
        for (const auto& entry : asteroid->resources.entries())
            sum.add(entry.first, entry.second);
    return sum;
}

void AsteroidField::destroyAsteroids()
{
    // The lookup skips ids that are gone or now belong to another type of unit, so nothing but
    // asteroids is destroyed. A hit also proves that gameData is not null.
    for (int32_t id : asteroidIDs)
        if (findAsteroid(gameData, id))
            gameData->removeAndDestroySpaceUnit(id, false);
    asteroidIDs.clear();
}

void AsteroidField::setPosition(const Ogre::Vector3& newPosition)
{
    // The offset has to be taken before center is overwritten. Going from (10, 0, 0) to (15, 0, 0)
    // moves each asteroid by 5 on x; their distances to each other stay, so the radius needs no
    // update.
    const Ogre::Vector3 delta = newPosition - center;
    center = newPosition;
    for (Asteroid* asteroid : getAsteroids()) {
        asteroid->setPosition(asteroid->position + delta);
        // An asteroid never flies: its visual goes straight to the new pose.
        if (SpaceUnitVisualView* shown = asteroid->getVisual())
            shown->setTargetPose(asteroid->getPose());
    }
}

// Spans an axis-aligned box around the asteroids found; its middle becomes the centre and half its
// longest side the radius. Asteroids at (0, 0, 0) and (8, 4, 0) give centre (4, 2, 0) and radius
// 4.
void AsteroidField::updateBounds(const GameData* in)
{
    bool first = true;
    Ogre::Vector3 low = Ogre::Vector3::ZERO;
    Ogre::Vector3 high = Ogre::Vector3::ZERO;
    for (int32_t id : asteroidIDs) {
        const Asteroid* asteroid = findAsteroid(in, id);
        if (!asteroid)
            continue;
        // The first asteroid found sets both corners. Growing the box from the zero vectors would
        // always include the world origin.
        low = first ? asteroid->position : low;
        high = first ? asteroid->position : high;
        low.makeFloor(asteroid->position);
        high.makeCeil(asteroid->position);
        first = false;
    }
    // With no asteroid found there is no box, and the previous centre stays.
    if (!first)
        center = (low + high) * 0.5f;
    // A single asteroid has no extent, so a radius of 1 is used instead of 0.
    if (asteroidIDs.size() < 2) {
        radius = 1.0f;
        return;
    }
    const Ogre::Vector3 extent = high - low;
    radius = std::max(extent.x, std::max(extent.y, extent.z)) * 0.5f;
}

void AsteroidField::exchange(GameData* data, TiXmlElement* element, bool write)
{
    // A null argument keeps the game data set earlier.
    if (data)
        gameData = data;
    xmlExchangeInt(element, "starsystemID", starsystemID, write, 0);
    if (write) {
        for (Asteroid* asteroid : getAsteroids())
            asteroid->exchange(gameData, xmlExchangeChild(element, "asteroid", true), true);
        return;
    }
    if (!element)
        return;
    for (TiXmlElement* child = element->FirstChildElement("asteroid"); child;
         child = child->NextSiblingElement("asteroid")) {
        // Counts listed asteroids, so those the game data refused do not use up the limit.
        if (asteroidIDs.size() >= static_cast<size_t>(MAX_ASTEROIDS)) {
            logField("AsteroidField: more than " + std::to_string(MAX_ASTEROIDS) + " asteroids, the rest is left out");
            break;
        }
        Asteroid* asteroid = new Asteroid();
        asteroid->exchange(gameData, child, false);
        registerAsteroid(asteroid, true);
    }
    updateBounds(gameData);
}

void AsteroidField::writeToBitStream(BitStream& stream) const
{
    // The count sent is that of the asteroids found, not of the id list; otherwise the reader
    // would expect more asteroids than follow.
    const std::vector<Asteroid*> asteroids = getAsteroids();
    stream.writeInt32(starsystemID);
    stream.writeInt32(static_cast<int32_t>(asteroids.size()));
    for (const Asteroid* asteroid : asteroids)
        asteroid->writeToBitStream(stream);
}

bool AsteroidField::readFromBitStream(GameData* data, BitStream& stream)
{
    if (data)
        gameData = data;
    int32_t count = 0;
    // The limit and the smallest asteroid size go along with the read, so a refused count ends
    // here before any asteroid is created.
    if (!stream.readInt32(starsystemID) || !stream.readCount(count, MAX_ASTEROIDS, MIN_ASTEROID_BITS)) {
        logField("AsteroidField: refused the field's header or asteroid count in a stream");
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        Asteroid* asteroid = new Asteroid();
        // The asteroid is read before it is registered, because registration goes by its id. Until
        // then nobody else owns it, so a failed read deletes it here.
        if (!asteroid->readFromBitStream(gameData, stream)) {
            delete asteroid;
            return false;
        }
        registerAsteroid(asteroid, true);
    }
    updateBounds(gameData);
    return true;
}
