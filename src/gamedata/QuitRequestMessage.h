#pragma once
// The in-game quit request (type 207): ids and channel -1 until the game client puts its own id in, and
// the mode: 0 quits the program, 1 starts the pending mission. The in-game menu sends it to the keyed
// subscribers; the client acts on it. Owned by its sender; queued receivers keep clones.
#include <cstdint>
#include <memory>

#include "gamedata/QuitRequestMessageBase.h"

class QuitRequestMessage : public QuitRequestMessageBase {
public:
    static constexpr int32_t MODE_QUIT = 0;
    static constexpr int32_t MODE_PENDING_MISSION = 1;

    explicit QuitRequestMessage(int32_t mode = MODE_QUIT) : mode(mode) {}
    QuitRequestMessage(const QuitRequestMessage&) = default;
    QuitRequestMessage& operator=(const QuitRequestMessage&) = default;

    std::unique_ptr<GameMessage> clone() const override;
    int32_t getMode() const override { return mode; }
    void setMode(int32_t value) { mode = value; }

private:
    int32_t mode;
};
