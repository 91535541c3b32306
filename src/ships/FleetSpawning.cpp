#include "ships/FleetSpawning.h"

void FleetSpawning::update(float) {}
