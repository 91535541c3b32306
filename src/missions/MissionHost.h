#pragma once
// What the running mission needs of the application that hosts it: both copies of the match (the server's for
// units and factions, the client's for phases and rounds), the local faction, the client's id and phase, and
// the video playback. The application installs itself; without a host (tests of the mission flow alone)
// goals that need one wait. Not owned.
#include <string>

class Faction;
class GameData;

class MissionHost {
public:
    virtual ~MissionHost();

    // The installed host, or null.
    static MissionHost* get();
    static void set(MissionHost* host);

    virtual GameData* getServerGameData() const { return nullptr; }
    virtual GameData* getClientGameData() const { return nullptr; }
    virtual Faction* getLocalFaction() const { return nullptr; }
    // -1 without a client.
    virtual int getClientId() const { return -1; }
    // The client's current game phase; -1 without a client.
    virtual int getClientPhase() const { return -1; }
    // Starts the video by name with its voice-over, fade-out (ms) and music theme; false when it cannot play.
    virtual bool playMissionVideo(const std::string& name, const std::string& audio, int fadeOut, int musicId);
};
