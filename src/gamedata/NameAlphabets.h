#pragma once
// Reads the name alphabets and the races' call-sign words ("data//alphabets//Alphabets.xml") into the unit
// alias registry. Called once by the application's start-up; the registry owns what is read.
#include <string>

class UnitAliasRegistry;

// Without a registry, the process-wide one (getUnitAliasRegistry).
void loadAlphabetsAndRaceRelations(const std::string& path);
void loadAlphabetsAndRaceRelations(const std::string& path, UnitAliasRegistry& registry);
