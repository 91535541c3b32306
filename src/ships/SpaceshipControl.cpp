#include "ships/SpaceshipControl.h"

void SpaceshipControl::processCommand(Spaceship&, GameData*, float) {}
