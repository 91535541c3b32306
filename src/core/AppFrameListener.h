#pragma once
// Anything that wants a call every frame from the application's update (ship designer, cut-scene editor,
// some screens). Registered with VardaneApp::addFrameListener; not owned by the application.
class GameData;

class AppFrameListener {
public:
    virtual ~AppFrameListener() = default;
    // dt in seconds (already clamped); gameData is the client's copy, the editor's in editor mode, or null.
    virtual void frameUpdate(float dt, GameData* gameData) = 0;
};
