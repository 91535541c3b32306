/*
 * Turns the bits of a unit sync or hit message back into plain structs that tests can compare.
 * Both readers take a stream already past the id byte and return early at the first failed read,
 * leaving complete false and the entries read so far in place. A test should therefore check
 * complete before it trusts the lists.
 */
#pragma once
// Readers of the battle's unit sync (162) and hit (167) messages, as a client would take them apart; each
// reports whether the message was read to its last bit.
#include <string>
#include <vector>

#include <OgreVector.h>

#include "transport/BitStream.h"

struct SyncedUnit {
    int32_t id = -1;
    Ogre::Vector3 position;
    float w = 0, x = 0, y = 0, z = 0;
    float speed = 0;
    float second = 0;
    bool shield = false;
    // On the wire only when the shield bit is set; otherwise it stays 0.
    float energy = 0;
};

struct EndedBullet {
    int32_t id = -1;
    bool impact = false;
    // Filled only for an impact; an expired bullet sends no point.
    Ogre::Vector3 point;
};

struct SyncedBeam {
    int32_t id = -1;
    bool dead = false;
    // Sent for live beams only.
    Ogre::Vector3 end;
};

struct UnitSync {
    bool complete = false;
    int32_t battleId = -1;
    std::vector<SyncedUnit> units;
    std::vector<EndedBullet> bullets;
    std::vector<SyncedBeam> beams;
};

struct HitEntry {
    int32_t targetId = -1;
    std::string weapon;
    Ogre::Vector3 hit;
    Ogre::Vector3 direction;
    int32_t shooterId = -1;
    int32_t recordBits = 0;
};

struct HitMessage {
    bool complete = false;
    int32_t battleId = -1;
    std::vector<HitEntry> hits;
};

// Three plain floats, 96 bits. On failure the components already read have been overwritten.
inline bool readVector3(BitStream& stream, Ogre::Vector3& v)
{
    return stream.readFloat(v.x) && stream.readFloat(v.y) && stream.readFloat(v.z);
}

// Takes the stream by value, so the caller's read position does not move.
inline UnitSync readUnitSync(BitStream stream)
{
    UnitSync sync;
    int32_t count = 0;
    // The upper bound keeps a misread count from driving a huge loop.
    if (!stream.readInt32(sync.battleId) || !stream.readInt32(count) || count < 0 || count > 10000)
        return sync;
    for (int32_t i = 0; i < count; ++i) {
        SyncedUnit unit;
        if (!stream.readInt32(unit.id) || !readVector3(stream, unit.position) ||
            !stream.readNormQuat(unit.w, unit.x, unit.y, unit.z) || !stream.readSmallFloat(unit.speed) ||
            !stream.readSmallFloat(unit.second) || !stream.readBit(unit.shield))
            return sync;
        if (unit.shield && !stream.readFloat(unit.energy))
            return sync;
        sync.units.push_back(unit);
    }
    // Bullets carry no count: a 1 bit precedes each entry and a 0 bit ends the list.
    for (;;) {
        bool more = false;
        if (!stream.readBit(more))
            return sync;
        if (!more)
            break;
        EndedBullet bullet;
        if (!stream.readInt32(bullet.id) || !stream.readBit(bullet.impact))
            return sync;
        // Read with readVector, not the three plain floats used elsewhere, so the point comes back
        // slightly rounded.
        if (bullet.impact && !stream.readVector(bullet.point.x, bullet.point.y, bullet.point.z))
            return sync;
        sync.bullets.push_back(bullet);
    }
    int32_t beams = 0;
    if (!stream.readInt32(beams) || beams < 0 || beams > 10000)
        return sync;
    for (int32_t i = 0; i < beams; ++i) {
        SyncedBeam beam;
        if (!stream.readInt32(beam.id) || !stream.readBit(beam.dead))
            return sync;
        if (!beam.dead && !readVector3(stream, beam.end))
            return sync;
        sync.beams.push_back(beam);
    }
    sync.complete = stream.getNumberOfUnreadBits() < 8; // only the last byte's padding may be left
    return sync;
}

// Steps over each hit record by its length, as a client lacking the hit unit does.
inline HitMessage readHits(BitStream stream)
{
    HitMessage message;
    if (!stream.readInt32(message.battleId))
        return message;
    for (;;) {
        HitEntry hit;
        if (!stream.readInt32(hit.targetId))
            return message;
        // A negative target id is the end mark, not an entry.
        if (hit.targetId < 0)
            break;
        // The order matters: a negative length must be rejected before the cast, which would turn
        // it into a huge size, and the length must fit the unread bits before the offset jumps.
        if (!stream.readCompressedString(hit.weapon) || !readVector3(stream, hit.hit) ||
            !readVector3(stream, hit.direction) || !stream.readInt32(hit.shooterId) ||
            !stream.readInt32(hit.recordBits) || hit.recordBits < 0 ||
            static_cast<size_t>(hit.recordBits) > stream.getNumberOfUnreadBits() ||
            !stream.setReadOffset(stream.getReadOffset() + static_cast<size_t>(hit.recordBits)))
            return message;
        message.hits.push_back(hit);
    }
    message.complete = stream.getNumberOfUnreadBits() < 8;
    return message;
}
