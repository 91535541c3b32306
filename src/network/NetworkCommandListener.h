#include "gamedata/NetworkCommandListener.h"
