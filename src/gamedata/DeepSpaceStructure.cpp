/*
 * Extends the spaceship with a construction progress, where 1 or more means built. The progress
 * gates activation, grows in fixed steps and follows the ship's own data in both the XML and the
 * stream form.
 */
#include "gamedata/DeepSpaceStructure.h"

#include "core/Localization.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/HullFacts.h"
#include "ships/SpaceshipLayout.h"
#include "transport/BitStream.h"

DeepSpaceStructure::DeepSpaceStructure() : Spaceship(SPACEUNIT_DEEPSPACESTRUCTURE) {}

DeepSpaceStructure::DeepSpaceStructure(int32_t id, int32_t factionID, int32_t locationID,
                                       const Ogre::Vector3& position, const SpaceshipLayout* layout,
                                       float startProgress)
    : Spaceship(id, SPACEUNIT_DEEPSPACESTRUCTURE, factionID, locationID, position, layout), progress(startProgress)
{
    unitType = SPACEUNIT_DEEPSPACESTRUCTURE;
}

// An own name wins, then the hull's name run through localization, then the layout's raw hull id.
// Without a layout or hull the result is empty.
std::wstring DeepSpaceStructure::getDisplayName() const
{
    if (!name.empty())
        return name;
    if (const HullFacts* hull = getHull())
        return parseLocalizationTemplate(wideToUtf8(hull->name), false);
    return getLayout() ? utf8ToWide(getLayout()->getHullId()) : std::wstring();
}

// Does nothing while the structure is still being built, so it has to be called again once the
// progress reaches 1.
void DeepSpaceStructure::activate()
{
    if (progress >= 1.0f)
        Spaceship::activate();
}

// Returns true only on the step that reaches completion; later calls change nothing and return
// false. From 0 the progress goes 0.25, 0.5, 0.75, 1.0, so the fourth call returns true, and from
// 0.5 the second does.
bool DeepSpaceStructure::advanceProgress()
{
    if (progress >= 1.0f)
        return false;
    progress += 0.25f;
    return progress >= 1.0f;
}

void DeepSpaceStructure::exchange(GameData* gameData, TiXmlElement* element, bool write)
{
    Spaceship::exchange(gameData, element, write);
    xmlExchangeFloat(element, "progress", progress, write, 0.0f);
    // The ship's form leaves the ship's kind behind in both directions: a structure saved in play stays one.
    unitType = SPACEUNIT_DEEPSPACESTRUCTURE;
}

void DeepSpaceStructure::writeToBitStream(BitStream& stream) const
{
    Spaceship::writeToBitStream(stream);
    // Must come after the ship's data, because the reader takes the two parts in the same order.
    stream.writeFloat(progress);
}

bool DeepSpaceStructure::readFromBitStream(GameData* gameData, BitStream& stream)
{
    if (!Spaceship::readFromBitStream(gameData, stream))
        return false;
    // Read into a local first, so a stream that ends here leaves the old progress in place,
    // although the ship's part has already been read.
    float read = 0.0f;
    if (!stream.readFloat(read)) {
        logNetwork("DeepSpaceStructure: stream ended before the progress of unit " + std::to_string(id));
        return false;
    }
    progress = read;
    unitType = SPACEUNIT_DEEPSPACESTRUCTURE;
    return true;
}
