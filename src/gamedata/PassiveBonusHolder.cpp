#include "gamedata/PassiveBonusHolder.h"

float PassiveBonusHolder::getBonus(int) const { return 0.0f; }
