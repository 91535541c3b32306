#pragma once
// A 3-D view on screen: its scene manager, camera and viewport, and the visuals of the units it shows.
// Owned by the application (the current scene). The base holds no visuals yet.
class GameData;

class Scene {
public:
    explicit Scene(int viewType) : viewType(viewType) {}
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int getViewType() const { return viewType; }
    // Drops the visuals of units that died since the last frame.
    virtual void removeDeadObjects() {}
    virtual void update(float dt, GameData* gameData);

private:
    int viewType;
};
