#pragma once
// Drives one kind of view: input, picking, camera. The plain controller serves the view IDLE.
// Its event sender carries scene requests to the application. Owned by the application by view type.
#include "core/EventSource.h"

class GameData;
class Scene;

class SceneController {
public:
    SceneController() = default;
    virtual ~SceneController() = default;
    SceneController(const SceneController&) = delete;
    SceneController& operator=(const SceneController&) = delete;

    virtual void update(float dt, GameData* gameData);
    virtual void setScene(Scene* scene) { this->scene = scene; }
    virtual void detachScene() { scene = nullptr; }
    virtual void setActive(bool active) { this->active = active; }
    bool isActive() const { return active; }
    Scene* getScene() const { return scene; }
    EventSource& getEventSender() { return eventSender; }

private:
    EventSource eventSender;
    Scene* scene = nullptr;
    bool active = true;
};
