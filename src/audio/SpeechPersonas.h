#pragma once
// The persona names the speech layer hands out in turn per race and persona kind (0 pilot, 1 notification,
// 2 installation). Until voices exist every request gets the default persona.
#include <string>

extern const char* const DEFAULT_PERSONA_NAME;

std::string nextPersonaName(const std::string& race, int kind);
