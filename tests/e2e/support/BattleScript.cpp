#include "e2e/support/BattleScript.h"

BattleScript::BattleScript(Client& client) : player(client) {}

void BattleScript::act(float) {}

void BattleScript::reset() {}
