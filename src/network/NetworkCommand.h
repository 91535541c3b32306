#include "gamedata/NetworkCommand.h"
