#pragma once
// The resource kinds as plain integers (0 ore ... 11 population; 5 names nothing, -1 is no resource) with
// their names in data files and savegames, the display order and the icon names. Stateless.
#include <string>
#include <vector>

using ResourceType = int;

// "unknown" for 5 and anything outside 0..11.
std::string resourceTypeToString(ResourceType type);
// Every accepted spelling, exact and case-sensitive; -1 for any other name.
ResourceType resourceTypeFromString(const std::string& name);
// 0, 1, 2, 3, 4, 6, 7, 9, 8, 10, 11: culture comes before defence points.
const std::vector<ResourceType>& allResourceTypes();
// The overlay material of a resource's icon; empty when the race has none for that type.
std::string resourceTypeIcon(int race, ResourceType type);
