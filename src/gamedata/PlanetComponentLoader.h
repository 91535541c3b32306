#pragma once
// Reads the planet component file ("data\PlanetComponents.xml") into the registry: every definition under
// "PlanetComponents" by id, and each into its upgrade group under "PlanetComponentGroups" by generation.
// Called once by the loading steps; the registry owns what it reads.
#include <string>

// False, silently, when the file cannot be loaded; data errors are logged and loading goes on.
bool loadPlanetComponents(const std::string& path);
