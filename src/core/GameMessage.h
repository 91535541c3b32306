#pragma once
// The base of every message and event carried by the dispatchers: a kind, two ids and the channel it
// was sent on. A sender usually owns its message; a queued copy is owned by the receiver that holds it.
#include <cstdint>
#include <memory>

// Every kind of message the program sends, by type id. Kinds of other subsystems have their classes
// with their owners; the ids live here so that no two kinds share one.
enum GameMessageType : int32_t {
    MSG_KEY = 0,
    MSG_MOUSE = 1,
    MSG_AUDIO_SYSTEM = 101,
    MSG_SOUND = 102,  // SoundMessage and ComplexSoundMessage
    MSG_MUSIC = 104,
    MSG_SPEECH = 105,
    MSG_GOAL_FINISHED = 203,
    MSG_SCENE_CHANGE = 204,  // a ValueMessage
    MSG_PLAYER_READY = 206,
    MSG_QUIT_REQUEST = 207,
    MSG_PHASE = 208,
    MSG_TECH_SELECTION = 210,
    MSG_BATTLE_VALUE = 212,  // a ValueMessage
    MSG_MOVE_UNITS = 213,
    MSG_OBJECT = 214,
    MSG_NETWORK_COMMAND = 215,
    MSG_DATA = 216,
    MSG_UNIT_POSE = 217,
    MSG_CAMERA = 218,
    MSG_TECHNOLOGY = 219,
    MSG_PLANET_SLIDER_CHANGE = 220,
    MSG_PAIR_NOTIFICATION = 221,
    MSG_DIPLOMACY = 222,
    MSG_TEXT = 223
};

class GameMessage {
public:
    // Key and mouse messages are built with their channel; every other kind gets it from the dispatcher.
    explicit GameMessage(int32_t typeId, int32_t firstId = -1, int32_t secondId = -1, int32_t channel = -1);
    virtual ~GameMessage();

    // A new heap copy of the whole message, payload included. The base yields none (null), so every
    // kind that is ever delivered to a queued receiver overrides it.
    virtual std::unique_ptr<GameMessage> clone() const;

    int32_t typeId;
    int32_t firstId;
    int32_t secondId;
    int32_t channel;

protected:
    // Kinds copy themselves through clone; a plain copy of the base would slice the payload off.
    GameMessage(const GameMessage&) = default;
    GameMessage& operator=(const GameMessage&) = default;
};
