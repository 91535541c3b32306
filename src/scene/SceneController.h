#pragma once
// Drives one kind of view: input, picking, camera. The plain controller serves the view IDLE.
// Its event sender carries scene requests to the application; its unit-command and view-command senders
// carry the player's orders to the client; its keyed battle sender reaches the client's battle receiver.
// Owned by the application by view type.
#include "core/EventSource.h"
#include "core/KeyEventListener.h"
#include "core/KeyedMessageDispatcher.h"
#include "core/MessageDispatcher.h"
#include "core/MouseEventListener.h"

class GameData;
class Scene;
class SpaceUnitVisual;

class SceneController {
public:
    SceneController() = default;
    virtual ~SceneController() = default;
    SceneController(const SceneController&) = delete;
    SceneController& operator=(const SceneController&) = delete;

    // The frame part: per-frame update, pause and resume.
    virtual void update(float dt, GameData* gameData);
    virtual void pause() { paused = true; }
    virtual void resume() { paused = false; }
    bool isPaused() const { return paused; }
    // Around a rebuild of the whole GUI: the controller lets go of its GUI elements and finds them again.
    virtual void releaseGui() {}
    virtual void restoreGui() {}

    virtual void setScene(Scene* scene) { this->scene = scene; }
    // A visual about to be deleted: out of the selection, the panel's list and the camera's focus.
    virtual void forgetVisual(SpaceUnitVisual* /*visual*/) {}
    virtual void detachScene() { scene = nullptr; }
    virtual void setActive(bool active) { this->active = active; }
    // Back to the controller's initial state between rounds.
    virtual void reset() {}
    bool isActive() const { return active; }
    Scene* getScene() const { return scene; }

    // The view's battle mode and the battle it shows (-1: none).
    void setBattleMode(bool battle, int id)
    {
        battleMode = battle;
        battleId = id;
    }
    bool isBattleMode() const { return battleMode; }
    int getBattleId() const { return battleId; }

    EventSource& getEventSender() { return eventSender; }
    MessageDispatcher& getUnitCommandSender() { return unitCommandSender; }
    MessageDispatcher& getViewCommandSender() { return viewCommandSender; }
    KeyedMessageDispatcher& getBattleSender() { return battleSender; }
    KeyEventListener* getKeyListener() { return &keyListener; }
    MouseEventListener* getMouseListener() { return &mouseListener; }

private:
    EventSource eventSender;
    MessageDispatcher unitCommandSender;
    MessageDispatcher viewCommandSender;
    KeyedMessageDispatcher battleSender;
    KeyEventListener keyListener;
    MouseEventListener mouseListener;
    Scene* scene = nullptr;
    bool active = true;
    bool paused = false;
    bool battleMode = false;
    int battleId = -1;
};
