#include "client/Client.h"

void Client::onFactionLost(int) {}
void Client::onFactionWon(int) {}
void Client::onOwnUnitsCommanded(MoveUnitsMessage&) {}
bool Client::consumeMessage(GameMessage&) { return true; }
void Client::onNotification3(GameMessage&) {}
void Client::onGameCreationParametersChanged(GameMessage&) {}
void Client::onFactionDefinitionChanged(GameMessage&) {}
void Client::onClientInfoChanged(GameMessage&) {}
void Client::technologyHook(TechnologyMessage&) {}
void Client::onSliderChange(PlanetSliderChangeMessage&) {}
bool Client::BattleListenerNewBattle(ValueMessage&) { return false; }
bool Client::BattleListenerNoMoreBattles(ValueMessage&) { return false; }
bool Client::BattleListenerReadyToRumble(ValueMessage&) { return false; }
bool Client::BattleListenerSetParticipantFlag(ValueMessage&) { return false; }
bool Client::BattleListenerInitBattle(ValueMessage&) { return false; }
bool Client::BattleListenerStartBattle(ValueMessage&) { return false; }
bool Client::BattleListenerEndBattle(ValueMessage&) { return false; }
bool Client::BattleListenerPauseBattle(ValueMessage&) { return false; }
bool Client::BattleListenerResumeBattle(ValueMessage&) { return false; }
bool Client::BattleListenerFactionRetreated(ValueMessage&) { return false; }
bool Client::networkCommandHook(NetworkCommand&) { return false; }
bool Client::diplomacyHook(DiplomacyMessage&) { return false; }
bool Client::ChatListenerRoute(TextMessage&) { return false; }
