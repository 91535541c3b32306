#pragma once
// The passive-bonus kinds by name: the fixed table of the 146 bonus names (kind 0 is "unknown") that bonus
// files and planet component definitions name their modifiers by. Stateless.
#include <string>

// The kind of the first row whose name equals the name exactly; 0 when none does.
int passiveBonusTypeFromString(const std::string& name);
// "unknown" for a kind outside the table.
std::string passiveBonusTypeToString(int kind);
// The sign shown before a bonus value: "-" for the kinds named "decreased_..." or "reduced_...", else "+".
std::string passiveBonusSign(int kind);
