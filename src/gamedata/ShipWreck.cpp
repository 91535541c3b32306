/*
 * Creates wreck pieces from a spaceship and carries them through savegames and the network stream.
 * A piece refers to its hull by id in both forms and finds its part again from hull and part
 * number, so those two must be set before resolvePart runs. The timing values are drawn at
 * creation and travel in the stream, but the fields this class adds to the savegame form leave
 * them out.
 */
#include "gamedata/ShipWreck.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/HullDirectory.h"
#include "gamedata/HullFacts.h"
#include "ships/Spaceship.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "transport/BitStream.h"

namespace {
bool isEditor() { return StartupOptions::getSingleton()->editor; }
} // namespace

ShipWreck::ShipWreck() : SpaceUnit(SPACEUNIT_SHIPWRECK) {}

ShipWreck::ShipWreck(const Spaceship& ship, const HullFacts* hullFacts, int32_t partID)
    : SpaceUnit(SpaceUnitIDManager::nextID(), SPACEUNIT_SHIPWRECK, -1, ship.locationID, LOCATION_STARSYSTEM,
                Ogre::Vector3::ZERO),
      hull(hullFacts), wreckPartID(partID)
{
    name = L"[Wreck of] " + ship.getDisplayName();
    // Must precede the offset below, which comes from the resolved part; with no part the offset
    // is zero and the wreck sits at the ship's position.
    resolvePart();
    copyFrom(ship);
    const Ogre::Vector3 offset = wreckPart ? wreckPart->offset : Ogre::Vector3::ZERO;
    setPosition(ship.position + ship.getOrientation() * offset);
    const float length = offset.length();
    // A part 50 units from the ship's origin gains 10 on top of the velocity.
    velocity = velocity + 0.2f * length;
    // A part at the origin keeps the zero vector, which avoids dividing by zero.
    const Ogre::Vector3 away = length > 0.0f ? offset / length : offset;
    movementDirection = (0.2f * away + ship.movementDirection).normalisedCopy();
    rotation.x += randomFloat(-20.0f, 20.0f);
    rotation.y += randomFloat(-20.0f, 20.0f);
    rotation.z += randomFloat(-20.0f, 20.0f);
    // One draw serves all three: with 4.0 the cascade and model exchange get 4.0 and the countdown
    // 4.3.
    const float duration = randomFloat(2.0f, 10.0f);
    cascadeDuration = duration;
    modelExchangeDelay = duration;
    destroyCountdown = duration + 0.3f;
    if (!isEditor() && wreckPart && wreckPart->type == 1)
        destroyed = true;
}

std::wstring ShipWreck::getDisplayName() const { return name.empty() ? L"ShipWreck" : name; }

void ShipWreck::update(float dt)
{
    if (isEditor())
        return;
    SpaceUnit::update(dt);
}

void ShipWreck::resolvePart()
{
    if (hull && wreckPartID >= 0 && static_cast<size_t>(wreckPartID) < hull->wreckParts.size())
        wreckPart = &hull->wreckParts[static_cast<size_t>(wreckPartID)];
}

const void* ShipWreck::getPartModel() const { return wreckPart ? wreckPart->model : nullptr; }

void ShipWreck::setHullById(const std::string& hullId)
{
    hull = HullDirectory::find(hullId);
    // resolvePart keeps the old pointer when nothing matches, so it is cleared here; otherwise it
    // could still point into the previous hull.
    wreckPart = nullptr;
    resolvePart();
}

void ShipWreck::exchange(GameData* gameData, TiXmlElement* element, bool write)
{
    SpaceUnit::exchange(gameData, element, write);
    // The XML helper takes an unsigned value; -1 passes as 4294967295 and is cast back to -1.
    unsigned int part = static_cast<unsigned int>(wreckPartID);
    xmlExchangeUnsigned(element, "wreckPartID", part, write, 0);
    std::string hullId = hull ? hull->id : std::string();
    xmlExchangeString(element, "hull", hullId, write, "");
    if (write)
        return;
    wreckPartID = static_cast<int32_t>(part);
    setHullById(hullId);
}

void ShipWreck::writeToBitStream(BitStream& stream) const
{
    SpaceUnit::writeToBitStream(stream);
    stream.writeInt32(wreckPartID);
    stream.writeFloat(modelExchangeDelay);
    stream.writeFloat(cascadeDuration);
    stream.writeFloat(destroyCountdown);
    stream.writeCompressedString(hull ? hull->id : std::string());
}

bool ShipWreck::readFromBitStream(GameData* gameData, BitStream& stream)
{
    if (!SpaceUnit::readFromBitStream(gameData, stream))
        return false;
    // Read into locals first, so a stream that ends early leaves this class's own fields
    // unchanged; the order must match writeToBitStream.
    int32_t part = 0;
    float exchangeDelay = 0.0f;
    float cascade = 0.0f;
    float countdown = 0.0f;
    std::string hullId;
    if (!stream.readInt32(part) || !stream.readFloat(exchangeDelay) || !stream.readFloat(cascade) ||
        !stream.readFloat(countdown) || !stream.readCompressedString(hullId)) {
        logNetwork("ShipWreck: stream ended inside wreck " + std::to_string(id));
        return false;
    }
    wreckPartID = part;
    modelExchangeDelay = exchangeDelay;
    cascadeDuration = cascade;
    destroyCountdown = countdown;
    setHullById(hullId);
    return true;
}
