#include "client/Client.h"

bool Client::phasePregameLobby(PhaseMessage&) { return false; }
bool Client::phasePregameTechchooser(PhaseMessage&) { return false; }
bool Client::phasePregameResumeGame(PhaseMessage&) { return false; }
bool Client::phaseInitServer(PhaseMessage&) { return false; }
bool Client::phaseInitGamedata(PhaseMessage&) { return false; }
bool Client::phaseInitFinish(PhaseMessage&) { return false; }
bool Client::phaseStrategyPreUpdate(PhaseMessage&) { return false; }
bool Client::phaseStrategyPreRefresh(PhaseMessage&) { return false; }
bool Client::phaseStrategyMain(PhaseMessage&) { return false; }
bool Client::phaseStrategyPost(PhaseMessage&) { return false; }
bool Client::phaseBattlePre(PhaseMessage&) { return false; }
bool Client::phaseBattleMain(PhaseMessage&) { return false; }
bool Client::phaseBattlePost(PhaseMessage&) { return false; }
bool Client::phaseUpdate(PhaseMessage&) { return false; }
bool Client::phaseEnd(PhaseMessage&) { return false; }
void Client::sendReady() {}
void Client::onReady(GameMessage&) {}
void Client::pauseBattle(int32_t) {}
void Client::resumeBattle(int32_t) {}
void Client::hideStrategyScreens() {}
