#include "gamedata/GamePhase.h"
