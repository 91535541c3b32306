#pragma once
// One queued order of a unit: its kind, target unit, target position and one kind-specific argument.
// A value held in the unit's command queue.
#include <cstdint>

#include <OgreVector.h>

#include "gamedata/UnitCommandType.h"

class BitStream;

struct UnitCommand {
    UnitCommand() = default;
    UnitCommand(int32_t type, int32_t targetID, const Ogre::Vector3& position, int32_t extra);

    void writeToBitStream(BitStream& stream) const;
    // All four fields or none: false on a short stream, the command unchanged.
    bool readFromBitStream(BitStream& stream);

    bool operator==(const UnitCommand& other) const;

    int32_t type = UNITCOMMAND_NONE;
    int32_t targetID = -1;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    int32_t extra = 0;
};
