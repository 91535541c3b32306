#pragma once
// The commands a unit accepts (one bit per command kind) and the commands queued for it, first executed
// first. A base of every space unit; the unit owns its queue.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "gamedata/UnitCommand.h"

class BitStream;

class UnitCommandQueue {
public:
    // Queues longer than this in a stream are refused.
    static constexpr int32_t MAX_STREAM_COMMANDS = 1024;

    UnitCommandQueue() = default;
    // Copies the mask only; the copy's queue starts empty.
    UnitCommandQueue(const UnitCommandQueue& other);
    UnitCommandQueue& operator=(const UnitCommandQueue&) = delete;
    virtual ~UnitCommandQueue() = default;

    // Bit type of the mask; a type outside 0..31 is never allowed.
    virtual bool isCommandAllowed(int type) const;
    // When allowed: the queue becomes this one command.
    virtual void setCommand(int type, int targetID, const Ogre::Vector3& position, int extra);
    // When allowed: inserted at the front or appended. Front inserts in a row with the same extra value (one
    // planned order: its waypoints, then its closing wait) form one block at the front in the order given.
    void addCommand(int type, int targetID, const Ogre::Vector3& position, int extra, bool atFront);

    // The mask does not travel.
    void writeToBitStream(BitStream& stream) const;
    // Replaces the queue with the one read; false (logged) on a short stream or a refused count, the queue
    // then left as it was.
    bool readFromBitStream(BitStream& stream);

    const std::deque<UnitCommand>& getCommands() const { return commands; }
    void clearCommands()
    {
        commands.clear();
        endFrontBlock();
    }
    // The first command is done or refused; nothing for an empty queue.
    void removeFirstCommand()
    {
        if (!commands.empty())
            commands.pop_front();
        endFrontBlock();
    }

    uint32_t commandMask = 0;

protected:
    void endFrontBlock() { frontBlockLength = 0; }

    std::deque<UnitCommand> commands;

private:
    // The block the last front inserts made: its extra value and how many commands it holds at the front.
    int32_t frontBlockExtra = 0;
    size_t frontBlockLength = 0;
};
