#pragma once
// Makes spaceship units for the server's match. A stand-in until the ship factory lands: a ship about to be
// read (kind 2, no layout) owned by the faction. Stateless; the caller owns the ship it gets.
#include <cstdint>

class Spaceship;

Spaceship* createSpaceshipForLoading(int32_t factionId);
