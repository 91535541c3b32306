#pragma once
// What a participant tells the objects in its observer list (the application for the local client): a
// battle was paused or resumed. Each call gets an empty start-parameter record built for it.
class GameStartParameters;

class SessionObserver {
public:
    virtual ~SessionObserver() = default;

    // Not called by the participants.
    virtual void onSessionEvent(GameStartParameters& parameters);
    virtual void onBattlePaused(GameStartParameters& parameters);
    virtual void onBattleResumed(GameStartParameters& parameters);
};
