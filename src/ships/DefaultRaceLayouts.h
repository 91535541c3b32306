#pragma once
// Builds a complete layout of a hull class for a faction from the best hull, engines, reactors and
// components it has researched (the ship designer's automatic creation). Stateless; the caller owns the
// layout returned, the parts belong to the registries.
#include <cstdint>

class Faction;
class ShipComponent;
class SpaceshipLayout;

// commands: bit i asks for a component granting unit command i (0-26). minStrength -1 fills with weapons;
// another value fills only while the battle strength is below it and fails when it stays below. Null when
// the faction lacks a part, for xor factions and for hull classes without a row of the table.
SpaceshipLayout* defaultRaceLayouts(uint32_t commands, const Faction* faction, int32_t hullType, int32_t minStrength);

// The first component of class energy in "ShipComponents" order that the faction has researched, with an
// output above 0 and a shape of at most one cell: its group's best researched member. Null when the first
// such component's group gives none, or when none qualifies.
const ShipComponent* findSmallestComponentOfClass3(const Faction* faction);
