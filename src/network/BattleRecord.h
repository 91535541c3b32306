#pragma once
// The battle record lives with the battle physics it owns; the server's code includes it from here.
#include "ships/BattleRecord.h"
