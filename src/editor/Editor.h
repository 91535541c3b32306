#pragma once
// The editor screen "Editor": in editor mode its game data serves as the server's and the client's.
// For now no editor screen exists, so there is no editor game data.
class GameData;

class Editor {
public:
    virtual ~Editor() = default;
    virtual GameData* getGameData() const { return nullptr; }
    // The registered "Editor" screen, or null.
    static Editor* findScreen();
};
