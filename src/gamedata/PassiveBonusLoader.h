#pragma once
// Reads the passive bonus file into the registry: every record into "PassiveBonuses" and into its group
// (a DefinitionGroup by generation) in "PassiveBonusGroups". Stateless.
#include <string>

class PassiveBonus;
template <class T>
class DefinitionGroup;
using PassiveBonusGroup = DefinitionGroup<PassiveBonus>;

// False when the file cannot be loaded (two line ends and "Could not load XML-File " + path on the
// standard output); unknown modifier names are logged to "logResources.txt" and skipped.
bool loadPassiveBonuses(const std::string& path);
