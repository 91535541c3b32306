#pragma once
// What the missions reach of the server that hosts the match: the source of its unit-visibility events
// (channel 1: a message naming the seen unit first, the seeing unit second). The server installs its own and
// takes it away when it goes; without one, goals that listen for sightings hear nothing. Not owned.
class MessageDispatcher;

class MissionServerServices {
public:
    virtual ~MissionServerServices();

    static MissionServerServices* get();
    static void install(MissionServerServices* services);

    virtual MessageDispatcher* getUnitVisibilitySource() = 0;
};
