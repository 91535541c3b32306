/*
 * Plays one client frame by frame. act() compares the client's phase with the one it last acted
 * in, resets the per-phase state on a change, then presses a button or passes the frame to the
 * battle script. Apart from that, a recorder on the proxy's phase source fills the list of phases
 * seen. The pressed flag and the packet count carry over between frames.
 */
#include "e2e/support/PlayerScript.h"

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/GameMessage.h"
#include "core/MessageDispatcher.h"
#include "core/MessageReceiver.h"
#include "core/PhaseMessage.h"
#include "e2e/support/BattleScript.h"
#include "network/GamePhase.h"

class PlayerScript::PhaseRecorder : public MessageReceiver {
public:
    explicit PhaseRecorder(std::vector<int>& phases) : phases(phases) {}
    bool handleMessage(GameMessage& message) override
    {
        // Only neighbours are folded: 1, 1, 3, 1 is kept as 1, 3, 1.
        if (dynamic_cast<PhaseMessage*>(&message) && (phases.empty() || phases.back() != message.channel))
            phases.push_back(message.channel);
        return false;
    }

private:
    std::vector<int>& phases;
};

PlayerScript::PlayerScript(Client& client)
    : player(client), battle(std::make_unique<BattleScript>(client)), recorder(std::make_unique<PhaseRecorder>(phases))
{
    // Entered before the recorder is registered, so an event that repeats the current phase is
    // folded.
    phases.push_back(client.mPhase);
    if (RemoteServer* proxy = client.getRemoteServer())
        proxy->phaseSource.addReceiver(recorder.get(), false);
}

PlayerScript::~PlayerScript()
{
    // The source was given a plain pointer to the recorder, so it must let go before the member is
    // destroyed.
    if (RemoteServer* proxy = player.getRemoteServer())
        proxy->phaseSource.removeReceiver(recorder.get());
}

void PlayerScript::pressReadyButton(Client& client)
{
    GameMessage button(0);
    MessageDispatcher screen;
    screen.addReceiver(&client.getGameFlowReceiver(), false);
    screen.broadcast(button, 0);
}

void PlayerScript::act(float dt)
{
    const int phase = player.mPhase;
    if (phase != actedPhase)
        enterPhase(phase);

    switch (phase) {
    case PHASE_PREGAME_LOBBY:
    case PHASE_PREGAME_RESUME_GAME:
        if (!pressed && (!lobbyReady || lobbyReady())) {
            pressed = true;
            pressReadyButton(player);
        }
        break;
    case PHASE_STRATEGY_MAIN: actInStrategyMain(); break;
    case PHASE_BATTLE_MAIN: battle->act(dt); break;
    default: break;
    }

    const RemoteServer* proxy = player.getRemoteServer();
    packetsBefore = proxy ? proxy->getPacketsHandled() : 0;
}

void PlayerScript::enterPhase(int phase)
{
    if (actedPhase == PHASE_BATTLE_MAIN)
        battle->reset();
    actedPhase = phase;
    pressed = false;
    if (phase == PHASE_STRATEGY_MAIN)
        ++rounds;
}

void PlayerScript::actInStrategyMain()
{
    if (pressed)
        return;
    // The packets the phase change came with may still be arriving: the round is played once a frame
    // brought none, so the copy holds everything the server sent for this round.
    const RemoteServer* proxy = player.getRemoteServer();
    // With 40 packets after the last frame and 47 now, this frame waits; still 47 in the next, it
    // plays.
    const bool drained = !proxy || proxy->getPacketsHandled() == packetsBefore;
    if (!drained)
        return;
    // A false answer leaves `pressed` unset, so a later frame asks again.
    if (strategyMain && !strategyMain(rounds))
        return;
    pressed = true;
    pressReadyButton(player);
}
