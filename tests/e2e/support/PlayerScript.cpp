#include "e2e/support/PlayerScript.h"

#include "e2e/support/BattleScript.h"

PlayerScript::PlayerScript(Client& client) : player(client), battle(std::make_unique<BattleScript>(client)) {}

PlayerScript::~PlayerScript() = default;

void PlayerScript::act(float) {}
