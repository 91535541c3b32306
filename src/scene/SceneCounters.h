#pragma once
// The process-wide counters of the views: object ids (shared by visuals, scene controllers, camera controls
// and particle effects; they name the object in its sound messages) and unique engine names.
#include <cstdint>
#include <string>

// 1, 2, 3 ... in the order of the calls, whoever calls.
int32_t nextSceneObjectId();
// "0", "1", "2" ... : the decimal text of a counter that starts at 0.
std::string makeUniqueName();
