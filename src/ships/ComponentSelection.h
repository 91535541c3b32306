#pragma once
// Picks ship components for the ship rules and the computer opponents. Stateless; the components belong to
// the registry.
#include <cstdint>

class Faction;
class ShipComponent;

// Walks "ShipComponents" in registry order; for the first component granting the command whose group has
// a researched best member (up to the research maximum level), that member. Null when there is none.
ShipComponent* findBestComponentForCommand(int32_t commandKind, const Faction& faction);
