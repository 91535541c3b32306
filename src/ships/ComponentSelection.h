#pragma once
// Picks ship components for the ship rules and the computer opponents. Stateless; the components belong to
// the registry.
#include <cstdint>
#include <vector>

class Faction;
class ShipComponent;

// Walks "ShipComponents" in registry order; for the first component granting the command whose group has
// a researched best member (up to the research maximum level), that member. Null when there is none.
ShipComponent* findBestComponentForCommand(int32_t commandKind, const Faction& faction);
// findBestComponentForCommand for each command kind from 0 to lastKind (at most 31), walking the registry once:
// entry i is kind i's component or null.
std::vector<ShipComponent*> findBestComponentsForCommands(int32_t lastKind, const Faction& faction);
